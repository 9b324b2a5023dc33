/*
 * Turns the text fields of one scanner into a checked ScannerEntry and adds it to a NetworkRecord.
 * readScannerEntry checks the fields in order: address, serial, name and group length, then style.
 * It returns at the first fault with a message that quotes the offending text. addScannerEntry
 * hands the checked entry to addScanner and sets the icon only when the scanner was added.
 */
#include "core/network/ScannerEntry.h"

#include "core/network/AddScannerFields.h"
#include "core/network/ScanAddressAssignment.h"

#include <array>

namespace core::network {

namespace {

struct NamedKind {
    std::string_view name;
    int32_t kind;
};

// Both lookups scan this one table, so each name stays paired with its kind. Matching is exact and
// case-sensitive, so "Bar" is refused.
constexpr std::array<NamedKind, 3> KINDS{
    {{"bar", ICON_BAR}, {"picture", ICON_PICTURE}, {"strip", ICON_STRIP}}};

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace

std::optional<int32_t> iconKindFromName(std::string_view name) {
    for (const NamedKind& each : KINDS) {
        if (each.name == name) {
            return each.kind;
        }
    }
    return std::nullopt;
}

// Reverse lookup of KINDS; any kind not in the table gives "unknown".
std::string iconKindName(int32_t kind) {
    for (const NamedKind& each : KINDS) {
        if (each.kind == kind) {
            return std::string(each.name);
        }
    }
    return "unknown";
}

ScannerEntryRead readScannerEntry(std::string_view address, std::string_view serial, std::string_view name,
                                  std::string_view group, std::string_view style) {
    ScannerEntry entry;
    // A negative address is a reserved one, which only the window opens,
    // with the factory configuration password.
    const std::optional<int> number = parseWholeNumber(address);
    if (!number) {
        return {std::nullopt, "address " + quoted(address) + ": " + std::string(ENTER_AN_INTEGER)};
    }
    // Both ends of the range are allowed.
    if (*number < FIRST_SCANNER_ADDRESS || *number > LAST_SCANNER_ADDRESS) {
        return {std::nullopt, "address " + quoted(address) + ": " +
                                  enterIntegerBetween(FIRST_SCANNER_ADDRESS, LAST_SCANNER_ADDRESS)};
    }
    entry.address = *number;
    // packSerialDigits is used here only as a check. Its packed result is dropped, and the serial
    // text is stored as typed.
    if (!packSerialDigits(serial)) {
        return {std::nullopt, "serial number " + quoted(serial) + ": " + serialDigitsNotice().text};
    }
    entry.serial = serial;
    // The window's fields take no more than the record keeps; a script's
    // longer name is refused rather than cut without a word.
    for (const auto& [what, text] : {std::pair{"name", name}, std::pair{"group", group}}) {
        // Name and group share one limit, counted in bytes, so each byte of a multibyte character
        // counts.
        if (text.size() > MAX_TEXT_LENGTH) {
            return {std::nullopt, std::string(what) + " " + quoted(text) + " is longer than " +
                                      std::to_string(MAX_TEXT_LENGTH) + " bytes"};
        }
    }
    entry.name = name;
    entry.group = group;
    // An empty style leaves the entry's default ICON_BAR.
    if (!style.empty()) {
        const std::optional<int32_t> kind = iconKindFromName(style);
        if (!kind) {
            return {std::nullopt, "style " + quoted(style) + " is not bar, picture or strip"};
        }
        entry.kind = *kind;
    }
    return {entry, {}};
}

AddOutcome addScannerEntry(NetworkRecord& record, const ScannerEntry& entry) {
    const AddOutcome outcome = addScanner(record, entry.address, entry.name, entry.group, entry.serial);
    // Icon kind and position are set only on Added; any other outcome is returned without touching
    // the icon.
    if (outcome == AddOutcome::Added) {
        record.setIconKind(entry.address, entry.kind);
        record.setIconPosition(entry.address, 0, 0);
    }
    return outcome;
}

} // namespace core::network
