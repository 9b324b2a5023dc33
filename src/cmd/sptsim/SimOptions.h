#pragma once
// The command line of sptsim.
#include "sim/FaultInjector.h"
#include "sim/ScannerSetup.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace sptsim {

struct SimOptions {
    std::string linkPath;
    std::vector<sim::ScannerSetup> scanners;
    bool flameOn = true;
    bool wireTiming = false;
    sim::FaultSettings faults;
    std::chrono::milliseconds restartTime{0};
    std::string tracePath;
    std::string networkPath;
    // The built-in "demo" or a scenario file; empty: none.
    std::string scenario;
    bool help = false;
};

struct ParsedOptions {
    std::optional<SimOptions> options;
    // Why the command line was refused.
    std::string error;
};

ParsedOptions parseOptions(const std::vector<std::string>& words);

// The --help text, steering commands included.
std::string usage();

} // namespace sptsim
