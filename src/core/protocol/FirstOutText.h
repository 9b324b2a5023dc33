#pragma once
// Why the flame went out last. Firmware before 5.7 reports it as the reason
// code; firmware 5.7 and later keep 5-byte first-out records (code, fault word).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace core::protocol {

inline constexpr std::size_t FIRST_OUT_RECORD_SIZE = 5;

// Older firmware: the reason code read as the cause of the last flame-out;
// "Unknown First Out Code %d" for a code without a text.
std::string legacyFirstOutText(uint8_t code);

// Firmware 5.7 and later: byte 0 of a first-out record; "Undefined First Out
// message code %02X" for a code without a text.
std::string firstOutCodeText(uint8_t code);

// One record as message number n: empty for an all-zero record. When the
// record's fault word names a fault (any bit 1 to 31), "n. " and the first
// fault-list line, each further line as "\r\n\t " and the line; otherwise "n. "
// and the first-out code text. A nonempty text ends in "\r\n\r\n".
std::string firstOutRecordText(std::span<const uint8_t, FIRST_OUT_RECORD_SIZE> record, int messageNumber);

} // namespace core::protocol
