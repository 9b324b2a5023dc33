/*
 * Tests loading and saving the fixed-size network file against byte offsets written out here, so
 * the format is checked apart from NetworkRecord's accessors. A saved new record must match a
 * hand-built image byte for byte. A load refuses short files, even one that holds the magic,
 * reports NotGraphicsFile when the magic is wrong, and otherwise repairs the in-use table and the
 * count, reporting each repair. Saving refuses a record without the magic and writes nothing. The
 * unsaved-learning marks are cleared only after the write succeeds.
 */
#include "TempFolderTest.h"

#include "core/network/NetworkEditing.h"
#include "core/network/NetworkFile.h"

#include <functional>
#include <gtest/gtest.h>

using namespace core::network;
using core::Notice;
using core::NoticeIcon;

namespace {

// The learn blocks, 308 bytes for each of the 128 addresses starting at 0x2420, end exactly at
// this size.
constexpr std::size_t RECORD_SIZE = 48672;

// Writes the value little-endian, lowest byte at the offset.
void put32(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// A network file as the format describes a new one, built from the offsets
// alone: zeros everywhere except the listed defaults.
std::vector<uint8_t> expectedNewNetworkFile() {
    std::vector<uint8_t> bytes(RECORD_SIZE, 0);
    // All 128 addresses get the same defaults. Each has a pair of 32-bit values at 0x1604, and its
    // learn block has -1 at its start, three single bytes from 0x111, a 32-bit value at 0x114 and
    // four flags of 1 from 0x11C.
    for (std::size_t a = 0; a < 128; ++a) {
        put32(bytes, 0x1604 + 8 * a, 12);
        put32(bytes, 0x1604 + 8 * a + 4, static_cast<uint32_t>(-54));
        const std::size_t learned = 0x2420 + 308 * a;
        put32(bytes, learned + 0x000, static_cast<uint32_t>(-1));
        bytes[learned + 0x111] = 4;
        bytes[learned + 0x112] = 12;
        bytes[learned + 0x113] = 28;
        put32(bytes, learned + 0x114, 0x3F800000);
        for (std::size_t check = 0; check < 4; ++check) {
            put32(bytes, learned + 0x11C + 4 * check, 1);
        }
    }
    // The magic is 0xAAAA as a 32-bit little-endian value, so bytes 0x2204 and 0x2205 hold 0xAA
    // and the next two hold zero.
    put32(bytes, 0x2204, 0xAAAA);
    put32(bytes, 0x2414, 466);
    put32(bytes, 0x2418, 241);
    return bytes;
}

class NetworkFileTest : public TempFolderTest {};

} // namespace

TEST_F(NetworkFileTest, AFreshNetworkIsSavedByteForByte) {
    NetworkRecord record = NetworkRecord::createNew();
    const auto file = folder.file("New.grf");
    ASSERT_TRUE(storeNetworkFile(file, record).ok);
    const std::vector<uint8_t> saved = readBytes(file);
    ASSERT_EQ(saved.size(), RECORD_SIZE);
    const std::vector<uint8_t> expected = expectedNewNetworkFile();
    // Comparing byte by byte names the first differing offset in hex.
    for (std::size_t i = 0; i < RECORD_SIZE; ++i) {
        ASSERT_EQ(saved[i], expected[i]) << "offset 0x" << std::hex << i;
    }
    EXPECT_EQ(saved[0x2204], 0xAA);
    EXPECT_EQ(saved[0x2205], 0xAA);
}

TEST_F(NetworkFileTest, AFileWithoutTheMagicIsNotAGraphicsFile) {
    // Each value differs from 0xAAAA in some of its four bytes, in some cases only in the high
    // ones, so the whole 32-bit word must match.
    const uint32_t wrongMagics[] = {0, 0xAAAB, 0xAAAA0000, 0x0100AAAA, 0xFFFFFFFF};
    for (const uint32_t magic : wrongMagics) {
        NetworkRecord record = NetworkRecord::createNew();
        addScanner(record, 3, "Kiln", "", "123456");
        std::vector<uint8_t> bytes(record.bytes.begin(), record.bytes.end());
        put32(bytes, 0x2204, magic);
        const auto file = folder.file("odd.grf");
        writeBytes(file, bytes);

        const LoadResult loaded = loadNetworkFile(file);
        EXPECT_EQ(loaded.status, LoadStatus::NotGraphicsFile) << std::hex << magic;
        EXPECT_EQ(loaded.record.count(), 0) << "no icons for a file that is not a network";
    }
    EXPECT_EQ(notGraphicsFileNotice(), (Notice{"File Error", "Not A Graphics file", NoticeIcon::None}));
}

TEST_F(NetworkFileTest, AShortFileIsRefusedAndALongerOneReadsItsFirstRecord) {
    const std::vector<uint8_t> complete = expectedNewNetworkFile();
    // 0x2208 ends just after the magic, and RECORD_SIZE - 1 is one byte short. Every one of these
    // sizes is refused, and the error names both the size in bytes and the file.
    for (const std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{0x2208}, RECORD_SIZE - 1}) {
        const auto file = folder.file("short.grf");
        writeBytes(file, std::vector<uint8_t>(complete.begin(), complete.begin() + static_cast<long>(size)));
        const LoadResult loaded = loadNetworkFile(file);
        EXPECT_EQ(loaded.status, LoadStatus::Refused) << size;
        EXPECT_NE(loaded.error.find(std::to_string(size) + " bytes"), std::string::npos) << loaded.error;
        EXPECT_NE(loaded.error.find("short.grf"), std::string::npos) << loaded.error;
    }

    std::vector<uint8_t> longer = complete;
    // Bytes past the record are ignored: the first RECORD_SIZE bytes load unchanged and no repairs
    // are made.
    longer.resize(49000, 0x5A);
    writeBytes(folder.file("long.grf"), longer);
    const LoadResult loaded = loadNetworkFile(folder.file("long.grf"));
    ASSERT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_TRUE(loaded.repairs.empty());
    EXPECT_EQ(std::vector<uint8_t>(loaded.record.bytes.begin(), loaded.record.bytes.end()), complete);

    // A file that does not exist is refused as well.
    EXPECT_EQ(loadNetworkFile(folder.file("absent.grf")).status, LoadStatus::Refused);
}

// Loading sets the count to the number of in-use entries equal to 1, at most 32. Address 0 is
// cleared, a value of 2 frees its address, and an extra entry of 1 is counted.
TEST_F(NetworkFileTest, ACountThatDisagreesWithTheInUseEntriesIsRepaired) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        int32_t count;
        std::vector<int> inUse;
    };
    // The file holds scanners at 4, 9 and 20 with count 3, then is damaged.
    const Case cases[] = {
        {"sound", [](auto&) {}, 3, {4, 9, 20}},
        {"count too high", [](auto& b) { put32(b, 0, 5); }, 3, {4, 9, 20}},
        {"count past 32", [](auto& b) { put32(b, 0, 40); }, 3, {4, 9, 20}},
        {"count negative", [](auto& b) { put32(b, 0, static_cast<uint32_t>(-1)); }, 3, {4, 9, 20}},
        {"address 0 in use", [](auto& b) { put32(b, 0x0A04, 1); }, 3, {4, 9, 20}},
        {"in-use value 2", [](auto& b) { put32(b, 0x0A04 + 4 * 9, 2); }, 2, {4, 20}},
        {"extra in use", [](auto& b) { put32(b, 0x0A04 + 4 * 50, 1); }, 4, {4, 9, 20, 50}},
        {"40 in use",
         [](auto& b) {
             // Addresses 30 to 66 are 37 entries, which with 4, 9 and 20 make 40, more than 32.
             for (std::size_t a = 30; a < 67; ++a) {
                 put32(b, 0x0A04 + 4 * a, 1);
             }
         },
         32,
         {}},
    };
    for (const Case& c : cases) {
        NetworkRecord record = NetworkRecord::createNew();
        for (const int a : {4, 9, 20}) {
            ASSERT_EQ(addScanner(record, a, "S" + std::to_string(a), "", "123456"), AddOutcome::Added);
        }
        std::vector<uint8_t> bytes(record.bytes.begin(), record.bytes.end());
        c.damage(bytes);

        const LoadResult loaded = loadNetwork(bytes);
        ASSERT_EQ(loaded.status, LoadStatus::Loaded) << c.what;
        EXPECT_EQ(loaded.record.count(), c.count) << c.what;
        // Only the undamaged case loads without repairs.
        EXPECT_EQ(loaded.repairs.empty(), std::string(c.what) == "sound") << c.what;
        const std::vector<int> shown = iconAddresses(loaded.record);
        EXPECT_EQ(static_cast<int32_t>(shown.size()), loaded.record.count()) << c.what;
        if (!c.inUse.empty()) {
            EXPECT_EQ(shown, c.inUse) << c.what;
        }
        // After loading, every in-use entry is 0 or 1.
        for (int a = 0; a < 128; ++a) {
            const int32_t entry = loaded.record.inUseEntry(a);
            EXPECT_TRUE(entry == 0 || entry == 1) << c.what << " address " << a;
        }
    }

    // With 40 addresses marked, the 32 lowest stay and the rest are freed; the
    // freed ones keep their other data.
    NetworkRecord record = NetworkRecord::createNew();
    // Only the in-use flags and names are set, so the address entries of all 40 stay 0.
    for (int a = 1; a <= 40; ++a) {
        record.setInUse(a, true);
        record.setName(a, "N" + std::to_string(a));
    }
    record.setCount(40);
    const LoadResult loaded = loadNetwork(record.bytes);
    // Addresses 1 to 32 stay in use and 33 to 40 are freed.
    EXPECT_EQ(loaded.record.count(), 32);
    EXPECT_TRUE(loaded.record.inUse(32));
    EXPECT_FALSE(loaded.record.inUse(33));
    EXPECT_EQ(loaded.record.name(40), "N40");
    // Their address entries were 0; an icon must talk to its own address.
    EXPECT_EQ(loaded.record.addressEntry(17), 17);
    // The 41 repairs agree with one for each of the 8 freed addresses, one for each of the 32 kept
    // addresses whose entry was 0, and one for the count.
    EXPECT_EQ(loaded.repairs.size(), 8U + 32U + 1U);
}

TEST_F(NetworkFileTest, SaveAndLoadGiveBackTheSameRecord) {
    NetworkRecord record = NetworkRecord::createNew();
    ASSERT_EQ(addScanner(record, 12, "Burner 1", "North", "412345"), AddOutcome::Added);
    ASSERT_EQ(addScanner(record, 3, "Burner 2", "South", "212345"), AddOutcome::Added);
    record.setIconPosition(12, 140, 66);
    record.setIconKind(3, ICON_STRIP);
    record.setChartPresent(true);
    record.setChartSpan(10);
    record.setChartUnit(60);
    record.setChartUnitName("Minutes");
    record.setBackgroundColour(0x00804020);
    const LearnRecord learn = record.learn(12);
    learn.setLearnedFile(1);
    learn.setFlameOnLearned(true);
    learn.setGain(3.75F);
    learn.setLogicDisabled(LogicCheck::Flame, false);
    // Bytes that nothing interprets travel unchanged.
    record.bytes[0x2214 + 10] = 0x77;
    record.bytes[0x2420 + 308 * 12 + 0x119] = 0x66;

    const auto file = folder.file("Plant.grf");
    ASSERT_TRUE(storeNetworkFile(file, record).ok);
    const LoadResult loaded = loadNetworkFile(file);
    ASSERT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_TRUE(loaded.repairs.empty());
    EXPECT_TRUE(loaded.record == record);
    EXPECT_EQ(loaded.record.learn(12).gain(), 3.75F);
    EXPECT_EQ(loaded.record.name(3), "Burner 2");
    // Only the saved file remains in the folder afterwards.
    EXPECT_EQ(folder.entries(), 1U);
}

TEST_F(NetworkFileTest, ARecordThatIsNotANetworkStoresNothing) {
    const auto file = folder.file("Kept.grf");
    NetworkRecord good = NetworkRecord::createNew();
    addScanner(good, 7, "Keep me", "", "123456");
    ASSERT_TRUE(storeNetworkFile(file, good).ok);
    const std::vector<uint8_t> before = readBytes(file);

    // A zero magic makes the record invalid. Storing it fails with the file's name in the error
    // and leaves the earlier file's bytes in place.
    NetworkRecord invalid = good;
    invalid.setMagic(0);
    const auto result = storeNetworkFile(file, invalid);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("Kept.grf"), std::string::npos);
    EXPECT_EQ(readBytes(file), before);

    // Where no file existed, none is created.
    EXPECT_FALSE(storeNetworkFile(folder.file("Other.grf"), invalid).ok);
    EXPECT_FALSE(std::filesystem::exists(folder.file("Other.grf")));
    EXPECT_EQ(folder.entries(), 1U);
}

TEST_F(NetworkFileTest, SavingClearsUnsavedLearningOnlyOnceTheFileIsWritten) {
    NetworkRecord record = NetworkRecord::createNew();
    EXPECT_EQ(saveCheck(record), std::nullopt);
    // A single mark at the first, a middle or the last address brings the same notice.
    for (const int a : {0, 7, 127}) {
        NetworkRecord marked = NetworkRecord::createNew();
        marked.learn(a).setUnsavedLearning(true);
        EXPECT_EQ(
            saveCheck(marked),
            (Notice{"Talvo Setup Wizard Notice",
                    "Talvo Setup Wizard has learned\nand modified file data. Please consider\ncarefully "
                    "wheather you want to save this data",
                    NoticeIcon::Warning}))
            << a;
    }

    record.learn(7).setUnsavedLearning(true);
    record.learn(100).setUnsavedLearning(true);
    // A save that fails leaves the marks, so the warning still comes.
    EXPECT_FALSE(storeNetworkFile(folder.path() / "missing" / "Net.grf", record).ok);
    EXPECT_TRUE(saveCheck(record).has_value());

    const auto file = folder.file("Net.grf");
    ASSERT_TRUE(storeNetworkFile(file, record).ok);
    EXPECT_EQ(saveCheck(record), std::nullopt);
    const std::vector<uint8_t> saved = readBytes(file);
    // After the save the marks are clear in the record and written as zero in the last four bytes,
    // 0x130 to 0x133, of each marked learn block.
    for (const std::size_t a : {7U, 100U}) {
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(saved[0x2420 + 308 * a + 0x130 + i], 0) << a;
        }
    }
}
