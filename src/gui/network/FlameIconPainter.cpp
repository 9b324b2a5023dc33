/*
 * Draws a scanner icon: paint fills the face, draws the caption in widget pixels, then shifts
 * below the caption and scales so each style is drawn in fixed 96 dots-per-inch client
 * coordinates, and draws the frame last. The style picks bar, strip, or, for any other value,
 * picture. The bar icon stacks temperature, flame text, model title and group above the gauge,
 * with the value, its dB unit, the file text and a sideways COMM ERROR to the gauge's right. The
 * gauge turns the view's percentages into heights with one mapping shared by the scale labels, the
 * bar, the zero tick and the threshold mark.
 */
#include "gui/network/FlameIconPainter.h"

#include "gui/network/FlameIconPictures.h"

#include <QPainter>

#include <cmath>

namespace gui::network {

using core::network::BarColour;
using core::network::TemperatureBlink;

namespace {

// Client areas at 96 dots per inch, caption not included.
constexpr QSize PICTURE_CLIENT{110, 110};
constexpr QSize BAR_CLIENT{104, 222};
constexpr QSize STRIP_CLIENT{110, 30};

// The bar gauge of the bar icon.
constexpr QRect BAR_GAUGE{29, 55, 10, 160};

const QColor GREEN(0, 170, 48);
const QColor RED(255, 0, 0);
const QColor GREY(190, 190, 190);
const QColor YELLOW(255, 255, 40);
const QColor LIGHT_GREY(195, 195, 195);
const QColor FACE(240, 240, 240);
const QColor INK(32, 32, 32);

// Grey and any value not listed are drawn grey.
QColor barColour(BarColour colour) {
    switch (colour) {
    case BarColour::Green:
        return GREEN;
    case BarColour::Red:
        return RED;
    case BarColour::Grey:
        break;
    }
    return GREY;
}

// Pixel sizes grow with the painter's scale inside the client area; the caption, drawn unscaled,
// multiplies its own size.
QFont pixelFont(int pixels, bool bold = false, const QString& family = QStringLiteral("DejaVu Sans")) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

QSize FlameIconPainter::clientSize(int32_t style) {
    // Any style other than bar or strip is sized as a picture, matching the default in paint.
    return style == core::network::ICON_BAR     ? BAR_CLIENT
           : style == core::network::ICON_STRIP ? STRIP_CLIENT
                                                : PICTURE_CLIENT;
}

FlameIconPainter::FlameIconPainter(const core::network::IconPoll& poll, const FlameIconLook& look)
    : m_poll(poll), m_look(look) {}

void FlameIconPainter::paint(QPainter& painter, QSize size) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRect(QPoint(0, 0), size), FACE);
    paintCaption(painter, size.width());

    painter.save();
    // The same rounded caption height as paintCaption and FlameIcon::captionHeight, so client
    // drawing starts right below the caption.
    painter.translate(0, std::lround(CAPTION_HEIGHT * m_look.scale));
    painter.scale(m_look.scale, m_look.scale);
    switch (m_poll.style()) {
    case core::network::ICON_BAR:
        paintBar(painter);
        break;
    case core::network::ICON_STRIP:
        paintStrip(painter);
        break;
    default:
        paintPicture(painter);
        break;
    }
    // Restored so the frame below is drawn in widget pixels.
    painter.restore();

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(70, 70, 70));
    painter.setBrush(Qt::NoBrush);
    // Shrunk by one so the 1-pixel, non-antialiased outline falls inside the widget.
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
}

void FlameIconPainter::paintCaption(QPainter& painter, int width) const {
    const QRect caption(0, 0, width, static_cast<int>(std::lround(CAPTION_HEIGHT * m_look.scale)));
    QString title;
    QColor ink = Qt::white;
    if (m_poll.style() == core::network::ICON_STRIP) {
        const QColor fill = m_look.stripColour;
        painter.fillRect(caption, fill);
        // Light fills get black text, dark ones white: grey (200,200,200) has lightness 200 and
        // gets black; navy (0,0,128) has 64 and gets white.
        ink = fill.lightness() > 140 ? Qt::black : Qt::white;
        title = QString::fromStdString(m_poll.name());
        // A point size already follows the screen's dots per inch, so it is not multiplied by
        // scale.
        QFont arial(QStringLiteral("Arial"));
        arial.setPointSize(10);
        painter.setFont(arial);
    } else {
        // Red shows only while the view asks for a fault blink and the phase is on, so the caption
        // alternates between red and blue at each phase flip.
        const bool alarm = m_poll.view().faultBlink() && m_look.faultBlinkOn;
        QLinearGradient fill(0, 0, 0, caption.height());
        fill.setColorAt(0, alarm ? QColor(200, 30, 30) : QColor(62, 100, 150));
        fill.setColorAt(1, alarm ? QColor(150, 0, 0) : QColor(38, 66, 104));
        painter.fillRect(caption, fill);
        title = m_look.caption;
        painter.setFont(pixelFont(static_cast<int>(std::lround(11 * m_look.scale)), true));
    }
    painter.setPen(ink);
    // The title keeps a 4-pixel left and 3-pixel right margin and is cut with an ellipsis when too
    // wide.
    const QRect text = caption.adjusted(4, 0, -3, 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
}

void FlameIconPainter::paintPicture(QPainter& painter) const {
    const QPixmap& picture = FlameIconPictures::standard().picture(m_poll.view().picture());
    painter.drawPixmap(QRect(5, 5, FlameIconPictures::SIZE, FlameIconPictures::SIZE), picture);
}

void FlameIconPainter::paintBar(QPainter& painter) const {
    const auto& view = m_poll.view();
    const int width = BAR_CLIENT.width();

    if (view.temperatureShown()) {
        const auto& temperature = view.temperature();
        // While blinking, the phase decides the yellow; otherwise the view's steady yellow flag
        // does.
        const bool yellow =
            temperature.blink != TemperatureBlink::None ? m_look.temperatureBlinkOn : temperature.yellow;
        const QRect field(0, 0, width, 9);
        painter.fillRect(field, yellow ? YELLOW : FACE);
        painter.setFont(pixelFont(9));
        painter.setPen(INK);
        painter.drawText(field, Qt::AlignCenter, QString::fromStdString(temperature.text));
    }

    if (view.flameTextShown()) {
        const QRect field(0, 11, width, 14);
        painter.fillRect(field, barColour(view.colour()));
        painter.setFont(pixelFont(11, true));
        // Dark text on grey, white on green or red.
        painter.setPen(view.colour() == BarColour::Grey ? INK : QColor(Qt::white));
        painter.drawText(field, Qt::AlignCenter, QString::fromStdString(view.flameText()));
    }

    painter.setPen(INK);
    painter.setFont(pixelFont(9, true));
    painter.drawText(QRect(0, 27, width, 12), Qt::AlignCenter, m_look.modelTitle);
    painter.setFont(pixelFont(9));
    painter.setPen(QColor(80, 80, 80));
    painter.drawText(QRect(0, 40, width, 12), Qt::AlignCenter, QString::fromStdString(m_poll.group()));

    if (view.barShown()) {
        paintGauge(painter);
    }

    // QRect::right() is left + width − 1, so right = 38 + 6 = 44 and the value field is 104 − 44 −
    // 2 = 58 wide.
    const int right = BAR_GAUGE.right() + 6;
    const QRect value(right, 58, width - right - 2, 14);
    // Red value text marks a poll error.
    painter.setPen(m_poll.errorText().empty() ? INK : RED);
    painter.setFont(pixelFont(11, true, QStringLiteral("DejaVu Sans Mono")));
    painter.drawText(value, Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(view.valueText()).trimmed());
    // The dB unit goes one line under the value, only with no error and a known status.
    if (m_poll.errorText().empty() && m_poll.statusKnown()) {
        painter.setPen(QColor(90, 90, 90));
        painter.setFont(pixelFont(9));
        painter.drawText(value.translated(0, 13), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("dB"));
    }
    if (view.fileTextShown()) {
        painter.setPen(INK);
        painter.setFont(pixelFont(10, true));
        painter.drawText(QRect(right, 96, width - right - 2, 14), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(view.fileText()));
    }
    if (view.commErrorShown()) {
        painter.save();
        // Turned -90° about a point right of the gauge at its centre height (134), so the text
        // reads bottom to top across a 150-pixel box.
        painter.translate(right + 26, BAR_GAUGE.center().y());
        painter.rotate(-90);
        painter.setFont(pixelFont(13, true));
        painter.setPen(RED);
        painter.drawText(QRect(-75, -10, 150, 20), Qt::AlignCenter, QStringLiteral("COMM ERROR"));
        painter.restore();
    }
}

void FlameIconPainter::paintGauge(QPainter& painter) const {
    // Scale: +12 at the top, the lower end at the bottom, 0 dB between; the
    // bar grows from the foot, the threshold is a line across it.
    const auto& view = m_poll.view();
    const int lowerEnd = view.lowerEndDb();
    // Percent to y: 0 gives 215, just below the gauge's last row (214); 100 gives 55, its top; 50
    // gives 135. The integer division rounds toward zero.
    auto heightOf = [](int percent) { return BAR_GAUGE.bottom() + 1 - BAR_GAUGE.height() * percent / 100; };
    painter.setFont(pixelFont(8));
    painter.setPen(QColor(60, 60, 60));
    // Where 0 dB falls depends on the lower end, through barPercent.
    const int zero = heightOf(core::network::barPercent(0.0, lowerEnd));
    painter.drawText(QRect(0, BAR_GAUGE.top() - 5, 25, 10), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("12"));
    painter.drawText(QRect(0, zero - 5, 25, 10), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    // Each label is a 10-pixel box centred on its line, right-aligned in the 25 pixels left of the
    // gauge.
    painter.drawText(QRect(0, BAR_GAUGE.bottom() - 5, 25, 10), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(lowerEnd));

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    // The outline of a stroked QRect is one pen width larger, so shifting the top-left by one puts
    // it just outside the fill on every side.
    painter.drawRect(BAR_GAUGE.adjusted(-1, -1, 0, 0));
    // The bar runs from the height of its length down to the foot.
    const int top = heightOf(view.bar().length);
    painter.fillRect(QRect(BAR_GAUGE.left(), top, BAR_GAUGE.width(), BAR_GAUGE.bottom() + 1 - top),
                     barColour(view.colour()));
    painter.setPen(QColor(150, 150, 150));
    // A short tick left of the gauge marks 0 dB.
    painter.drawLine(BAR_GAUGE.left() - 3, zero, BAR_GAUGE.left() - 1, zero);
    const int mark = heightOf(view.bar().thresholdMark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    // The threshold line runs from 2 pixels left of the gauge to 3 past its right edge.
    painter.drawLine(BAR_GAUGE.left() - 2, mark, BAR_GAUGE.right() + 3, mark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // A triangle whose tip touches the line's left end, 4 pixels deep and 6 tall.
    const QPointF pointer[3] = {QPointF(BAR_GAUGE.left() - 2, mark), QPointF(BAR_GAUGE.left() - 6, mark - 3),
                                QPointF(BAR_GAUGE.left() - 6, mark + 3)};
    painter.drawPolygon(pointer, 3);
}

void FlameIconPainter::paintStrip(QPainter& painter) const {
    const auto caption = m_poll.view().stripCaption();
    // No text draws nothing, leaving the face colour.
    if (caption.text.empty()) {
        return;
    }
    painter.setFont(pixelFont(10, true));
    const QString text = QString::fromStdString(caption.text);
    // y = 30 / 2 − 7 = 8, so the 14-pixel box spans rows 8 to 21, centred in the strip; it is 2
    // pixels wider than the text.
    const int y = STRIP_CLIENT.height() / 2 - 7;
    const QRect box(caption.x, y, painter.fontMetrics().horizontalAdvance(text) + 2, 14);
    // A red background takes white text, any other light grey with dark text.
    const bool red = caption.background == core::network::StripBackground::Red;
    painter.fillRect(box, red ? RED : LIGHT_GREY);
    painter.setPen(red ? QColor(Qt::white) : INK);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace gui::network
