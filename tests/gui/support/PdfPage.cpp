/*
 * Parses a Qt-written PDF with regular expressions on its raw text. The MediaBox gives the page
 * size, and the title is read from its UTF-16 bytes. Each content stream is inflated and searched.
 * The first stream with a scaling cm matrix is taken as the page, and its matrix maps each text
 * origin (Td) and each line (m then l) in that stream into page points.
 */
#include "support/PdfPage.h"

#include <QFile>
#include <QRegularExpression>
#include <QTransform>

namespace guitest {

namespace {

// One signed decimal number as a capture group; each %1 in the patterns below becomes one such
// group.
constexpr const char* NUMBER = R"(([-\d.]+))";

// The streams of the file, inflated; Qt compresses them with zlib.
std::vector<QByteArray> streams(const QByteArray& file) {
    std::vector<QByteArray> inflated;
    qsizetype at = 0;
    while ((at = file.indexOf("stream\n", at)) >= 0) {
        // Skips the seven characters of "stream\n".
        at += 7;
        const qsizetype end = file.indexOf("endstream", at);
        if (end < 0) {
            break;
        }
        // qUncompress wants the size it may grow to in front.
        QByteArray sized("\x00\x10\x00\x00", 4);
        sized += file.mid(at, end - at);
        inflated.push_back(qUncompress(sized));
        // The search resumes at this stream's endstream.
        at = end;
    }
    return inflated;
}

QString title(const QByteArray& file) {
    const qsizetype at = file.indexOf("/Title (\xFE\xFF");
    if (at < 0) {
        return {};
    }
    // Skips the eight characters of "/Title (" and the two bytes after them.
    const qsizetype start = at + 10;
    const qsizetype end = file.indexOf(')', start);
    const QByteArray utf16 = file.mid(start, end - start);
    QString text;
    for (qsizetype i = 0; i + 1 < utf16.size(); i += 2) {
        // Each pair is one UTF-16 unit, high byte first; an odd last byte is dropped.
        text += QChar(static_cast<char16_t>((uint8_t(utf16[i]) << 8) | uint8_t(utf16[i + 1])));
    }
    return text;
}

} // namespace

std::optional<PdfPage> readPdfPage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    PdfPage page;
    const QRegularExpressionMatch box = QRegularExpression(QString(R"(MediaBox \[0 0 %1 %1\])").arg(NUMBER))
                                            .match(QString::fromLatin1(bytes));
    if (!box.hasMatch()) {
        return std::nullopt;
    }
    // Both %1 in the pattern became groups, so group 1 is the width and group 2 the height.
    page.size = {box.captured(1).toDouble(), box.captured(2).toDouble()};
    page.title = title(bytes);

    // Matches only a scale without rotation: groups 1 and 2 are the x and y scale, and groups 3
    // and 4 the offsets.
    const QRegularExpression matrix(QString(R"(%1 0 0 %1 %1 %1 cm)").arg(NUMBER));
    // Qt flips each text's matrix, so a text's own y runs upwards.
    const QRegularExpression text(QString(R"(BT\n[^\n]*Tm\n%1 %1 Td)").arg(NUMBER));
    const QRegularExpression line(QString(R"(%1 %1 m\n%1 %1 l)").arg(NUMBER));
    for (const QByteArray& stream : streams(bytes)) {
        const QString content = QString::fromLatin1(stream);
        const QRegularExpressionMatch device = matrix.match(content);
        if (!device.hasMatch()) {
            continue;
        }
        // Device units (the printer's dots, y downwards) to points on the page.
        const QTransform toPage(device.captured(1).toDouble(), 0, 0, device.captured(2).toDouble(),
                                device.captured(3).toDouble(), device.captured(4).toDouble());
        for (auto found = text.globalMatch(content); found.hasNext();) {
            const QRegularExpressionMatch origin = found.next();
            page.textOrigins.push_back(
                toPage.map(QPointF(origin.captured(1).toDouble(), -origin.captured(2).toDouble())));
        }
        for (auto found = line.globalMatch(content); found.hasNext();) {
            const QRegularExpressionMatch ends = found.next();
            page.lines.push_back(
                toPage.map(QLineF(ends.captured(1).toDouble(), ends.captured(2).toDouble(),
                                  ends.captured(3).toDouble(), ends.captured(4).toDouble())));
        }
        // Only the first stream with a device matrix is read.
        return page;
    }
    // No stream with such a matrix means no page.
    return std::nullopt;
}

} // namespace guitest
