/*
 * Checks the unit conversions behind the settings editor. These cover threshold codes in quarter
 * decibels, manual and maximum automatic gain codes and their sliders, the current 1 gain,
 * Fahrenheit temperatures, and the SignalScale that maps decibels onto a slider running from 12 dB
 * down to a chosen lower end. Most cases pin edges: clamping at the ends, truncation, NaN and
 * infinity, and round trips that must land within one slider position.
 */
#include "core/settings/SetpointConversions.h"
#include "core/protocol/Conversions.h"
#include "core/settings/SignalScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace core::settings {
namespace {

// Each code step is a quarter decibel away from code 232. Code 0 is (0 − 232) / 4 = −58 dB, and
// code 255 is 23 / 4 = 5.75 dB.
TEST(ThresholdConversion, CodesReadAsQuarterDecibelsAroundCode232) {
    EXPECT_DOUBLE_EQ(protocol::thresholdDb(232), 0.0);
    EXPECT_DOUBLE_EQ(protocol::thresholdDb(0), -58.0);
    EXPECT_DOUBLE_EQ(protocol::thresholdDb(255), 5.75);
}

TEST(ThresholdConversion, DecibelsTruncateTowardZeroAndClamp) {
    struct Case {
        double db;
        uint8_t code;
    };
    // −0.3 dB expects 230, not 231. The cases fit truncating the quarter steps counted up from −58
    // dB: 57.7 × 4 = 230.8. NaN gives 232 (0 dB), and the infinities and values beyond the scale
    // clamp to 0 or 255.
    for (const Case c : {Case{0.0, 232}, Case{-58.0, 0}, Case{5.75, 255}, Case{1.3, 237}, Case{-0.3, 230},
                         Case{5.8, 255}, Case{12.0, 255}, Case{-58.3, 0}, Case{-100.0, 0}, Case{1.0e300, 255},
                         Case{-std::numeric_limits<double>::infinity(), 0},
                         Case{std::numeric_limits<double>::quiet_NaN(), 232}}) {
        EXPECT_EQ(thresholdCodeFromDb(c.db), c.code) << c.db;
    }
}

// Every code converts to a decibel value that converts back to the same code, so reading and
// rewriting a threshold never shifts it.
TEST(ThresholdConversion, EveryCodeSurvivesTheRoundTrip) {
    for (int code = 0; code <= 255; ++code) {
        EXPECT_EQ(thresholdCodeFromDb(protocol::thresholdDb(static_cast<uint8_t>(code))), code);
    }
}

TEST(ManualGainConversion, AmplificationIsClampedPerChannel) {
    struct Case {
        uint8_t code;
        bool high;
        double amplification;
    };
    // The high channel reads ten times the low one. Codes past either end, such as 250, 255 and 0,
    // clamp to 0.35 to 100 on the low channel and to 3.5 to 1000 on the high channel.
    for (const Case c :
         {Case{247, false, 0.35}, Case{25, false, 100.0}, Case{25, true, 1000.0}, Case{247, true, 3.5},
          Case{250, false, 0.35}, Case{255, true, 3.5}, Case{0, false, 100.0}, Case{100, false, 66.5},
          Case{100, true, 665.0}, Case{200, false, 21.5}}) {
        EXPECT_NEAR(manualGainAmplification(c.code, c.high), c.amplification, 1e-9)
            << int{c.code} << (c.high ? " high" : " low");
    }
}

TEST(ManualGainConversion, AmplificationToCodeTruncatesAndKeepsEightBits) {
    struct Case {
        double amplification;
        bool high;
        uint8_t code;
    };
    // Nothing clamps here. 2000 on the high channel lands on 60 and 1e300 on 0 because only the
    // low eight bits are kept, and NaN gives 0.
    for (const Case c : {Case{60.0, false, 114}, Case{1000.0, true, 25}, Case{0.0, false, 247},
                         Case{300.0, true, 181}, Case{2000.0, true, 60}, Case{1.0e300, true, 0},
                         Case{std::numeric_limits<double>::quiet_NaN(), false, 0}}) {
        EXPECT_EQ(gainCodeFromAmplification(c.amplification, c.high), c.code) << c.amplification;
    }
}

TEST(ManualGainConversion, ATypedAmplificationTakesTheNearestCodeWithinRange) {
    const struct {
        double amplification;
        bool high;
        uint8_t code;
    } cases[] = {
        // 225.56: code 226 gives 9.80, nearer 10 than code 225's 10.25.
        {10.0, false, 226},
        {100.0, true, 226},
        // 225.33: code 225 is nearer.
        {10.1, false, 225},
        // Beyond the scale at either end: the end code, not a wrapped one.
        {1000.0, false, 0},
        {0.0, false, 248},
        {-5.0, false, 255},
    };
    // Unlike gainCodeFromAmplification, values past the ends give end codes. On the low channel,
    // 1000 gives 0, 0 gives 248 and −5 gives 255.
    for (const auto& c : cases) {
        EXPECT_EQ(nearestGainCode(c.amplification, c.high), c.code) << c.amplification;
    }
}

// The maximum automatic gain runs the other way from the manual gain: code 251 is the top (100 or
// 1000) and code 25 the bottom.
TEST(MaxAutoGainConversion, DisplayClampsAtBothEnds) {
    EXPECT_NEAR(protocol::maxAutoGainFromCode(251, false), 100.0, 1e-9);
    EXPECT_NEAR(protocol::maxAutoGainFromCode(251, true), 1000.0, 1e-9);
    EXPECT_NEAR(protocol::maxAutoGainFromCode(25, false), 0.35, 1e-9);
    EXPECT_NEAR(protocol::maxAutoGainFromCode(25, true), 3.5, 1e-9);
}

TEST(MaxAutoGainConversion, CodeOfAGainCodeWrapsModulo256) {
    struct Case {
        uint8_t gainCode;
        uint8_t code;
    };
    // The cases fit (20 − gainCode) mod 256. For example, 25 gives −5, which wraps to 251, and 0
    // gives 20.
    for (const Case c :
         {Case{25, 251}, Case{250, 26}, Case{20, 0}, Case{21, 255}, Case{0, 20}, Case{255, 21}}) {
        EXPECT_EQ(maxAutoGainCodeFromGainCode(c.gainCode), c.code) << int{c.gainCode};
    }
}

TEST(GainSlider, PositionToCode) {
    struct Case {
        int position;
        uint8_t code;
    };
    // The cases fit 25 + 2.25 × position, truncated and held to 25..250. Position 50 gives 137.5,
    // so 137, and position 1 gives 27.25, so 27.
    for (const Case c : {Case{0, 25}, Case{100, 250}, Case{50, 137}, Case{1, 27}, Case{99, 247}, Case{-5, 25},
                         Case{150, 250}}) {
        EXPECT_EQ(gainCodeFromSliderPosition(c.position), c.code) << c.position;
    }
}

TEST(GainSlider, CodeToPositionIsKeptOnTheSlider) {
    struct Case {
        uint8_t code;
        int position;
    };
    // Code 137 comes back as position 51, not 50, so a position chosen on the slider may return
    // one step off. Codes below 25 and above 250 stay on the slider at 0 and 100.
    for (const Case c : {Case{25, 0}, Case{250, 100}, Case{137, 51}, Case{0, 0}, Case{255, 100}}) {
        EXPECT_EQ(gainSliderPosition(c.code), c.position) << int{c.code};
    }
}

// A code chosen on the slider must come back at (or next to) the position the
// operator left the slider at, or the slider jumps after every edit.
TEST(GainSlider, ChosenCodeIsShownWithinOnePositionOfTheChoice) {
    for (int position = 0; position <= 100; ++position) {
        EXPECT_NEAR(gainSliderPosition(gainCodeFromSliderPosition(position)), position, 1) << position;
    }
}

TEST(MaxAutoGainSlider, PositionToCodeAndBack) {
    // This slider runs the other way, with position 0 at code 251 and position 100 at code 26. Its
    // round trip gets the same one-position slack.
    EXPECT_EQ(maxAutoGainCodeFromSliderPosition(0), 251);
    EXPECT_EQ(maxAutoGainCodeFromSliderPosition(100), 26);
    EXPECT_EQ(maxAutoGainCodeFromSliderPosition(50), 139);
    EXPECT_EQ(maxAutoGainSliderPosition(251), 0);
    EXPECT_EQ(maxAutoGainSliderPosition(26), 100);
    for (int position = 0; position <= 100; ++position) {
        EXPECT_NEAR(maxAutoGainSliderPosition(maxAutoGainCodeFromSliderPosition(position)), position, 1)
            << position;
    }
}

TEST(MaxAutoGainSlider, StartingPositionPerChannel) {
    struct Case {
        uint8_t code;
        bool high;
        int position;
    };
    // The starting position differs from maxAutoGainSliderPosition. Code 26 starts at 99 rather
    // than 100 and code 140 at 49, the same on both channels, and codes past the ends stay at 0
    // and 99.
    for (const Case c : {Case{251, false, 0}, Case{26, false, 99}, Case{140, false, 49}, Case{251, true, 0},
                         Case{26, true, 99}, Case{140, true, 49}, Case{0, false, 99}, Case{255, false, 0}}) {
        EXPECT_EQ(initialMaxAutoGainSliderPosition(c.code, c.high), c.position)
            << int{c.code} << (c.high ? " high" : " low");
    }
}

TEST(Current1Gain, EnteredValueTimesTenTruncated) {
    // 2.35 × 10 = 23.5 truncates to 23, which reads back as 2.3. Only 0 to 10 is accepted, so
    // 10.01, −0.1 and NaN give nullopt.
    EXPECT_EQ(current1GainCode(2.35), std::optional<uint8_t>(23));
    EXPECT_EQ(current1GainCode(0.0), std::optional<uint8_t>(0));
    EXPECT_EQ(current1GainCode(10.0), std::optional<uint8_t>(100));
    EXPECT_EQ(current1GainCode(0.09), std::optional<uint8_t>(0));
    EXPECT_EQ(current1GainCode(10.01), std::nullopt);
    EXPECT_EQ(current1GainCode(-0.1), std::nullopt);
    EXPECT_EQ(current1GainCode(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_DOUBLE_EQ(current1GainValue(23), 2.3);
}

TEST(Temperature, FahrenheitTruncatesTowardZero) {
    // −18 °C is −0.4 °F, which truncates to 0 rather than flooring to −1.
    EXPECT_EQ(protocol::fahrenheitFromCelsius(-10), 14);
    EXPECT_EQ(protocol::fahrenheitFromCelsius(25), 77);
    EXPECT_EQ(protocol::fahrenheitFromCelsius(-20), -4);
    EXPECT_EQ(protocol::fahrenheitFromCelsius(-18), 0);
}

TEST(SignalScale, EndsOfTheScale) {
    // For each lower end tried, slider position 0 is 12 dB and position 100 is the lower end. That
    // is the reverse of positionFromBottom, which gives 100 at 12 dB.
    for (const int lower : {-42, -54, -66}) {
        const SignalScale scale(lower);
        EXPECT_NEAR(scale.positionFromBottom(12.0), 100.0, 1e-9);
        EXPECT_NEAR(scale.positionFromBottom(lower), 0.0, 1e-9);
        EXPECT_NEAR(scale.thresholdDbAtSliderPosition(0), 12.0, 1e-9);
        EXPECT_NEAR(scale.thresholdDbAtSliderPosition(100), lower, 1e-9);
        EXPECT_EQ(scale.thresholdSliderPosition(12.0), 0);
        EXPECT_EQ(scale.thresholdSliderPosition(lower), 100);
    }
}

TEST(SignalScale, ThresholdDraggedToTheTopIsWrittenAsTheHighestCode) {
    // 12 dB is above the 5.75 dB the codes reach, so it clamps to 255. −54 dB is (−54 + 58) × 4 =
    // code 16, while −66 dB lies below −58 dB and clamps to 0.
    EXPECT_EQ(thresholdCodeFromDb(SignalScale(-54).thresholdDbAtSliderPosition(0)), 255);
    // The bottom of the scale lies inside the code range on a -54 dB scale and
    // below it on a -66 dB scale.
    EXPECT_EQ(thresholdCodeFromDb(SignalScale(-54).thresholdDbAtSliderPosition(100)), 16);
    EXPECT_EQ(thresholdCodeFromDb(SignalScale(-66).thresholdDbAtSliderPosition(100)), 0);
}

TEST(SignalScale, SliderPositionOfZeroDecibels) {
    // On the −42 dB scale, 0 dB lies 12 / 54 of the way down, which is 22.2, so 22. On the −66 dB
    // scale it lies 12 / 78 of the way down, which is 15.4, so 15. Values beyond either end stay
    // at 0 or 100.
    EXPECT_EQ(SignalScale(-42).thresholdSliderPosition(0.0), 22);
    EXPECT_EQ(SignalScale(-66).thresholdSliderPosition(0.0), 15);
    EXPECT_EQ(SignalScale(-42).thresholdSliderPosition(40.0), 0);
    EXPECT_EQ(SignalScale(-42).thresholdSliderPosition(-80.0), 100);
}

} // namespace
} // namespace core::settings
