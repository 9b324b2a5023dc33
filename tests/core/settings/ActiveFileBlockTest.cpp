/*
 * ActiveFileBlock is a 28-byte settings block. These tests check that fromBytes takes exactly that
 * size and copies it, that the file record is embedded from offset 4 without touching bytes 3 or
 * 17, that each setter writes a single known offset, and that sealCrc makes crcChecks pass until
 * any byte changes.
 */
#include "core/settings/ActiveFileBlock.h"

#include <gtest/gtest.h>

#include <vector>

namespace core::settings {
namespace {

TEST(ActiveFileBlock, AcceptsOnlyExactly28Bytes) {
    EXPECT_FALSE(ActiveFileBlock::fromBytes(std::vector<uint8_t>(27)));
    EXPECT_FALSE(ActiveFileBlock::fromBytes(std::vector<uint8_t>(29)));
    std::vector<uint8_t> bytes(28);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(0xA0 + i);
    }
    const auto block = ActiveFileBlock::fromBytes(bytes);
    ASSERT_TRUE(block);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), block->bytes.begin()));
}

TEST(ActiveFileBlock, FileRecordLiesAtOffsetFour) {
    ActiveFileBlock block;
    // The 0xEE filler shows that setFileRecord leaves the neighbouring bytes 3 and 17 untouched.
    block.bytes.fill(0xEE);
    FileRecord record;
    for (std::size_t i = 0; i < FileRecord::SIZE; ++i) {
        record.bytes[i] = static_cast<uint8_t>(i + 1);
    }
    block.setFileRecord(record);
    EXPECT_EQ(block.bytes[3], 0xEE);
    EXPECT_EQ(block.bytes[17], 0xEE);
    for (std::size_t i = 0; i < FileRecord::SIZE; ++i) {
        EXPECT_EQ(block.bytes[4 + i], i + 1);
    }
    EXPECT_EQ(block.fileRecord(), record);
}

TEST(ActiveFileBlock, FieldsAtTheirOffsets) {
    ActiveFileBlock block;
    block.setAddress(7);
    block.setFunction(0x41);
    block.setSubCode(0x01);
    block.setFile(2);
    block.setScannerAddress(7);
    block.setActiveFile(3);
    block.setSmoothing(4);
    block.setWriteMarker(0x0F);
    block.setAutomaticGainCode(140);

    // Comparing the whole block shows the setters wrote no byte other than these offsets.
    ActiveFileBlock expected;
    expected.bytes[0] = 7;
    expected.bytes[1] = 0x41;
    expected.bytes[2] = 0x01;
    expected.bytes[3] = 2;
    expected.bytes[17] = 7;
    expected.bytes[18] = 3;
    expected.bytes[20] = 4;
    expected.bytes[21] = 0x0F;
    expected.bytes[24] = 140;
    EXPECT_EQ(block, expected);
}

TEST(ActiveFileBlock, SealedCrcChecks) {
    ActiveFileBlock block;
    block.setAddress(9);
    block.setFunction(0x41);
    block.sealCrc();
    EXPECT_TRUE(block.crcChecks());
    // Flipping one bit inside the sealed bytes must make the check fail.
    block.bytes[10] ^= 0x80;
    EXPECT_FALSE(block.crcChecks());
}

} // namespace
} // namespace core::settings
