/*
 * Checks that SettingsImage maps named fields onto a fixed 256-byte buffer at the offsets these
 * tests spell out, with each getter and setter using the same bytes. Some tests fill raw bytes and
 * read them through accessors. Others call setters and compare the whole buffer with a hand-built
 * image, so a setter that strays onto a neighbouring byte also fails. Byte 58 and bytes 214–215
 * change meaning with the firmware stored at bytes 232–233, so setFirmware must come before the
 * firmware-dependent calls. The last test seals a CRC of bytes 0–253 and checks that changing any
 * byte, byte 255 included, breaks it.
 */
#include "core/settings/SettingsImage.h"
#include "core/link/Crc16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core::settings {
namespace {

// A record whose every byte differs, so that a shifted copy cannot pass.
FileRecord distinctRecord(uint8_t seed) {
    FileRecord record;
    for (std::size_t i = 0; i < FileRecord::SIZE; ++i) {
        // The sum wraps modulo 256: seed 0x40 gives 0x40, 0x41 and so on, so no two adjacent bytes
        // match and an off-by-one offset shows.
        record.bytes[i] = static_cast<uint8_t>(seed + i);
    }
    return record;
}

TEST(SettingsImage, AcceptsOnlyExactly256Bytes) {
    // Lengths one short, one over and zero must all be refused.
    EXPECT_FALSE(SettingsImage::fromBytes(std::vector<uint8_t>(255, 0x11)));
    EXPECT_FALSE(SettingsImage::fromBytes(std::vector<uint8_t>(257, 0x11)));
    EXPECT_FALSE(SettingsImage::fromBytes({}));
    std::vector<uint8_t> bytes(256);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i);
    }
    const auto image = SettingsImage::fromBytes(bytes);
    ASSERT_TRUE(image);
    // Bytes 0 to 255 each hold their own index, so the comparison proves the copy keeps the byte
    // order as well as the length.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), image->bytes.begin()));
}

TEST(SettingsImage, FileRecordsLieAtSixPlusThirteenTimesTheFile) {
    SettingsImage image;
    for (std::size_t file = 0; file < SettingsImage::FILE_COUNT; ++file) {
        // Seeds 0x10, 0x20, 0x30 and 0x40 keep the four records apart, and any file number from 0
        // to 3 must make setFileRecord return true.
        EXPECT_TRUE(image.setFileRecord(file, distinctRecord(static_cast<uint8_t>(0x10 * (file + 1)))));
    }
    for (std::size_t file = 0; file < SettingsImage::FILE_COUNT; ++file) {
        const FileRecord expected = distinctRecord(static_cast<uint8_t>(0x10 * (file + 1)));
        EXPECT_EQ(image.fileRecord(file), expected) << "file " << file;
        for (std::size_t i = 0; i < FileRecord::SIZE; ++i) {
            // Reading the raw buffer as well as fileRecord stops a getter and setter that share
            // the same wrong offset from passing; file 2, for instance, must start at 6 + 13 × 2 =
            // 32.
            EXPECT_EQ(image.bytes[6 + 13 * file + i], expected.bytes[i]) << "file " << file << " byte " << i;
        }
    }
    // Byte 5 sits just before file 0 and byte 58 just past the span that ends at 6 + 13 × 4 = 58,
    // so both must stay untouched.
    EXPECT_EQ(image.bytes[5], 0);
    EXPECT_EQ(image.bytes[58], 0);
}

TEST(SettingsImage, FileNumberOutsideZeroToThreeTouchesNothing) {
    SettingsImage image;
    // Every byte is 0x5A, so a stray write of any other value shows in the comparison.
    image.bytes.fill(0x5A);
    const SettingsImage before = image;
    EXPECT_FALSE(image.setFileRecord(4, distinctRecord(1)));
    EXPECT_EQ(image, before);
    // Reading file 4 returns a default FileRecord rather than the bytes past the last record.
    EXPECT_EQ(image.fileRecord(4), FileRecord{});
}

struct SerialCase {
    std::array<uint8_t, 3> packed;
    uint32_t serial;
    int model;
    const char* text;
};

class SerialNumberOfImage : public testing::TestWithParam<SerialCase> {};

TEST_P(SerialNumberOfImage, ReadsPackedDigitsMostSignificantFirst) {
    const SerialCase& c = GetParam();
    SettingsImage image;
    // The three packed bytes go to 67–69 and each nibble is one decimal digit, most significant
    // first, so 0x12 0x34 0x56 reads as 123456.
    std::ranges::copy(c.packed, image.bytes.begin() + 67);
    EXPECT_EQ(image.serialNumber(), c.serial);
    EXPECT_EQ(image.model(), c.model);
    EXPECT_EQ(image.serialText(), c.text);
    // packedSerialValue is the raw 24-bit value, not the decimal one: 0x12 0x34 0x56 gives
    // 0x123456.
    EXPECT_EQ(image.packedSerialValue(),
              (uint32_t{c.packed[0]} << 16) | (uint32_t{c.packed[1]} << 8) | c.packed[2]);

    SettingsImage written;
    // Writing the decimal back must give the same nibbles and leave bytes 66 and 70 at zero.
    written.setSerialNumber(c.serial);
    EXPECT_TRUE(std::equal(c.packed.begin(), c.packed.end(), written.bytes.begin() + 67));
    EXPECT_EQ(written.bytes[66], 0);
    EXPECT_EQ(written.bytes[70], 0);
}

// The model follows the serial's range: 299999 is still model 1, 300000 is model 2, 654321 is 3
// and 700000 is 4. An all-zero serial is model 1 and keeps all six digits as "000000".
INSTANTIATE_TEST_SUITE_P(Cases, SerialNumberOfImage,
                         testing::Values(SerialCase{{0x12, 0x34, 0x56}, 123456, 1, "123456"},
                                         SerialCase{{0x29, 0x99, 0x99}, 299999, 1, "299999"},
                                         SerialCase{{0x30, 0x00, 0x00}, 300000, 2, "300000"},
                                         SerialCase{{0x65, 0x43, 0x21}, 654321, 3, "654321"},
                                         SerialCase{{0x70, 0x00, 0x00}, 700000, 4, "700000"},
                                         SerialCase{{0x00, 0x00, 0x00}, 0, 1, "000000"}),
                         [](const testing::TestParamInfo<SerialCase>& info) {
                             return std::string("Serial") + info.param.text;
                         });

struct FirmwareCase {
    uint8_t major;
    uint8_t minor;
    bool atLeast56;
    bool atLeast57;
};

class FirmwareOfImage : public testing::TestWithParam<FirmwareCase> {};

TEST_P(FirmwareOfImage, ComparesMajorThenMinor) {
    const FirmwareCase& c = GetParam();
    SettingsImage image;
    image.bytes[232] = c.major;
    image.bytes[233] = c.minor;
    // The major number is compared first: 6.0 passes both thresholds despite its minor 0, and 4.9
    // fails both despite its minor 9.
    EXPECT_EQ(image.firmwareAtLeast(5, 6), c.atLeast56);
    EXPECT_EQ(image.firmwareAtLeast(5, 7), c.atLeast57);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirmwareOfImage,
                         testing::Values(FirmwareCase{6, 0, true, true}, FirmwareCase{5, 6, true, false},
                                         FirmwareCase{5, 7, true, true}, FirmwareCase{5, 5, false, false},
                                         FirmwareCase{4, 9, false, false}),
                         [](const testing::TestParamInfo<FirmwareCase>& info) {
                             return "Firmware" + std::to_string(info.param.major) + "_" +
                                    std::to_string(info.param.minor);
                         });

// Byte 58 is chosen by firmware alone: the same byte value reads as a
// smoothing value on 5.6 and as a temperature on 5.5.
TEST(SettingsImage, ByteFiftyEightMeaningFollowsFirmwareNotValue) {
    SettingsImage image;
    image.bytes[58] = 3;
    image.bytes[214] = 0x50; // 80 C
    image.bytes[215] = 0xF6; // -10 C

    image.setFirmware({5, 6});
    EXPECT_EQ(image.smoothing(), std::optional<uint8_t>(3));
    EXPECT_EQ(image.maxTemperature(), 80);
    EXPECT_EQ(image.minTemperature(), std::optional<int>(-10));

    // Only the firmware changes between the two halves; bytes 58, 214 and 215 keep their values,
    // so the accessors alone decide what the bytes mean.
    image.setFirmware({5, 5});
    EXPECT_EQ(image.smoothing(), std::nullopt);
    EXPECT_EQ(image.maxTemperature(), 3);
    EXPECT_EQ(image.minTemperature(), std::nullopt);

    image.bytes[58] = 0xE2;
    // On 5.5 the byte is signed: 0xE2 is 226 − 256 = −30.
    EXPECT_EQ(image.maxTemperature(), -30);
}

TEST(SettingsImage, FirmwareDependentSettersWriteTheFieldOfThatFirmware) {
    SettingsImage newer;
    newer.setFirmware({5, 6});
    // Negative temperatures are stored in two's complement: −5 becomes 0xFB and −20 becomes 0xEC.
    EXPECT_TRUE(newer.setSmoothing(4));
    newer.setMaxTemperature(-5);
    EXPECT_TRUE(newer.setMinTemperature(-20));
    EXPECT_EQ(newer.bytes[58], 4);
    EXPECT_EQ(newer.bytes[214], 0xFB);
    EXPECT_EQ(newer.bytes[215], 0xEC);

    SettingsImage older;
    older.setFirmware({5, 5});
    const SettingsImage before = older;
    // On 5.5 the setters for fields that firmware lacks return false and leave every byte as it
    // was.
    EXPECT_FALSE(older.setSmoothing(4));
    EXPECT_FALSE(older.setMinTemperature(-20));
    EXPECT_EQ(older, before);
    older.setMaxTemperature(70);
    // On 5.5 the maximum lands in byte 58, and byte 214 stays zero.
    EXPECT_EQ(older.bytes[58], 70);
    EXPECT_EQ(older.bytes[214], 0);
}

struct FirmwareTextCase {
    uint8_t major;
    uint8_t minor;
    uint8_t remoteFileSelect;
    const char* text;
};

class FirmwareDisplayText : public testing::TestWithParam<FirmwareTextCase> {};

TEST_P(FirmwareDisplayText, AddsBOnlyForVariantOneOfFiveOne) {
    const FirmwareTextCase& c = GetParam();
    SettingsImage image;
    image.setFirmware({c.major, c.minor});
    // Byte 63 is written after setFirmware. The cases pair 0x10 and 0x13, which get the suffix,
    // against 0x20 and 0x01, which get none, and 5.2 with 0x10 gets none either.
    image.bytes[63] = c.remoteFileSelect;
    EXPECT_EQ(image.firmwareDisplayText(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareDisplayText,
    testing::Values(FirmwareTextCase{5, 1, 0x10, "5.1B"}, FirmwareTextCase{5, 1, 0x13, "5.1B"},
                    FirmwareTextCase{5, 2, 0x10, "5.2"}, FirmwareTextCase{5, 1, 0x20, "5.1"},
                    FirmwareTextCase{5, 1, 0x01, "5.1"}, FirmwareTextCase{5, 7, 0x00, "5.7"}),
    [](const testing::TestParamInfo<FirmwareTextCase>& info) {
        // Two cases may show the same text: the variant byte tells them apart.
        return "Firmware" + std::to_string(info.param.major) + "_" + std::to_string(info.param.minor) +
               "Variant" + std::to_string(info.param.remoteFileSelect);
    });

TEST(SettingsImage, ProductCodeIsByteSeventyLowAndSeventyOneHigh) {
    SettingsImage image;
    // 0x2A11 splits into the low byte 0x11 at offset 70 and the high byte 0x2A at 71; productByte
    // and boardCode read those two halves.
    image.setProductCode(0x2A11);
    EXPECT_EQ(image.bytes[70], 0x11);
    EXPECT_EQ(image.bytes[71], 0x2A);
    EXPECT_EQ(image.productByte(), 0x11);
    EXPECT_EQ(image.boardCode(), 0x2A);
    EXPECT_EQ(image.productCode(), 0x2A11);
    // Only this product code has a part number; 0x2A12 gives an empty string.
    EXPECT_EQ(image.partNumber(), "73912600-A1-SB");
    image.setProductCode(0x2A12);
    EXPECT_EQ(image.partNumber(), "");
}

TEST(SettingsImage, ProductTypeAndBluetoothFromByteSeventy) {
    struct Case {
        uint8_t product;
        bool sb;
        bool bluetooth;
    };
    // The cases mark SB when bit 0 or bit 2 of byte 70 is set (0x01, 0x04, 0x05, 0x14) and
    // Bluetooth when bit 4 is set (0x10, 0x14); 0x02 sets neither.
    for (const Case c :
         {Case{0x00, false, false}, Case{0x01, true, false}, Case{0x04, true, false}, Case{0x05, true, false},
          Case{0x10, false, true}, Case{0x14, true, true}, Case{0x02, false, false}}) {
        SettingsImage image;
        image.setProductByte(c.product);
        EXPECT_EQ(image.isSbProduct(), c.sb) << int{c.product};
        EXPECT_EQ(image.hasBluetooth(), c.bluetooth) << int{c.product};
    }
}

TEST(SettingsImage, MultiByteFieldsAreLittleEndianAtTheirOffsets) {
    SettingsImage image;
    // The fault code spans bytes 59–62, low byte first: 0x80000081 puts 0x81 in byte 59 and 0x80
    // in byte 62.
    image.setFaultCode(0x80000081);
    image.setSelector(0x0200);
    // −5625 is 0xEA07 as a 16-bit two's complement value, so bytes 226 and 227 get 0x07 and then
    // 0xEA.
    image.setCalibrationSlope(CurrentOutput::First, -5625);
    image.setCalibrationOffset(CurrentOutput::First, 23250);
    image.setCalibrationSlope(CurrentOutput::Second, 1234);
    // 0xBEEF must read back as 48879, so the offset holds values above 32767.
    image.setCalibrationOffset(CurrentOutput::Second, 0xBEEF);

    SettingsImage expected;
    expected.bytes[59] = 0x81;
    expected.bytes[62] = 0x80;
    expected.bytes[4] = 0x00;
    expected.bytes[5] = 0x02;
    expected.bytes[226] = 0x07;
    expected.bytes[227] = 0xEA;
    expected.bytes[228] = 23250 & 0xFF;
    expected.bytes[229] = 23250 >> 8;
    expected.bytes[218] = 1234 & 0xFF;
    expected.bytes[219] = 1234 >> 8;
    expected.bytes[220] = 0xEF;
    expected.bytes[221] = 0xBE;
    // Comparing whole images proves that no setter touches bytes outside its own field.
    EXPECT_EQ(image, expected);

    EXPECT_EQ(image.faultCode(), 0x80000081u);
    EXPECT_EQ(image.selector(), 0x0200);
    EXPECT_EQ(image.calibrationSlope(CurrentOutput::First), -5625);
    EXPECT_EQ(image.calibrationOffset(CurrentOutput::First), 23250);
    EXPECT_EQ(image.calibrationSlope(CurrentOutput::Second), 1234);
    EXPECT_EQ(image.calibrationOffset(CurrentOutput::Second), 0xBEEF);
}

TEST(SettingsImage, OutputConfigurationBits) {
    SettingsImage image;
    // 0xA8 sets bits 7, 5 and 3, and this one byte yields all four output flags.
    image.setOutputConfiguration(0xA8);
    EXPECT_EQ(image.output2Source(), OUTPUT2_SOURCE_REPLICATE);
    EXPECT_TRUE(image.relayMimicsFlame());
    EXPECT_FALSE(image.relayReversesFlame());
    EXPECT_TRUE(image.relayOpenMeansNoFault());
}

TEST(SettingsImage, SealedCrcChecksAndAnyChangedByteBreaksIt) {
    SettingsImage image;
    for (std::size_t i = 0; i < SettingsImage::SIZE; ++i) {
        // Filling with i × 7 leaves CRC bytes that do not match, so crcChecks starts out false.
        image.bytes[i] = static_cast<uint8_t>(i * 7);
    }
    EXPECT_FALSE(image.crcChecks());
    image.sealCrc();
    EXPECT_TRUE(image.crcChecks());
    // The CRC is CRC-16/Modbus over the first 254 bytes, and its low byte is stored at offset 254.
    EXPECT_EQ(image.crc(), link::crc16Modbus(std::span<const uint8_t>(image.bytes.data(), 254)));
    EXPECT_EQ(image.bytes[254], image.crc() & 0xFF);

    // Flipping one bit in the first byte, a middle byte, the last covered byte or byte 255 must
    // each fail the check.
    for (const std::size_t changed : {std::size_t{0}, std::size_t{100}, std::size_t{253}, std::size_t{255}}) {
        SettingsImage damaged = image;
        damaged.bytes[changed] ^= 0x01;
        EXPECT_FALSE(damaged.crcChecks()) << changed;
    }
}

} // namespace
} // namespace core::settings
