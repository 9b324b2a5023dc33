#pragma once
// Reads back the one page of a PDF file that Qt's own PDF writer made, as far
// as a print test needs it: the page's size, where each text begins, and the
// lines drawn, all in points on the page (origin at the bottom left).
#include <QLineF>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace guitest {

struct PdfPage {
    QSizeF size;
    std::vector<QPointF> textOrigins;
    std::vector<QLineF> lines;
    // The document's title, as the print job named it.
    QString title;

    bool onPage(QPointF point) const {
        return point.x() >= 0 && point.x() <= size.width() && point.y() >= 0 && point.y() <= size.height();
    }
};

// nullopt when the file holds no page in the form Qt writes.
std::optional<PdfPage> readPdfPage(const QString& path);

} // namespace guitest
