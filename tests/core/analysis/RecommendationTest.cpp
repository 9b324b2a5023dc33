#include "core/analysis/Recommendation.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace core::analysis;

namespace {

Spectrum flat(int level) {
    Spectrum spectrum;
    spectrum.fill(static_cast<std::int8_t>(level));
    return spectrum;
}

// A flicker peak: top level at the centre bin, 1 dB lower per bin away from
// it, over six bins each side.
void addPeak(Spectrum& spectrum, int centre, int top) {
    for (int k = -6; k <= 6; ++k) {
        spectrum[centre + k] = static_cast<std::int8_t>(top - std::abs(k));
    }
}

LearnData learned(Spectrum on, Spectrum off) {
    LearnData data;
    data.flameOnLearned = true;
    data.flameOffLearned = true;
    data.flameOn = on;
    data.flameOff = off;
    return data;
}

struct Case {
    std::string name;
    int floor;
    std::function<LearnData()> make;
    int frequency;
    int bandwidth;
    int threshold;
    int discrimination;
    bool lamp;
    CandidateEnd end;
    std::vector<int> rejected;
};

// Flame-on flat at -40 dB with one peak; flame-off flat at -40 dB unless the
// case says otherwise, which counts as background flame for floor -54.
LearnData onePeak(int centre, int top, Spectrum off = flat(-40)) {
    Spectrum on = flat(-40);
    addPeak(on, centre, top);
    return learned(on, off);
}

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"SmoothPeakIsAccepted",
         -54,
         [] { return onePeak(33, -19); },
         66,
         10,
         -30,
         21,
         false,
         CandidateEnd::Accepted,
         {}},

        // Background test over 8 to 38 Hz.
        {"QuietFlameOffGives28Hz",
         -54,
         [] { return onePeak(33, -19, flat(-54)); },
         28,
         12,
         -47,
         35,
         false,
         CandidateEnd::NoBackgroundFlame,
         {}},
        {"LevelOfFloorPlus22IsStillQuiet",
         -54,
         [] {
             Spectrum off = flat(-54);
             off[10] = -32;
             return onePeak(33, -19, off);
         },
         28,
         12,
         -47,
         35,
         false,
         CandidateEnd::NoBackgroundFlame,
         {}},
        {"LevelAboveFloorPlus22IsBackground",
         -54,
         [] {
             Spectrum off = flat(-54);
             off[10] = -31;
             return onePeak(33, -19, off);
         },
         66,
         10,
         -37,
         35,
         false,
         CandidateEnd::Accepted,
         {}},
        {"MeanOfFloorPlus6IsBackground",
         -54,
         [] {
             Spectrum off = flat(-54);
             for (int bin = 4; bin <= 19; ++bin) {
                 off[bin] = -48;
             }
             return onePeak(33, -19, off);
         },
         66,
         10,
         -37,
         35,
         false,
         CandidateEnd::Accepted,
         {}},

        // Equal highest discrimination at bins 30 and 50.
        {"TieGoesToHigherFlameOnLevel",
         -54,
         [] {
             Spectrum on = flat(-40);
             Spectrum off = flat(-40);
             addPeak(on, 30, -20);
             addPeak(on, 50, -10);
             for (int bin = 44; bin <= 56; ++bin) {
                 off[bin] = -30;
             }
             return learned(on, off);
         },
         100,
         14,
         -20,
         20,
         false,
         CandidateEnd::Accepted,
         {}},
        {"TieWithEqualLevelsKeepsLowerBin",
         -54,
         [] {
             Spectrum on = flat(-40);
             addPeak(on, 30, -20);
             addPeak(on, 50, -20);
             return learned(on, flat(-40));
         },
         60,
         10,
         -30,
         20,
         false,
         CandidateEnd::Accepted,
         {}},

        // Neighbour trials.
        {"RightNeighbour4dBOffRejects",
         -54,
         [] {
             LearnData data = onePeak(30, -20);
             data.flameOn[31] = -24;
             return data;
         },
         58,
         10,
         -31,
         20,
         false,
         CandidateEnd::Accepted,
         {30}},
        {"LeftNeighbour4dBOffRejects",
         -54,
         [] {
             LearnData data = onePeak(30, -20);
             data.flameOn[29] = -24;
             return data;
         },
         62,
         10,
         -31,
         20,
         false,
         CandidateEnd::Accepted,
         {30}},
        {"BinsBelow4AreNotNeighbours",
         -54,
         [] {
             Spectrum on = flat(-40);
             for (int k = 0; k <= 6; ++k) {
                 on[4 + k] = static_cast<std::int8_t>(-20 - k);
             }
             return learned(on, flat(-40));
         },
         8,
         4,
         -33,
         20,
         false,
         CandidateEnd::Accepted,
         {}},
        {"BinsFrom120AreNotNeighbours",
         -54,
         [] {
             Spectrum on = flat(-40);
             for (int k = 0; k <= 6; ++k) {
                 on[119 - k] = static_cast<std::int8_t>(-20 - k);
             }
             return learned(on, flat(-40));
         },
         238,
         32,
         -36,
         20,
         false,
         CandidateEnd::Accepted,
         {}},

        // Lamp test: 116 to 124 Hz with little at 80 Hz.
        {"LampAt120Hz",
         -54,
         [] { return onePeak(60, -20); },
         120,
         4,
         -30,
         20,
         true,
         CandidateEnd::Accepted,
         {}},
        {"LampAt116Hz",
         -54,
         [] { return onePeak(58, -20); },
         120,
         4,
         -31,
         20,
         true,
         CandidateEnd::Accepted,
         {}},
        {"LampAt124Hz",
         -54,
         [] { return onePeak(62, -20); },
         120,
         4,
         -31,
         20,
         true,
         CandidateEnd::Accepted,
         {}},
        {"NoLampAt114Hz",
         -54,
         [] { return onePeak(57, -20); },
         114,
         16,
         -31,
         20,
         false,
         CandidateEnd::Accepted,
         {}},
        {"NoLampAt126Hz",
         -54,
         [] { return onePeak(63, -20); },
         126,
         18,
         -31,
         20,
         false,
         CandidateEnd::Accepted,
         {}},
        {"NoLampWith80HzAtMinus36",
         -54,
         [] {
             LearnData data = onePeak(60, -20);
             data.flameOn[40] = -36;
             return data;
         },
         120,
         16,
         -31,
         20,
         false,
         CandidateEnd::Accepted,
         {}},

        // Threshold floor F + 4; the same spectra at two floors.
        {"ThresholdNeverBelowFloorPlus4",
         -36,
         [] {
             Spectrum on = flat(-45);
             Spectrum off = flat(-50);
             addPeak(on, 50, -30);
             for (int bin = 4; bin <= 19; ++bin) {
                 off[bin] = -30;
             }
             return learned(on, off);
         },
         100,
         14,
         -32,
         6,
         false,
         CandidateEnd::Accepted,
         {}},
        {"ThresholdAboveFloorStays",
         -54,
         [] {
             Spectrum on = flat(-45);
             Spectrum off = flat(-50);
             addPeak(on, 50, -30);
             for (int bin = 4; bin <= 19; ++bin) {
                 off[bin] = -30;
             }
             return learned(on, off);
         },
         100,
         14,
         -40,
         20,
         false,
         CandidateEnd::Accepted,
         {}},

        // No bin with a positive discrimination: bin 0 stays the candidate and
        // the fit uses the one bin of its band that exists.
        {"NoPositiveDiscrimination",
         -54,
         [] { return learned(flat(-40), flat(-30)); },
         0,
         2,
         -35,
         0,
         false,
         CandidateEnd::Accepted,
         {}},

        // Single-bin spikes fail against neighbours that can never become
        // candidates; the choice ends once nothing untried is left, on the
        // bin of highest discrimination.
        {"EveryCandidateRejected",
         -54,
         [] {
             Spectrum on = flat(-40);
             on[30] = -18;
             on[50] = -20;
             return learned(on, flat(-30));
         },
         60,
         10,
         -33,
         12,
         false,
         CandidateEnd::AllRejected,
         {30, 50}},
        {"EveryCandidateRejectedThroughZeroDiscrimination",
         -54,
         [] {
             Spectrum on = flat(-40);
             Spectrum off = flat(-30);
             on[30] = -18;
             on[80] = -15;
             off[80] = -15;
             return learned(on, off);
         },
         60,
         10,
         -33,
         12,
         false,
         CandidateEnd::AllRejected,
         {30, 80}},
    };
    return table;
}

class RecommendationCase : public ::testing::TestWithParam<Case> {};

TEST_P(RecommendationCase, Recommends) {
    const Case& c = GetParam();
    LearnData data = c.make();
    const RecommendationOutcome outcome = recommend(data, c.floor);
    ASSERT_TRUE(outcome.hasResult);
    EXPECT_EQ(data.frequency, c.frequency);
    EXPECT_EQ(data.bandwidth, c.bandwidth);
    EXPECT_EQ(data.threshold, c.threshold);
    EXPECT_EQ(data.discrimination, c.discrimination);
    EXPECT_EQ(data.lamp, c.lamp);
    EXPECT_EQ(outcome.candidateEnd, c.end);
    EXPECT_EQ(outcome.rejectedBins, c.rejected);
    if (c.end == CandidateEnd::NoBackgroundFlame) {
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
    Spectrum on = flat(-45);
    on[50] = -20;
    on[51] = -128;
    LearnData data = learned(on, flat(-50));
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
    EXPECT_EQ(*outcome.notice,
              (LearnNotice{"Setup Wizard Notice",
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
    Spectrum on = flat(-54);
    addPeak(on, 40, 127);
    LearnData data = learned(on, flat(-54));
    for (int bin = 4; bin <= 19; ++bin) {
        data.flameOff[bin] = -30;
    }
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
