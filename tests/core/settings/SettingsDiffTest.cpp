/*
 * Checks settingsDifferences, which lists the setpoint lines that differ between a file image and
 * a scanner image as pairs of text. It also checks expandedLine and sideBySide, which lay those
 * pairs out in two aligned columns.
 */
#include "core/settings/SettingsDiff.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace core::settings;

namespace {

// Every file record gets the same threshold and flicker values, so a change to one record shows up
// as one differing column.
SettingsImage image(core::protocol::FirmwareVersion firmware) {
    SettingsImage made;
    made.setAddress(7);
    made.setFirmware(firmware);
    made.setSerialNumber(512345);
    for (std::size_t file = 0; file < SettingsImage::FILE_COUNT; ++file) {
        FileRecord record;
        record.setThreshold(232);
        record.setFlickerFrequency(28);
        record.setFlickerBandwidth(6);
        made.setFileRecord(file, record);
    }
    return made;
}

} // namespace

// Address, serial number, fault code and temperatures differ here yet produce no line. The active
// file, smoothing, remote file select and a file record do, in the order listed. File index 2
// shows as C and as the third value on the bandwidth line.
TEST(SettingsDiff, WhatAScannerMeasuresOrIsIsNoSetpoint) {
    const SettingsImage file = image({5, 6});
    SettingsImage scanner = file;
    scanner.setAddress(9);
    scanner.setSerialNumber(698765);
    scanner.setFaultCode(0x81);
    ASSERT_TRUE(scanner.setMinTemperature(-5));
    scanner.setMaxTemperature(80);
    EXPECT_TRUE(settingsDifferences(file, scanner).empty());

    scanner.setActiveFile(2);
    scanner.setRemoteFileSelect(0x01);
    ASSERT_TRUE(scanner.setSmoothing(4));
    FileRecord fileC = scanner.fileRecord(2);
    fileC.setFlickerBandwidth(10);
    scanner.setFileRecord(2, fileC);
    EXPECT_EQ(settingsDifferences(file, scanner),
              (std::vector<SettingsDifference>{
                  {"Last Active File = A", "Last Active File = C"},
                  {"Signal Smoothing Value  = 0", "Signal Smoothing Value  = 4"},
                  {"Remote File Select = Disabled", "Remote File Select = Enabled"},
                  {"Flicker Bandwidth =\t6\t6\t6\t6", "Flicker Bandwidth =\t6\t6\t10\t6"},
              }));
}

TEST(SettingsDiff, ALineOnlyOneFirmwareHasStandsAlone) {
    // Before 5.6 byte 58 is a temperature, not the smoothing value.
    const SettingsImage file = image({5, 5});
    SettingsImage scanner = image({5, 6});
    ASSERT_TRUE(scanner.setSmoothing(3));
    EXPECT_EQ(settingsDifferences(file, scanner),
              (std::vector<SettingsDifference>{{"", "Signal Smoothing Value  = 3"}}));
    EXPECT_EQ(settingsDifferences(scanner, file),
              (std::vector<SettingsDifference>{{"Signal Smoothing Value  = 3", ""}}));
}

// The cases fit a first tab stop at column 22 and 8-column stops after each value, with trailing
// spaces dropped. A label that runs past column 22 gets one space before its first value.
TEST(SettingsDiff, SideBySideLinesUpTheColumns) {
    EXPECT_EQ(expandedLine("Threshold =\t1.0  \t-20.0\t-107.5\t0.0  "),
              "Threshold =           1.0     -20.0   -107.5  0.0");
    EXPECT_EQ(expandedLine("A label of more than 22 =\t1\t2"), "A label of more than 22 = 1       2");
    // The file side is as wide as its widest line, 47 columns here.
    const std::string flameOn = "Flame-On Time =       1       1       1       1";
    // The header pads File to the width of the file column. A line missing on the file side is
    // filled with spaces so the bars stay in line.
    EXPECT_EQ(sideBySide({{"Flame-On Time =\t1\t1\t1\t1", "Flame-On Time =\t1\t1\t1\t5"},
                          {"", "Signal Smoothing Value  = 3"}}),
              (std::vector<std::string>{
                  "File" + std::string(flameOn.size() - 4, ' ') + " | Scanner",
                  flameOn + " | Flame-On Time =       1       1       1       5",
                  std::string(flameOn.size(), ' ') + " | Signal Smoothing Value  = 3",
              }));
}
