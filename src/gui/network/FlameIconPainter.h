#pragma once
// Draws a scanner icon from its poll cycle's view: the caption, then the
// picture, the bar icon's fields and gauge, or the strip icon's line. Client
// coordinates are those of a 96 dots-per-inch screen, scaled by `scale`.
#include "core/network/IconPoll.h"

#include <QColor>
#include <QSize>
#include <QString>

class QPainter;

namespace gui::network {

// What the widget adds to the view: the caption text, the model title, the
// strip icon's caption colour and the blink phases.
struct FlameIconLook {
    QString caption;
    QString modelTitle;
    QColor stripColour;
    bool temperatureBlinkOn = false;
    bool faultBlinkOn = false;
    double scale = 1.0;
};

class FlameIconPainter {
public:
    static constexpr int CAPTION_HEIGHT = 18;

    // The client area of a style at 96 dots per inch, below the caption.
    static QSize clientSize(int32_t style);

    FlameIconPainter(const core::network::IconPoll& poll, const FlameIconLook& look);
    void paint(QPainter& painter, QSize size) const;

private:
    void paintCaption(QPainter& painter, int width) const;
    void paintPicture(QPainter& painter) const;
    void paintBar(QPainter& painter) const;
    void paintGauge(QPainter& painter) const;
    void paintStrip(QPainter& painter) const;

    const core::network::IconPoll& m_poll;
    const FlameIconLook& m_look;
};

} // namespace gui::network
