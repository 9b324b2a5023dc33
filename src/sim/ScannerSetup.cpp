/*
 * Reads and writes the text form of a scanner setup. The optional flags are peeled off the end,
 * NOBT first and then SB, before the rest splits at its first two colons into address, serial
 * number and firmware, each read as plain decimal with its own bound.
 */
#include "sim/ScannerSetup.h"

#include <charconv>

namespace sim {

namespace {

// Empty text, a sign, trailing characters, or a value past 32 bits or above maximum all give
// nullopt.
std::optional<uint32_t> decimal(std::string_view text, uint32_t maximum) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || next != end || value > maximum) {
        return std::nullopt;
    }
    return value;
}

std::optional<core::protocol::FirmwareVersion> firmwareFrom(std::string_view text) {
    // "6.0" reads, "10.1" does not.
    if (text.size() != 3 || text[1] != '.') {
        return std::nullopt;
    }
    const auto major = decimal(text.substr(0, 1), 9);
    const auto minor = decimal(text.substr(2, 1), 9);
    if (!major || !minor) {
        return std::nullopt;
    }
    return core::protocol::FirmwareVersion{static_cast<uint8_t>(*major), static_cast<uint8_t>(*minor)};
}

bool removeSuffix(std::string_view& text, std::string_view suffix) {
    // A flag alone is not stripped down to empty text.
    if (text.size() <= suffix.size() || !text.ends_with(suffix)) {
        return false;
    }
    text.remove_suffix(suffix.size());
    return true;
}

} // namespace

std::optional<ScannerSetup> parseScannerSetup(std::string_view text) {
    const bool withoutBluetooth = removeSuffix(text, ":NOBT");
    // The flags must therefore come SB then NOBT: in "4:712345:NOBT:SB" the :NOBT stays and is
    // then refused as firmware.
    const bool sbProduct = removeSuffix(text, ":SB");
    const std::size_t first = text.find(':');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t second = text.find(':', first + 1);
    const std::string_view serialPart = text.substr(
        first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);

    const auto address = decimal(text.substr(0, first), 127);
    // Leading zeros count, so "0712345" is refused even though its value is in range.
    const auto serial = serialPart.size() <= 6 ? decimal(serialPart, 999999) : std::nullopt;
    if (!address || *address == 0 || !serial) {
        return std::nullopt;
    }
    ScannerSetup setup;
    setup.address = static_cast<uint8_t>(*address);
    setup.serial = *serial;
    setup.sbProduct = sbProduct;
    setup.bluetooth = !withoutBluetooth;
    if (second != std::string_view::npos) {
        const auto firmware = firmwareFrom(text.substr(second + 1));
        if (!firmware) {
            return std::nullopt;
        }
        setup.firmware = *firmware;
    }
    return setup;
}

std::string scannerSetupText(const ScannerSetup& setup) {
    return std::to_string(setup.address) + ":" + std::to_string(setup.serial) + ":" + setup.firmware.text() +
           (setup.sbProduct ? ":SB" : "") + (setup.bluetooth ? "" : ":NOBT");
}

} // namespace sim
