// Every request of the command table, sent over the pseudo-terminal as the
// program builds it, gets a reply of exactly the table's length from the
// scanner asked, with a valid CRC; the requests the table marks unanswered get
// silence.
#include "SimTestSupport.h"

#include "core/link/Crc16.h"
#include "core/protocol/RequestTable.h"
#include "core/settings/ActiveFileBlock.h"

#include <array>
#include <functional>

namespace simtest {
namespace {

using core::protocol::CommandSet;
using core::protocol::RequestFrame;

// A named request builder, so SCOPED_TRACE can tell which table entry failed.
struct TableCase {
    const char* name;
    std::function<RequestFrame(const CommandSet&, uint8_t address)> build;
};

// File A's block as the File Editor writes it back.
std::array<uint8_t, core::protocol::ACTIVE_FILE_BLOCK_SIZE> writableBlock(sim::Bus& bus, uint8_t address) {
    // The block is filled field by field with file 0's current record from the simulator, the
    // scanner's own address and the write marker, so the WriteFile request carries a block the
    // scanner takes as written by the File Editor.
    core::settings::ActiveFileBlock block;
    block.setAddress(address);
    block.setFile(0);
    block.setFileRecord(bus.settings(address)->fileRecord(0));
    block.setScannerAddress(address);
    block.setActiveFile(0);
    block.setWriteMarker(core::protocol::WRITE_MARKER);
    return block.bytes;
}

class CommandTableTest : public SimLineTest {};

// Scanner 4 is asked every answered request, each built by the program's CommandSet and sent with
// its CRC. Each reply must be exactly replyLength bytes, start with the scanner's address, repeat
// byte 1 of the request, and pass the CRC check.
TEST_F(CommandTableTest, EveryAnsweredRequestGetsItsExactReplyFromTheScannerAsked) {
    const uint8_t address = 4;
    // These are the same three bytes the identity test below finds at offsets 67 to 69 of scanner
    // 4's identity page.
    const std::array<uint8_t, 3> serial{0x71, 0x23, 0x45};
    const TableCase cases[] = {
        {"ReadStatus", [](const CommandSet& set, uint8_t a) { return set.readStatus(a); }},
        {"ReadFile", [](const CommandSet& set, uint8_t a) { return set.readFile(a, 2); }},
        {"ReadFileStatus", [](const CommandSet& set, uint8_t a) { return set.readFileStatus(a, 1); }},
        {"ReadSignalData", [](const CommandSet& set, uint8_t a) { return set.readSignalData(a, 0); }},
        {"ReadFlickerData", [](const CommandSet& set, uint8_t a) { return set.readFlickerData(a); }},
        {"ReadName", [](const CommandSet& set, uint8_t a) { return set.readName(a); }},
        {"ReadBluetoothPasscode default",
         [](const CommandSet& set, uint8_t a) {
             return set.readBluetoothPasscode(a, core::protocol::PasscodeSlot::Default);
         }},
        {"ReadBluetoothPasscode active",
         [](const CommandSet& set, uint8_t a) {
             return set.readBluetoothPasscode(a, core::protocol::PasscodeSlot::Active);
         }},
        {"ReadIdentity", [](const CommandSet& set, uint8_t a) { return set.readIdentity(a); }},
        {"AssignAddress",
         [&serial](const CommandSet& set, uint8_t a) { return set.assignAddress(serial, a); }},
        {"TestCurrentOutput 1",
         [](const CommandSet& set, uint8_t a) {
             return set.testCurrentOutput(a, core::protocol::CurrentOutput::First);
         }},
        {"TestCurrentOutput 2",
         [](const CommandSet& set, uint8_t a) {
             return set.testCurrentOutput(a, core::protocol::CurrentOutput::Second);
         }},
        {"WriteName", [](const CommandSet& set, uint8_t a) { return set.writeName(a, "Boiler 4 east"); }},
        {"WriteFile",
         [this](const CommandSet& set, uint8_t a) { return set.writeFile(a, writableBlock(bus, a)); }},
        {"WriteConfigPage",
         [this](const CommandSet& set, uint8_t a) {
             return set.writeConfigPage(a, bus.settings(a)->bytes, 0x0045);
         }},
    };

    LineClient client(link());
    ASSERT_TRUE(client.isOpen());
    for (const TableCase& test : cases) {
        SCOPED_TRACE(test.name);
        const RequestFrame request = test.build(commands, address);
        // An answered request must expect a reply. Requests with a zero reply length are covered
        // by the passcode test.
        ASSERT_GT(request.replyLength, 0);
        // The client waits for exactly replyLength bytes, so a longer reply would not show up in
        // reply.size().
        const Bytes reply = client.exchange(withCrc(request), static_cast<std::size_t>(request.replyLength));
        ASSERT_EQ(reply.size(), static_cast<std::size_t>(request.replyLength));
        EXPECT_EQ(reply[0], address);
        EXPECT_EQ(reply[1], request.buffer[1]);
        EXPECT_TRUE(core::link::crcChecks(reply));
    }
}

// Checks raw byte offsets. In the 44-byte status reply, byte 3 holds the active file and bit 0 of
// byte 10 holds the flame. In the 256-byte identity page, bytes 67 to 69 hold the serial, 232 and
// 233 the firmware digits (6 and 0), and 70 the Bluetooth option.
TEST_F(CommandTableTest, StatusAndIdentityRepliesCarryTheScannersOwnFields) {
    LineClient client(link());
    const Bytes status = client.exchange(withCrc(commands.readStatus(1)), 44);
    ASSERT_EQ(status.size(), 44u);
    EXPECT_EQ(status[3], 0) << "active file A";
    EXPECT_EQ(status[10] & 0x01, 0x01) << "flame on";

    const Bytes identity = client.exchange(withCrc(commands.readIdentity(4)), 256);
    ASSERT_EQ(identity.size(), 256u);
    EXPECT_EQ((Bytes{identity[67], identity[68], identity[69]}), (Bytes{0x71, 0x23, 0x45}));
    EXPECT_EQ(identity[232], 6);
    EXPECT_EQ(identity[233], 0);
    EXPECT_EQ(identity[70], 0x10) << "Bluetooth option";
    // The file records in the identity page are 13 bytes apart starting at offset 6, with the
    // marker one byte in. File 2's marker, for example, sits at 6 + 26 + 1 = 33.
    for (std::size_t file = 0; file < 4; ++file) {
        EXPECT_EQ(identity[6 + 13 * file + 1], 5) << "record marker of file " << file;
    }
}

// Both passcode requests have a reply length of 0. The client waits up to 300 ms for a single byte
// and must receive none.
TEST_F(CommandTableTest, PasscodeChangesAreNeverAnswered) {
    LineClient client(link());
    const std::array<uint8_t, 3> pairs{12, 34, 56};
    for (const RequestFrame& request :
         {commands.setBluetoothPasscode(4, pairs, 12000), commands.restoreBluetoothPasscode(4, 12000)}) {
        EXPECT_EQ(request.replyLength, 0);
        EXPECT_TRUE(client.exchange(withCrc(request), 1, 300ms).empty());
    }
}

} // namespace
} // namespace simtest
