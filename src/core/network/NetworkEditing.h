#pragma once
// The changes the network window's editing commands make to the record, and
// the record lookups that building and listing icons need. Each function only
// changes the record; the window creates, destroys and moves the icons and
// marks the document modified.
#include "core/network/NetworkRecord.h"
#include "core/network/NoticeTexts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core::network {

enum class AddOutcome {
    Added,
    AddressInUse,    // nothing changed; addressInUseNotice()
    TooManyScanners, // nothing changed; tooManyScannersNotice()
    InvalidAddress,  // not 1 to 127 (the Add dialog allows no other); nothing changed, nothing to say
};

// The notice Add's outcome calls for, if any.
std::optional<Notice> addNotice(AddOutcome outcome);

// Model index and signal-bar bottom that a serial number implies.
struct ModelScale {
    int32_t modelIndex;
    int32_t signalBottom;
};

// The serial-number text read as a decimal number n (its leading digits; none
// reads as 0): up to 299999 model 0 at -42 dB, 300001 to 399999 model 1 at
// -54 dB, above 400000 model 2 at -66 dB. 300000 and 400000 imply nothing.
std::optional<ModelScale> modelScaleFromSerial(std::string_view serialText);

// Adds a scanner at `address`: kind ICON_BAR, in use, count + 1, name and group
// (cut to 15 bytes, never inside a UTF-8 character), the address entry, colour 0, and the model index and
// signal-bar bottom from the serial number when it implies them. The position
// and the learned values stay as the address last had them. An address in use
// is refused before a full network.
AddOutcome addScanner(NetworkRecord& record, int address, std::string_view name, std::string_view group,
                      std::string_view serialText);

// Removes the scanner at `address`: not in use, name and group emptied, count
// - 1. Everything else of the address stays, so a scanner added there later
// inherits its learned values. False (nothing changed) for a free address, an
// empty network or an address outside 0 to 127.
bool deleteScanner(NetworkRecord& record, int address);

// The scanner a demonstration network starts with.
struct DemoScanner {
    static constexpr int address = 1;
    static constexpr std::string_view name = "Demo 1";
    static constexpr std::string_view group = "";
    static constexpr std::string_view serialText = "400001";
    static constexpr std::array<uint8_t, 3> serialBytes{0, 0, 0};
    static constexpr bool arrange = true;
    static constexpr bool factory = false;
};

AddOutcome addDemoScanner(NetworkRecord& record);

// The addresses that get icons, ascending, at most 32: what the window builds
// when it opens a network.
std::vector<int> iconAddresses(const NetworkRecord& record);

// The icon kind to build for an address; a kind other than ICON_PICTURE,
// ICON_BAR and ICON_STRIP becomes ICON_PICTURE, in the record too.
int32_t repairIconKind(NetworkRecord& record, int address);

// Signal-bar bottom from the model code a scanner reports (its high four
// bits): 0 gives -42, 1 gives -54, 2 gives -66; other models imply nothing.
std::optional<int32_t> signalBottomFromModelCode(uint8_t modelCode);

// Every distinct non-empty group name, first occurrence first, over all 128
// entries.
std::vector<std::string> distinctGroups(const NetworkRecord& record);

// The addresses in use whose group is one of `groups`.
std::vector<int> addressesInGroups(const NetworkRecord& record, std::span<const std::string> groups);

// One line of the delete and enable lists: name padded to 50, a space, the
// address padded to 4 ("%-50s %-4d").
struct ScannerListLine {
    int address;
    std::string text;

    bool operator==(const ScannerListLine&) const = default;
};

// A line per address in use, ascending.
std::vector<ScannerListLine> scannerListLines(const NetworkRecord& record);

} // namespace core::network
