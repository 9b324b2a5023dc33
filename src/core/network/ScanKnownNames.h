#pragma once
// The names the open networks give to addresses, which Find Connected Scanners
// shows beside each address it asks.
#include "core/network/NetworkRecord.h"

#include <array>
#include <span>
#include <string>

namespace core::network {

using ScanNames = std::array<std::string, ADDRESS_SLOTS>;

// Only this many open networks are looked at, in the order given.
inline constexpr std::size_t SCAN_DOCUMENT_LIMIT = 10;

// For each address, the name the last of the networks that names it gives; an
// address no network names stays empty. Null entries are skipped.
ScanNames scanKnownNames(std::span<const NetworkRecord* const> networks);

} // namespace core::network
