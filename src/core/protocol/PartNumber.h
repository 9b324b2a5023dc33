#pragma once
// Part numbers of model 3+ scanners, keyed by the 16-bit product code of
// settings-image bytes 70 (low: product byte) and 71 (high: board code).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace core::protocol {

inline constexpr std::size_t PART_NUMBER_COUNT = 30;

struct PartNumberEntry {
    uint16_t productCode = 0;
    std::string text;
};

// Every known part number: base, "-", revision letter and digit, "-", product
// type (0x2A11 is "73912600-A1-SB").
const std::array<PartNumberEntry, PART_NUMBER_COUNT>& partNumberTable();

// The part number of a product code; empty for a code that is not in the table.
std::string partNumberText(uint16_t productCode);

} // namespace core::protocol
