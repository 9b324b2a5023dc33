/*
 * Checks the first-out texts and the signal-logic counters. The first-out dialog reads the records
 * and the first-out pointer from a SettingsImage, and that pointer decides how many messages
 * appear and how they are numbered. The counter test writes raw status-record bytes and reads them
 * back as labelled fields in a fixed order.
 */
#include "core/analysis/HistoryFirstOuts.h"
#include "core/analysis/HistorySignalLogicCounts.h"

#include <gtest/gtest.h>

using namespace core::analysis;
using core::settings::SettingsImage;

// Code 0 means no flame-out, and a code with no message gives its number in an Unknown line. The
// mains message ends with a space.
TEST(HistoryFirstOuts, OlderFirmwareMessageNamesTheReasonCode) {
    EXPECT_EQ(legacyFirstOutMessage(4), "First Out Message:  Reason for last Flame-out\n\n"
                                        "Power Mains Signal Detected (50,60 or 100,120 Hz) ");
    EXPECT_EQ(legacyFirstOutMessage(0),
              "First Out Message:  Reason for last Flame-out\n\nNo Flame-out detected");
    EXPECT_EQ(legacyFirstOutMessage(9),
              "First Out Message:  Reason for last Flame-out\n\nUnknown First Out Code 9");
}

TEST(HistoryFirstOuts, DialogTextByPointer) {
    SettingsImage image;
    image.setFirmware({5, 7});
    // The record is written while the pointer is still zero, so the first call shows that a record
    // alone gives no messages.
    image.firstOutRecords()[0] = 0x20;

    const FirstOutsText none = firstOutsDialogText(image);
    EXPECT_EQ(none.text, "No First Out messages");
    EXPECT_FALSE(none.notice.has_value());

    // Pointer 1 shows slot 0 as message 1, with CRLF pairs after each message.
    image.setFirstOutPointer(1);
    const FirstOutsText one = firstOutsDialogText(image);
    EXPECT_EQ(one.text, "1. Total Flame Loss: Ave Signal Below -54dB\r\n\r\n");
    EXPECT_FALSE(one.notice.has_value());

    // A pointer past the ring brings a notice from firstOutPointerNotice, and the same slot 0
    // record is then numbered 25.
    image.setFirstOutPointer(30);
    const FirstOutsText beyond = firstOutsDialogText(image);
    EXPECT_EQ(beyond.notice, core::protocol::firstOutPointerNotice(30));
    EXPECT_EQ(beyond.text, "25. Total Flame Loss: Ave Signal Below -54dB\r\n\r\n");
}

TEST(HistorySignalLogicCounts, CountersFromTheStatusRecord) {
    core::protocol::StatusRecord status;
    // Bytes 30 and 31, 0xFFFF, show as a Max Solar Gain of -1, and bytes 32 and 33, 0x012C, as an
    // Average Freq of 300; both are read low byte first.
    status.bytes[30] = 0xFF;
    status.bytes[31] = 0xFF;
    status.bytes[32] = 0x2C;
    status.bytes[33] = 0x01;
    // Bytes 34 to 39 hold 1 to 6, and they appear as the six counters from Solar Count to Total FF
    // Count.
    for (std::size_t i = 34; i <= 39; ++i) {
        status.bytes[i] = static_cast<uint8_t>(i - 33);
    }
    status.bytes[40] = 20;
    status.bytes[41] = 250;
    // Byte 22 decides the noise filter: 0x7F turns it on and 0x80 turns it off, as the end of the
    // test shows.
    status.bytes[22] = 0x7F;

    const SignalLogicCounts counts = signalLogicCounts(status);
    EXPECT_TRUE(counts.noiseFilterOn);
    // The fields follow a fixed label order, not the order of the bytes, so the comparison goes by
    // position.
    const auto fields = signalLogicCountFields(counts);
    const std::pair<std::string_view, std::string_view> expected[] = {
        {"Average Freq", "300"},  {"Max Solar Gain", "-1"},      {"Solar Count", "1"},
        {"Flame Count", "2"},     {"Mains Count", "3"},          {"Rail Count", "4"},
        {"Thresh Count", "5"},    {"Sensor Noise Count", "250"}, {"Total FF Count", "6"},
        {"Count Threshold", "2"},
    };
    ASSERT_EQ(fields.size(), std::size(expected));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].label, expected[i].first);
        EXPECT_EQ(fields[i].text, expected[i].second) << expected[i].first;
    }

    status.bytes[22] = 0x80;
    EXPECT_FALSE(signalLogicCounts(status).noiseFilterOn);
}
