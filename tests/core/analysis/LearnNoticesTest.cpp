/*
 * Checks the notices shown before a flame-off learn and before a wizard run. flameOffCheck
 * compares the flame-on learn stored in LearnData with the active file block's manual gain and the
 * scanner's status file. It returns a readiness verdict and a notice, and the ending of the notice
 * text tells the cases apart. fileInputRefusal looks only at the Tffrt of the block's file record.
 */
#include "core/analysis/LearnNotices.h"

#include "core/settings/SetpointConversions.h"

#include <gtest/gtest.h>
#include <string>

using namespace core::analysis;
using core::settings::ActiveFileBlock;

namespace {

// Manual gain code used by every row. The false argument of manualGainAmplification selects the
// low channel, where this code gives 44.0.
constexpr uint8_t GAIN_CODE = 150;

// auto deduces a value type, so record is a copy, and setFileRecord must write the changed gain
// back into the block.
ActiveFileBlock blockWithGain(uint8_t code) {
    ActiveFileBlock block;
    auto record = block.fileRecord();
    record.setManualGain(code);
    block.setFileRecord(record);
    return block;
}

// Only flame-on is marked learned; every other LearnData field keeps its default.
LearnData flameOnLearned(int file, float gain) {
    LearnData data;
    data.flameOnLearned = true;
    data.learnedFile = file;
    data.gain = gain;
    return data;
}

TEST(LearnNotices, FlameOffNeedsTheFileAndGainOfFlameOn) {
    const float current = static_cast<float>(core::settings::manualGainAmplification(GAIN_CODE, false));
    ASSERT_FLOAT_EQ(current, 44.0F);
    // The gain ratio decides between Ready and GainChanged: 44.0 / 1.09 is about 40.4 and stays
    // Ready, while 44.0 / 40.0 is exactly 1.1 and reports a change, so the limit lies between the
    // two.
    const struct {
        std::string name;
        LearnData data;
        uint8_t statusFile;
        FlameOffReadiness readiness;
        std::string textEnd;
    } table[] = {
        {"nothing learned", LearnData{}, 0, FlameOffReadiness::FlameOnMissing,
         "so that the gain is set correctly."},
        {"same file and gain", flameOnLearned(1, current), 1, FlameOffReadiness::Ready,
         "Do you want to continue?"},
        {"gain 1.09 times still the same", flameOnLearned(1, current / 1.09F), 1, FlameOffReadiness::Ready,
         "Do you want to continue?"},
        // Code 150 on the low channel is 44.0: 40.0 is exactly 1.1 times less.
        {"gain 1.1 times has changed", flameOnLearned(1, 40.0F), 1, FlameOffReadiness::GainChanged,
         "reset the gain back to  40.0 before learning flame-off. \n\n Would you like to reset to gain to  "
         "40.0?"},
        {"another file names the learned one", flameOnLearned(2, current), 0, FlameOffReadiness::FileChanged,
         "set the scanner back to file C."},
        {"no learned file names none", flameOnLearned(-1, current), 0, FlameOffReadiness::FileChanged,
         "set the scanner back to file "},
    };
    // Only the tail of the notice text is compared. The size test comes first, so a text shorter
    // than the expected ending fails instead of giving compare a position before the start.
    for (const auto& row : table) {
        const FlameOffCheck check = flameOffCheck(row.data, blockWithGain(GAIN_CODE), row.statusFile);
        EXPECT_EQ(check.readiness, row.readiness) << row.name;
        const std::string& text = check.notice.text;
        EXPECT_TRUE(text.size() >= row.textEnd.size() &&
                    text.compare(text.size() - row.textEnd.size(), row.textEnd.size(), row.textEnd) == 0)
            << row.name << ": " << text;
    }
}

TEST(LearnNotices, ALongTotalFlameFailureTimeStopsFlameOn) {
    ActiveFileBlock block;
    auto record = block.fileRecord();
    // Tffrt 4 is accepted and 5 is refused, so for this record the refusal begins at 5.
    record.setTffrt(4);
    block.setFileRecord(record);
    EXPECT_FALSE(fileInputRefusal(block).has_value());
    record.setTffrt(5);
    block.setFileRecord(record);
    const auto refusal = fileInputRefusal(block);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->text, "Aborting Setup Wizard!\n\nReason: File Input Errors");
    EXPECT_EQ(refusal->caption, "Wizard Notice");
}

} // namespace
