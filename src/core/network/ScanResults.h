#pragma once
// What the last Find Connected Scanners found at each address 0 to 127: Add
// Scanner Icon offers these serial numbers and names without asking the line
// again.
#include "core/network/ScanKnownNames.h"
#include "core/network/ScanSession.h"

namespace core::network {

struct ScanResults {
    ScanSerials serial{};
    // Model 3+ scanners' names as received (8-bit text, as the network keeps it).
    ScanNames name;
    // The first address from 2 to 127 where nothing was found; 0 when none.
    int firstFreeAddress() const;
};

} // namespace core::network
