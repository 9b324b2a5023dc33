#pragma once
// The File Editor's controls that change the active file's setpoints: the
// gain configuration, the gain, threshold and maximum automatic gain sliders,
// and the flicker frequency and bandwidth spins. Each operator action becomes
// one edit handed to the editor, which decides whether it may run.
#include "core/protocol/StatusRecord.h"
#include "core/settings/ActiveFileEdit.h"
#include "core/settings/FlickerSpin.h"
#include "core/settings/GainBoxes.h"
#include "core/settings/SignalScale.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QSlider;
class QTimer;
class QToolButton;

namespace gui::settings {

class FileEditControls : public QWidget {
    Q_OBJECT
public:
    using EditRequest = std::function<void(const core::settings::ActiveFileEdit&)>;

    FileEditControls(int lowerAxisDb, EditRequest request, QWidget* parent = nullptr);

    // Before the first status: the threshold slider at the bottom, the
    // maximum auto gain slider where the scanner's code (from `status`, the
    // icon's copy) puts it on opening.
    void showOpening(const core::protocol::StatusRecord& status);
    // The live status; `editBusy`: an edit is on its way, so the controls keep
    // what the operator set until it is done.
    void showStatus(const core::protocol::StatusRecord& status, bool editBusy);
    // A slider is held by the operator.
    bool dragging() const;
    // After an edit: the sliders follow the scanner again.
    void clearDragging();

private:
    void gainConfigurationClicked(core::settings::GainConfiguration choice);
    void showGainConfiguration();
    void showGainBoxes(const core::settings::GainBoxes& boxes);
    // The gain readout: the amplification of a manual-gain code, or of the
    // code a slider position stands for.
    void showGain(uint8_t code);
    void showGainAtPosition(int position);
    void spinClicked(core::settings::FlickerSetting setting, int direction);
    void spinTick(core::settings::FlickerSetting setting);
    QSlider* slider(const char* name);
    // Runs `released` when the slider is let go after a drag, and after a
    // move by the keys, a page click or the wheel, which end at once.
    void onRelease(QSlider* slider, const std::function<void()>& released);
    QToolButton* spinButton(const char* name, Qt::ArrowType arrow);

    EditRequest m_request;
    core::settings::SignalScale m_scale;
    std::optional<core::protocol::StatusRecord> m_status;

    QCheckBox* m_automatic;
    QCheckBox* m_manual;
    QCheckBox* m_high;
    QCheckBox* m_low;
    QSlider* m_gain;
    QLabel* m_gainValue;
    QSlider* m_threshold;
    QLabel* m_thresholdValue;
    QWidget* m_maxAutoGainBox;
    QSlider* m_maxAutoGain;
    QLabel* m_frequencyValue;
    QLabel* m_bandwidthValue;
    core::settings::FlickerSpin m_frequencySpin{core::settings::FlickerSetting::Frequency};
    core::settings::FlickerSpin m_bandwidthSpin{core::settings::FlickerSetting::Bandwidth};
    QTimer* m_frequencyTimer;
    QTimer* m_bandwidthTimer;
    bool m_gainDragging = false;
    bool m_thresholdDragging = false;
    bool m_maxAutoGainDragging = false;
};

} // namespace gui::settings
