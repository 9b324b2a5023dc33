/*
 * Checks how a status-with-data reply becomes plot points, a line of readings and the plot axes.
 * The reply helper writes the flag byte and two signed readings, low byte first, at offsets from
 * 132. Only for a full-size reply does it also fill a ramp of 256 samples from offset 192, so
 * shorter replies test the case with no samples.
 */
#include "core/analysis/FlameSignal.h"

#include <gtest/gtest.h>

#include <vector>

using namespace core::analysis;
using core::protocol::StatusWithData;

namespace {

// The size must reach offset 151. At full size, sample i holds the value i, so each point's y
// shows the scaling directly.
StatusWithData reply(std::size_t size, uint8_t flags, int16_t dc, int16_t ac) {
    std::vector<uint8_t> bytes(size, 0);
    bytes[132 + 10] = flags;
    bytes[132 + 6] = static_cast<uint8_t>(dc & 0xFF);
    bytes[132 + 7] = static_cast<uint8_t>((dc >> 8) & 0xFF);
    bytes[132 + 18] = static_cast<uint8_t>(ac & 0xFF);
    bytes[132 + 19] = static_cast<uint8_t>((ac >> 8) & 0xFF);
    if (size == core::protocol::SIGNAL_DATA_SIZE) {
        for (std::size_t i = 0; i < 256; ++i) {
            bytes[192 + i] = static_cast<uint8_t>(i);
        }
    }
    return *StatusWithData::fromBytes(bytes);
}

} // namespace

// Sample 255 sits at 498.046875 ms, 255 × 500/256, and reads 5 V; sample 51 reads 1 V, 51 × 5/255.
// A 192-byte reply carries no samples and gives no points.
TEST(FlameSignal, SamplesInMillisecondsAndVolts) {
    const std::vector<PlotPoint> points = flameSignalPoints(reply(450, 0x01, 0, 0));
    ASSERT_EQ(points.size(), 256u);
    EXPECT_FLOAT_EQ(points[0].x, 0.0F);
    EXPECT_FLOAT_EQ(points[0].y, 0.0F);
    EXPECT_FLOAT_EQ(points[255].x, 498.046875F);
    EXPECT_FLOAT_EQ(points[255].y, 5.0F);
    EXPECT_FLOAT_EQ(points[51].y, 1.0F);
    EXPECT_TRUE(flameSignalPoints(reply(192, 0, 0, 0)).empty());
}

// Bit 0 of the flags picks Flame On. The AC reading 21216 and the DC reading 2046 both show as
// 10.00, and the DC reading -205 shows as -1.00.
TEST(FlameSignal, ReadingsLine) {
    EXPECT_EQ(flameSignalText(reply(450, 0x01, 2046, 21216)),
              "Flame On     FS = 10.00 VAC      VDC = 10.00 VDC     ");
    EXPECT_EQ(flameSignalText(reply(450, 0x00, -205, 0)),
              "Flame Off     FS =  0.00 VAC      VDC = -1.00 VDC     ");
}

// The top of the volts scale depends on the hardware byte: 0x05 gives 5 and 0x10 gives 3. The
// other axis values are checked only for 0x25.
TEST(FlameSignal, VoltsScaleFollowsTheHardware) {
    EXPECT_EQ(flameSignalAxes(0x05).yMax, 5);
    EXPECT_EQ(flameSignalAxes(0x10).yMax, 3);
    const PlotAxes axes = flameSignalAxes(0x25);
    EXPECT_EQ(axes.xLabel, "ms");
    EXPECT_EQ(axes.yLabel, "Volts");
    EXPECT_EQ(axes.xMax, 500);
    EXPECT_EQ(axes.xDivisions, 10);
    EXPECT_EQ(axes.yDivisions, 12);
}
