/*
 * Finds the lowest address from 2 where no serial number was found, for offering to a new scanner.
 */
#include "core/network/ScanResults.h"

namespace core::network {

int ScanResults::firstFreeAddress() const {
    for (std::size_t address = 2; address < serial.size(); ++address) {
        if (serial[address] == 0) {
            return static_cast<int>(address);
        }
    }
    return 0;
}

} // namespace core::network
