/*
 * Checks mergeIntoScanner, which builds the image written when a settings file is applied to a
 * scanner. The file records and remote file select come from the file, the unit's own fields come
 * from the scanner, and two bytes are shared bit by bit. prepareMergedRestoreWrite then gives the
 * merged image a fixed restore header.
 */
#include "core/settings/SettingsFileMerge.h"

#include <gtest/gtest.h>

using namespace core::settings;

namespace {

// Two images that differ in every bit, so each merged bit shows where it came
// from.
struct MergeImages {
    SettingsImage file;
    SettingsImage scanner;

    MergeImages() {
        for (std::size_t i = 0; i < SettingsImage::SIZE; ++i) {
            // i * 37 + 11 spreads different values over the bytes, and the cast keeps the low
            // eight bits.
            file.bytes[i] = static_cast<uint8_t>(i * 37 + 11);
            scanner.bytes[i] = static_cast<uint8_t>(~file.bytes[i]);
        }
    }
};

} // namespace

TEST(SettingsFileMerge, TakesTheRecordsAndRemoteFileSelectFromTheFileAndTheRestFromTheScanner) {
    const MergeImages images;
    const SettingsImage merged = mergeIntoScanner(images.file, images.scanner);
    for (std::size_t i = 0; i < SettingsImage::SIZE; ++i) {
        if (i == 64 || i == 217) {
            continue; // shared bytes, below
        }
        // Bytes 6 to 57 and byte 63 come from the file. Every other byte, except the two shared
        // ones, is the scanner's.
        const bool fromFile = (i >= 6 && i <= 57) || i == 63;
        EXPECT_EQ(merged.bytes[i], fromFile ? images.file.bytes[i] : images.scanner.bytes[i]) << "byte " << i;
    }
}

TEST(SettingsFileMerge, SharesTheActiveFileAndOutputBytesBitByBit) {
    struct Case {
        std::size_t offset;
        int bit;
        bool fromScanner;
    };
    // In byte 64 only bit 5 follows the scanner. In byte 217 bits 3, 4, 6 and 7 follow the
    // scanner, and bits 0, 1, 2 and 5 follow the file.
    const Case cases[] = {
        {64, 0, false}, {64, 1, false},  {64, 2, false},  {64, 3, false},  {64, 4, false},  {64, 5, true},
        {64, 6, false}, {64, 7, false},  {217, 0, false}, {217, 1, false}, {217, 2, false}, {217, 3, true},
        {217, 4, true}, {217, 5, false}, {217, 6, true},  {217, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << c.offset << " bit " << c.bit);
        const uint8_t mask = static_cast<uint8_t>(1u << c.bit);
        // All four combinations of the bit in file and scanner are tried. A merge that ORed or
        // ANDed the bits instead of taking one side would fail.
        for (const bool inFile : {false, true}) {
            for (const bool inScanner : {false, true}) {
                SettingsImage file;
                SettingsImage scanner;
                file.bytes[c.offset] = inFile ? mask : 0;
                scanner.bytes[c.offset] = inScanner ? mask : 0;
                const bool expected = c.fromScanner ? inScanner : inFile;
                EXPECT_EQ((mergeIntoScanner(file, scanner).bytes[c.offset] & mask) != 0, expected)
                    << "file " << inFile << " scanner " << inScanner;
            }
        }
    }
}

// Checks the same split through SettingsImage's accessors rather than raw offsets. Identity, fault
// code, firmware, calibration and temperature limits come from the scanner, and the records come
// from the file.
TEST(SettingsFileMerge, KeepsTheUnitsOwnFields) {
    const MergeImages images;
    const SettingsImage merged = mergeIntoScanner(images.file, images.scanner);
    EXPECT_EQ(merged.address(), images.scanner.address());
    EXPECT_EQ(merged.packedSerialValue(), images.scanner.packedSerialValue());
    EXPECT_EQ(merged.productCode(), images.scanner.productCode());
    EXPECT_EQ(merged.faultCode(), images.scanner.faultCode());
    EXPECT_EQ(merged.firmware().text(), images.scanner.firmware().text());
    for (const CurrentOutput output : {CurrentOutput::First, CurrentOutput::Second}) {
        EXPECT_EQ(merged.calibrationSlope(output), images.scanner.calibrationSlope(output));
        EXPECT_EQ(merged.calibrationOffset(output), images.scanner.calibrationOffset(output));
    }
    EXPECT_EQ(merged.bytes[SettingsImage::MAX_TEMPERATURE],
              images.scanner.bytes[SettingsImage::MAX_TEMPERATURE]);
    EXPECT_EQ(merged.bytes[SettingsImage::MIN_TEMPERATURE],
              images.scanner.bytes[SettingsImage::MIN_TEMPERATURE]);
    for (std::size_t file = 0; file < SettingsImage::FILE_COUNT; ++file) {
        EXPECT_EQ(merged.fileRecord(file), images.file.fileRecord(file)) << "file " << file;
    }
}

TEST(SettingsFileMerge, ThePreparedWriteCarriesTheMergedRestoreHeader) {
    const MergeImages images;
    const SettingsImage merged = mergeIntoScanner(images.file, images.scanner);
    const SettingsImage prepared = prepareMergedRestoreWrite(images.file, images.scanner);

    // These five bytes take fixed values whatever either image held. Bytes 4 and 5 differ from the
    // values prepareRestoreWrite sets for a plain restore.
    EXPECT_EQ(prepared.bytes[1], 0x47);
    EXPECT_EQ(prepared.bytes[2], 0x00);
    EXPECT_EQ(prepared.bytes[4], 0x00);
    EXPECT_EQ(prepared.bytes[5], 0x80);
    EXPECT_EQ(prepared.bytes[76], 0x0F);
    // Every other byte must equal the merged image, so the header is the only change made for the
    // write.
    for (std::size_t i = 0; i < SettingsImage::SIZE; ++i) {
        if (i == 1 || i == 2 || i == 4 || i == 5 || i == 76) {
            continue;
        }
        EXPECT_EQ(prepared.bytes[i], merged.bytes[i]) << "byte " << i;
    }
}
