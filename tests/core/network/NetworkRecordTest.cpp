/*
 * Tests NetworkRecord, a flat byte image of a network file, and the per-address learn records
 * inside it. The first test sets one field per case on a fresh record through its accessor. It
 * then reads the value back at an offset written out by hand, so a shifted constant in the record
 * fails its case. The second test covers the fixed 16-byte text fields: long text is cut to 15
 * characters plus a NUL, shorter text clears the rest of its field, and reads stop at the field's
 * end even without a NUL.
 */
#include "core/network/NetworkRecord.h"

#include <array>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

using namespace core::network;

namespace {

// Assembles four bytes low byte first, so fields are little-endian: bytes 40 80 FF 00 read as
// 0x00FF8040. Shifting as uint32_t avoids shifting into the sign bit, and the final cast turns
// stored -4 back into -4.
int32_t s32At(const NetworkRecord& record, std::size_t offset) {
    const auto& b = record.bytes;
    return static_cast<int32_t>(
        static_cast<uint32_t>(b[offset]) | (static_cast<uint32_t>(b[offset + 1]) << 8) |
        (static_cast<uint32_t>(b[offset + 2]) << 16) | (static_cast<uint32_t>(b[offset + 3]) << 24));
}

// Copies raw bytes, NULs included, so comparisons see the padding and not just the C string.
std::string textAt(const NetworkRecord& record, std::size_t offset, std::size_t size) {
    return std::string(record.bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                       record.bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

} // namespace

// Every accessor writes where the file format puts the field; the offsets here
// are written out independently of the record's own constants.
TEST(NetworkRecord, AccessorsWriteAtTheFileOffsets) {
    constexpr int a = 5;
    // Learn records start at 0x2420 and take 308 bytes per address, so address 5's record begins
    // 1540 bytes later, at 0x2A24.
    constexpr std::size_t learned = 0x2420 + 308 * a;
    struct Case {
        const char* field;
        std::function<void(NetworkRecord&)> set;
        std::size_t offset;
        int32_t value;
    };
    // Per-address integer tables take 4 bytes per address and sit 0x200 apart. The signal scale
    // takes 8, top then bottom. The gain is a float checked through its bit pattern, 1.0 being
    // 0x3F800000.
    const Case cases[] = {
        {"count", [](NetworkRecord& r) { r.setCount(7); }, 0x0000, 7},
        {"address", [](NetworkRecord& r) { r.setAddressEntry(a, 5); }, 0x0004 + 4 * a, 5},
        {"in use", [](NetworkRecord& r) { r.setInUse(a, true); }, 0x0A04 + 4 * a, 1},
        {"icon x", [](NetworkRecord& r) { r.setIconPosition(a, 300, -4); }, 0x0C04 + 4 * a, 300},
        {"icon y", [](NetworkRecord& r) { r.setIconPosition(a, 300, -4); }, 0x0E04 + 4 * a, -4},
        {"icon kind", [](NetworkRecord& r) { r.setIconKind(a, ICON_STRIP); }, 0x1004 + 4 * a, 154},
        {"icon colour", [](NetworkRecord& r) { r.setIconColour(a, 0x00FF8040); }, 0x1204 + 4 * a, 0x00FF8040},
        {"model", [](NetworkRecord& r) { r.setModelIndex(a, 2); }, 0x1404 + 4 * a, 2},
        {"scale top", [](NetworkRecord& r) { r.setSignalScale(a, 12, -66); }, 0x1604 + 8 * a, 12},
        {"scale bottom", [](NetworkRecord& r) { r.setSignalScale(a, 12, -66); }, 0x1604 + 8 * a + 4, -66},
        {"magic", [](NetworkRecord& r) { r.setMagic(NETWORK_MAGIC); }, 0x2204, 0xAAAA},
        {"chart present", [](NetworkRecord& r) { r.setChartPresent(true); }, 0x2208, 1},
        {"chart span", [](NetworkRecord& r) { r.setChartSpan(30); }, 0x220C, 30},
        {"chart unit", [](NetworkRecord& r) { r.setChartUnit(3600); }, 0x2210, 3600},
        {"chart width", [](NetworkRecord& r) { r.setChartWidth(466); }, 0x2414, 466},
        {"chart height", [](NetworkRecord& r) { r.setChartHeight(241); }, 0x2418, 241},
        {"background", [](NetworkRecord& r) { r.setBackgroundColour(0x00C0C0C0); }, 0x241C, 0x00C0C0C0},
        {"learned file", [](NetworkRecord& r) { r.learn(a).setLearnedFile(2); }, learned + 0x000, 2},
        {"flame-on learned", [](NetworkRecord& r) { r.learn(a).setFlameOnLearned(true); }, learned + 0x004,
         1},
        {"flame-off learned", [](NetworkRecord& r) { r.learn(a).setFlameOffLearned(true); }, learned + 0x008,
         1},
        {"samples", [](NetworkRecord& r) { r.learn(a).setSampleCount(60); }, learned + 0x00C, 60},
        {"gain", [](NetworkRecord& r) { r.learn(a).setGain(1.0F); }, learned + 0x114, 0x3F800000},
        {"mains", [](NetworkRecord& r) { r.learn(a).setLogicDisabled(LogicCheck::Mains, true); },
         learned + 0x11C, 1},
        {"rail", [](NetworkRecord& r) { r.learn(a).setLogicDisabled(LogicCheck::Rail, true); },
         learned + 0x128, 1},
        {"lamp", [](NetworkRecord& r) { r.learn(a).setLampLike(true); }, learned + 0x12C, 1},
        {"unsaved", [](NetworkRecord& r) { r.learn(a).setUnsavedLearning(true); }, learned + 0x130, 1},
    };
    for (const Case& c : cases) {
        NetworkRecord record;
        c.set(record);
        EXPECT_EQ(s32At(record, c.offset), c.value) << c.field;
    }

    // The single-byte learn fields are signed: -7 is stored as 0xF9 and -3 as 0xFD. Each spectrum
    // is 128 signed bytes, on from +0x10 to +0x8F and off from +0x90 to +0x10F, and both ends are
    // checked.
    NetworkRecord record;
    const LearnRecord learn = record.learn(a);
    learn.setDiscrimination(-7);
    learn.setBandwidth(6);
    learn.setThreshold(-3);
    learn.setFrequency(33);
    learn.setGainChannel(1);
    std::array<int8_t, 128> on{};
    std::array<int8_t, 128> off{};
    on[0] = -1;
    on[127] = 40;
    off[0] = -60;
    off[127] = 5;
    learn.setFlameOnSpectrum(on);
    learn.setFlameOffSpectrum(off);
    EXPECT_EQ(record.bytes[learned + 0x110], 0xF9);
    EXPECT_EQ(record.bytes[learned + 0x111], 6);
    EXPECT_EQ(record.bytes[learned + 0x112], 0xFD);
    EXPECT_EQ(record.bytes[learned + 0x113], 33);
    EXPECT_EQ(record.bytes[learned + 0x118], 1);
    EXPECT_EQ(record.bytes[learned + 0x010], 0xFF);
    EXPECT_EQ(record.bytes[learned + 0x08F], 40);
    EXPECT_EQ(record.bytes[learned + 0x090], static_cast<uint8_t>(-60));
    EXPECT_EQ(record.bytes[learned + 0x10F], 5);
    // The neighbours' records stay untouched.
    EXPECT_EQ(record.bytes[learned - 1], 0);
    // Offset learned + 308 is the first byte of address 6's record; learned - 1 is the last byte
    // before address 5's.
    EXPECT_EQ(record.bytes[learned + 308], 0);

    // std::as_const selects the const overload, which yields a ConstLearnRecord reading back
    // through the same offsets.
    const ConstLearnRecord seen = std::as_const(record).learn(a);
    EXPECT_EQ(seen.flameOnSpectrum(), on);
    EXPECT_EQ(seen.flameOffSpectrum(), off);
    EXPECT_EQ(seen.discrimination(), -7);
    EXPECT_EQ(seen.threshold(), -3);
}

TEST(NetworkRecord, TextFieldsAreCutTerminatedAndReadSafely) {
    constexpr int a = 9;
    NetworkRecord record;
    record.setName(a, "Boiler house burner 3");
    // The 21-character name keeps its first 15 characters, and the 16th byte becomes the NUL.
    EXPECT_EQ(record.name(a), "Boiler house bu");
    EXPECT_EQ(textAt(record, 0x0204 + 16 * a, 16), std::string("Boiler house bu\0", 16));

    // A shorter name leaves no trace of the longer one before it.
    record.setName(a, "Kiln");
    EXPECT_EQ(textAt(record, 0x0204 + 16 * a, 16), std::string("Kiln\0\0\0\0\0\0\0\0\0\0\0\0", 16));

    record.setGroup(a, "East");
    EXPECT_EQ(textAt(record, 0x1A04 + 16 * a, 5), std::string("East\0", 5));
    EXPECT_EQ(record.group(a), "East");

    record.setChartUnitName("Minutes");
    EXPECT_EQ(textAt(record, 0x2404, 8), std::string("Minutes\0", 8));

    // A file's name field without a NUL reads as its first 15 characters and
    // never runs on into the next address's name.
    std::memset(record.bytes.data() + 0x0204 + 16 * a, 'X', 16);
    // Address a + 1's name begins in the very next byte.
    record.setName(a + 1, "Next");
    // A read returns at most 15 characters, ignoring the 16th byte even when it is not a NUL.
    EXPECT_EQ(record.name(a), std::string(15, 'X'));

    // The group table ends right before the magic; an unterminated last group
    // must not read it.
    std::memset(record.bytes.data() + 0x1A04 + 16 * 127, 'G', 16);
    // Puts non-zero bytes right after the group table, so an overrun would show.
    record.setMagic(NETWORK_MAGIC);
    EXPECT_EQ(record.group(127), std::string(15, 'G'));
}
