#pragma once
// The command line of sptsim.
#include "sim/FaultInjector.h"
#include "sim/ScannerSetup.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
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
    bool version = false;
};

struct ParsedOptions {
    std::optional<SimOptions> options;
    // Why the command line was refused.
    std::string error;
};

ParsedOptions parseOptions(const std::vector<std::string>& words);

// One option of the command line, as --help shows it.
struct OptionHelp {
    std::string_view name;
    // What follows the option, in capitals; empty for an option alone.
    std::string_view value;
    std::string_view text;
    // Whether the command line must hold it.
    bool required = false;
};

// Every option, in the order --help lists them.
const std::vector<OptionHelp>& optionTable();

// The --help text, steering commands included.
std::string usage();

// The whole command line on one line, every option in it ([...] optional),
// for the shell completion.
std::string synopsis();

} // namespace sptsim
