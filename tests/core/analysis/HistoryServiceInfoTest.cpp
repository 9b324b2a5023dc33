/*
 * Checks the service information report and its saved file. Two input builders stand for newer
 * (5.7) and older (5.5) firmware, and serviceInfo turns either into text plus an optional notice.
 * The first-out tests place records in the ring with putRecord and move the pointer to choose
 * which slot is newest. The file tests save that text with saveServiceInfo into a TempFolder and
 * read it back.
 */
#include "core/analysis/HistoryServiceInfo.h"

#include "core/io/AtomicFile.h"

#include "core/CalendarTime.h"
#include "core/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace core::analysis;
using core::settings::SettingsImage;

namespace {

// Every report begins with this exact prefix, so the whole-text checks start with it.
constexpr const char* HEADER = "Scanner Service Information. Created by Talvo Software version 7.1 \n\n";

// Each slot takes five bytes: the code, then a 32-bit fault word low byte first. Slot 3, for
// example, uses bytes 15 to 19.
void putRecord(SettingsImage& image, int slot, uint8_t code, uint32_t faults) {
    auto records = image.firstOutRecords();
    const std::size_t at = static_cast<std::size_t>(slot) * 5;
    records[at] = code;
    for (std::size_t i = 0; i < 4; ++i) {
        records[at + 1 + i] = static_cast<uint8_t>(faults >> (8 * i));
    }
}

// With 5.7 the maximum and minimum temperatures come from bytes 214 and 215. The cast stores -5 as
// the byte 0xFB.
ServiceInfoInput firmware57Input() {
    ServiceInfoInput input;
    input.scannerName = "Boiler 3";
    input.packedSerial = 0x123456;
    input.firmware = {5, 7};
    input.image.setFirmware({5, 7});
    input.image.setSerialNumber(123456);
    input.image.setProductByte(0x04);
    input.image.bytes[214] = 71;
    input.image.bytes[215] = static_cast<uint8_t>(-5);
    return input;
}

// With 5.5 the maximum comes from byte 58 and there is no minimum; reason code 3 supplies the
// first-out message, and the collected log is copied into the text unchanged.
ServiceInfoInput firmware55Input() {
    ServiceInfoInput input;
    input.scannerName = "Kiln";
    input.packedSerial = 0x004321;
    input.firmware = {5, 5};
    input.reasonCode = 3;
    input.image.setFirmware({5, 5});
    input.image.setProductByte(0x10);
    input.image.bytes[58] = 45;
    input.image.setFaultCode(0x00000082);
    input.collectedLog = "03-05-24  02:07:09 PM Kiln Flame On\nScanner Log file created\n";
    return input;
}

} // namespace

// With no faults, no first-out pointer and an empty log, each section gives its short phrase, and
// the last one says logging is disabled.
TEST(HistoryServiceInfo, Firmware57WithoutFaultsFirstOutsOrLog) {
    const ServiceInfo info = serviceInfo(firmware57Input());
    EXPECT_EQ(info.text,
              std::string(HEADER) +
                  "Scanner Name: Boiler 3 \nSerial Number: 123456 \nProduct Code: SB  \nFirmware: 5.7 \n\n"
                  "Min. Recorded Temperature: -5 C \nMax. Recorded Temperature: 71 C \n\n"
                  "No current scanner faults\n\n"
                  "No First Out Messages"
                  "\n\n"
                  "Logging disabled.");
    EXPECT_FALSE(info.notice.has_value());
}

// Fault word 0x82 lists bits 1 and 7 under a critical heading, and only the maximum temperature
// line is shown.
TEST(HistoryServiceInfo, OlderFirmwareTakesByte58AndTheReasonCode) {
    const ServiceInfo info = serviceInfo(firmware55Input());
    EXPECT_EQ(info.text,
              std::string(HEADER) +
                  "Scanner Name: Kiln \nSerial Number: 004321 \nProduct Code: MB  \nFirmware: 5.5 \n\n"
                  "Max. Recorded Temperature: 45 C \n\n"
                  "Current scanner faults:\n"
                  "  Critical Error Detected\n"
                  "  bit 1      Instruction Execution Error\n"
                  "  bit 7      Critical Error\n"
                  "\n"
                  "First Out Message: Flame Signal at Maximum or Rail Condition"
                  "\n\n"
                  "03-05-24  02:07:09 PM Kiln Flame On\nScanner Log file created\n");
}

// Bit 0 on its own does not count as a fault.
TEST(HistoryServiceInfo, FaultWordWithOnlyBitZeroCountsAsNoFaults) {
    ServiceInfoInput input = firmware55Input();
    input.image.setFaultCode(0x00000001);
    EXPECT_NE(
        serviceInfo(input).text.find("Max. Recorded Temperature: 45 C \n\nNo current scanner faults\n\n"),
        std::string::npos);
}

TEST(HistoryServiceInfo, FirstOutsRunFromTheNewestRecordAndKeepTheirLineEnds) {
    ServiceInfoInput input = firmware57Input();
    // Pointer 3 makes slot 2 the newest. The walk runs down through slots 1 and 0, wraps to 24 and
    // ends at slot 3. An empty slot still takes a number, but it prints no line.
    input.image.setFirstOutPointer(3);
    putRecord(input.image, 2, 0x20, 0);          // message 1
    putRecord(input.image, 0, 0x70, 0x00080000); // message 3; slot 1 is empty and uses up 2
    putRecord(input.image, 24, 0xFF, 0);         // message 4
    putRecord(input.image, 3, 0x80, 0);          // the oldest, message 25
    const ServiceInfo info = serviceInfo(input);
    EXPECT_NE(info.text.find("No current scanner faults\n\n"
                             "Scanner First Out Messages. Ordered most recent to oldest:\n"
                             "1. Total Flame Loss: Ave Signal Below -54dB\r\n\r\n"
                             "3. bit 19    Over-temp Warning\r\n\r\n"
                             "4. None\r\n\r\n"
                             "25. Sensor Noise Exceeds Threshold\r\n\r\n"
                             "\n\nLogging disabled."),
              std::string::npos)
        << info.text;
    EXPECT_FALSE(info.notice.has_value());
}

// Slot 24 comes out as message 1, so a pointer past the ring starts at slot 24.
TEST(HistoryServiceInfo, APointerPastTheRingComesWithItsNotice) {
    ServiceInfoInput input = firmware57Input();
    input.image.setFirstOutPointer(30);
    putRecord(input.image, 24, 0x20, 0);
    const ServiceInfo info = serviceInfo(input);
    EXPECT_EQ(info.notice, core::protocol::firstOutPointerNotice(30));
    EXPECT_NE(info.text.find("oldest:\n1. Total Flame Loss: Ave Signal Below -54dB\r\n\r\n\n\n"),
              std::string::npos);
}

// The time is formatted as date, a space, then hhmmss. A '/' in the name becomes '_', and an empty
// time still leaves the space before it.
TEST(HistoryServiceInfo, ProposedFileName) {
    const std::string text = serviceInfoTimeText(calendarTime(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(text, "2024-03-05 140709");
    EXPECT_EQ(serviceInfoFileName("Boiler 3", text), "Boiler 3_ServiceInfo 2024-03-05 140709");
    EXPECT_EQ(serviceInfoFileName("East/West", text), "East_West_ServiceInfo 2024-03-05 140709");
    EXPECT_EQ(serviceInfoFileName("Boiler 3", ""), "Boiler 3_ServiceInfo ");
}

// Each test gets its own folder, removed with everything in it at the end.
class HistoryServiceInfoFile : public ::testing::Test {
protected:
    TempFolder folder;
};

// The first save writes 5000 bytes, so the second, shorter one shows that none of the old content
// is left after it. Reading the CRLF back unchanged shows that saving does not change line ends.
TEST_F(HistoryServiceInfoFile, SavesTheTextByteForByteOverAnOldFile) {
    const fs::path file = folder.file("Boiler 3_ServiceInfo.txt");
    ASSERT_TRUE(saveServiceInfo(file, std::string(5000, 'x')).ok);

    ServiceInfoInput input = firmware57Input();
    input.image.setFirstOutPointer(1);
    putRecord(input.image, 0, 0x20, 0);
    const std::string text = serviceInfo(input).text;
    ASSERT_TRUE(saveServiceInfo(file, text).ok);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(core::io::readWholeFile(file, 1 << 20, bytes).ok);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    EXPECT_NE(text.find("\r\n"), std::string::npos);
}

// The parent folder does not exist, so the save has to fail and give a reason.
TEST_F(HistoryServiceInfoFile, AFailedSaveSaysSo) {
    const core::io::FileResult result = saveServiceInfo(folder.path() / "missing" / "a.txt", "text");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
}
