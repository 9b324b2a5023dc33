/*
 * Checks the restore rules. These cover which decimal digit leads a serial number, whether a
 * settings file may go into a scanner with a given serial number and product code, and how
 * prepareRestoreWrite patches the file before it is written.
 */
#include "core/settings/RestoreCheck.h"
#include "core/settings/ConfigWrite.h"

#include <gtest/gtest.h>

namespace core::settings {
namespace {

SettingsImage imageOf(uint32_t serial, uint16_t productCode) {
    SettingsImage image;
    image.setSerialNumber(serial);
    image.setProductCode(productCode);
    return image;
}

// The digit is the first decimal digit whatever the length, so 12345 gives 1, 7 gives 7 and 0
// gives 0.
TEST(RestoreCheck, LeadingDigitOfTheSerialNumber) {
    struct Case {
        uint32_t serial;
        int digit;
    };
    for (const Case c : {Case{512345, 5}, Case{698765, 6}, Case{212345, 2}, Case{0, 0}, Case{7, 7},
                         Case{12345, 1}, Case{989679, 9}, Case{999999, 9}, Case{100000, 1}}) {
        EXPECT_EQ(serialLeadingDigit(imageOf(c.serial, 0)), c.digit) << c.serial;
    }
}

TEST(RestoreCheck, GenerationsAndProductCodes) {
    struct Case {
        uint32_t fileSerial;
        uint32_t scannerSerial;
        uint16_t fileProduct;
        uint16_t scannerProduct;
        bool compatible;
    };
    // Equal leading digits with equal product codes pass, and so does 5 into 6. Going 2 into 3 or
    // 3 into 4 fails, and in both cases shown a product code mismatch fails even within one
    // generation.
    for (const Case c : {Case{512345, 698765, 0x10, 0x10, true}, Case{212345, 312345, 0x10, 0x10, false},
                         Case{212345, 223456, 0x10, 0x10, true}, Case{512345, 512346, 0x10, 0x11, false},
                         Case{712345, 712346, 0x2A10, 0x2B10, false}, Case{312345, 412345, 0x00, 0x00, false},
                         Case{980000, 970000, 0x00, 0x00, true}}) {
        EXPECT_EQ(restoreCompatible(imageOf(c.fileSerial, c.fileProduct),
                                    imageOf(c.scannerSerial, c.scannerProduct)),
                  c.compatible)
            << c.fileSerial << " into " << c.scannerSerial;
    }
}

TEST(RestoreCheck, WrittenFileCarriesTheScannersFaultCode) {
    SettingsImage file;
    for (std::size_t i = 0; i < SettingsImage::SIZE; ++i) {
        file.bytes[i] = static_cast<uint8_t>(i);
    }
    SettingsImage scanner;
    scanner.setFaultCode(0x00080080);

    // Only the fault code, copied from the scanner, and bytes 1, 2, 4, 5 and 76, set to fixed
    // values, may differ from the file. Every other byte keeps its index value.
    SettingsImage expected = file;
    expected.setFaultCode(0x00080080);
    expected.bytes[1] = 0x47;
    expected.bytes[2] = 0x00;
    expected.bytes[4] = 0x45;
    expected.bytes[5] = 0x00;
    expected.bytes[76] = 0x0F;

    prepareRestoreWrite(file, scanner);
    EXPECT_EQ(file, expected);
}

} // namespace
} // namespace core::settings
