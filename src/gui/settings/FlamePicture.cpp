/*
 * Draws one of four states into a fixed 100×100 widget. The two supplied pixmaps cover flame-off
 * and no-communication; a flame is painted as vector shapes; Nothing paints nothing. setShown
 * switches the state, and a timer that runs only while the flame is shown cycles m_frame through
 * four frames and triggers a repaint. drawFlame reads the current frame to choose the tip's lean
 * and the flame's height.
 */
#include "gui/settings/FlamePicture.h"

#include "gui/services/Intervals.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <utility>

namespace gui::settings {

namespace {

// Must equal the number of entries in the lean and height tables inside drawFlame.
constexpr int FRAMES = 4;

} // namespace

FlamePicture::FlamePicture(QPixmap flameOff, QPixmap noCommunication, QWidget* parent)
    : QWidget(parent), m_flameOff(std::move(flameOff)), m_noCommunication(std::move(noCommunication)),
      m_animation(new QTimer(this)) {
    setObjectName("flamePicture");
    setFixedSize(100, 100);
    m_animation->setObjectName("flameAnimation");
    connect(m_animation, &QTimer::timeout, this, [this] {
        // Wraps around after the last frame, so frame 3 is followed by frame 0.
        m_frame = (m_frame + 1) % FRAMES;
        update();
    });
}

void FlamePicture::setShown(Shown what) {
    // A repeated state returns before touching the timer, so the animation keeps its frame and its
    // interval.
    if (what == m_shown) {
        return;
    }
    m_shown = what;
    // Only a burning flame moves; the timer rests otherwise.
    if (what == Shown::Flame) {
        m_animation->start(services::intervals().editorFlameFrame);
    } else {
        m_animation->stop();
    }
    update();
}

void FlamePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    switch (m_shown) {
    case Shown::Flame:
        drawFlame(painter);
        break;
    case Shown::FlameOff:
        painter.drawPixmap(area, m_flameOff);
        break;
    case Shown::NoCommunication:
        painter.drawPixmap(area, m_noCommunication);
        break;
    // Only the widget's own background shows.
    case Shown::Nothing:
        break;
    }
}

void FlamePicture::drawFlame(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::black);
    // Each frame leans the tip a little and changes the height, which reads
    // as a flicker at a few frames a second.
    static constexpr int lean[FRAMES] = {0, 6, -3, -7};
    static constexpr int height[FRAMES] = {78, 84, 74, 81};
    // Builds one closed shape: from the left side near the base, a curve up to the tip, which is
    // shifted sideways by the frame's lean; a matching curve down the right side; then a rounded
    // bottom back to the start. `scale` shrinks width and height together. For example, frame 1 at
    // scale 0.42 gives w = 15.12 and h = 84 × 0.42 = 35.28, so the tip sits at x 56, y 56.72.
    const auto flame = [&](double scale, const QColor& colour) {
        const double w = 36 * scale;
        const double h = height[m_frame] * scale;
        // The base is not scaled, so all three layers sit on the same bottom and the smaller ones
        // stack inside the larger.
        const double baseY = 92;
        const double centreX = 50;
        QPainterPath path;
        path.moveTo(centreX - w, baseY - 14 * scale);
        path.cubicTo(centreX - w, baseY - h * 0.6, centreX + lean[m_frame] - 6, baseY - h * 0.8,
                     centreX + lean[m_frame], baseY - h);
        path.cubicTo(centreX + lean[m_frame] + 6, baseY - h * 0.8, centreX + w, baseY - h * 0.6, centreX + w,
                     baseY - 14 * scale);
        path.cubicTo(centreX + w, baseY + 2, centreX - w, baseY + 2, centreX - w, baseY - 14 * scale);
        painter.fillPath(path, colour);
    };
    // Drawn from the largest to the smallest, so each brighter inner layer is painted over the
    // layer outside it.
    flame(1.0, QColor(230, 60, 20));
    flame(0.72, QColor(250, 150, 30));
    flame(0.42, QColor(255, 235, 120));
}

} // namespace gui::settings
