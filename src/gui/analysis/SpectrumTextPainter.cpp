/*
 * Draws the spectrum texts in one font at the points that core::analysis::spectrumTextLayout
 * gives. It also reports the band those texts can occupy, so callers can repaint just that band.
 * The layout gives top-left points, while drawText takes a baseline, so each point is shifted down
 * by the font's ascent.
 */
#include "gui/analysis/SpectrumTextPainter.h"

#include <QFontMetrics>
#include <QPainter>

namespace gui::analysis {

namespace {

constexpr int TEXT_POINTS = 10;

QString textOf(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

QFont spectrumTextFont() {
    QFont font(QStringLiteral("TimesRoman"), TEXT_POINTS);
    // Where no Times is installed, any serif face is the closer match.
    font.setStyleHint(QFont::Serif);
    return font;
}

void paintSpectrumTexts(QPainter& painter, int clientWidth, const SpectrumTexts& texts,
                        const QColor& background) {
    painter.setFont(spectrumTextFont());
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(background);
    // The metrics must come from the painter's font as set above, so that the measured width
    // matches what is drawn.
    const QFontMetrics metrics(painter.font());
    const QString topLine = textOf(texts.topLine);
    const core::analysis::SpectrumTextLayout layout =
        core::analysis::spectrumTextLayout(clientWidth, metrics.horizontalAdvance(topLine));
    const auto draw = [&](core::analysis::DevicePoint at, const QString& text) {
        painter.drawText(QPoint(at.x, at.y + metrics.ascent()), text);
    };
    draw(layout.topLine, topLine);
    // The order here must match the order of layout.column, which may hold at most these five
    // entries.
    const std::string* column[] = {&texts.column.gain, &texts.column.flickerFrequency,
                                   &texts.column.threshold, &texts.column.bandwidth, &texts.column.file};
    for (std::size_t i = 0; i < layout.column.size(); ++i) {
        draw(layout.column[i], textOf(*column[i]));
    }
    // Restores transparent mode so later drawing with this painter does not fill text backgrounds.
    painter.setBackgroundMode(Qt::TransparentMode);
}

QRect spectrumTextBounds(int clientWidth) {
    const QFontMetrics metrics(spectrumTextFont());
    // A top-line width of 0 is passed because only vertical positions are used here; the band
    // always spans the full client width.
    const core::analysis::SpectrumTextLayout layout = core::analysis::spectrumTextLayout(clientWidth, 0);
    // For example, a top line at y 5, a last column entry at y 60 and a line height of 15 give a
    // bottom of 75. The rectangle height is then 71, the +1 keeping the bottom row inside.
    const int bottom = layout.column.back().y + metrics.height();
    return QRect(0, layout.topLine.y, clientWidth, bottom - layout.topLine.y + 1);
}

} // namespace gui::analysis
