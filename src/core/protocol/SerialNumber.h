#pragma once
// The serial number travels as six decimal digits packed two per byte, most
// significant first. It is shown as those six digits ("%06X" of the 24-bit
// value) and compared as the decimal number they read as.
#include <cstdint>
#include <span>
#include <string>

namespace core::protocol {

// Decimal reading of the packed digits; the reading stops at the first nibble
// that is not a decimal digit, so 00 00 00 gives 0 (serial not yet known).
uint32_t serialFromPacked(std::span<const uint8_t, 3> packed);

// "%06X" of the 24-bit value.
std::string serialText(std::span<const uint8_t, 3> packed);

// Packs a decimal serial number 0..999999 into three BCD bytes.
void packSerial(uint32_t serial, std::span<uint8_t, 3> packed);

// Model value from the serial number: 1 below 300000, 2 below 600000, 3 below
// 700000, 4 ("3+") from 700000 on.
int modelFromSerial(uint32_t serial);

// "1", "2", "3", "3+"; "?" for model 0.
std::string modelText(int model);

// "Talvo%s" with the model text.
std::string modelName(int model);

} // namespace core::protocol
