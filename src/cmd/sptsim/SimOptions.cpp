/*
 * Parses and documents sptsim's command line from one option table. optionTable gives each
 * option's name, value placeholder and help text. usage and synopsis render the table for --help
 * and shell completion, and parseOptions checks each word against it. Options without a value set
 * flags, and the others take the next word, which is validated option by option. Parsing stops at
 * the first bad word and returns its reason instead of options.
 */
#include "SimOptions.h"

#include "sim/Bus.h"
#include "sim/SteeringCommands.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace sptsim {

namespace {

// Where an option's text starts in --help, and where its lines end.
constexpr std::size_t TEXT_COLUMN = 28;
constexpr std::size_t LINE_WIDTH = 80;

// The whole text must be a non-negative decimal number. "", "12x", "+5" and "-1" are refused, and
// so is a value too large for int, which from_chars reports as out of range.
std::optional<int> count(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || next != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

// The text wrapped into the column of the options' texts.
std::string wrappedText(std::string_view text) {
    std::istringstream words{std::string(text)};
    std::string word;
    std::string wrapped;
    std::size_t used = TEXT_COLUMN;
    while (words >> word) {
        // A break comes only when a word would pass column 80 and the line already holds text.
        // Each new line starts at column 28.
        if (used > TEXT_COLUMN && used + 1 + word.size() > LINE_WIDTH) {
            wrapped += '\n' + std::string(TEXT_COLUMN, ' ');
            used = TEXT_COLUMN;
        } else if (used > TEXT_COLUMN) {
            wrapped += ' ';
            ++used;
        }
        wrapped += word;
        used += word.size();
    }
    return wrapped;
}

} // namespace

const std::vector<OptionHelp>& optionTable() {
    // The table is built once. Its string_views point into literals, so they stay valid. --link is
    // the only option marked required.
    static const std::vector<OptionHelp> table{
        {"--link", "PATH", "where the simulated serial device appears", true},
        {"--scanner", "ADDR:SERIAL[:FW][:SB][:NOBT]",
         "a scanner at address 1-127 with a six-digit serial number (700000 and up: model 3+) and firmware "
         "(default 6.0); SB makes it the non-programmable SB product, NOBT a model 3+ without the Bluetooth "
         "option; repeat for more scanners"},
        {"--flame", "on|off", "the flame every scanner starts with (default on)"},
        {"--wire-timing", "", "send replies at the pace of 19200 baud, after a turnaround"},
        {"--drop-every", "N", "drop every Nth reply"},
        {"--short-every", "N", "cut every Nth reply short"},
        {"--corrupt-every", "N", "corrupt the CRC of every Nth reply"},
        {"--late-every", "N", "send every Nth reply too late for its exchange"},
        {"--late-ms", "MS", "how late (default 1600)"},
        {"--garbage-every", "N", "put line noise before every Nth reply"},
        {"--restart-ms", "MS", "silence after a Bluetooth passcode change (default 4000)"},
        {"--trace", "FILE", "one line per received frame: microseconds and hex bytes"},
        {"--network", "FILE.grf",
         "also save a network file with a bar icon \"Burner N\" for each scanner at its address N (for "
         "sptctl monitor)"},
        {"--scenario", "demo|FILE",
         "steer the scanners by the clock: the built-in demonstration (scanners 1 to 4) or FILE's lines of "
         "SECONDS COMMAND, with the commands below, and an optional last line repeat SECONDS; each step's "
         "outcome is printed as it runs"},
        {"--help", "", "this text (also -h)"},
        {"--version", "", "the program's name and version"},
    };
    return table;
}

std::string usage() {
    std::string text =
        "Usage: sptsim --link PATH --scanner ADDR:SERIAL[:FW][:SB][:NOBT] ... [options]\n"
        "\n"
        "Simulates Talvo flame scanners on an RS-485 line behind a USB adapter: serves them on a\n"
        "pseudo-terminal that PATH links to, and prints \"ready PATH\" once it serves.\n"
        "SIGTERM or SIGINT stop it and remove the link.\n"
        "\n";
    for (const OptionHelp& option : optionTable()) {
        std::string head = "  " + std::string(option.name);
        if (!option.value.empty()) {
            head += " " + std::string(option.value);
        }
        // Name and value share a line with the text when at least two spaces remain before column
        // 28. "  --link PATH" (13 characters) is padded with 15 spaces, while the --scanner head
        // is too long and its text starts on the next line.
        head += head.size() + 2 <= TEXT_COLUMN ? std::string(TEXT_COLUMN - head.size(), ' ')
                                               : "\n" + std::string(TEXT_COLUMN, ' ');
        text += head + wrappedText(option.text) + "\n";
    }
    return text + "\nCommands on standard input, one per line (each answers ok, a result, or error: why):\n" +
           sim::SteeringCommands::help();
}

std::string synopsis() {
    std::string text;
    for (const OptionHelp& option : optionTable()) {
        std::string part(option.name);
        if (!option.value.empty()) {
            part += " " + std::string(option.value);
        }
        // Optional options are bracketed, for example "--link PATH [--scanner
        // ADDR:SERIAL[:FW][:SB][:NOBT]] ...".
        text += (text.empty() ? "" : " ") + (option.required ? part : "[" + part + "]");
    }
    return text;
}

ParsedOptions parseOptions(const std::vector<std::string>& words) {
    SimOptions options;
    // The restart time's default comes from sim; the other defaults come from SimOptions' member
    // initializers.
    options.restartTime = sim::DEFAULT_RESTART_TIME;
    // Pointers to members let one loop fill whichever FaultSettings counter matches the option's
    // name.
    const auto counters = std::initializer_list<std::pair<const char*, int sim::FaultSettings::*>>{
        {"--drop-every", &sim::FaultSettings::dropEvery},
        {"--short-every", &sim::FaultSettings::shortEvery},
        {"--corrupt-every", &sim::FaultSettings::corruptEvery},
        {"--late-every", &sim::FaultSettings::lateEvery},
        {"--garbage-every", &sim::FaultSettings::garbageEvery}};

    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // -h is not in the table, so it is handled before the lookup.
        if (word == "-h") {
            options.help = true;
            continue;
        }
        const auto& table = optionTable();
        // Names must match exactly, so a form such as "--link=PATH" is an unknown option.
        const auto known = std::ranges::find(table, word, &OptionHelp::name);
        if (known == table.end()) {
            return {std::nullopt,
                    word.starts_with('-') ? "unknown option " + word : "unexpected \"" + word + "\""};
        }
        // Flags only set their field and parsing goes on. So "--help --bogus" is still refused
        // rather than showing the help.
        if (known->value.empty()) {
            if (word == "--help") {
                options.help = true;
            } else if (word == "--version") {
                options.version = true;
            } else if (word == "--wire-timing") {
                options.wireTiming = true;
            }
            continue;
        }
        // A value option given as the last word has nothing to take.
        if (i + 1 >= words.size()) {
            return {std::nullopt, word + " needs a value"};
        }
        // The next word is taken as the value even if it starts with '-': "--link --flame" makes
        // "--flame" the path.
        const std::string& value = words[++i];
        if (word == "--link") {
            options.linkPath = value;
        } else if (word == "--scanner") {
            const auto setup = sim::parseScannerSetup(value);
            if (!setup) {
                return {std::nullopt, "bad scanner " + value +
                                          " (expected ADDR:SERIAL[:FW][:SB][:NOBT], e.g. 4:712345:6.0)"};
            }
            // Scanners are kept in command-line order; a repeated address is not caught here.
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
            // --late-ms and --restart-ms share one parser and differ only in the field they fill.
            const auto ms = count(value);
            if (!ms) {
                return {std::nullopt, word + " takes a number of milliseconds"};
            }
            (word == "--late-ms" ? options.faults.lateBy : options.restartTime) =
                std::chrono::milliseconds(*ms);
        } else {
            // The only value options left are the fault counters. A count of 0 is accepted.
            for (const auto& [name, member] : counters) {
                if (word == name) {
                    const auto every = count(value);
                    if (!every) {
                        return {std::nullopt, word + " takes a count"};
                    }
                    options.faults.*member = *every;
                }
            }
        }
    }
    // --link is required only when the run will actually serve, so "sptsim --help" needs no link.
    if (!options.help && !options.version && options.linkPath.empty()) {
        return {std::nullopt, "--link PATH is required"};
    }
    return {options, {}};
}

} // namespace sptsim
