#include "SimOptions.h"

#include "sim/Bus.h"
#include "sim/SteeringCommands.h"

#include <charconv>

namespace sptsim {

namespace {

std::optional<int> count(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || next != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string usage() {
    return "Usage: sptsim --link PATH --scanner ADDR:SERIAL[:FIRMWARE][:SB][:NOBT] ... [options]\n"
           "\n"
           "Simulates Talvo flame scanners on an RS-485 line behind a USB adapter: serves them on a\n"
           "pseudo-terminal that PATH links to, and prints \"ready PATH\" once it serves.\n"
           "SIGTERM or SIGINT stop it and remove the link.\n"
           "\n"
           "  --link PATH               where the simulated serial device appears\n"
           "  --scanner ADDR:SERIAL[:FW][:SB][:NOBT]\n"
           "                            a scanner at address 1-127 with a six-digit serial number\n"
           "                            (700000 and up: model 3+) and firmware (default 6.0); SB\n"
           "                            makes it the non-programmable SB product, NOBT a model 3+\n"
           "                            without the Bluetooth option; repeat for more scanners\n"
           "  --flame on|off            the flame every scanner starts with (default on)\n"
           "  --wire-timing             send replies at the pace of 19200 baud, after a turnaround\n"
           "  --drop-every N            drop every Nth reply\n"
           "  --short-every N           cut every Nth reply short\n"
           "  --corrupt-every N         corrupt the CRC of every Nth reply\n"
           "  --late-every N            send every Nth reply too late for its exchange\n"
           "  --late-ms MS              how late (default 1600)\n"
           "  --garbage-every N         put line noise before every Nth reply\n"
           "  --restart-ms MS           silence after a Bluetooth passcode change (default 4000)\n"
           "  --trace FILE              one line per received frame: microseconds and hex bytes\n"
           "  --network FILE.grf        also save a network file with a bar icon \"Burner N\" for\n"
           "                            each scanner at its address N (for sptctl monitor)\n"
           "  --scenario demo|FILE      steer the scanners by the clock: the built-in demonstration\n"
           "                            (scanners 1 to 4) or FILE's lines of SECONDS COMMAND, with\n"
           "                            the commands below, and an optional last line repeat SECONDS;\n"
           "                            each step's outcome is printed as it runs\n"
           "  --help                    this text\n"
           "\n"
           "Commands on standard input, one per line (each answers ok, a result, or error: why):\n" +
           sim::SteeringCommands::help();
}

ParsedOptions parseOptions(const std::vector<std::string>& words) {
    SimOptions options;
    options.restartTime = sim::DEFAULT_RESTART_TIME;
    const auto counters = std::initializer_list<std::pair<const char*, int sim::FaultSettings::*>>{
        {"--drop-every", &sim::FaultSettings::dropEvery},
        {"--short-every", &sim::FaultSettings::shortEvery},
        {"--corrupt-every", &sim::FaultSettings::corruptEvery},
        {"--late-every", &sim::FaultSettings::lateEvery},
        {"--garbage-every", &sim::FaultSettings::garbageEvery}};

    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--help") {
            options.help = true;
            continue;
        }
        if (word == "--wire-timing") {
            options.wireTiming = true;
            continue;
        }
        if (i + 1 >= words.size()) {
            return {std::nullopt, word + " needs a value"};
        }
        const std::string& value = words[++i];
        if (word == "--link") {
            options.linkPath = value;
        } else if (word == "--scanner") {
            const auto setup = sim::parseScannerSetup(value);
            if (!setup) {
                return {std::nullopt, "bad scanner " + value +
                                          " (expected ADDR:SERIAL[:FW][:SB][:NOBT], e.g. 4:712345:6.0)"};
            }
            options.scanners.push_back(*setup);
        } else if (word == "--flame") {
            if (value != "on" && value != "off") {
                return {std::nullopt, "--flame takes on or off"};
            }
            options.flameOn = value == "on";
        } else if (word == "--trace") {
            options.tracePath = value;
        } else if (word == "--network") {
            options.networkPath = value;
        } else if (word == "--scenario") {
            options.scenario = value;
        } else if (word == "--late-ms" || word == "--restart-ms") {
            const auto ms = count(value);
            if (!ms) {
                return {std::nullopt, word + " takes a number of milliseconds"};
            }
            (word == "--late-ms" ? options.faults.lateBy : options.restartTime) =
                std::chrono::milliseconds(*ms);
        } else {
            bool known = false;
            for (const auto& [name, member] : counters) {
                if (word == name) {
                    const auto every = count(value);
                    if (!every) {
                        return {std::nullopt, word + " takes a count"};
                    }
                    options.faults.*member = *every;
                    known = true;
                }
            }
            if (!known) {
                return {std::nullopt, "unknown option " + word};
            }
        }
    }
    if (!options.help && options.linkPath.empty()) {
        return {std::nullopt, "--link PATH is required"};
    }
    return {options, {}};
}

} // namespace sptsim
