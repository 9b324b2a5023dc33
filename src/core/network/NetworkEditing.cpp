/*
 * Applies the network window's add and delete edits to a NetworkRecord and answers the lookups
 * that icon building, group selection and the scanner lists need. addScanner checks the address,
 * the in-use mark and the count before it writes any field, so a refused add leaves the record
 * untouched. The list functions walk the ADDRESS_SLOTS entries upward, so their results come out
 * lowest address first. Serial numbers and reported model codes map onto the same three signal-bar
 * bottoms.
 */
#include "core/network/NetworkEditing.h"

#include "core/io/Padded.h"
#include "core/io/Utf8Text.h"

#include <algorithm>

namespace core::network {

namespace {

using core::io::padded;

bool isScannerAddress(int address) {
    return address >= FIRST_SCANNER_ADDRESS && address <= LAST_SCANNER_ADDRESS;
}

// A name or group for a 15-byte field of the record, cut at a character
// boundary so that a UTF-8 name cut short still reads back as typed.
std::string_view fieldText(std::string_view text) {
    return io::characterPrefix(text, MAX_TEXT_LENGTH);
}

} // namespace

std::optional<Notice> addNotice(AddOutcome outcome) {
    switch (outcome) {
    case AddOutcome::AddressInUse:
        return addressInUseNotice();
    case AddOutcome::TooManyScanners:
        return tooManyScannersNotice();
    case AddOutcome::Added:
    case AddOutcome::InvalidAddress:
        break;
    }
    return std::nullopt;
}

std::optional<ModelScale> modelScaleFromSerial(std::string_view serialText) {
    // Saturating, so a long run of digits reads as a large number, not as
    // whatever an overflow would make of it.
    constexpr uint64_t ceiling = 1'000'000'000;
    uint64_t n = 0;
    for (const char c : serialText) {
        if (c < '0' || c > '9') {
            break;
        }
        // Multiplying before clamping keeps n at most 10^9, so n * 10 + 9 always fits in 64 bits;
        // "1234567890123" ends at 1000000000 and reads as model 2.
        n = std::min(ceiling, n * 10 + static_cast<uint64_t>(c - '0'));
    }
    // Example: "123456abc" stops at the letter with n = 123456, giving model 0 at -42; empty text
    // leaves n = 0, also model 0.
    if (n <= 299999) {
        return ModelScale{0, -42};
    }
    if (n >= 300001 && n <= 399999) {
        return ModelScale{1, -54};
    }
    if (n > 400000) {
        return ModelScale{2, -66};
    }
    // Reached only for exactly 300000 or 400000; addScanner then leaves the address's model index
    // and signal bottom as they were.
    return std::nullopt;
}

AddOutcome addScanner(NetworkRecord& record, int address, std::string_view name, std::string_view group,
                      std::string_view serialText) {
    if (!isScannerAddress(address)) {
        return AddOutcome::InvalidAddress;
    }
    if (record.inUse(address)) {
        return AddOutcome::AddressInUse;
    }
    // Count is taken as the number in use; for a loaded record, repairInvariants has already made
    // that true.
    if (record.count() >= MAX_SCANNERS) {
        return AddOutcome::TooManyScanners;
    }
    record.setIconKind(address, ICON_BAR);
    record.setInUse(address, true);
    record.setCount(record.count() + 1);
    record.setName(address, fieldText(name));
    record.setGroup(address, fieldText(group));
    // Written even when it already matches, so every address put in use names itself in its
    // address entry.
    record.setAddressEntry(address, address);
    record.setIconColour(address, 0);
    if (const auto scale = modelScaleFromSerial(serialText)) {
        record.setModelIndex(address, scale->modelIndex);
        record.setSignalBottom(address, scale->signalBottom);
    }
    return AddOutcome::Added;
}

bool deleteScanner(NetworkRecord& record, int address) {
    // The count guard stops a record whose in-use marks and count disagree from driving count
    // below zero; unlike addScanner, address 0 is accepted here.
    if (address < 0 || address >= ADDRESS_SLOTS || !record.inUse(address) || record.count() <= 0) {
        return false;
    }
    record.setInUse(address, false);
    record.setName(address, "");
    record.setGroup(address, "");
    record.setCount(record.count() - 1);
    return true;
}

AddOutcome addDemoScanner(NetworkRecord& record) {
    return addScanner(record, DemoScanner::address, DemoScanner::name, DemoScanner::group,
                      DemoScanner::serialText);
}

std::vector<int> iconAddresses(const NetworkRecord& record) {
    std::vector<int> addresses;
    // The size check ends the walk after MAX_SCANNERS addresses even when more entries are marked
    // in use.
    for (int address = 0; address < ADDRESS_SLOTS && addresses.size() < MAX_SCANNERS; ++address) {
        if (record.inUse(address)) {
            addresses.push_back(address);
        }
    }
    return addresses;
}

int32_t repairIconKind(NetworkRecord& record, int address) {
    const int32_t kind = record.iconKind(address);
    if (kind == ICON_PICTURE || kind == ICON_BAR || kind == ICON_STRIP) {
        return kind;
    }
    record.setIconKind(address, ICON_PICTURE);
    return ICON_PICTURE;
}

std::optional<int32_t> signalBottomFromModelCode(uint8_t modelCode) {
    // Only the high four bits count: 0x25 shifts to 2 and gives -66, while 0x3F shifts to 3 and
    // gives nothing.
    switch (modelCode >> 4) {
    case 0:
        return -42;
    case 1:
        return -54;
    case 2:
        return -66;
    default:
        return std::nullopt;
    }
}

std::vector<std::string> distinctGroups(const NetworkRecord& record) {
    std::vector<std::string> groups;
    for (int address = 0; address < ADDRESS_SLOTS; ++address) {
        std::string group = record.group(address);
        // Groups are read from every entry, in use or not. deleteScanner empties a deleted
        // scanner's group, but an entry freed by repairInvariants keeps its own. A linear search
        // over at most 128 names keeps them in first-seen order.
        if (!group.empty() && std::find(groups.begin(), groups.end(), group) == groups.end()) {
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

std::vector<int> addressesInGroups(const NetworkRecord& record, std::span<const std::string> groups) {
    std::vector<int> addresses;
    for (int address = 0; address < ADDRESS_SLOTS; ++address) {
        // The match is exact, byte for byte, against the text stored in the record.
        if (record.inUse(address) &&
            std::find(groups.begin(), groups.end(), record.group(address)) != groups.end()) {
            addresses.push_back(address);
        }
    }
    return addresses;
}

std::vector<ScannerListLine> scannerListLines(const NetworkRecord& record) {
    std::vector<ScannerListLine> lines;
    for (int address = 0; address < ADDRESS_SLOTS; ++address) {
        if (record.inUse(address)) {
            lines.push_back(
                {address, padded(record.name(address), 50) + " " + padded(std::to_string(address), 4)});
        }
    }
    return lines;
}

} // namespace core::network
