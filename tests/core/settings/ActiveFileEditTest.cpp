/*
 * applyEdit changes a copy of a block as the scanner sent it. Each edit is checked against the
 * exact bytes it should change, and edits outside their limits must be refused and change nothing.
 * prepareBlockHeader readdresses a block to a scanner and file, and prepareBlockWrite either sets
 * the write marker or refuses with LogicError, leaving the block unchanged.
 */
#include "core/settings/ActiveFileEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace core::settings {
namespace {

using Bytes = std::array<uint8_t, ActiveFileBlock::SIZE>;

// A block as a scanner at address 7 would send it for its active file C, with
// every byte distinct from its neighbours' meaning so that a change at a wrong
// offset shows. Flags: automatic gain, multiple fuels, mains logic disabled.
ActiveFileBlock scannerBlock() {
    // Byte 9 is 0x25: bit 0 automatic gain, bit 2 mains logic disabled and bit 5 multiple fuels.
    // Byte 3 and the active file at byte 18 are both 2, and byte 5 is 5, the value
    // prepareBlockWrite accepts.
    const Bytes bytes{7, 0x41, 0x01, 2, 240, 5,    60, 16,   140,  0x25, 23,  0xAA, 0xBB, 200,
                      3, 2,    1,    7, 2,   0x99, 2,  0x00, 0x5A, 0x5B, 133, 0x77, 0x12, 0x34};
    return ActiveFileBlock{bytes};
}

struct EditCase {
    std::string name;
    ActiveFileEdit edit;
    // The expected change, written at the block offsets the scanner documents.
    std::function<void(Bytes&)> change;
    // Only manual gain on a block with multiple fuels set reports this flag as true.
    bool multipleFuelsCleared = false;
};

class ActiveFileEdits : public testing::TestWithParam<EditCase> {};

TEST_P(ActiveFileEdits, ChangeExactlyTheirBytes) {
    const EditCase& c = GetParam();
    ActiveFileBlock block = scannerBlock();
    // The expected bytes start as a copy, so any byte the change leaves alone must come out
    // unchanged.
    Bytes expected = block.bytes;
    c.change(expected);

    const EditResult result = applyEdit(block, c.edit);

    EXPECT_TRUE(result.applied);
    EXPECT_EQ(result.multipleFuelsCleared, c.multipleFuelsCleared);
    EXPECT_EQ(block.bytes, expected);
}

// In byte 9, the low channel, enabled logic checks and the noise filter leave their bits clear,
// and multiple fuels and automatic gain leave theirs set. Cases that ask for the state the block
// already has therefore expect no change. The four-flag edits read as rail, mains, flame and solar
// in that order, and false sets that check's disable bit.
INSTANTIATE_TEST_SUITE_P(
    Table, ActiveFileEdits,
    testing::Values(
        EditCase{"ManualGainClearsMultipleFuels", ManualGainEdit{100},
                 [](Bytes& b) {
                     b[8] = 100;
                     // Manual gain writes its code to byte 8 and also clears multiple fuels,
                     // reporting that it did.
                     b[9] &= ~0x20;
                 },
                 true},
        EditCase{"Threshold", ThresholdEdit{250}, [](Bytes& b) { b[4] = 250; }},
        EditCase{"GainManual", GainConfigurationEdit{GainConfiguration::Manual},
                 [](Bytes& b) { b[9] &= ~0x01; }},
        EditCase{"GainAutomatic", GainConfigurationEdit{GainConfiguration::Automatic}, [](Bytes&) {}},
        EditCase{"GainHighChannel", GainConfigurationEdit{GainConfiguration::HighChannel},
                 [](Bytes& b) { b[9] |= 0x40; }},
        EditCase{"GainLowChannel", GainConfigurationEdit{GainConfiguration::LowChannel}, [](Bytes&) {}},
        EditCase{"MultipleFuelsOff", GainConfigurationEdit{GainConfiguration::MultipleFuelsOff},
                 [](Bytes& b) { b[9] &= ~0x20; }},
        EditCase{"MultipleFuelsOn", GainConfigurationEdit{GainConfiguration::MultipleFuelsOn}, [](Bytes&) {}},
        EditCase{"FlameLogicDisable", SignalCheckEdit{SignalCheck::Flame, false},
                 [](Bytes& b) { b[9] |= 0x08; }},
        EditCase{"FlameLogicEnable", SignalCheckEdit{SignalCheck::Flame, true}, [](Bytes&) {}},
        EditCase{"MainsLogicEnable", SignalCheckEdit{SignalCheck::Mains, true},
                 [](Bytes& b) { b[9] &= ~0x04; }},
        EditCase{"MainsLogicDisable", SignalCheckEdit{SignalCheck::Mains, false}, [](Bytes&) {}},
        EditCase{"SolarLogicDisable", SignalCheckEdit{SignalCheck::Solar, false},
                 [](Bytes& b) { b[9] |= 0x10; }},
        EditCase{"RailLogicDisable", SignalCheckEdit{SignalCheck::Rail, false},
                 [](Bytes& b) { b[9] |= 0x02; }},
        EditCase{"NoiseFilterOff", SignalCheckEdit{SignalCheck::NoiseFilter, false},
                 [](Bytes& b) { b[9] |= 0x80; }},
        EditCase{"NoiseFilterOn", SignalCheckEdit{SignalCheck::NoiseFilter, true}, [](Bytes&) {}},
        EditCase{"AllFourLogicChecks", SignalLogicEdit{{false, true, true, false}},
                 [](Bytes& b) { b[9] = static_cast<uint8_t>((b[9] & ~0x04) | 0x02 | 0x10); }},
        EditCase{"FlickerFrequency", FlickerFrequencyEdit{84}, [](Bytes& b) { b[6] = 84; }},
        EditCase{"FlickerBandwidth", FlickerBandwidthEdit{24}, [](Bytes& b) { b[7] = 24; }},
        EditCase{"SetActiveFile", SetActiveFileEdit{0}, [](Bytes& b) { b[18] = 0; }},
        EditCase{"Current1Gain", Current1GainEdit{45}, [](Bytes& b) { b[10] = 45; }},
        EditCase{"ResponseTimes", ResponseTimesEdit{{6, 4, 3}},
                 [](Bytes& b) {
                     // The three response times go to bytes 14, 15 and 16, read back as mffrt,
                     // fort and tffrt.
                     b[14] = 6;
                     b[15] = 4;
                     b[16] = 3;
                 }},
        EditCase{"MaxAutoGain", MaxAutoGainEdit{251}, [](Bytes& b) { b[13] = 251; }},
        EditCase{"Smoothing", SmoothingEdit{5}, [](Bytes& b) { b[20] = 5; }},
        EditCase{"LearnedSetpoints", LearnedSetpointsEdit{236, 44, 12, {false, true, false, true}},
                 [](Bytes& b) {
                     b[4] = 236;
                     b[6] = 44;
                     b[7] = 12;
                     b[9] = static_cast<uint8_t>((b[9] & ~0x04) | 0x02 | 0x08);
                 }}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST(ActiveFileEdit, ManualGainWithoutMultipleFuelsReportsNothingCleared) {
    ActiveFileBlock block = scannerBlock();
    // With only automatic gain set in byte 9, manual gain finds multiple fuels already clear and
    // reports nothing cleared.
    block.bytes[9] = 0x01;
    Bytes expected = block.bytes;
    expected[8] = 30;
    const EditResult result = applyEdit(block, ManualGainEdit{30});
    EXPECT_TRUE(result.applied);
    EXPECT_FALSE(result.multipleFuelsCleared);
    EXPECT_EQ(block.bytes, expected);
}

TEST(ActiveFileEdit, ValuesOutsideTheirLimitsAreRefusedAndChangeNothing) {
    // The active file must be 0 to 3 and smoothing at most 5. The response times must be 1 to 6, 1
    // to 4 and 1 to 4, so each limit is passed by one on both sides.
    for (const ActiveFileEdit& edit :
         {ActiveFileEdit{SetActiveFileEdit{4}}, ActiveFileEdit{SmoothingEdit{6}},
          ActiveFileEdit{ResponseTimesEdit{{7, 2, 1}}}, ActiveFileEdit{ResponseTimesEdit{{0, 2, 1}}},
          ActiveFileEdit{ResponseTimesEdit{{2, 5, 1}}}, ActiveFileEdit{ResponseTimesEdit{{2, 0, 1}}},
          ActiveFileEdit{ResponseTimesEdit{{2, 2, 5}}}, ActiveFileEdit{ResponseTimesEdit{{2, 2, 0}}}}) {
        ActiveFileBlock block = scannerBlock();
        const EditResult result = applyEdit(block, edit);
        EXPECT_FALSE(result.applied) << edit.index();
        EXPECT_EQ(block, scannerBlock()) << edit.index();
    }
}

TEST(ActiveFileEdit, ResponseTimesAtTheirLimitsAreTaken) {
    // Both ends of every response time range are accepted and stored.
    for (const ResponseTimes times : {ResponseTimes{1, 1, 1}, ResponseTimes{6, 4, 4}}) {
        ActiveFileBlock block = scannerBlock();
        EXPECT_TRUE(applyEdit(block, ResponseTimesEdit{times}).applied);
        EXPECT_EQ(block.fileRecord().mffrt(), times.mffrt);
        EXPECT_EQ(block.fileRecord().fort(), times.fort);
        EXPECT_EQ(block.fileRecord().tffrt(), times.tffrt);
    }
}

TEST(ActiveFileEdit, HeaderAddressesTheScannerAndItsActiveFile) {
    ActiveFileBlock block = scannerBlock();
    Bytes expected = block.bytes;
    expected[0] = 9;
    // The header takes function 0x43 where the scanner's block had 0x41. The address goes to bytes
    // 0 and 17 and the file to bytes 3 and 18.
    expected[1] = 0x43;
    expected[2] = 0x01;
    expected[3] = 3;
    expected[17] = 9;
    expected[18] = 3;
    prepareBlockHeader(block, 9, 3);
    EXPECT_EQ(block.bytes, expected);
}

TEST(ActiveFileEdit, WriteOfAValidBlockSetsOnlyTheWriteMarker) {
    ActiveFileBlock block = scannerBlock();
    Bytes expected = block.bytes;
    // Only the write marker at byte 21 changes, to 0x0F.
    expected[21] = 0x0F;
    EXPECT_EQ(prepareBlockWrite(block), BlockWriteCheck::Ready);
    EXPECT_EQ(block.bytes, expected);
}

TEST(ActiveFileEdit, WriteIsRefusedAsLogicErrorForBadMarkerOrFile) {
    struct Case {
        std::size_t offset;
        uint8_t value;
    };
    // Byte 5 must be exactly 5: 4, 0 and 6 are refused. File byte 3 or active file byte 18 of 4 or
    // more is refused too.
    for (const Case c : {Case{5, 4}, Case{5, 0}, Case{5, 6}, Case{3, 4}, Case{3, 255}, Case{18, 4}}) {
        ActiveFileBlock block = scannerBlock();
        block.bytes[c.offset] = c.value;
        const ActiveFileBlock before = block;
        EXPECT_EQ(prepareBlockWrite(block), BlockWriteCheck::LogicError) << c.offset << " = " << int{c.value};
        EXPECT_EQ(block, before);
    }
}

TEST(ActiveFileEdit, FileThreeIsStillWritten) {
    ActiveFileBlock block = scannerBlock();
    // File index 3, the fourth file, is the highest accepted and still gets the marker.
    prepareBlockHeader(block, 7, 3);
    EXPECT_EQ(prepareBlockWrite(block), BlockWriteCheck::Ready);
    EXPECT_EQ(block.writeMarker(), 0x0F);
}

} // namespace
} // namespace core::settings
