#pragma once
// The lowest level that counts in a learning run. Scanners with a more
// sensitive sensor (hardware byte, high nibble) see further down.
#include <cstdint>

namespace core::analysis {

// Before any flame-on learning has read the hardware byte.
inline constexpr int INITIAL_LEARN_FLOOR = -36;

// -36, -48 or -54 dB for a high nibble of 0, 1 or 2; any other nibble keeps
// the previous floor.
int learnFloor(std::uint8_t hardwareByte, int previousFloor);

} // namespace core::analysis
