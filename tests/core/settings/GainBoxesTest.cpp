// A click on one of the File Editor's gain boxes: what the boxes show at once
// and whether the scanner is asked to change.
#include "core/settings/GainBoxes.h"

#include <gtest/gtest.h>

using namespace core::settings;

namespace {

// Each row holds the pair in force on the scanner (scanner), what the boxes show before the click
// (shown), the box clicked (choice), what the boxes must show afterwards (after), and whether the
// scanner is asked to change (write).
struct ClickCase {
    const char* name;
    GainBoxes scanner;
    GainBoxes shown;
    GainConfiguration choice;
    GainBoxes after;
    bool write;
};

class GainBoxClicks : public ::testing::TestWithParam<ClickCase> {};

// In every row except MultipleFuelsIsNoBox, write is true exactly when after differs from scanner,
// not from shown. So LowAfterHighWasChosen changes what is shown yet writes nothing, because the
// click returns to the pair the scanner already has.
TEST_P(GainBoxClicks, ShowTheChoiceAndWriteOnlyAChange) {
    const ClickCase& c = GetParam();
    const GainClick click = gainBoxesAfterClick(c.scanner, c.shown, c.choice);
    EXPECT_EQ(click.shown, c.after);
    EXPECT_EQ(click.write, c.write);
}

// Each pair holds the automatic flag first and the high-channel flag second, as the four constant
// names read.
constexpr GainBoxes MANUAL_LOW{false, false};
constexpr GainBoxes MANUAL_HIGH{false, true};
constexpr GainBoxes AUTOMATIC_LOW{true, false};
constexpr GainBoxes AUTOMATIC_HIGH{true, true};

// A click changes only its own pair of boxes and keeps the other pair as shown, even when that
// pair differs from the scanner. MultipleFuelsOn belongs to neither pair, so it leaves the boxes
// as shown and writes nothing. The lambda makes each row's name its test name.
INSTANTIATE_TEST_SUITE_P(Table, GainBoxClicks,
                         ::testing::Values(ClickCase{"AutomaticFromManual", MANUAL_LOW, MANUAL_LOW,
                                                     GainConfiguration::Automatic, AUTOMATIC_LOW, true},
                                           ClickCase{"ManualFromAutomatic", AUTOMATIC_HIGH, AUTOMATIC_HIGH,
                                                     GainConfiguration::Manual, MANUAL_HIGH, true},
                                           ClickCase{"HighFromLow", AUTOMATIC_LOW, AUTOMATIC_LOW,
                                                     GainConfiguration::HighChannel, AUTOMATIC_HIGH, true},
                                           ClickCase{"LowFromHigh", MANUAL_HIGH, MANUAL_HIGH,
                                                     GainConfiguration::LowChannel, MANUAL_LOW, true},
                                           ClickCase{"AutomaticInForce", AUTOMATIC_LOW, AUTOMATIC_LOW,
                                                     GainConfiguration::Automatic, AUTOMATIC_LOW, false},
                                           ClickCase{"LowInForce", MANUAL_LOW, MANUAL_LOW,
                                                     GainConfiguration::LowChannel, MANUAL_LOW, false},
                                           // The other pair keeps a choice still on its way to the scanner.
                                           ClickCase{"HighWhileAutomaticIsOnItsWay", MANUAL_LOW,
                                                     AUTOMATIC_LOW, GainConfiguration::HighChannel,
                                                     AUTOMATIC_HIGH, true},
                                           // Back to the state in force: shown as it is, nothing written.
                                           ClickCase{"LowAfterHighWasChosen", MANUAL_LOW, MANUAL_HIGH,
                                                     GainConfiguration::LowChannel, MANUAL_LOW, false},
                                           ClickCase{"MultipleFuelsIsNoBox", MANUAL_LOW, MANUAL_HIGH,
                                                     GainConfiguration::MultipleFuelsOn, MANUAL_HIGH, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
