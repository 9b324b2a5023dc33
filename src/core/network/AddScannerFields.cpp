/*
 * Reads and checks the Add Scanner dialog's fields and picks a scanner from the last search. The
 * search results are an array of serial numbers indexed by address, where 0 means nothing
 * answered. Two helpers walk that array: one for the next occupied address with wrap-around, one
 * for the first empty address from 2 on. findAvailableScanner combines them and skips any scanner
 * whose decimal serial the network already lists.
 */
#include "core/network/AddScannerFields.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace core::network {

namespace {

bool blank(char c) {
    // Only space and tab count as blanks around a number.
    return c == ' ' || c == '\t';
}

// The first address from `from` to 127 where the search found a scanner, else
// the first from 1 to from - 1; 0 when none.
int firstFound(std::span<const uint32_t, ADDRESS_SLOTS> serials, int from) {
    // Example: with scanners at 5 and 9, a start of 7 gives 9 and a start of 10 wraps to 5. A
    // start of 0 also looks at address 0.
    for (int address = from; address < ADDRESS_SLOTS; ++address) {
        if (serials[static_cast<std::size_t>(address)] != 0) {
            return address;
        }
    }
    for (int address = 1; address < from; ++address) {
        if (serials[static_cast<std::size_t>(address)] != 0) {
            return address;
        }
    }
    return 0;
}

int firstFree(std::span<const uint32_t, ADDRESS_SLOTS> serials) {
    // Addresses 0 and 1 are never offered as free.
    for (int address = 2; address < ADDRESS_SLOTS; ++address) {
        if (serials[static_cast<std::size_t>(address)] == 0) {
            return address;
        }
    }
    return 0;
}

} // namespace

std::optional<int> parseWholeNumber(std::string_view text) {
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // This check runs after the sign is taken off, so inner blanks, a second sign or a lone "+"
    // give nullopt before from_chars is tried.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    long long value = 0;
    // A digit string too long for long long makes from_chars report out of range, which gives
    // nullopt.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    value = negative ? -value : value;
    // The range is checked after negation, so "-2147483648" is accepted while "2147483648" is
    // rejected.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::string enterIntegerBetween(int low, int high) {
    return "Enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".";
}

Notice reservedAddressNotice() {
    return {
        "Factory Configuration",
        "The CommAddress you entered is a reserved address.\nEnter the factory configuration\npassword to "
        "proceed.",
        NoticeIcon::Warning};
}

Notice serialDigitsNotice() {
    return {"Add Scanner Notification", "Please enter all 6 serial numbers", NoticeIcon::Warning};
}

AvailableScanner findAvailableScanner(std::span<const uint32_t, ADDRESS_SLOTS> serials,
                                      const std::vector<std::string>& networkSerials) {
    const int freeAddress = firstFree(serials);
    for (int i = 0;; ++i) {
        const int found = firstFound(serials, i);
        // A missing scanner or a missing free address is tested first, so either one gives
        // NoScanners even at the last start.
        if (found == 0 || freeAddress == 0) {
            return {};
        }
        if (i == LAST_SCANNER_ADDRESS) {
            return {AvailableOutcome::NoMoreScanners};
        }
        const uint32_t serial = serials[static_cast<std::size_t>(found)];
        // The serial is compared as decimal text. Example: scanners at 3 (already on the network)
        // and 8. Starts 0 to 3 all find 3 and go on, and start 4 finds 8, which is returned.
        if (std::find(networkSerials.begin(), networkSerials.end(), std::to_string(serial)) !=
            networkSerials.end()) {
            continue;
        }
        return {AvailableOutcome::Found, found, serial, freeAddress};
    }
}

std::string availableScannerName(std::string_view foundName, int freeAddress) {
    // Example: no name read and free address 12 gives "Scanner12".
    return foundName.empty() ? "Scanner" + std::to_string(freeAddress) : std::string(foundName);
}

Notice noScannersNotice() {
    return {"No Scanners on Network", "No scanners detected", NoticeIcon::None};
}

Notice noMoreScannersNotice() {
    return {
        "No More New Scanners Found on Network",
        "No more new scanners are detected. Click on the 'Find Available Scanners' button to search again.",
        NoticeIcon::None};
}

} // namespace core::network
