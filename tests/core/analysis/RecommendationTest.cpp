#include "core/analysis/Recommendation.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace core::analysis;
using core::Notice;
using core::NoticeButtons;
using core::NoticeIcon;

namespace {

Spectrum flat(int level) {
    Spectrum spectrum;
    spectrum.fill(static_cast<std::int8_t>(level));
    return spectrum;
}

// A flicker peak over `base`: top level at the centre bin, 1 dB lower per bin
// away from it, over six bins each side.
Spectrum peaked(int centre, int top, Spectrum base = flat(-40)) {
    for (int k = -6; k <= 6; ++k) {
        base[centre + k] = static_cast<std::int8_t>(top - std::abs(k));
    }
    return base;
}

// Half a peak: the top at bin `edge`, 1 dB lower per bin for six bins
// towards `direction` (+1 or -1), over a flat -40 dB.
Spectrum halfPeak(int edge, int direction) {
    Spectrum spectrum = flat(-40);
    for (int k = 0; k <= 6; ++k) {
        spectrum[edge + direction * k] = static_cast<std::int8_t>(-20 - k);
    }
    return spectrum;
}

// `base` with single bins at their own levels: {bin, level} pairs.
Spectrum withBins(Spectrum base, std::initializer_list<std::pair<int, int>> levels) {
    for (const auto& [bin, level] : levels) {
        base[bin] = static_cast<std::int8_t>(level);
    }
    return base;
}

// `base` at `level` from bin `first` to bin `last`.
Spectrum withBand(Spectrum base, int first, int last, int level) {
    for (int bin = first; bin <= last; ++bin) {
        base[bin] = static_cast<std::int8_t>(level);
    }
    return base;
}

// `base` at `level` over the background test's 8 to 38 Hz.
Spectrum withBackground(Spectrum base, int level) {
    return withBand(base, 4, 19, level);
}

LearnData learned(Spectrum on, Spectrum off) {
    LearnData data;
    data.flameOnLearned = true;
    data.flameOffLearned = true;
    data.flameOn = on;
    data.flameOff = off;
    return data;
}

// Flame-on flat at -40 dB with one peak; flame-off flat at -40 dB unless the
// case says otherwise, which counts as background flame for floor -54.
LearnData onePeak(int centre, int top, Spectrum off = flat(-40)) {
    return learned(peaked(centre, top), off);
}

// A peak at 100 Hz over flame-off with background flame; the same spectra are
// tried at two floors.
LearnData peakOverBackground() {
    return learned(peaked(50, -30, flat(-45)), withBackground(flat(-50), -30));
}

struct Expected {
    int frequency;
    int bandwidth;
    int threshold;
    int discrimination;
    bool lamp = false;
    CandidateEnd end = CandidateEnd::Accepted;
    std::vector<int> rejected = {};
};

struct Case {
    std::string name;
    LearnData data;
    Expected expected;
    int floor = -54;
};

constexpr auto QUIET = CandidateEnd::NoBackgroundFlame;
constexpr auto ACCEPTED = CandidateEnd::Accepted;
constexpr auto ALL_REJECTED = CandidateEnd::AllRejected;

// Expected: frequency, bandwidth, threshold, discrimination, then where they
// differ from a plain acceptance: lamp, how the candidate choice ended, the
// bins rejected on the way. The floor is -54 dB unless a row ends with another.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"SmoothPeakIsAccepted", onePeak(33, -19), {66, 10, -30, 21}},

        // Background test over 8 to 38 Hz.
        {"QuietFlameOffGives28Hz", onePeak(33, -19, flat(-54)), {28, 12, -47, 35, false, QUIET}},
        {"LevelOfFloorPlus22IsStillQuiet",
         onePeak(33, -19, withBins(flat(-54), {{10, -32}})),
         {28, 12, -47, 35, false, QUIET}},
        {"LevelAboveFloorPlus22IsBackground",
         onePeak(33, -19, withBins(flat(-54), {{10, -31}})),
         {66, 10, -37, 35}},
        {"MeanOfFloorPlus6IsBackground", onePeak(33, -19, withBackground(flat(-54), -48)), {66, 10, -37, 35}},

        // Equal highest discrimination at bins 30 and 50.
        {"TieGoesToHigherFlameOnLevel",
         learned(peaked(50, -10, peaked(30, -20)), withBand(flat(-40), 44, 56, -30)),
         {100, 14, -20, 20}},
        {"TieWithEqualLevelsKeepsLowerBin",
         learned(peaked(50, -20, peaked(30, -20)), flat(-40)),
         {60, 10, -30, 20}},

        // Neighbour trials.
        {"RightNeighbour4dBOffRejects",
         learned(withBins(peaked(30, -20), {{31, -24}}), flat(-40)),
         {58, 10, -31, 20, false, ACCEPTED, {30}}},
        {"LeftNeighbour4dBOffRejects",
         learned(withBins(peaked(30, -20), {{29, -24}}), flat(-40)),
         {62, 10, -31, 20, false, ACCEPTED, {30}}},
        {"BinsBelow4AreNotNeighbours", learned(halfPeak(4, +1), flat(-40)), {8, 4, -33, 20}},
        {"BinsFrom120AreNotNeighbours", learned(halfPeak(119, -1), flat(-40)), {238, 32, -36, 20}},

        // Lamp test: 116 to 124 Hz with little at 80 Hz.
        {"LampAt120Hz", onePeak(60, -20), {120, 4, -30, 20, true}},
        {"LampAt116Hz", onePeak(58, -20), {120, 4, -31, 20, true}},
        {"LampAt124Hz", onePeak(62, -20), {120, 4, -31, 20, true}},
        {"NoLampAt114Hz", onePeak(57, -20), {114, 16, -31, 20}},
        {"NoLampAt126Hz", onePeak(63, -20), {126, 18, -31, 20}},
        {"NoLampWith80HzAtMinus36",
         learned(withBins(peaked(60, -20), {{40, -36}}), flat(-40)),
         {120, 16, -31, 20}},

        // Threshold floor F + 4.
        {"ThresholdNeverBelowFloorPlus4", peakOverBackground(), {100, 14, -32, 6}, -36},
        {"ThresholdAboveFloorStays", peakOverBackground(), {100, 14, -40, 20}},

        // No bin with a positive discrimination: bin 0 stays the candidate and
        // the fit uses the one bin of its band that exists.
        {"NoPositiveDiscrimination", learned(flat(-40), flat(-30)), {0, 2, -35, 0}},

        // Single-bin spikes fail against neighbours that can never become
        // candidates; the choice ends once nothing untried is left, on the
        // bin of highest discrimination.
        {"EveryCandidateRejected",
         learned(withBins(flat(-40), {{30, -18}, {50, -20}}), flat(-30)),
         {60, 10, -33, 12, false, ALL_REJECTED, {30, 50}}},
        {"EveryCandidateRejectedThroughZeroDiscrimination",
         learned(withBins(flat(-40), {{30, -18}, {80, -15}}), withBins(flat(-30), {{80, -15}})),
         {60, 10, -33, 12, false, ALL_REJECTED, {30, 80}}},
    };
    return table;
}

class RecommendationCase : public ::testing::TestWithParam<Case> {};

TEST_P(RecommendationCase, Recommends) {
    const Case& c = GetParam();
    const Expected& expected = c.expected;
    LearnData data = c.data;
    const RecommendationOutcome outcome = recommend(data, c.floor);
    ASSERT_TRUE(outcome.hasResult);
    EXPECT_EQ(data.frequency, expected.frequency);
    EXPECT_EQ(data.bandwidth, expected.bandwidth);
    EXPECT_EQ(data.threshold, expected.threshold);
    EXPECT_EQ(data.discrimination, expected.discrimination);
    EXPECT_EQ(data.lamp, expected.lamp);
    EXPECT_EQ(outcome.candidateEnd, expected.end);
    EXPECT_EQ(outcome.rejectedBins, expected.rejected);
    if (expected.end == CandidateEnd::NoBackgroundFlame) {
        ASSERT_TRUE(outcome.notice.has_value());
        EXPECT_EQ(outcome.notice->caption, "Learn Flame-off Notice");
        EXPECT_EQ(outcome.notice->icon, NoticeIcon::Warning);
        EXPECT_EQ(outcome.notice->buttons, NoticeButtons::Ok);
        EXPECT_EQ(outcome.notice->text,
                  "The Learn Flame-off data indicates no background flame was detected. A frequency of 28 Hz "
                  "has been selected from the Flame On/FlameOff parameters you've learned.\n\nOnce other "
                  "burners/background flames are introduced, additional Learn Flame-off runs may be required "
                  "to ensure optimal discrimination.");
    } else {
        EXPECT_FALSE(outcome.notice.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RecommendationCase, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

TEST(Recommendation, ClampsBothSpectraToTheFloorInPlace) {
    LearnData data = learned(withBins(flat(-45), {{50, -20}, {51, -128}}), flat(-50));
    ASSERT_TRUE(recommend(data, -36).hasResult);
    EXPECT_EQ(data.flameOn[0], -36);
    EXPECT_EQ(data.flameOn[50], -20);
    EXPECT_EQ(data.flameOn[51], -36);
    EXPECT_EQ(data.flameOff, flat(-36));
}

TEST(Recommendation, WithoutFlameOffAsksForItAndLeavesTheDataAlone) {
    LearnData data = onePeak(33, -19, flat(-60));
    data.flameOffLearned = false;
    const LearnData before = data;
    const RecommendationOutcome outcome = recommend(data, -54);
    EXPECT_FALSE(outcome.hasResult);
    ASSERT_TRUE(outcome.notice.has_value());
    EXPECT_EQ(*outcome.notice, (Notice{"Setup Wizard Notice",
                                       "To complete the setup of your scanner\nyou must learn the flame-off "
                                       "conditions.\nTurn the burner off and then learn the\nflame-off "
                                       "conditions.\n\nFrom the menu, select Learn\\Flame-off",
                                       NoticeIcon::None, NoticeButtons::Ok}));
    EXPECT_EQ(data.flameOff, before.flameOff);
    EXPECT_EQ(data.frequency, before.frequency);
    EXPECT_EQ(data.threshold, before.threshold);
}

TEST(Recommendation, WithoutFlameOnGivesNothing) {
    LearnData data = onePeak(33, -19);
    data.flameOnLearned = false;
    const RecommendationOutcome outcome = recommend(data, -54);
    EXPECT_FALSE(outcome.hasResult);
    EXPECT_FALSE(outcome.notice.has_value());
    EXPECT_EQ(data.frequency, 28);
}

TEST(Recommendation, DiscriminationBeyondARecordByteSaturates) {
    // 127 dB over a -54 dB floor does not fit the record's signed byte.
    LearnData data = learned(peaked(40, 127, flat(-54)), withBackground(flat(-54), -30));
    ASSERT_TRUE(recommend(data, -54).hasResult);
    EXPECT_EQ(data.discrimination, 127);
    EXPECT_EQ(data.frequency, 80);
    EXPECT_EQ(data.threshold, 35);
}

TEST(Recommendation, BandwidthRule) {
    const struct {
        int frequency;
        int bandwidth;
    } table[] = {{0, 2},    {8, 4},    {16, 4},   {24, 4},   {26, 6},   {28, 6},   {40, 6},
                 {100, 14}, {120, 16}, {222, 30}, {236, 30}, {238, 32}, {240, 32}, {254, 32}};
    for (const auto& row : table) {
        EXPECT_EQ(recommendedBandwidth(row.frequency), row.bandwidth) << row.frequency << " Hz";
    }
}

TEST(Recommendation, ThresholdFitIsTheMidpointOfTheTwoLines) {
    // Flame-on rises 1 dB per bin (0.5 dB per Hz); the fit is exact.
    Spectrum on;
    for (int bin = 0; bin < SPECTRUM_BINS; ++bin) {
        on[bin] = static_cast<std::int8_t>(bin - 100);
    }
    const Spectrum off = flat(-81);
    const struct {
        int frequency;
        int bandwidth;
        int threshold;
    } table[] = {
        {60, 8, -75},  // (-70 - 81) / 2 = -75.5, truncated toward zero
        {61, 8, -75},  // line at 61 Hz: -69.5; midpoint -75.25
        {63, 8, -74},  // -68.5 and -81: -74.75
        {0, 2, -90},   // the band reaches below bin 0: only bin 0 is fitted
        {254, 32, -27} // bins 119 to 135: only those up to 127 are fitted
    };
    for (const auto& row : table) {
        EXPECT_EQ(thresholdFit(on, off, row.frequency, row.bandwidth), row.threshold)
            << row.frequency << " Hz";
    }
}

} // namespace
