/*
 * Builds the notice that presents the learning results, or a notice that there are none when
 * flame-on or flame-off has not been learned. The text lists gain, channel, frequency,
 * discrimination, bandwidth and threshold, headed differently at the end of a wizard run than from
 * the menu. Only at the end of a wizard run with enough discrimination does it end in a Yes/No
 * save question; otherwise it is shown with the results caption and no question.
 */
#include "core/analysis/LearnResultsText.h"

#include <cstdio>
#include <string>

namespace core::analysis {

namespace {

constexpr const char* NOTICE_CAPTION = "Setup Wizard Notice";
constexpr const char* RESULTS_CAPTION = "Setup Wizard Results";

// Each line goes through a fixed buffer of its own, so that no single value
// can make the text grow without bound.
template <typename... Args> void appendLine(std::string& text, const char* format, Args... args) {
    // A formatted line longer than 255 characters is cut off at the buffer's end.
    char line[256];
    std::snprintf(line, sizeof line, format, args...);
    text += line;
}

} // namespace

Notice noDataToSaveNotice() {
    return {NOTICE_CAPTION, "No Data To Save"};
}

Notice learnResultsNotice(const LearnData& data, bool wizardActive) {
    // Flame-on is checked first, so with neither learned only the flame-on message shows.
    if (!data.flameOnLearned) {
        return {NOTICE_CAPTION, "Learn flame-on is incomplete.\nThere are no results to display."};
    }
    if (!data.flameOffLearned) {
        return {NOTICE_CAPTION, "Learn flame-off is incomplete.\nThere are no results to display."};
    }

    std::string text = wizardActive
                           ? "Talvo Setup Wizard has completed its learning.\nThe results are as follows:\n\n"
                           : "Talvo Setup Wizard\nResults of last setup:\n\n";
    if (data.lamp) {
        text += "NOTICE: The learned data is recognized as an incandescent lamp.\n";
        text += "                Do not use this learned data for flame detection!\n\n";
    }
    appendLine(text, "Recommended Gain = %5.1f dB\n", static_cast<double>(data.gain));
    text += "Recommended Gain Channel = ";
    text += data.highGainChannel ? "High\n" : "Low\n";
    appendLine(text, "Recommended Flicker Frequency = %d Hz\n", static_cast<int>(data.frequency));
    appendLine(text, "Flame-on To Flame-off Discrimination = %d dB\n", static_cast<int>(data.discrimination));
    appendLine(text, "Recommended Bandwidth = %d Hz\n", static_cast<int>(data.bandwidth));
    appendLine(text, "Recommended Threshold = %d dB\n", static_cast<int>(data.threshold));

    // Example: a discrimination of 2 dB gives the results without the save question, plus the
    // resight notice during a wizard run; 3 dB reaches the question.
    if (data.discrimination < MIN_SAVE_DISCRIMINATION) {
        if (wizardActive) {
            text += "\nNOTICE: Poor Discrimination!\nResight the scanner to improve discrimination!";
        }
        return {RESULTS_CAPTION, text};
    }
    if (!wizardActive) {
        return {RESULTS_CAPTION, text};
    }
    text += "\nDo you want to save these results to the scanner?\n";
    return {RESULTS_CAPTION, text, NoticeIcon::Question, NoticeButtons::YesNo};
}

} // namespace core::analysis
