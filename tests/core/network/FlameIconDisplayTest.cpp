// What the scanner icon shows, as tables: the bar's arithmetic, the
// temperature field, the strip caption and samples, and the click bands.
#include "core/io/ByteOrder.h"
#include "core/network/FlameIconBar.h"
#include "core/network/FlameIconClicks.h"
#include "core/network/FlameIconStrip.h"
#include "core/network/FlameIconTemperature.h"

#include <chrono>
#include <gtest/gtest.h>
#include <utility>

using namespace core::network;
using core::protocol::StatusRecord;

namespace {

// Builds a status record that holds only a raw flicker value and a threshold code; the flicker is
// stored as its 16-bit pattern, so negative values keep their sign.
StatusRecord statusWith(int16_t flickerRaw, uint8_t thresholdCode) {
    StatusRecord record;
    core::io::putU16(record.bytes, core::protocol::STATUS_FLICKER, static_cast<uint16_t>(flickerRaw));
    record.bytes[core::protocol::STATUS_THRESHOLD] = thresholdCode;
    return record;
}

// Builds a status record with a signed Celsius byte, and byte 14 set to 0x08 or zero; the cases
// read that bit as the over-temperature flag.
StatusRecord statusAt(int celsius, bool overTemperatureBit) {
    StatusRecord record;
    record.bytes[core::protocol::STATUS_TEMPERATURE] = static_cast<uint8_t>(static_cast<int8_t>(celsius));
    record.bytes[14] = overTemperatureBit ? 0x08 : 0x00;
    return record;
}

} // namespace

TEST(FlameIconBar, SignalAndThresholdLandOnTheBarInWholePercents) {
    struct Case {
        int16_t flickerRaw;
        uint8_t thresholdCode;
        int lowerEnd;
        int length;
        int thresholdMark;
    };
    // The percent is (dB - lowerEnd) x 100 / (12 - lowerEnd), clamped to 0..100, with dB = raw /
    // 420. In these cases a threshold code reads as (code - 232) / 4 dB, so code 255 on -42 is
    // 5.75 dB: 47.75 x 100 / 54 = 88.4, mark 88.
    const Case cases[] = {
        // 10 dB on -42: 10 x 100/54 + (100 - 1200/54) = 96.3; threshold 2 dB: 81.5.
        {0x1068, 240, -42, 96, 81},
        // The top of the scale, and 0 dB on -54 (81.8).
        {12 * 420, 232, -54, 100, 82},
        // 0 dB on -66 is 84.6; the threshold code 200 (-8 dB) is 74.4.
        {0, 200, -66, 85, 74},
        // The bottom of each scale, and beyond either end.
        {-42 * 420, 232, -42, 0, 78},
        {-66 * 420, 232, -66, 0, 85},
        {-60 * 420, 0, -42, 0, 0},
        {30 * 420, 255, -42, 100, 88},
        // -20 dB on -54: 51.5 rounds up to 52.
        {-20 * 420, 232, -54, 52, 82},
    };
    for (const Case& c : cases) {
        const BarReading reading = barReading(statusWith(c.flickerRaw, c.thresholdCode), c.lowerEnd);
        EXPECT_EQ(reading.length, c.length) << c.flickerRaw << " on " << c.lowerEnd;
        EXPECT_EQ(reading.thresholdMark, c.thresholdMark) << int(c.thresholdCode) << " on " << c.lowerEnd;
        // signalDb is the raw value over 420 without clamping, even where the bar length is
        // clamped; 0x1068 = 4200 gives 10.
        EXPECT_DOUBLE_EQ(reading.signalDb, c.flickerRaw / 420.0);
    }
}

TEST(FlameIconBar, HalvesRoundAwayFromZeroAndNearHalvesCountAsHalves) {
    struct Case {
        double value;
        int rounded;
    };
    // 0.499995 already counts as a half and rounds up, while 0.49999 stays 0; negative halves go
    // down to -3.
    const Case cases[] = {{0.4, 0},   {0.49999, 0}, {0.499995, 1}, {0.5, 1},  {2.5, 3},
                          {96.3, 96}, {-0.4, 0},    {-2.5, -3},    {-2.4, -2}};
    for (const Case& c : cases) {
        EXPECT_EQ(roundHalfAwayFromZero(c.value), c.rounded) << c.value;
    }
    // On a bar from -88 dB a dB is a percent; 0.5 dB above the middle rounds up.
    EXPECT_EQ(barPercent(0.5, -88), 89);
}

// The field is six characters with two decimals, so -41.25 fills it and shorter values get leading
// spaces.
TEST(FlameIconBar, SignalValueIsWrittenSixWideWithTwoDecimals) {
    EXPECT_EQ(signalValueText(10.0), " 10.00");
    EXPECT_EQ(signalValueText(-3.5), " -3.50");
    EXPECT_EQ(signalValueText(-41.25), "-41.25");
}

TEST(FlameIconTemperature, TextBackgroundAndBlinkingFollowTheReadingAndTheModel) {
    struct Case {
        int celsius;
        bool overTemperatureBit;
        bool blinkingModel;
        TemperatureDisplay expected;
    };
    using enum TemperatureBlink;
    // On a blinking model the reading blinks slowly from 96 to 100 C and fast from 101 to 105;
    // from 106 the background turns on and blinking stops. The over-temperature bit shows OverTemp
    // with the background on, while the blink still follows the reading. Fahrenheit drops its
    // fraction: 101 C is 213.8 F, shown as 213.
    const Case cases[] = {
        {25, false, true, {"25 C  (77 F)", false, None}},
        {95, false, true, {"95 C  (203 F)", false, None}},
        {96, false, true, {"96 C  (204 F)", false, Slow}},
        {100, false, true, {"100 C  (212 F)", false, Slow}},
        {101, false, true, {"101 C  (213 F)", false, Fast}},
        {101, false, false, {"101 C  (213 F)", false, None}},
        {105, false, true, {"105 C  (221 F)", false, Fast}},
        {106, false, true, {"106 C  (222 F)", true, None}},
        {106, false, false, {"106 C  (222 F)", true, None}},
        {50, true, false, {"OverTemp", true, None}},
        {98, true, true, {"OverTemp", true, Slow}},
        // A cold scanner is not an alarm (the raw byte 0xF6 would read 246).
        {-10, false, true, {"-10 C  (14 F)", false, None}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(temperatureDisplay(statusAt(c.celsius, c.overTemperatureBit), c.blinkingModel), c.expected)
            << c.celsius << (c.blinkingModel ? " model 3" : " model 2");
    }
}

TEST(FlameIconStrip, CaptionFollowsTheFlameState) {
    struct Case {
        FlameState state;
        const char* errorText;
        StripCaption expected;
    };
    using enum StripBackground;
    // Flame On ignores any error text. A critical fault shows the error text when there is one,
    // and " Fault " otherwise. The third field differs per state: 7, 10, 0 and 5.
    const Case cases[] = {
        {FlameState::On, "", {" Flame On ", Red, 7}},
        {FlameState::On, "CRC", {" Flame On ", Red, 7}},
        {FlameState::Off, "", {"Flame Off", LightGrey, 10}},
        {FlameState::CommError, "TOUT", {"COMM ERROR", LightGrey, 0}},
        {FlameState::CriticalFault, "CRC", {"CRC", LightGrey, 5}},
        {FlameState::CriticalFault, "", {" Fault ", LightGrey, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stripCaption(c.state, c.errorText), c.expected) << static_cast<int>(c.state);
    }
}

TEST(FlameIconStrip, SamplesKeepIntervalsSignalAndFlagsAndTheNewestHundredThousand) {
    using namespace std::chrono_literals;
    StripRecord strip;
    const auto start = IconClock::time_point{} + 1h;
    // The first sample records interval 0. Signals are cut toward zero, so -20.7 is -20 and 9.9 is
    // 9.
    strip.append(-20.7, 0x01, start);
    strip.append(9.9, 0x3D, start + 250ms);
    // A gap of 65536 ms is beyond what the interval holds and is stored as 0, while 65535 on the
    // next line is kept. Signals clamp to 127 and -128.
    strip.append(200.0, 0x00, start + 250ms + 65536ms);
    strip.append(-300.0, 0x00, start + 250ms + 65536ms + 65535ms);
    ASSERT_EQ(strip.count(), 4u);
    EXPECT_EQ(strip.samples()[0], (StripSample{0, -20, 0x01}));
    EXPECT_EQ(strip.samples()[1], (StripSample{250, 9, 0x3D}));
    EXPECT_EQ(strip.samples()[2], (StripSample{0, 127, 0x00}));
    EXPECT_EQ(strip.samples()[3], (StripSample{65535, -128, 0x00}));
    EXPECT_EQ(strip.firstTime(), start);

    auto now = start + 1000h;
    for (std::size_t i = 0; i < StripRecord::STRIP_CAPACITY; ++i) {
        now += 1ms;
        // Each new sample is 1 ms after the one before. Filling the strip to STRIP_CAPACITY pushes
        // out the four earlier samples.
        strip.append(static_cast<double>(i % 50), 0x01, now);
    }
    EXPECT_EQ(strip.count(), StripRecord::STRIP_CAPACITY);
    // The four older samples made room; the first new one came after a long gap.
    EXPECT_EQ(strip.samples().front(), (StripSample{0, 0, 0x01}));
    // The last index, (STRIP_CAPACITY - 1) % 50, gives 49.
    EXPECT_EQ(strip.samples().back(), (StripSample{1, 49, 0x01}));
    EXPECT_EQ(strip.lastTime(), now);
}

TEST(FlameIconClicks, BandsOfTheClientAreaChooseTheMenu) {
    // Rows 0 to 8 open the temperature menu, 11 to 24 the scanner messages menu, and 27 upward the
    // scanner menu; negative rows and the rows between hit nothing.
    const std::pair<int, IconClick> cases[] = {
        {-1, IconClick::None},
        {0, IconClick::TemperatureMenu},
        {8, IconClick::TemperatureMenu},
        {9, IconClick::None},
        {10, IconClick::None},
        {11, IconClick::ScannerMessagesMenu},
        {24, IconClick::ScannerMessagesMenu},
        {25, IconClick::None},
        {26, IconClick::None},
        {27, IconClick::ScannerMenu},
        {200, IconClick::ScannerMenu},
    };
    for (const auto& [y, click] : cases) {
        EXPECT_EQ(iconClickAt(y), click) << y;
    }
}
