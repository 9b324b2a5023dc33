#pragma once
// The identity report ("1. Scanner Identity"), also run quietly by the File
// Editor to learn who its scanner is.
#include "core/protocol/FirmwareVersion.h"
#include "core/settings/SettingsImage.h"

#include <cstdint>
#include <string>

namespace core::analysis {

struct ScannerIdentity {
    // Bytes 67-69 as one 24-bit number (shown "%06X") and its decimal reading.
    uint32_t packedSerial = 0;
    uint32_t serialNumber = 0;
    // The plain version ("5.1"), without the "B" the report text may add.
    protocol::FirmwareVersion firmware;
    // Byte 70 names an SB product. The File Editor sets its flag from this and
    // never clears it here.
    bool sbProduct = false;
    // The report: model name, address, serial number, model, board revision,
    // firmware revision; no line end after the last line.
    std::string text;
};

// `address` is the File Editor's scanner address. A board revision that is not
// a printable character is shown as "?" so that a damaged byte cannot break
// the text; 0 is "N/A".
ScannerIdentity scannerIdentity(const settings::SettingsImage& image, int address);

} // namespace core::analysis
