/*
 * Checks the request frames a CommandSet builds: their header bytes, request and reply lengths,
 * hold, and trailing CRC placeholders. It also checks that the request table maps each frame back
 * to its kind and lengths, how the link's CRC completes a frame, and how a frame is copied into a
 * CommMessage or started on an Exchange.
 */
#include "core/protocol/CommandSet.h"
#include "core/link/CommMessage.h"
#include "core/link/Crc16.h"
#include "core/link/Exchange.h"
#include "core/protocol/RequestFrame.h"
#include "core/protocol/SerialNumber.h"

#include <array>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

using namespace core::protocol;

namespace {

// A copy into a vector lets EXPECT_EQ compare and print the bytes.
std::vector<uint8_t> toVector(std::span<const uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// The frame as the link worker sends it: placeholders replaced by the CRC.
std::vector<uint8_t> onTheWire(const RequestFrame& frame) {
    std::vector<uint8_t> wire = toVector(frame.bytes());
    core::link::appendCrc(wire);
    return wire;
}

std::array<uint8_t, 3> packed(uint32_t serial) {
    std::array<uint8_t, 3> bytes{};
    // The serial is packed as decimal digit pairs, one pair to a byte: 123456 becomes 0x12 0x34
    // 0x56, and 700001 becomes 0x70 0x00 0x01.
    packSerial(serial, bytes);
    return bytes;
}

} // namespace

TEST(CommandSet, FramesGoOutWithTheirCrc) {
    const CommandSet set;
    // A status request to address 1 is the four header bytes 01 41 00 00 followed by two CRC
    // bytes.
    EXPECT_EQ(onTheWire(set.readStatus(1)), (std::vector<uint8_t>{0x01, 0x41, 0x00, 0x00, 0x51, 0xCC}));
    EXPECT_EQ(onTheWire(set.readIdentity(1)), (std::vector<uint8_t>{0x01, 0x41, 0xEE, 0x00, 0x1C, 0x6C}));

    const auto assign = onTheWire(set.assignAddress(packed(123456), 5));
    // The assignment goes to address 0 and is nine bytes long: seven header bytes and the CRC.
    // Only the first seven bytes are spelled out; crcChecks accepts the last two.
    ASSERT_EQ(assign.size(), 9u);
    EXPECT_EQ(std::vector<uint8_t>(assign.begin(), assign.begin() + 7),
              (std::vector<uint8_t>{0x00, 0x42, 0x09, 0x12, 0x34, 0x56, 0x05}));
    EXPECT_TRUE(core::link::crcChecks(assign));
}

// Every request: its header bytes, its lengths, its hold, and that the request
// table recognises the frame it built as the same kind with the same lengths.
TEST(CommandSet, EveryRequestHasItsHeaderLengthsAndKind) {
    const CommandSet set;
    // All-zero images serve the write requests in the table below.
    std::array<uint8_t, ACTIVE_FILE_BLOCK_SIZE> block{};
    std::array<uint8_t, SETTINGS_IMAGE_SIZE> page{};
    struct Case {
        RequestFrame frame;
        RequestKind kind;
        std::vector<uint8_t> header;
        int requestLength;
        int replyLength;
        uint16_t holdId;
    };
    // The two passcode slots differ only in byte 2 (0x14 or 0x15), and the two current outputs
    // only in byte 1 (0x48 or 0x49). Set and restore passcode expect no reply and carry a hold.
    // writeConfigPage puts its 0x0045 argument low byte first, as 0x45 0x00.
    const Case cases[] = {
        {set.readStatus(7), RequestKind::ReadStatus, {7, 0x41, 0x00, 0x00}, 6, 44, 0},
        {set.readFile(7, 2), RequestKind::ReadFile, {7, 0x41, 0x01, 0x02}, 6, 28, 0},
        {set.readFileStatus(7, 3), RequestKind::ReadFileStatus, {7, 0x41, 0x03, 0x03}, 6, 192, 0},
        {set.readSignalData(7, 1), RequestKind::ReadSignalData, {7, 0x41, 0x04, 0x01}, 6, 450, 0},
        {set.readFlickerData(7), RequestKind::ReadFlickerData, {7, 0x41, 0x07, 0x00}, 6, 134, 0},
        {set.readName(7), RequestKind::ReadName, {7, 0x41, 0x11, 0x00}, 6, 133, 0},
        {set.readBluetoothPasscode(7, PasscodeSlot::Default),
         RequestKind::ReadBluetoothPasscode,
         {7, 0x41, 0x14, 0x00},
         6,
         8,
         0},
        {set.readBluetoothPasscode(7, PasscodeSlot::Active),
         RequestKind::ReadBluetoothPasscode,
         {7, 0x41, 0x15, 0x00},
         6,
         8,
         0},
        {set.readIdentity(7), RequestKind::ReadIdentity, {7, 0x41, 0xEE, 0x00}, 6, 256, 0},
        {set.assignAddress(packed(700001), 7),
         RequestKind::AssignAddress,
         {0, 0x42, 0x09, 0x70, 0x00, 0x01, 7},
         9,
         9,
         0},
        {set.testCurrentOutput(7, CurrentOutput::First),
         RequestKind::TestCurrentOutput,
         {7, 0x48, 0x00, 0x01},
         6,
         6,
         0},
        {set.testCurrentOutput(7, CurrentOutput::Second),
         RequestKind::TestCurrentOutput,
         {7, 0x49, 0x00, 0x01},
         6,
         6,
         0},
        {set.writeName(7, "Boiler"), RequestKind::WriteName, {7, 0x55, 0x00, 'B', 'o'}, 133, 133, 0},
        {set.setBluetoothPasscode(7, {12, 34, 56}, 12000),
         RequestKind::SetBluetoothPasscode,
         {7, 0x58, 0x00, 12, 34, 56},
         8,
         0,
         HOLD_SET_PASSCODE},
        {set.restoreBluetoothPasscode(7, 12000),
         RequestKind::RestoreBluetoothPasscode,
         {7, 0x59, 0x00, 0x00},
         6,
         0,
         HOLD_RESTORE_PASSCODE},
        {set.writeFile(7, block), RequestKind::WriteFile, {7, 0x43, 0x01, 0x00}, 28, 6, 0},
        {set.writeConfigPage(7, page, 0x0045),
         RequestKind::WriteConfigPage,
         {7, 0x47, 0x00, 0x00, 0x45, 0x00},
         256,
         256,
         0},
    };
    for (const Case& c : cases) {
        const std::string name(requestName(c.kind));
        const auto bytes = c.frame.bytes();
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(c.requestLength)) << name;
        EXPECT_EQ(c.frame.kind, c.kind) << name;
        EXPECT_EQ(c.frame.replyLength, c.replyLength) << name;
        EXPECT_EQ(c.frame.holdId, c.holdId) << name;
        // holdMs is 12000 exactly for the requests with a hold, matching the 12000 passed in, and
        // 0 for all the others.
        EXPECT_EQ(c.frame.holdMs, c.holdId != 0 ? 12000 : 0) << name;
        EXPECT_EQ(
            std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.header.size())),
            c.header)
            << name;
        // The frame keeps both CRC placeholders until the worker puts the real CRC in their place.
        EXPECT_EQ(bytes[bytes.size() - 2], CRC_PLACEHOLDER) << name;
        EXPECT_EQ(bytes[bytes.size() - 1], CRC_PLACEHOLDER) << name;

        // Reading the built frame back through the request table must give the same kind and
        // lengths, so that table and builder agree.
        const auto recognised = requestKindOf(bytes);
        ASSERT_TRUE(recognised.has_value()) << name;
        EXPECT_EQ(recognised->kind, c.kind) << name;
        EXPECT_EQ(recognised->requestLength, c.requestLength) << name;
        EXPECT_EQ(recognised->replyLength, c.replyLength) << name;
    }
}

TEST(RequestTable, RefusesFramesNoScannerUnderstands) {
    // Refused frames include the empty frame, frames too short to tell a kind from, and frames
    // with a sub-code or command that no request uses, such as assignment sub-code 0x07 and
    // command 0x99.
    const std::vector<std::vector<uint8_t>> frames = {
        {},
        {0x01, 0x41},
        {0x01, 0x41, 0x02, 0x00},
        {0x01, 0x41, 0xEF},
        {0x00, 0x42, 0x07},
        {0x01, 0x43, 0x00},
        {0x01, 0x47, 0x01},
        {0x01, 0x99, 0x00},
    };
    for (const auto& frame : frames) {
        EXPECT_FALSE(requestKindOf(frame).has_value()) << frame.size();
    }
    // The first three bytes are enough to know how many more to read.
    const std::vector<uint8_t> start{0x00, 0x42, 0x08};
    ASSERT_TRUE(requestKindOf(start).has_value());
    EXPECT_EQ(requestKindOf(start)->requestLength, 9);
}

// The sub-code 0x08 of one icon's set must never reach another icon's requests,
// and it stays in force for its own later assignments.
TEST(CommandSet, AssignmentSubCodeStaysWithItsOwner) {
    // Only first is non-const, so only its sub-code can be changed.
    CommandSet first;
    const CommandSet second;
    first.setAlternativeAssignment(true);
    EXPECT_EQ(first.assignAddress(packed(123456), 5).buffer[2], ASSIGN_ADDRESS_ALTERNATIVE);
    EXPECT_EQ(first.assignAddress(packed(654321), 6).buffer[2], ASSIGN_ADDRESS_ALTERNATIVE);
    EXPECT_EQ(second.assignAddress(packed(123456), 5).buffer[2], ASSIGN_ADDRESS);
    // A freshly built CommandSet starts with the plain sub-code.
    EXPECT_EQ(CommandSet().assignAddress(packed(123456), 5).buffer[2], ASSIGN_ADDRESS);
    first.setAlternativeAssignment(false);
    EXPECT_EQ(first.assignAddress(packed(123456), 5).buffer[2], ASSIGN_ADDRESS);
}

TEST(CommandSet, WriteNameZeroPadsAndCutsTheName) {
    const CommandSet set;
    const RequestFrame shortFrame = set.writeName(3, "Burner 1");
    const auto shortName = shortFrame.bytes();
    // The eight name bytes fill bytes 3 to 10, and bytes 11 to 130 are zero, which makes a
    // 128-byte field before the two CRC bytes.
    EXPECT_EQ(std::string(shortName.begin() + 3, shortName.begin() + 11), "Burner 1");
    EXPECT_TRUE(
        std::all_of(shortName.begin() + 11, shortName.begin() + 131, [](uint8_t b) { return b == 0; }));

    // The 200 characters are cut to the 128 that fit, and the frame stays 133 bytes long.
    const std::string longName(200, 'x');
    const RequestFrame longFrame = set.writeName(3, longName);
    const auto cut = longFrame.bytes();
    ASSERT_EQ(cut.size(), 133u);
    EXPECT_TRUE(std::all_of(cut.begin() + 3, cut.begin() + 131, [](uint8_t b) { return b == 'x'; }));
    EXPECT_EQ(cut[131], CRC_PLACEHOLDER);
    EXPECT_EQ(cut[132], CRC_PLACEHOLDER);
}

// The images are written back with a new header; every byte the program does
// not own goes back exactly as read.
TEST(CommandSet, WritesCarryTheImagesBack) {
    const CommandSet set;
    std::array<uint8_t, ACTIVE_FILE_BLOCK_SIZE> block{};
    std::iota(block.begin(), block.end(), uint8_t{100});
    // Byte 3 of the block shows up in byte 3 of the frame, after the new header 9, 0x43, 0x01;
    // bytes 4 to 25 go out unchanged.
    block[3] = 2;
    const RequestFrame fileFrame = set.writeFile(9, block);
    const auto file = fileFrame.bytes();
    ASSERT_EQ(file.size(), ACTIVE_FILE_BLOCK_SIZE);
    EXPECT_EQ(toVector(file.first(4)), (std::vector<uint8_t>{9, 0x43, 0x01, 2}));
    EXPECT_TRUE(std::equal(block.begin() + 4, block.begin() + 26, file.begin() + 4));
    EXPECT_EQ(file[26], CRC_PLACEHOLDER);
    EXPECT_EQ(file[27], CRC_PLACEHOLDER);

    std::array<uint8_t, SETTINGS_IMAGE_SIZE> page{};
    std::iota(page.begin(), page.end(), uint8_t{0});
    const RequestFrame configFrame = set.writeConfigPage(9, page, 0x8000);
    const auto config = configFrame.bytes();
    ASSERT_EQ(config.size(), SETTINGS_IMAGE_SIZE);
    // Byte 3 of the page (3 here) is kept, and 0x8000 follows it low byte first. Only the marker
    // byte differs from the page among bytes 6 to 253.
    EXPECT_EQ(toVector(config.first(6)), (std::vector<uint8_t>{9, 0x47, 0x00, 3, 0x00, 0x80}));
    EXPECT_EQ(config[CONFIG_PAGE_MARKER_OFFSET], WRITE_MARKER);
    for (std::size_t i = 6; i < 254; ++i) {
        if (i != CONFIG_PAGE_MARKER_OFFSET) {
            ASSERT_EQ(config[i], page[i]) << i;
        }
    }
    EXPECT_EQ(config[254], CRC_PLACEHOLDER);
    EXPECT_EQ(config[255], CRC_PLACEHOLDER);
}

// A message reused for a status poll after a passcode change must not keep
// the passcode's hold, or every poll would silence the line again.
TEST(CommandSet, FillingAMessageSetsLengthsAndHold) {
    const CommandSet set;
    core::link::CommMessage message;
    // The status is set before filling to show that filling leaves it untouched.
    message.status = core::link::COMM_DONE;

    fillMessage(message, set.setBluetoothPasscode(4, {1, 2, 3}, 12000));
    EXPECT_EQ(message.requestLength, 8);
    EXPECT_EQ(message.replyLength, 0);
    EXPECT_EQ(message.holdId, HOLD_SET_PASSCODE);
    EXPECT_EQ(message.holdMs, 12000);

    // Filling again replaces the lengths and clears both hold fields, so nothing remains of the
    // passcode request.
    fillMessage(message, set.readStatus(4));
    EXPECT_EQ(message.requestLength, 6);
    EXPECT_EQ(message.replyLength, 44);
    EXPECT_EQ(message.holdId, 0);
    EXPECT_EQ(message.holdMs, 0);
    // The CRC placeholders appear in txBuffer as 0xFF.
    EXPECT_EQ(toVector(std::span<const uint8_t>(message.txBuffer).first(6)),
              (std::vector<uint8_t>{4, 0x41, 0x00, 0x00, 0xFF, 0xFF}));
    // Raising the request is the owner's step, not the filling's.
    EXPECT_EQ(message.pending.load(), 0);
    EXPECT_EQ(message.status.load(), core::link::COMM_DONE);
}

// The application's scanner search sends its requests this way: the frame in
// the message, the old reply cleared over the new reply's length, and the
// request raised for the worker.
TEST(CommandSet, StartingAnExchangeFillsTheMessageAndRaisesTheRequest) {
    const CommandSet set;
    core::link::CommSettings nowhere;
    // The port names a path that does not exist, so no device is reached; starting the exchange
    // only fills and raises the message.
    nowhere.portName = "/nonexistent/spt-start-exchange";
    core::link::CommPort port(nowhere);
    core::link::CommMessage message;
    message.rxBuffer.fill(0xAA);
    message.status = core::link::COMM_DONE;
    core::link::Exchange exchange(port, message);

    startExchange(exchange, set.readName(9), core::link::Exchange::Clock::now(), std::nullopt);
    EXPECT_TRUE(exchange.busy());
    EXPECT_EQ(message.pending.load(), 1);
    EXPECT_EQ(message.status.load(), core::link::COMM_NONE);
    EXPECT_EQ(message.txBuffer[0], 9);
    EXPECT_EQ(message.txBuffer[2], 0x11);
    EXPECT_EQ(message.requestLength, 6);
    EXPECT_EQ(message.replyLength, 133);
    // The reply length is 133, so rxBuffer bytes 0 to 132 are cleared, while byte 133 keeps its
    // 0xAA fill.
    EXPECT_EQ(message.rxBuffer[0], 0);
    EXPECT_EQ(message.rxBuffer[132], 0);
    EXPECT_EQ(message.rxBuffer[133], 0xAA);
}
