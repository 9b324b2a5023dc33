/*
 * Merges the address names of up to SCAN_DOCUMENT_LIMIT open networks into one table for the
 * search to show.
 */
#include "core/network/ScanKnownNames.h"

#include <algorithm>

namespace core::network {

ScanNames scanKnownNames(std::span<const NetworkRecord* const> networks) {
    ScanNames names;
    // Networks after the tenth are ignored. Later networks overwrite earlier names at the same
    // address, but an empty name never clears one.
    for (const NetworkRecord* network : networks.first(std::min(networks.size(), SCAN_DOCUMENT_LIMIT))) {
        if (network == nullptr) {
            continue;
        }
        for (int address = 0; address < ADDRESS_SLOTS; ++address) {
            std::string name = network->name(address);
            if (!name.empty()) {
                names[static_cast<std::size_t>(address)] = std::move(name);
            }
        }
    }
    return names;
}

} // namespace core::network
