// A network file may be anything the operator opens: what the loader accepts
// must keep its invariants, so the windows built from it can trust them.
#include "core/network/NetworkEditing.h"
#include "core/network/NetworkFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace core::network;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    auto result = loadNetwork(std::span<const uint8_t>(data, size));
    if (result.status != LoadStatus::Loaded) {
        return 0;
    }
    NetworkRecord& record = result.record;
    const auto addresses = iconAddresses(record);
    if (addresses.size() > MAX_SCANNERS || static_cast<int>(addresses.size()) != record.count()) {
        std::abort();
    }
    volatile std::size_t sink = scannerListLines(record).size();
    for (const int address : addresses) {
        sink = sink + record.name(address).size() + record.group(address).size() +
               static_cast<std::size_t>(repairIconKind(record, address));
    }
    sink = sink + saveCheck(record).has_value();
    return 0;
}
