#pragma once
// What makes one simulated scanner: where it answers, who it is and which
// firmware it runs. Written on the command line and in steering commands as
// "ADDR:SERIAL[:FIRMWARE][:SB][:NOBT]", for example "4:712345:6.0"; SB makes it
// the non-programmable SB product, NOBT a model 3+ built without the Bluetooth
// option.
#include "core/protocol/FirmwareVersion.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

struct ScannerSetup {
    uint8_t address = 1;
    // Decimal serial number, 0 to 999999; it decides the model (700000 and up: 3+).
    uint32_t serial = 0;
    core::protocol::FirmwareVersion firmware{6, 0};
    // The SB product, whose setpoints only factory access may change.
    bool sbProduct = false;
    // Model 3+ scanners carry the Bluetooth option unless built without it.
    bool bluetooth = true;
};

// Empty when the text does not read as ADDR:SERIAL[:MAJOR.MINOR][:SB][:NOBT] with an
// address 1 to 127, a serial number of at most six digits and single-digit
// firmware numbers.
std::optional<ScannerSetup> parseScannerSetup(std::string_view text);

std::string scannerSetupText(const ScannerSetup& setup);

} // namespace sim
