#pragma once
// Steering a running simulator by text, one command per line, as sptsim reads
// them from its standard input: the burner's flame, temperatures, faults, the
// scanners on the line, the adapter itself and the fault injections.
#include "sim/Bus.h"
#include "sim/PtyServer.h"

#include <string>
#include <string_view>

namespace sim {

struct SteeringResult {
    bool ok = false;
    // What to tell the operator: "ok", an answer ("ready PATH" after replug,
    // the scanner list), or why the command was refused.
    std::string message;
    bool quit = false;
};

class SteeringCommands {
public:
    SteeringCommands(Bus& bus, PtyServer& server) : bus_(bus), server_(server) {}

    SteeringResult execute(std::string_view line);

    // The command list, one per line, for --help.
    static std::string help();

private:
    Bus& bus_;
    PtyServer& server_;
};

} // namespace sim
