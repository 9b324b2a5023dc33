/*
 * Checks the results notice built from LearnData. learnResultsNotice picks a header by whether a
 * wizard run has just ended, adds a lamp warning when lamp is set, and then prints six result
 * lines. At the end of a run it closes with either a poor-discrimination warning and OK, or a save
 * question with Yes/No. Opened from the menu, it only shows the results. Until both flame-on and
 * flame-off are learned, it returns an incomplete notice instead.
 */
#include "core/analysis/LearnResultsText.h"

#include <gtest/gtest.h>
#include <string>

using namespace core::analysis;
using core::Notice;
using core::NoticeButtons;
using core::NoticeIcon;

namespace {

// Fills every field the results show. Only discrimination varies between rows, narrowed to a
// signed byte.
LearnData results(int discrimination) {
    LearnData data;
    data.flameOnLearned = true;
    data.flameOffLearned = true;
    // Shown as " 12.3": one decimal in a field five characters wide, as 1.0 becoming "  1.0"
    // confirms.
    data.gain = 12.34f;
    data.highGainChannel = true;
    data.frequency = 238;
    data.discrimination = static_cast<std::int8_t>(discrimination);
    data.bandwidth = 32;
    data.threshold = -41;
    return data;
}

// The %d marks where body() puts each row's discrimination.
const std::string BODY = "Recommended Gain =  12.3 dB\n"
                         "Recommended Gain Channel = High\n"
                         "Recommended Flicker Frequency = 238 Hz\n"
                         "Flame-on To Flame-off Discrimination = %d dB\n"
                         "Recommended Bandwidth = 32 Hz\n"
                         "Recommended Threshold = -41 dB\n";

std::string body(int discrimination) {
    std::string text = BODY;
    text.replace(text.find("%d"), 2, std::to_string(discrimination));
    return text;
}

const std::string RUN_HEADER =
    "Talvo Setup Wizard has completed its learning.\nThe results are as follows:\n\n";
const std::string MENU_HEADER = "Talvo Setup Wizard\nResults of last setup:\n\n";
const std::string POOR = "\nNOTICE: Poor Discrimination!\nResight the scanner to improve discrimination!";
const std::string SAVE = "\nDo you want to save these results to the scanner?\n";

// Discrimination 2 and -5 give the poor warning at the end of a run, while 3 and 40 give the save
// question, so 3 dB is the least that offers saving. From the menu, neither tail is added and the
// buttons stay OK.
TEST(LearnResultsText, OffersTheSaveOnlyAtTheEndOfARunWithEnoughDiscrimination) {
    const struct {
        int discrimination;
        bool wizardActive;
        std::string text;
        NoticeIcon icon;
        NoticeButtons buttons;
    } table[] = {
        {2, true, RUN_HEADER + body(2) + POOR, NoticeIcon::None, NoticeButtons::Ok},
        {2, false, MENU_HEADER + body(2), NoticeIcon::None, NoticeButtons::Ok},
        {-5, true, RUN_HEADER + body(-5) + POOR, NoticeIcon::None, NoticeButtons::Ok},
        {3, true, RUN_HEADER + body(3) + SAVE, NoticeIcon::Question, NoticeButtons::YesNo},
        {3, false, MENU_HEADER + body(3), NoticeIcon::None, NoticeButtons::Ok},
        {40, true, RUN_HEADER + body(40) + SAVE, NoticeIcon::Question, NoticeButtons::YesNo},
    };
    for (const auto& row : table) {
        const Notice notice = learnResultsNotice(results(row.discrimination), row.wizardActive);
        // The caption is the same for every row; only the text, icon and buttons change.
        EXPECT_EQ(notice, (Notice{"Setup Wizard Results", row.text, row.icon, row.buttons}))
            << row.discrimination << (row.wizardActive ? " at the end of a run" : " from the menu");
    }
}

// The lamp warning comes between the header and the result lines, and a false highGainChannel
// prints Low.
TEST(LearnResultsText, WarnsAboutALampAndShowsTheLowChannel) {
    LearnData data = results(10);
    data.lamp = true;
    data.highGainChannel = false;
    data.gain = 1.0f;
    data.frequency = 120;
    data.bandwidth = 4;
    data.threshold = 3;
    EXPECT_EQ(learnResultsNotice(data, false).text,
              "Talvo Setup Wizard\nResults of last setup:\n\n"
              "NOTICE: The learned data is recognized as an incandescent lamp.\n"
              "                Do not use this learned data for flame detection!\n\n"
              "Recommended Gain =   1.0 dB\n"
              "Recommended Gain Channel = Low\n"
              "Recommended Flicker Frequency = 120 Hz\n"
              "Flame-on To Flame-off Discrimination = 10 dB\n"
              "Recommended Bandwidth = 4 Hz\n"
              "Recommended Threshold = 3 dB\n");
}

TEST(LearnResultsText, NothingToShowBeforeBothConditionsAreLearned) {
    LearnData data = results(10);
    data.flameOffLearned = false;
    // With flame-off missing, both modes give the same flame-off message with the default icon and
    // buttons.
    for (const bool wizardActive : {true, false}) {
        EXPECT_EQ(learnResultsNotice(data, wizardActive),
                  (Notice{"Setup Wizard Notice",
                          "Learn flame-off is incomplete.\nThere are no results to display."}));
    }
    // With both conditions missing, the flame-on message is the one shown.
    data.flameOnLearned = false;
    EXPECT_EQ(
        learnResultsNotice(data, false),
        (Notice{"Setup Wizard Notice", "Learn flame-on is incomplete.\nThere are no results to display."}));
}

TEST(LearnResultsText, NoDataToSave) {
    EXPECT_EQ(noDataToSaveNotice(), (Notice{"Setup Wizard Notice", "No Data To Save"}));
}

} // namespace
