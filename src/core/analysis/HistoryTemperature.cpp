/*
 * Builds the temperature report in two forms, a message box and a dialog, from current, maximum
 * and optional minimum readings, and supplies the table of temperature modes.
 * temperatureUsesDialog picks the form by the image's model. Both forms take the same
 * TemperatureReadings from temperatureReadings.
 */
#include "core/analysis/HistoryTemperature.h"

#include "core/analysis/HistoryFormat.h"
#include "core/protocol/Conversions.h"

namespace core::analysis {

namespace {

// The limit the message box states, with its Fahrenheit value as the report
// has always printed it.
constexpr int LIMIT_CELSIUS = 80;
// 80 × 9 / 5 + 32 = 176, so the pair agrees.
constexpr int LIMIT_FAHRENHEIT = 176;

// The dialog's Fahrenheit is not truncated like the status display's: it keeps
// one decimal.
double dialogFahrenheit(int celsius) {
    // 21 C gives 69.8 F here, printed with %.1f. The box lines use the protocol's integer
    // conversion instead.
    return celsius * 9.0 / 5.0 + 32.0;
}

std::string boxLine(const char* format, int celsius) {
    return historyFormat(format, celsius, protocol::fahrenheitFromCelsius(celsius));
}

std::string dialogLine(const char* format, int celsius) {
    return historyFormat(format, celsius, dialogFahrenheit(celsius));
}

} // namespace

TemperatureReadings temperatureReadings(const settings::SettingsImage& image, int currentCelsius) {
    // Order is current, maximum, minimum. The minimum stays empty when the image gives none.
    return {currentCelsius, image.maxTemperature(), image.minTemperature()};
}

bool temperatureUsesDialog(const settings::SettingsImage& image) {
    // Models 3 and up use the dialog, and lower models the message box.
    return image.model() >= 3;
}

std::string temperatureMessageText(std::string_view scannerName, const TemperatureReadings& readings) {
    std::string text = "Scanner Name:  " + std::string(scannerName) + " \n";
    text += boxLine("Current Scanner Temperature =  %d C     (%d F)    \n", readings.current);
    text += boxLine("Maximum Recorded Temperature = %d C     (%d F)    \n", readings.maximum);
    // The minimum line is left out entirely when there is no minimum, so the limit line follows
    // the maximum line.
    if (readings.minimum) {
        text += boxLine("Minimum Recorded Temperature = %d C     (%d F)    \n", *readings.minimum);
    }
    // The leading "\n" puts a blank line between the readings and the fixed limit.
    text +=
        historyFormat("\nMaximum Temperature Limit = %d C     (%d F)    \n", LIMIT_CELSIUS, LIMIT_FAHRENHEIT);
    return text;
}

TemperatureDialogTexts temperatureDialogTexts(std::string_view scannerName,
                                              const TemperatureReadings& readings) {
    TemperatureDialogTexts texts;
    texts.name = "Scanner Name: " + std::string(scannerName);
    texts.current = dialogLine("Current Temperature: %d C (%.1f F)", readings.current);
    texts.maximum = dialogLine("Max Recorded Temperature: %d C (%.1f F)", readings.maximum);
    // Without a minimum, texts.minimum stays an empty string for the dialog to show blank.
    if (readings.minimum) {
        texts.minimum = dialogLine("Min Recorded Temperature: %d C (%.1f F)", *readings.minimum);
    }
    return texts;
}

// Row 0 holds the column headings and rows 1 to 4 the modes. The static table is built on first
// call, and the returned reference stays valid for the rest of the program.
const std::array<TemperatureModeRow, 5>& temperatureModeTable() {
    static const std::array<TemperatureModeRow, 5> table{{
        {"Mode", "Internal temperature", "4-20 mA output", "Indicator light", "Relay operation",
         "Status shown by the system"},
        {"Normal", "T \u2264 95 \u00B0C", "normal (4-20 mA)", "normal", "normal", "normal"},
        {"Warning", "95 \u00B0C < T < 100 \u00B0C", "normal (4-20 mA)",
         "left half and right half yellow alternately, 0.5 s each", "normal",
         "over-temperature indication on the scanner icon; fault bit 19 set; the event is logged"},
        {"Fault", "100 \u00B0C < T \u2264 105 \u00B0C", "2 mA steady", "blinking yellow, 0.5 s on, 0.5 s off",
         "relays open and will not close", "flame-out indication; fault bit 7 set (critical fault)"},
        {"Disable", "T > 105 \u00B0C", "1 mA steady", "yellow, steady",
         "relays permanently open and will not close",
         "fault bit 31 set (scanner disabled); the scanner is permanently disabled; the fault is not to be "
         "cleared by any means and the scanner is to be disposed of"},
    }};
    return table;
}

} // namespace core::analysis
