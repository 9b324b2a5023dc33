/*
 * Checks the temperature readings taken from a settings image together with the current
 * temperature. It also checks the choice between a message box and a dialog, and the text of each.
 * imageOf fills both the older location (byte 58) and the newer ones (214 and 215), so the
 * firmware alone decides which one is read.
 */
#include "core/analysis/HistoryTemperature.h"

#include <gtest/gtest.h>

using namespace core::analysis;
using core::settings::SettingsImage;

namespace {

SettingsImage imageOf(uint32_t serial, core::protocol::FirmwareVersion firmware) {
    SettingsImage image;
    image.setSerialNumber(serial);
    image.setFirmware(firmware);
    image.bytes[58] = 60;
    image.bytes[214] = 71;
    image.bytes[215] = static_cast<uint8_t>(-5);
    return image;
}

// 0xF6 read as a signed byte is -10.
constexpr int MINUS_TEN = static_cast<int8_t>(0xF6);

} // namespace

// Firmware 5.6 reads 71 and -5 from the newer bytes; 5.5 reads 60 from byte 58 and has no minimum.
TEST(HistoryTemperature, RecordedTemperaturesFollowTheFirmware) {
    const TemperatureReadings newer = temperatureReadings(imageOf(512345, {5, 6}), MINUS_TEN);
    EXPECT_EQ(newer.current, -10);
    EXPECT_EQ(newer.maximum, 71);
    EXPECT_EQ(newer.minimum, -5);

    const TemperatureReadings older = temperatureReadings(imageOf(512345, {5, 5}), 25);
    EXPECT_EQ(older.current, 25);
    EXPECT_EQ(older.maximum, 60);
    EXPECT_EQ(older.minimum, std::nullopt);
}

TEST(HistoryTemperature, ModelsOneAndTwoGetTheMessageBox) {
    // The change comes between 599999 and 600000: serials from 600000 up use the dialog.
    const std::pair<uint32_t, bool> cases[] = {
        {123456, false}, {512345, false}, {599999, false}, {600000, true}, {654321, true}, {700000, true},
    };
    for (const auto& [serial, dialog] : cases) {
        EXPECT_EQ(temperatureUsesDialog(imageOf(serial, {5, 6})), dialog) << serial;
    }
}

TEST(HistoryTemperature, MessageBoxTruncatesFahrenheitAndLeavesOutAnUnrecordedMinimum) {
    EXPECT_EQ(temperatureMessageText("Burner 1", temperatureReadings(imageOf(512345, {5, 6}), MINUS_TEN)),
              "Scanner Name:  Burner 1 \n"
              "Current Scanner Temperature =  -10 C     (14 F)    \n"
              "Maximum Recorded Temperature = 71 C     (159 F)    \n"
              "Minimum Recorded Temperature = -5 C     (23 F)    \n"
              "\nMaximum Temperature Limit = 80 C     (176 F)    \n");
    EXPECT_EQ(temperatureMessageText("Burner 1", temperatureReadings(imageOf(512345, {5, 5}), MINUS_TEN)),
              "Scanner Name:  Burner 1 \n"
              "Current Scanner Temperature =  -10 C     (14 F)    \n"
              "Maximum Recorded Temperature = 60 C     (140 F)    \n"
              "\nMaximum Temperature Limit = 80 C     (176 F)    \n");
}

// The dialog keeps one decimal, so 71 C shows 159.8 F. An unrecorded minimum leaves that text
// empty rather than removing a field.
TEST(HistoryTemperature, DialogShowsFahrenheitWithOneDecimal) {
    const TemperatureDialogTexts newer =
        temperatureDialogTexts("Burner 1", temperatureReadings(imageOf(700000, {5, 6}), 25));
    EXPECT_EQ(newer.name, "Scanner Name: Burner 1");
    EXPECT_EQ(newer.current, "Current Temperature: 25 C (77.0 F)");
    EXPECT_EQ(newer.maximum, "Max Recorded Temperature: 71 C (159.8 F)");
    EXPECT_EQ(newer.minimum, "Min Recorded Temperature: -5 C (23.0 F)");

    const TemperatureDialogTexts older =
        temperatureDialogTexts("Burner 1", temperatureReadings(imageOf(700000, {5, 5}), MINUS_TEN));
    EXPECT_EQ(older.current, "Current Temperature: -10 C (14.0 F)");
    EXPECT_EQ(older.maximum, "Max Recorded Temperature: 60 C (140.0 F)");
    EXPECT_EQ(older.minimum, "");
}
