/*
 * Draws the seven 100 by 100 status pictures with QPainter instead of loading image files. Small
 * helpers paint a burner, an animated flame shape, a background and a caption. One builder per
 * picture combines those helpers on a fresh pixmap. The class constructor fills its array once,
 * indexed by the IconPicture value. standard() hands out one shared instance that is built on
 * first call and never destroyed.
 */
#include "gui/network/FlameIconPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace gui::network {

using core::network::IconPicture;

namespace {

// Short alias used by blank() and drawCaption(), so the square and the caption band follow the
// header's SIZE.
constexpr int S = FlameIconPictures::SIZE;

// A burner seen from the side: the register plate at the bottom and the nozzle
// the flame stands on. `lit`: steel colours; otherwise greyed out.
void drawBurner(QPainter& painter, bool lit) {
    // The plate spans x 8 to 92 and y 86 to 97. The nozzle is a trapezoid from y 86 up to y 72,
    // which narrows from 36–64 to 40–60. Its top at y 72 is the same y as drawFlame's base, so the
    // flame stands on it.
    const QColor steel = lit ? QColor(96, 104, 116) : QColor(150, 150, 150);
    const QColor edge = lit ? QColor(52, 58, 66) : QColor(110, 110, 110);
    painter.setPen(QPen(edge, 1.5));
    QLinearGradient plate(0, 86, 0, 98);
    plate.setColorAt(0, steel.lighter(130));
    plate.setColorAt(1, steel.darker(120));
    painter.setBrush(plate);
    painter.drawRoundedRect(QRectF(8, 86, 84, 11), 2, 2);
    QLinearGradient nozzle(38, 0, 62, 0);
    nozzle.setColorAt(0, steel.darker(115));
    nozzle.setColorAt(0.5, steel.lighter(140));
    nozzle.setColorAt(1, steel.darker(115));
    painter.setBrush(nozzle);
    QPolygonF body;
    body << QPointF(36, 86) << QPointF(40, 72) << QPointF(60, 72) << QPointF(64, 86);
    painter.drawPolygon(body);
}

// One flame: a teardrop whose height and lean change from frame to frame, an
// outer orange tongue, a yellow core and a blue root.
void drawFlame(QPainter& painter, int frame) {
    // The frame counts from 1, and (frame - 1) % 4 picks the entry. For frame 2 that is height 68
    // and lean 2, so tip = 72 - 68 = 4. Frame 5 reuses frame 1's shape.
    static constexpr double heights[4] = {62, 68, 60, 66};
    static constexpr double leans[4] = {-4, 2, 5, -2};
    const double height = heights[(frame - 1) % 4];
    const double lean = leans[(frame - 1) % 4];
    const double base = 72;
    const double tip = base - height;

    // Builds a closed teardrop that starts at (50 - halfWidth, base), reaches (50 + sway, tipY)
    // and returns to (50 + halfWidth, base). The control points bulge 1.5 halfWidths out near the
    // base. For frame 2 the outer tongue runs from (33,72) through (52,4) to (67,72).
    auto tongue = [&](double halfWidth, double tipY, double sway) {
        QPainterPath path;
        path.moveTo(50 - halfWidth, base);
        path.cubicTo(50 - halfWidth * 1.5, base - height * 0.45, 50 + sway - halfWidth * 0.4,
                     tipY + height * 0.25, 50 + sway, tipY);
        path.cubicTo(50 + sway + halfWidth * 0.5, tipY + height * 0.3, 50 + halfWidth * 1.5,
                     base - height * 0.45, 50 + halfWidth, base);
        path.closeSubpath();
        return path;
    };

    painter.setPen(Qt::NoPen);
    // Draws a translucent halo behind the tongues that fades to fully transparent at its rim. For
    // frame 2 the gradient is centred at y 44.8 with radius 51, and the ellipse is centred at y
    // 41.4 with radii 40.8 by 47.6.
    QRadialGradient glow(50, base - height * 0.4, height * 0.75);
    glow.setColorAt(0, QColor(255, 170, 40, 110));
    glow.setColorAt(1, QColor(255, 120, 0, 0));
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(50, base - height * 0.45), height * 0.6, height * 0.7);

    QLinearGradient outer(0, tip, 0, base);
    outer.setColorAt(0, QColor(230, 40, 10));
    outer.setColorAt(0.55, QColor(250, 120, 10));
    outer.setColorAt(1, QColor(255, 170, 30));
    painter.setBrush(outer);
    painter.drawPath(tongue(17, tip, lean));

    // The yellow core is a narrower tongue whose tip sits 32% of the height lower and leans only
    // 60% as far. For frame 2 that is a tip at y 25.76 with sway 1.2.
    QLinearGradient inner(0, tip + height * 0.3, 0, base);
    inner.setColorAt(0, QColor(255, 210, 60));
    inner.setColorAt(1, QColor(255, 250, 200));
    painter.setBrush(inner);
    painter.drawPath(tongue(9, tip + height * 0.32, lean * 0.6));

    painter.setBrush(QColor(70, 130, 255, 200));
    // The blue root reaches from y 66 to y 74. flamePicture paints the burner afterwards, so the
    // part below the nozzle top at y 72 is covered.
    painter.drawEllipse(QPointF(50, base - 2), 9, 4);
}

QPixmap blank() {
    // The pixmap is filled with an opaque grey, so every picture has the same solid background and
    // no transparency.
    QPixmap pixmap(S, S);
    pixmap.fill(QColor(238, 240, 243));
    return pixmap;
}

void drawCaption(QPainter& painter, const QString& text, const QColor& colour) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    // The caption sits in a 14-pixel band along the top, centred across the full width, above the
    // drawings, which start at y 10 or lower.
    painter.drawText(QRectF(0, 2, S, 14), Qt::AlignCenter, text);
}

QPixmap flamePicture(int frame) {
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The flame is painted before the burner so that the nozzle hides the flame's root.
    drawFlame(painter, frame);
    drawBurner(painter, true);
    return pixmap;
}

QPixmap flameOffPicture() {
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Where the flame would stand: a dashed outline.
    QPainterPath ghost;
    // The outline is left open at the bottom and drawn with NoBrush. Only the dashed curve from
    // (34,72) up to the tip at (50,10) and back down to (66,72) shows.
    ghost.moveTo(34, 72);
    ghost.cubicTo(26, 44, 46, 24, 50, 10);
    ghost.cubicTo(54, 24, 74, 44, 66, 72);
    painter.setPen(QPen(QColor(150, 156, 166), 1.5, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ghost);
    drawBurner(painter, true);
    drawCaption(painter, QStringLiteral("OFF"), QColor(90, 96, 106));
    return pixmap;
}

QPixmap noCommunicationPicture() {
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The greyed burner is drawn first, so the cable and the red cross lie on top of it.
    drawBurner(painter, false);
    // A cable cut in two, with the break marked.
    painter.setPen(QPen(QColor(70, 70, 70), 5, Qt::SolidLine, Qt::RoundCap));
    // The two cable halves end at x 38 and x 62. The plug blocks at 34–44 and 56–66 cap those
    // ends, and the red cross fills the gap between x 44 and 56.
    painter.drawLine(QPointF(10, 44), QPointF(38, 44));
    painter.drawLine(QPointF(62, 44), QPointF(90, 44));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 70, 70));
    painter.drawRoundedRect(QRectF(34, 37, 10, 14), 2, 2);
    painter.drawRoundedRect(QRectF(56, 37, 10, 14), 2, 2);
    painter.setPen(QPen(QColor(210, 20, 20), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(44, 30), QPointF(56, 58));
    painter.drawLine(QPointF(56, 30), QPointF(44, 58));
    drawCaption(painter, QStringLiteral("NO COMM"), QColor(200, 20, 20));
    return pixmap;
}

QPixmap criticalFaultPicture() {
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBurner(painter, true);
    QPolygonF triangle;
    // The text rectangle (20, 28, 60, 40) lies inside the triangle's lower part, so the centred
    // "!" stands on the red fill.
    triangle << QPointF(50, 18) << QPointF(80, 68) << QPointF(20, 68);
    painter.setPen(QPen(QColor(120, 0, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(230, 30, 30));
    painter.drawPolygon(triangle);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(20, 28, 60, 40), Qt::AlignCenter, QStringLiteral("!"));
    drawCaption(painter, QStringLiteral("FAULT"), QColor(200, 20, 20));
    return pixmap;
}

} // namespace

FlameIconPictures::FlameIconPictures() {
    // The index arithmetic assumes that Flame1 is followed directly by the other three frame
    // enumerators. Frame 1 goes to Flame1 and frame 4 goes to Flame1 + 3.
    for (int frame = 1; frame <= 4; ++frame) {
        m_pictures[static_cast<std::size_t>(IconPicture::Flame1) + static_cast<std::size_t>(frame - 1)] =
            flamePicture(frame);
    }
    m_pictures[static_cast<std::size_t>(IconPicture::FlameOff)] = flameOffPicture();
    m_pictures[static_cast<std::size_t>(IconPicture::NoCommunication)] = noCommunicationPicture();
    m_pictures[static_cast<std::size_t>(IconPicture::CriticalFault)] = criticalFaultPicture();
}

const FlameIconPictures& FlameIconPictures::standard() {
    // Kept for the life of the program: pixmaps must not outlive the GUI
    // application's end in a static destructor.
    static const FlameIconPictures* pictures = new FlameIconPictures;
    return *pictures;
}

const QPixmap& FlameIconPictures::picture(IconPicture which) const {
    // There is no range check: `which` must convert to an index below 7.
    return m_pictures[static_cast<std::size_t>(which)];
}

} // namespace gui::network
