/*
 * Checks and repairs a loaded record in one upward pass over the scanner addresses, recording one
 * sentence per change.
 */
#include "core/network/NetworkInvariants.h"

namespace core::network {

std::vector<std::string> repairInvariants(NetworkRecord& record) {
    std::vector<std::string> repairs;
    // Any nonzero value frees address 0, not only 1, and address 0 is never counted toward kept.
    if (record.inUseEntry(0) != 0) {
        record.setInUse(0, false);
        repairs.push_back("address 0 was marked in use; freed");
    }
    int kept = 0;
    for (int address = FIRST_SCANNER_ADDRESS; address <= LAST_SCANNER_ADDRESS; ++address) {
        const int32_t entry = record.inUseEntry(address);
        if (entry != 0 && entry != 1) {
            record.setInUse(address, false);
            repairs.push_back("address " + std::to_string(address) + " had in-use value " +
                              std::to_string(entry) + "; freed");
            continue;
        }
        if (entry == 0) {
            continue;
        }
        // kept counts only entries of 1 that survived. Once it reaches 32, every later valid entry
        // is freed, so with 40 valid entries the 8 highest lose their mark.
        if (kept == MAX_SCANNERS) {
            record.setInUse(address, false);
            repairs.push_back("address " + std::to_string(address) +
                              " is past the 32 scanners a network holds; freed");
            continue;
        }
        ++kept;
        // Only addresses that stay in use have their address entry checked; freed ones keep
        // whatever entry they had.
        if (record.addressEntry(address) != address) {
            repairs.push_back("address " + std::to_string(address) + " had address entry " +
                              std::to_string(record.addressEntry(address)) + "; corrected");
            record.setAddressEntry(address, address);
        }
    }
    // Count is compared only after the loop, against the survivors, so one line reports the net
    // correction.
    if (record.count() != kept) {
        repairs.push_back("count " + std::to_string(record.count()) + " corrected to " +
                          std::to_string(kept));
        record.setCount(kept);
    }
    return repairs;
}

} // namespace core::network
