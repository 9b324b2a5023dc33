#pragma once
// The 32-bit fault word (status bytes 12-15, settings-image bytes 59-62) as
// text. Bit 0 has no text; bit 7 marks a critical error.
#include <cstdint>
#include <string>
#include <vector>

namespace core::protocol {

inline constexpr uint32_t FAULT_CRITICAL = 1u << 7;
inline constexpr uint32_t FAULT_OVER_TEMPERATURE = 1u << 19;
inline constexpr uint32_t FAULT_REMOTE_FILE_SELECT = 1u << 22;

// Fault-list line of one bit 1 to 31 ("bit 1      Instruction Execution Error");
// empty for bit 0 and anything outside the word.
std::string faultBitLine(int bit);

// "Critical Error Detected" first when bit 7 is set, then the line of every set
// bit 1 to 31 in rising order. Empty when no bit above 0 is set.
std::vector<std::string> faultLines(uint32_t faultWord);

// As faultLines, but a word of 0 gives the single line "No Scanner Faults"
// (a word with only bit 0 set still gives no line at all).
std::vector<std::string> faultList(uint32_t faultWord);

// The detailed-status wording: "Critical Error(s) Detected\n" when bit 7 is
// set, then one tab-separated, newline-ended line per set bit 1 to 31.
std::string detailedFaultText(uint32_t faultWord);

} // namespace core::protocol
