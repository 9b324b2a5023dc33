/*
 * Tests the atomic save and the bounded reads in a fresh TempFolder per test. A second save must
 * replace the first completely. A failed save must leave neither a partial file nor a temporary in
 * the folder, and its error must name the target. readWholeFile refuses files over its size cap.
 * readFileStart returns exactly the first bytes asked for, or the whole file if it is shorter.
 */
#include "core/io/AtomicFile.h"

#include "core/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace fs = std::filesystem;
using core::io::readFileStart;
using core::io::readWholeFile;
using core::io::writeFileAtomically;

class AtomicFileTest : public ::testing::Test {
protected:
    // Each test gets its own folder. entries() counts what is in it, which is how the tests prove
    // no temporary file is left behind.
    TempFolder folder;
};

TEST_F(AtomicFileTest, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    const fs::path file = folder.file("net.grf");
    const std::vector<uint8_t> first(100, 0x11);
    const std::vector<uint8_t> second(50, 0x22);
    ASSERT_TRUE(writeFileAtomically(file, first).ok);
    // A 50-byte save over a 100-byte file, so any leftover tail of the first content would show up
    // in the read.
    ASSERT_TRUE(writeFileAtomically(file, second).ok);

    std::vector<uint8_t> read;
    // 1000 is the size cap for the read; the 50-byte file is under it.
    ASSERT_TRUE(readWholeFile(file, 1000, read).ok);
    EXPECT_EQ(read, second);
    EXPECT_EQ(folder.entries(), 1u);
}

TEST_F(AtomicFileTest, SavesANameAtTheLengthLimit) {
    // 255 bytes is the usual single-name limit of Linux file systems; the save must still succeed
    // at it.
    const fs::path file = folder.file(std::string(255, 'n'));
    ASSERT_TRUE(writeFileAtomically(file, std::vector<uint8_t>(3, 7)).ok);
    EXPECT_EQ(fs::file_size(file), 3u);
}

TEST_F(AtomicFileTest, AFailedSaveSaysWhyAndLeavesNothingBehind) {
    // Renaming a file over a folder fails even for root, so this reaches the
    // last step of the save and must still clean up.
    const fs::path target = folder.file("occupied");
    // A folder with something inside it cannot be replaced by a rename, so the final step of the
    // save fails whoever runs the test.
    fs::create_directories(target / "inside");
    const auto result = writeFileAtomically(target, std::vector<uint8_t>(10, 0x44));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("occupied"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    // Only the occupied folder remains, so whatever the save created was removed.
    EXPECT_EQ(folder.entries(), 1u);
}

TEST_F(AtomicFileTest, RefusesMissingAndOversizedFiles) {
    std::vector<uint8_t> read;
    const auto missing = readWholeFile(folder.file("absent.spt"), 1000, read);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("No such file"), std::string::npos);

    ASSERT_TRUE(writeFileAtomically(folder.file("big"), std::vector<uint8_t>(2000, 1)).ok);
    // 2000 bytes against a cap of 1000: refused, and the output vector is left empty.
    EXPECT_FALSE(readWholeFile(folder.file("big"), 1000, read).ok);
    EXPECT_TRUE(read.empty());
}

TEST_F(AtomicFileTest, ReadsTheStartOfAFileWhateverFollows) {
    std::vector<uint8_t> contents(20000);
    for (std::size_t i = 0; i < contents.size(); ++i) {
        // i * 13 wraps in a byte, so a chunk read from the wrong offset would not match.
        contents[i] = static_cast<uint8_t>(i * 13);
    }
    ASSERT_TRUE(writeFileAtomically(folder.file("long"), contents).ok);
    struct Case {
        std::size_t count;
        std::size_t expected;
    };
    // Within the first read, across reads, exactly the file, and past its end.
    const Case cases[] = {{0, 0}, {256, 256}, {9000, 9000}, {20000, 20000}, {30000, 20000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Prefilled with 3 bytes so each case proves the read replaces the vector's contents
        // rather than appending; with count 0 the result must be empty.
        std::vector<uint8_t> read(3, 0xEE);
        ASSERT_TRUE(readFileStart(folder.file("long"), c.count, read).ok);
        EXPECT_EQ(read, std::vector<uint8_t>(contents.begin(), contents.begin() + c.expected));
    }

    std::vector<uint8_t> read;
    const auto missing = readFileStart(folder.file("absent.spt"), 256, read);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("absent.spt"), std::string::npos);
}
