#pragma once
// The File Editor's commands for the 4-20 mA outputs and the secondary relay:
// output #1 gain and smoothing, calibration of both outputs, what output #2
// carries, and the relay configuration. Each runs its requests one after the
// other through the editor's command message and stops at the first failure
// with its notice; the scanner then keeps its configuration.
#include "core/settings/SettingsImage.h"
#include "gui/settings/ConfigCommandContext.h"

#include <QObject>

namespace gui::settings {

class OutputCommands : public QObject {
    Q_OBJECT
public:
    explicit OutputCommands(ConfigCommandContext context, QObject* parent = nullptr);

    void setCurrent1Gain();
    void setSmoothing();
    // The scanner replacement's way in: sets the smoothing value without a
    // dialog. Above 5 is refused with a notice; a nonzero value on firmware
    // before 5.6 is ignored.
    void setSmoothingValue(int value);
    void calibrate(core::settings::CurrentOutput output);
    void mapOutput2();
    void configureRelays();

private:
    void startCalibration(core::settings::CurrentOutput output);
    // The output configuration written once; a refusal is told as the
    // EEPROM programming failure.
    void writeOutputs(const core::settings::SettingsImage& before, const core::settings::SettingsImage& image,
                      const char* action);
    bool firmwareHasSmoothing() const;

    ConfigCommandContext m_context;
};

} // namespace gui::settings
