/*
 * Builds the configuration commands' notices and help strings from fixed text, returning a fresh
 * Notice or string on each call. Only enterNumberBetween and the two noise-filter notices depend
 * on their arguments; the rest are constant.
 */
#include "core/settings/ConfigNotices.h"

#include <cstdio>

namespace core::settings {

namespace {

constexpr const char* SECURITY_NOTICE_CAPTION = "Security Notice";

// %g gives the shortest usual form: 4 prints as "4" and 20.5 as "20.5", but only six significant
// digits are kept, so 1234567 prints as "1.23457e+06". Any %g output of a double fits in 32 bytes.
std::string shortestNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

// The pieces are joined in order with nothing between them, so each piece carries its own line
// breaks and indentation.
std::string responseTimesHelpText() {
    // Kept in the pieces the help was written in, to check against them.
    static const char* const pieces[] = {
        "Flame-on Response Time:",
        "\n\n  The amount of time the flame signal must be above the threshold",
        "\n  before energizing the flame relay. The longer this time is, the",
        "\n  less likely the scanner is to signal a false flame condition.",
        "\n\n  A two second Flame-on Response Time is recommended.",
        "\n\n\nMarginal Flame Failure Response Time:",
        "\n\n   The amount of time the flame signal must be below the threshold",
        "\n   before de-energizing the flame relay.",
        "\n\n  A two second Marginal Flame Failure Response Time is recommended.",
        "\n\n\nTotal Flame Failure Response Time:",
        "\n\n   The amount of time the that there is no flame signal",
        "\n   before de-energizing the flame relay.",
        "\n\n  A one second Total Flame Failure Response Time is recommended.",
        "\n\n\nImportant Note!",
        "\n\n   During the flame response times, unburned fuel may be released",
        "\n   into the combustion chamber. To minimize the amount of unburned fuel",
        "\n   that may be released, the flame response times should be set at the",
        "\n   minimum times that allow functional operation of the system.\n",
    };
    std::string text;
    for (const char* piece : pieces) {
        text += piece;
    }
    return text;
}

// For example low 0 and high 20.5 give "Enter a number between 0 and 20.5."
std::string enterNumberBetween(double low, double high) {
    return "Enter a number between " + shortestNumber(low) + " and " + shortestNumber(high) + ".";
}

Notice smoothingFirmwareNotice() {
    return {"Firmware Version Notice",
            "Signal smoothing is only available for scanners with firmware version 5.6 or greater.",
            NoticeIcon::Warning};
}

Notice invalidSmoothingValueNotice() {
    // Empty caption and no icon, so icon and buttons fall to the Notice defaults.
    return {"", "Invalid signal smoothing value sent to SetSmoothingValue"};
}

Notice currentTestFailureNotice() {
    return {"Communications Failure \n", "4-20 mA Test Failure", NoticeIcon::Error};
}

Notice calibrationLimitsNotice() {
    return {"4-20 mA Calibration Failure \n", "Input out of limits", NoticeIcon::Error};
}

Notice eepromFailureNotice() {
    return {"Error Notice", "Notice:\n\nEEPROM Programming Failure\n\nData not accepted",
            NoticeIcon::Warning};
}

Notice relayFlameOnNotice() {
    // Uses the shared caption constant, so it matches other configuration errors.
    return {
        CONFIGURATION_ERROR_CAPTION,
        "Notice: The flame scanner must be in a Flame-off mode\n             to change the relay settings",
        NoticeIcon::Warning};
}

Notice signalLogicWarningNotice() {
    return {"Filter Warning", "Disabling Process Signal Logic not recomended\nConsult factory",
            NoticeIcon::Warning};
}

Notice noiseFilterQuestion(bool filterEnabled) {
    // The question shows the present state: true gives "Enable Noise Filter? (currently enabled)".
    // Starting with std::string makes + join text instead of adding pointers.
    return {SECURITY_NOTICE_CAPTION,
            std::string("Enable Noise Filter? (currently ") + (filterEnabled ? "enabled" : "disabled") + ")",
            NoticeIcon::Question, NoticeButtons::YesNo};
}

Notice noiseFilterChangedNotice(bool filterEnabled) {
    // Reports the state after the change, so the argument is the new state, not the old one.
    return {SECURITY_NOTICE_CAPTION,
            filterEnabled ? "Noise Filter is now enabled." : "Noise Filter is now disabled.",
            NoticeIcon::Warning};
}

} // namespace core::settings
