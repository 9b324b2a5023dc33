// What Find Connected Scanners writes for each address: labels, failure lines,
// a found scanner's serial number, model and name, and the names the open
// networks give to addresses.
#include "core/network/ScanIdentity.h"
#include "core/link/CommMessage.h"
#include "core/network/NetworkRecord.h"
#include "core/network/ScanKnownNames.h"
#include "core/network/ScanText.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace core::network;
using core::link::COMM_CRC_ERROR;
using core::link::COMM_DONE;
using core::link::COMM_FAILED;
using core::link::COMM_NONE;
using core::link::COMM_SHORT_REPLY;

namespace {

using Page = std::array<uint8_t, 256>;

Page page(std::array<uint8_t, 3> serial, uint8_t byte70, uint8_t byte71 = 0, uint8_t byte63 = 0) {
    Page bytes{};
    bytes[0] = 5;
    std::copy(serial.begin(), serial.end(), bytes.begin() + 67);
    bytes[63] = byte63;
    bytes[70] = byte70;
    bytes[71] = byte71;
    return bytes;
}

// A ReadName reply from `address` whose name field holds `name`, zero-padded.
std::vector<uint8_t> nameReply(uint8_t address, std::string_view name, uint8_t fill = 0) {
    std::vector<uint8_t> reply(133, fill);
    reply[0] = address;
    reply[1] = 0x41;
    reply[2] = 0x11;
    std::fill(reply.begin() + 3, reply.begin() + 131, fill);
    std::copy(name.begin(), name.end(), reply.begin() + 3);
    return reply;
}

} // namespace

TEST(ScanText, LabelsAndFailureLines) {
    EXPECT_EQ(scanLabel(5, ""), "Address 5  ");
    EXPECT_EQ(scanLabel(12, "Kiln"), "Address 12  (Kiln)");
    EXPECT_EQ(scanLabel(127, ""), "Address 127");

    EXPECT_EQ(scanFailureLine("Address 7  ", COMM_SHORT_REPLY), "Address 7    - Timeout, Not Responding ");
    EXPECT_EQ(scanFailureLine("Address 7  ", COMM_CRC_ERROR), "Address 7    - CRC Error ");
    EXPECT_EQ(scanFailureLine("Address 7  ", COMM_FAILED), "Address 7    - Comm Error ");
    EXPECT_EQ(scanFailureLine("Address 7  ", COMM_NONE), "Address 7    - Comm Error ");
}

TEST(ScanIdentity, SerialNumberAndModelText) {
    struct Case {
        Page bytes;
        uint32_t serial;
        const char* text;
        bool carriesName;
    };
    const Case cases[] = {
        {page({0x65, 0x43, 0x21}, 1), 654321, "    SN = 654321       SB   Talvo3", false},
        {page({0x12, 0x34, 0x56}, 0), 123456, "    SN = 123456       MB   Talvo1", false},
        // The search calls SB only a byte 70 of exactly 1, not every board
        // code with bit 0 or 2 set.
        {page({0x12, 0x34, 0x56}, 5), 123456, "    SN = 123456       MB   Talvo1", false},
        {page({0x45, 0x67, 0x89}, 1), 456789, "    SN = 456789       SB   Talvo2", false},
        // Below 300000 with a remote-file-select variant: a later board.
        {page({0x29, 0x99, 0x99}, 1, 0, 0x10), 299999, "    SN = 299999       SB   Talvo2", false},
        {page({0x29, 0x99, 0x99}, 1, 0, 0x01), 299999, "    SN = 299999       SB   Talvo1", false},
        {page({0x69, 0x99, 0x99}, 0), 699999, "    SN = 699999       MB   Talvo3", false},
        {page({0x70, 0x01, 0x23}, 0x11, 0x2A), 700123, "    SN = 700123       Talvo3+ 73912600-A1-SB (2A11)",
         true},
        // A product code the table does not know leaves the part number out.
        {page({0x70, 0x00, 0x00}, 0x00, 0x00), 700000, "    SN = 700000       Talvo3+  (0000)", true},
        {page({0x00, 0x00, 0x00}, 0), 0, "    SN = 000000       MB   Talvo1", false},
        // Digits that are not decimal end the reading.
        {page({0x9A, 0xBC, 0xDE}, 0), 9, "    SN = 9ABCDE       MB   Talvo1", false},
    };
    for (const Case& c : cases) {
        const ScanIdentity identity = scanIdentity(c.bytes);
        EXPECT_EQ(identity.serialNumber, c.serial) << c.text;
        EXPECT_EQ(identity.text, c.text);
        EXPECT_EQ(identity.carriesName(), c.carriesName) << c.text;
    }
}

TEST(ScanIdentity, NameReplies) {
    EXPECT_EQ(scanName(COMM_DONE, nameReply(9, "Boiler 3"), 9), "Boiler 3");
    // Unnamed scanners: nothing, only 0xFF or only 0x01; a mixture of the two
    // fillers is something somebody wrote.
    EXPECT_EQ(scanName(COMM_DONE, nameReply(9, ""), 9), "");
    EXPECT_EQ(scanName(COMM_DONE, nameReply(9, "", 0xFF), 9), "");
    EXPECT_EQ(scanName(COMM_DONE, nameReply(9, "", 0x01), 9), "");
    EXPECT_EQ(scanName(COMM_DONE, nameReply(9, "\x01\xFF\x01"), 9), "\x01\xFF\x01");
    EXPECT_EQ(scanName(COMM_DONE, nameReply(9, "A\xFF"), 9), "A\xFF");

    // The field is 128 bytes; byte 131 ends it whatever it holds.
    auto full = nameReply(9, std::string(128, 'N'));
    full[131] = 'X';
    EXPECT_EQ(scanName(COMM_DONE, full, 9), std::string(128, 'N'));

    // Replies that are not accepted.
    EXPECT_EQ(scanName(COMM_CRC_ERROR, nameReply(9, "Boiler 3"), 9), std::nullopt);
    EXPECT_EQ(scanName(COMM_DONE, nameReply(8, "Boiler 3"), 9), std::nullopt);
    auto shortReply = nameReply(9, "Boiler 3");
    shortReply.resize(100);
    EXPECT_EQ(scanName(COMM_DONE, shortReply, 9), std::nullopt);
    EXPECT_EQ(scanName(COMM_DONE, {}, 9), std::nullopt);

    EXPECT_EQ(scanNameSuffix(""), " - (Unnamed)");
    EXPECT_EQ(scanNameSuffix("Boiler 3"), " - Boiler 3");
}

TEST(ScanKnownNames, LaterNetworksWinAndOnlyTenAreRead) {
    std::vector<NetworkRecord> networks(12, NetworkRecord::createNew());
    networks[0].setName(3, "First");
    networks[0].setName(4, "Kept");
    networks[1].setName(3, "Second");
    networks[1].setName(4, "");
    networks[9].setName(127, "Tenth");
    networks[10].setName(3, "Eleventh");
    networks[11].setName(5, "Twelfth");

    std::vector<const NetworkRecord*> open;
    for (const auto& network : networks) {
        open.push_back(&network);
    }
    const ScanNames names = scanKnownNames(open);
    EXPECT_EQ(names[3], "Second");
    EXPECT_EQ(names[4], "Kept");
    EXPECT_EQ(names[127], "Tenth");
    EXPECT_EQ(names[5], "");
    EXPECT_EQ(names[0], "");

    const std::vector<const NetworkRecord*> withGap{nullptr, &networks[0]};
    EXPECT_EQ(scanKnownNames(withGap)[3], "First");
}
