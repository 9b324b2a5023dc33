#pragma once
// The three bars of the File Editor (DC signal, AC signal, flicker) on the
// editor's dB scale, with the flicker threshold drawn across the flicker bar.
#include "core/settings/SignalScale.h"

#include <QColor>
#include <QWidget>

namespace gui::settings {

inline const QColor BAR_ORANGE{242, 102, 34};
inline const QColor FLICKER_UNKNOWN{190, 190, 190};
inline const QColor FLICKER_FLAME_ON{0, 170, 48};
inline const QColor FLICKER_FLAME_OFF{255, 0, 0};

class SignalBars : public QWidget {
    Q_OBJECT
public:
    explicit SignalBars(int lowerAxisDb, QWidget* parent = nullptr);

    struct Values {
        double dcDb = -100;
        double acDb = -100;
        double flickerDb = -100;
        double thresholdDb = 0;
    };
    void setValues(const Values& values, const QColor& flickerColour);

    const core::settings::SignalScale& scale() const { return m_scale; }
    QColor flickerColour() const { return m_flickerColour; }
    const Values& values() const { return m_values; }
    // The scale's labels from the top down: " 12", then every 6 dB to the
    // lower axis value.
    QStringList labels() const;

    QSize sizeHint() const override { return {200, 260}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Pixel row of a dB value inside `area`, kept inside it.
    int rowOf(double db, const QRect& area) const;

    core::settings::SignalScale m_scale;
    Values m_values;
    QColor m_flickerColour = FLICKER_UNKNOWN;
};

} // namespace gui::settings
