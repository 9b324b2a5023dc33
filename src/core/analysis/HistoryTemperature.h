#pragma once
// The temperature report ("2. Temperature"). Models 1 and 2 get a message box,
// models 3 and 3+ a dialog with a table of the scanner's temperature modes; the
// two forms word and round their Fahrenheit values differently.
#include "core/settings/SettingsImage.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace core::analysis {

struct TemperatureReadings {
    int current = 0;
    int maximum = 0;
    // Recorded only by firmware 5.6 and later.
    std::optional<int> minimum;
};

// The current temperature comes from the File Editor's status record (byte
// 16); the recorded ones from the image, laid out as its own firmware bytes say
// (maximum from byte 214 from 5.6 on, byte 58 before; minimum byte 215).
TemperatureReadings temperatureReadings(const settings::SettingsImage& image, int currentCelsius);

// Models 3 and 3+ (serial number 600000 and above) get the dialog.
bool temperatureUsesDialog(const settings::SettingsImage& image);

// The message box of models 1 and 2: name, current, maximum, minimum (when
// recorded) and the 80 C limit, Fahrenheit truncated.
std::string temperatureMessageText(std::string_view scannerName, const TemperatureReadings& readings);

// The four texts of the dialog, Fahrenheit with one decimal. Without a
// recorded minimum the minimum text is empty, as the message box leaves that
// line out.
struct TemperatureDialogTexts {
    std::string name;
    std::string current;
    std::string maximum;
    std::string minimum;
};

TemperatureDialogTexts temperatureDialogTexts(std::string_view scannerName,
                                              const TemperatureReadings& readings);

// The dialog's picture: the scanner's temperature modes, a heading row and one
// row per mode.
using TemperatureModeRow = std::array<std::string_view, 6>;
const std::array<TemperatureModeRow, 5>& temperatureModeTable();

} // namespace core::analysis
