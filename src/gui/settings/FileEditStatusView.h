#pragma once
// The File Editor's live status: the bars with their values, the flame
// picture in its group, the process signal logic (passed and enabled), the
// fault indication and the temperature. It only shows; nothing here changes
// the scanner.
#include "core/protocol/StatusRecord.h"
#include "gui/settings/FlamePicture.h"
#include "gui/settings/SignalBars.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;

namespace gui::settings {

class FileEditStatusView : public QWidget {
    Q_OBJECT
public:
    FileEditStatusView(int lowerAxisDb, const QPixmap& flameOff, const QPixmap& noCommunication,
                       QWidget* parent = nullptr);

    // A new status record from the scanner.
    void showStatus(const core::protocol::StatusRecord& status);
    // The scanner has stopped answering.
    void showNoCommunication();
    // The flame group's caption ("Flame On", "Flame Off", "TOUT").
    void setFlameCaption(const QString& caption);

    // The threshold last shown, in dB.
    double thresholdDb() const { return m_bars->values().thresholdDb; }
    const SignalBars& bars() const { return *m_bars; }
    const FlamePicture& picture() const { return *m_picture; }

private:
    SignalBars* m_bars;
    QLabel* m_dcValue;
    QLabel* m_acValue;
    QLabel* m_flickerValue;
    QLabel* m_thresholdValue;
    QGroupBox* m_flameGroup;
    FlamePicture* m_picture;
    QCheckBox* m_passed[4];
    QCheckBox* m_enabled[4];
    QCheckBox* m_fault;
    QLabel* m_temperature;
    // The flicker value is smoothed a little from one status to the next.
    double m_flickerDb = 0;
};

} // namespace gui::settings
