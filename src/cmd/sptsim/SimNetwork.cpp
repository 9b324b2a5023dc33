/*
 * Builds a fresh network record with one icon per simulated scanner, named after its address and
 * given its serial number as text, and stores it to the file. The first scanner the record refuses
 * ends the save with a failure naming its address, and the file is then not written.
 */
#include "SimNetwork.h"

#include "core/network/NetworkEditing.h"
#include "core/network/NetworkFile.h"

#include <string>

namespace sptsim {

core::io::FileResult saveNetworkOf(const std::vector<sim::ScannerSetup>& scanners,
                                   const std::filesystem::path& file) {
    auto record = core::network::NetworkRecord::createNew();
    for (const sim::ScannerSetup& scanner : scanners) {
        const int address = scanner.address;
        const auto added = core::network::addScanner(record, address, "Burner " + std::to_string(address), "",
                                                     std::to_string(scanner.serial));
        if (added != core::network::AddOutcome::Added) {
            return core::io::FileResult::failure("scanner " + std::to_string(address) +
                                                 " does not fit into a network");
        }
    }
    return core::network::storeNetworkFile(file, record);
}

} // namespace sptsim
