#pragma once
// The reason code (status byte 29): which process-signal-logic check holds the
// flame off.
#include <cstdint>
#include <string>

namespace core::protocol {

// Empty for 0, the check's name for 1 to 8, "Undefined Comm Error" otherwise.
std::string reasonText(uint8_t code);

} // namespace core::protocol
