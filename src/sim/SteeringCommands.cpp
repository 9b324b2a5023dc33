/*
 * Reads one steering line and carries it out on the simulator's link server and its bus of
 * scanners. The line is split into words, then matched on its first word and its count of
 * arguments. Server-wide commands come first; anything else must name a scanner by address as its
 * second word. Every answer is a SteeringResult holding success, a message and a stop flag that
 * only quit sets.
 */
#include "sim/SteeringCommands.h"

#include <charconv>
#include <optional>
#include <vector>

namespace sim {

namespace {

// Splits on spaces, tabs and carriage returns, collapsing runs, so "  flame  4 off" with a
// trailing carriage return gives three words and no word is ever empty.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t position = 0;
    while (position < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", position);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = line.find_first_of(" \t\r", start);
        words.push_back(
            line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        position = end == std::string_view::npos ? line.size() : end;
    }
    return words;
}

// Decimal, or hexadecimal after "0x".
template <typename Number> std::optional<Number> numberOf(std::string_view text, Number low, Number high) {
    int base = 10;
    // A bare "0x" is too short to be stripped, so it is read as decimal, stops at the x and is
    // refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    // Parsed wide and range-checked before narrowing, so 256 for a uint8_t is refused rather than
    // wrapping to 0.
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc() || next != end || value < static_cast<long long>(low) ||
        value > static_cast<long long>(high)) {
        return std::nullopt;
    }
    return static_cast<Number>(value);
}

std::optional<bool> switchOf(std::string_view text) {
    // Only lower-case on and off are accepted.
    if (text == "on") {
        return true;
    }
    if (text == "off") {
        return false;
    }
    return std::nullopt;
}

// Neither ordinary outcome stops the simulator.
SteeringResult done() {
    return {true, "ok", false};
}
SteeringResult refused(std::string why) {
    return {false, std::move(why), false};
}

SteeringResult scannerResult(bool found, uint8_t address) {
    return found ? done() : refused("no scanner at address " + std::to_string(address));
}

// Maps an inject kind to the FaultSettings field holding its interval, so one code path sets any
// of the five.
std::optional<int FaultSettings::*> injection(std::string_view kind) {
    if (kind == "drop") {
        return &FaultSettings::dropEvery;
    }
    if (kind == "short") {
        return &FaultSettings::shortEvery;
    }
    if (kind == "corrupt") {
        return &FaultSettings::corruptEvery;
    }
    if (kind == "late") {
        return &FaultSettings::lateEvery;
    }
    if (kind == "garbage") {
        return &FaultSettings::garbageEvery;
    }
    return std::nullopt;
}

// Where a poor burner's faint flicker lies.
constexpr int DEFAULT_POOR_BURNER_HZ = 40;

} // namespace

std::string SteeringCommands::help() {
    return "  flame ADDR on|off          the burner's flame as the scanner at ADDR sees it\n"
           "  temperature ADDR C         internal temperature (over 95 C warns, over 100 C is critical,\n"
           "                             over 105 C locks the scanner out)\n"
           "  fault ADDR WORD            the fault word (decimal or 0x hex); bit 7 stops the flame\n"
           "  reason ADDR CODE           the reason code (0-8) shown while the flame is off, and the\n"
           "                             cause recorded at the next flame-out\n"
           "  burner ADDR HZ|poor|none   a burner whose flame flickers around HZ (poor: one the scanner\n"
           "                             hardly sees; none: the flame follows the active file)\n"
           "  smoothing ADDR fixed|free  the scanner ignores (or takes) written smoothing values\n"
           "  silent ADDR on|off|N       the scanner stops (or resumes) answering; N: it leaves\n"
           "                             the next N requests to it unanswered, then answers again\n"
           "  add ADDR:SERIAL[:FW][:SB][:NOBT]\n"
           "                             connect another scanner\n"
           "  remove ADDR                disconnect a scanner\n"
           "  list                       the scanners on the line\n"
           "  inject drop|short|corrupt|late|garbage N\n"
           "                             spoil every Nth reply (0 stops it)\n"
           "  wire on|off                pace replies at 19200 baud\n"
           "  unplug                     the adapter vanishes (the link is removed)\n"
           "  replug                     the adapter comes back (prints ready PATH)\n"
           "  quit                       stop the simulator\n";
}

SteeringResult SteeringCommands::execute(std::string_view line) {
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.empty()) {
        return refused("empty command");
    }
    const std::string_view command = words[0];
    const std::size_t arguments = words.size() - 1;

    // Each command matches only with its exact count of arguments; "quit now" falls through to the
    // scanner commands and is refused as a bad address.
    if (command == "quit" && arguments == 0) {
        return {true, "ok", true};
    }
    if (command == "unplug" && arguments == 0) {
        server_.unplug();
        return done();
    }
    if (command == "replug" && arguments == 0) {
        if (!server_.replug()) {
            return refused(server_.lastError());
        }
        return {true, "ready " + server_.linkPath(), false};
    }
    if (command == "list" && arguments == 0) {
        std::string list;
        for (const ScannerSetup& setup : bus_.scanners()) {
            list += (list.empty() ? "" : " ") + scannerSetupText(setup);
        }
        // An empty bus answers no scanners rather than an empty message.
        return {true, list.empty() ? "no scanners" : list, false};
    }
    if (command == "add" && arguments == 1) {
        const auto setup = parseScannerSetup(words[1]);
        if (!setup) {
            return refused("expected ADDR:SERIAL[:FW][:SB][:NOBT], for example 4:712345:6.0");
        }
        // A false return from the bus is reported as the address being taken.
        return bus_.add(*setup) ? done() : refused("address " + std::to_string(setup->address) + " is taken");
    }
    if (command == "wire" && arguments == 1) {
        const auto on = switchOf(words[1]);
        if (!on) {
            return refused("expected on or off");
        }
        server_.setWireTiming(*on);
        return done();
    }
    if (command == "inject" && arguments == 2) {
        const auto member = injection(words[1]);
        const auto every = numberOf<int>(words[2], 0, 1'000'000);
        if (!member || !every) {
            return refused("expected inject drop|short|corrupt|late|garbage N");
        }
        // The current settings are copied, one field is changed and the whole set is written back,
        // so injections of other kinds keep their intervals.
        FaultSettings settings = server_.faults();
        settings.** member = *every;
        server_.setFaults(settings);
        return done();
    }

    // Everything else names a scanner.
    if (arguments == 0) {
        return refused("unknown command: " + std::string(line));
    }
    // Any address from 0 to 255 is read here; whether a scanner sits there is left to the bus,
    // whose answer scannerResult turns into ok or no scanner at address N.
    const auto address = numberOf<uint8_t>(words[1], 0, 255);
    if (!address) {
        return refused("expected an address 0 to 255");
    }
    if (command == "remove" && arguments == 1) {
        return scannerResult(bus_.remove(*address), *address);
    }
    // Apart from remove, each scanner command takes exactly one value.
    if (arguments != 2) {
        return refused("unknown command: " + std::string(line));
    }
    const std::string_view value = words[2];
    if (command == "silent") {
        // A count is tried first, from 1 up: "silent 2 4" leaves four requests unanswered, while
        // "silent 2 0" fails both this and on/off and is refused.
        if (const auto count = numberOf<int>(value, 1, 1'000'000)) {
            return scannerResult(bus_.missRequests(*address, *count), *address);
        }
    }
    if (command == "flame" || command == "silent") {
        const auto on = switchOf(value);
        if (!on) {
            return refused(command == "silent" ? "expected on, off or a number of requests"
                                               : "expected on or off");
        }
        return scannerResult(
            command == "flame" ? bus_.setFlame(*address, *on) : bus_.setSilent(*address, *on), *address);
    }
    if (command == "smoothing") {
        if (value != "fixed" && value != "free") {
            return refused("expected fixed or free");
        }
        return scannerResult(bus_.setSmoothingFixed(*address, value == "fixed"), *address);
    }
    if (command == "burner") {
        std::optional<Burner> burner;
        if (value == "poor") {
            // poor means a 40 Hz burner with a 1 dB rise; none leaves the optional empty and
            // clears any burner; a number gives a burner at that frequency with the default 24 dB
            // rise.
            burner = Burner{DEFAULT_POOR_BURNER_HZ, POOR_BURNER_RISE_DB};
        } else if (value != "none") {
            const auto hz = numberOf<int>(value, 8, 238);
            if (!hz) {
                return refused("expected a flicker frequency 8 to 238 Hz, poor or none");
            }
            burner = Burner{*hz};
        }
        return scannerResult(bus_.setBurner(*address, burner), *address);
    }
    if (command == "temperature") {
        // The range is that of the signed byte the status record carries for temperature.
        const auto celsius = numberOf<int>(value, -128, 127);
        return celsius ? scannerResult(bus_.setTemperature(*address, *celsius), *address)
                       : refused("expected a temperature -128 to 127");
    }
    if (command == "fault") {
        // Up to 0xFFFFFFFF, which still fits the long long that numberOf parses into.
        const auto word = numberOf<uint32_t>(value, 0, 0xFFFFFFFF);
        return word ? scannerResult(bus_.setFaultWord(*address, *word), *address)
                    : refused("expected a 32-bit fault word");
    }
    if (command == "reason") {
        // Any byte value is passed on to the bus.
        const auto code = numberOf<uint8_t>(value, 0, 255);
        return code ? scannerResult(bus_.setReason(*address, *code), *address)
                    : refused("expected a code 0 to 255");
    }
    // Two-argument lines whose command matches none of the above end here.
    return refused("unknown command: " + std::string(line));
}

} // namespace sim
