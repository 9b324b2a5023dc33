#pragma once
// A network file of the simulated scanners, so that the program and
// `sptctl monitor` can watch the line without anyone adding icons by hand.
#include "core/io/AtomicFile.h"
#include "sim/ScannerSetup.h"

#include <filesystem>
#include <vector>

namespace sptsim {

// Saves a new network with a bar icon "Burner N" for each scanner at its
// address N, its model taken from its serial number as Add Scanner takes it.
core::io::FileResult saveNetworkOf(const std::vector<sim::ScannerSetup>& scanners,
                                   const std::filesystem::path& file);

} // namespace sptsim
