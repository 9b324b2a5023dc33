/*
 * Drives scannerIdentity from a table. Each row sets serial, product byte, board revision,
 * firmware and remote file select through the SettingsImage setters and passes an address. It then
 * checks the report text and the packed serial, plain serial, firmware and SB flag that the file
 * editor keeps.
 */
#include "core/analysis/HistoryIdentity.h"

#include <gtest/gtest.h>

using namespace core::analysis;
using core::settings::SettingsImage;

TEST(HistoryIdentity, ReportTextAndTheValuesTheFileEditorKeeps) {
    struct Case {
        const char* name;
        uint32_t serial;
        uint8_t product;
        uint8_t boardRevision;
        core::protocol::FirmwareVersion firmware;
        uint8_t remoteFileSelect;
        int address;
        const char* text;
        uint32_t packed;
        bool sb;
    };
    // Board revision 0x41 shows as A, 0x42 as B, 0 as N/A and 0x0A as ?. Firmware 5.1 gains the B
    // only in the first row; 5.1 with remote file select 0x21, and 5.2, stay plain.
    const Case cases[] = {
        {"model 1, SB, 5.1B",
         123456,
         0x04,
         0x41,
         {5, 1},
         0x11,
         7,
         "Talvo1 \nAddress = 7 \nSerial Number = 123456 \nScanner Model = SB\nBoard Revision = A\n"
         "Firmware Revision = 5.1B",
         0x123456,
         true},
        {"model 3+, MB, no revision, 5.2 stays plain",
         700000,
         0x10,
         0,
         {5, 2},
         0x10,
         127,
         "Talvo3+ \nAddress = 127 \nSerial Number = 700000 \nScanner Model = MB\nBoard Revision = N/A\n"
         "Firmware Revision = 5.2",
         0x700000,
         false},
        {"model 3, SB by bit 0, unprintable revision",
         654321,
         0x01,
         0x0A,
         {5, 7},
         0x00,
         1,
         "Talvo3 \nAddress = 1 \nSerial Number = 654321 \nScanner Model = SB\nBoard Revision = ?\n"
         "Firmware Revision = 5.7",
         0x654321,
         true},
        {"5.1 with another variant",
         300000,
         0x00,
         0x42,
         {5, 1},
         0x21,
         3,
         "Talvo2 \nAddress = 3 \nSerial Number = 300000 \nScanner Model = MB\nBoard Revision = B\n"
         "Firmware Revision = 5.1",
         0x300000,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsImage image;
        image.setSerialNumber(c.serial);
        image.setProductByte(c.product);
        image.setBoardRevision(c.boardRevision);
        image.setFirmware(c.firmware);
        image.setRemoteFileSelect(c.remoteFileSelect);

        // The address appears only in the text; nothing in the image carries it.
        const ScannerIdentity identity = scannerIdentity(image, c.address);
        EXPECT_EQ(identity.text, c.text);
        // The packed serial reads the decimal digits as hex digits: 123456 packs to 0x123456.
        EXPECT_EQ(identity.packedSerial, c.packed);
        EXPECT_EQ(identity.serialNumber, c.serial);
        EXPECT_EQ(identity.firmware.text(), c.firmware.text());
        EXPECT_EQ(identity.sbProduct, c.sb);
    }
}
