/*
 * Draws each DetailedStatusPage on the printer with one QPainter. Lines step a quarter inch down
 * from one inch, and printing stops at the first page the printer will not start.
 */
#include "gui/analysis/StatusPrint.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace gui::analysis {

bool printPages(QPrinter& printer, const QString& documentName,
                const std::vector<core::analysis::DetailedStatusPage>& pages) {
    printer.setDocName(documentName);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    QFont font("Courier New");
    font.setPointSize(10);
    painter.setFont(font);
    // Laid out for a letter page in the printer's own dots; a smaller sheet
    // still gets its page mark on the paper.
    const int inch = printer.resolution();
    // For example, at 600 dots per inch the page is 6600 dots tall and the footer sits at
    // min(6600, device height) − 300.
    const int pageHeight = static_cast<int>(std::trunc(inch * 11.0));
    const int footerY = std::min(pageHeight, painter.device()->height()) - inch / 2;
    bool printed = true;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        // A new page is started before every page but the first; the first page comes with begin.
        if (page > 0 && !printer.newPage()) {
            printed = false;
            break;
        }
        int y = inch;
        for (const std::string& line : pages[page].lines) {
            painter.drawText(inch, y, QString::fromStdString(line));
            y += inch / 4;
        }
        if (!pages[page].footer.empty()) {
            painter.drawText(inch, footerY, QString::fromStdString(pages[page].footer));
        }
    }
    // end runs even after a refused page, so the job is finished; both steps must succeed for a
    // true result.
    return painter.end() && printed;
}

} // namespace gui::analysis
