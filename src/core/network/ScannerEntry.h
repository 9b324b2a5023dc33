#pragma once
// A scanner to add to a network without the window: the Add Scanner Icon
// dialog's fields, checked as the dialog checks them, plus the icon style,
// which the window only changes later. Adding one runs the window's own Add.
#include "core/network/NetworkEditing.h"
#include "core/network/NetworkRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core::network {

// "bar", "picture" and "strip" name ICON_BAR, ICON_PICTURE and ICON_STRIP.
std::optional<int32_t> iconKindFromName(std::string_view name);
// The name of a kind; "unknown" for a kind the window repairs to a picture.
std::string iconKindName(int32_t kind);

struct ScannerEntry {
    int address = 0;
    std::string serial;
    std::string name;
    std::string group;
    int32_t kind = ICON_BAR;
};

// Reads the fields as typed: the address as a whole number, the style by its
// name (an empty style is a bar, Add's own). What is wrong, with the program's
// own words where it has them, or the entry.
struct ScannerEntryRead {
    std::optional<ScannerEntry> entry;
    std::string problem;
};
ScannerEntryRead readScannerEntry(std::string_view address, std::string_view serial, std::string_view name,
                                  std::string_view group, std::string_view style);

// Add with the window's rules (see addScanner); once added, the icon kind is
// the entry's and the icon sits at the window's top-left corner, where the
// window puts a new icon before it is arranged.
AddOutcome addScannerEntry(NetworkRecord& record, const ScannerEntry& entry);

} // namespace core::network
