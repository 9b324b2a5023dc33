#pragma once
// The Add Scanner Icon dialog without its window: how its address field reads,
// what it says when the field does not, and the Find Available Scanner choice
// of a scanner the last search found that the network does not show yet.
#include "core/Notice.h"
#include "core/network/NetworkRecord.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core::network {

// A whole number as the dialog reads its fields: blanks around it, an optional
// sign, decimal digits and nothing else, within 32 bits. nullopt otherwise.
std::optional<int> parseWholeNumber(std::string_view text);

inline constexpr std::string_view ENTER_AN_INTEGER = "Enter an integer.";
// "Enter an integer between 1 and 127."
std::string enterIntegerBetween(int low, int high);

// A negative address stands for a reserved one, which only the factory
// configuration password opens.
inline constexpr std::string_view RESERVED_ADDRESS_CODE_TEXT = "Vev Zudid";
Notice reservedAddressNotice();

// Serial numbers are entered with all six digits.
Notice serialDigitsNotice();

enum class AvailableOutcome {
    Found,
    NoScanners,     // noScannersNotice(); the next press searches again
    NoMoreScanners, // noMoreScannersNotice(); likewise
};

struct AvailableScanner {
    AvailableOutcome outcome = AvailableOutcome::NoScanners;
    // Found: where the search found the scanner, its serial number, and the
    // address to give it (the first from 2 to 127 where nothing answered).
    int foundAt = 0;
    uint32_t serial = 0;
    int freeAddress = 0;

    bool operator==(const AvailableScanner&) const = default;
};

// Walks the last search's results (serial number per address, 0 = nothing
// found) for a scanner whose serial number ("%d") is not in `networkSerials`:
// starting at each address i from 0 on, the first found at i to 127, else at
// 1 to i - 1. No scanner or no free address: NoScanners. Reaching i = 127:
// NoMoreScanners.
AvailableScanner findAvailableScanner(std::span<const uint32_t, ADDRESS_SLOTS> serials,
                                      const std::vector<std::string>& networkSerials);

// The name filled in for it: the name the search read from it, else
// "Scanner%d" with the address it is to get.
std::string availableScannerName(std::string_view foundName, int freeAddress);

Notice noScannersNotice();
Notice noMoreScannersNotice();

} // namespace core::network
