/*
 * Turns scenario text into timed steps and hands them out as time passes. parseScenario reads line
 * by line and refuses at the first line it cannot take. loadScenario gets the text from the
 * built-in demonstration or a file. ScenarioPlayer walks the steps with a cursor and a round
 * counter, offsetting each round by the repeat length.
 */
#include "sim/Scenario.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace sim {

namespace {

constexpr std::string_view SPACE = " \t\r";

std::string_view trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(SPACE);
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(SPACE) - start + 1);
}

// Seconds, decimals allowed, as milliseconds.
std::optional<std::chrono::milliseconds> secondsOf(std::string_view text) {
    double seconds = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, seconds, std::chars_format::fixed);
    // A day is far beyond any demonstration; the bound keeps the conversion
    // in range.
    constexpr double MAX_SECONDS = 86400;
    // Written as !(seconds >= 0) so that a NaN, for which every comparison is false, is refused
    // too; under the fixed format "1e3" stops at the e and is refused.
    if (text.empty() || error != std::errc() || next != end || !(seconds >= 0) || seconds > MAX_SECONDS) {
        return std::nullopt;
    }
    // Rounded to the nearest millisecond, so 0.0004 seconds becomes 0.
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

ParsedScenario refused(int line, const std::string& why) {
    return {std::nullopt, "line " + std::to_string(line) + ": " + why};
}

} // namespace

ParsedScenario parseScenario(std::string_view text) {
    Scenario scenario;
    int number = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t end = std::min(text.find('\n', position), text.size());
        const std::string_view line = trimmed(text.substr(position, end - position));
        position = end + 1;
        ++number;
        // Comment and blank lines still count, so reported numbers match the file's lines.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (scenario.repeatEvery) {
            return refused(number, "nothing may follow repeat");
        }
        const std::size_t gap = line.find_first_of(SPACE);
        const std::string_view first = line.substr(0, gap);
        const std::string_view rest = gap == std::string_view::npos ? "" : trimmed(line.substr(gap));
        if (first == "repeat") {
            const auto every = secondsOf(rest);
            const auto last =
                scenario.steps.empty() ? std::chrono::milliseconds(0) : scenario.steps.back().at;
            // The round must outlast the last step, so each round's steps come strictly after the
            // previous round's: with steps up to 95 s, repeat 95 is refused and repeat 120 taken.
            if (!every || *every <= last || every->count() == 0) {
                return refused(number,
                               "repeat takes the seconds of one round, longer than the last step's time");
            }
            scenario.repeatEvery = every;
            continue;
        }
        const auto at = secondsOf(first);
        if (!at) {
            return refused(number, "expected SECONDS COMMAND or repeat SECONDS, not " + std::string(line));
        }
        if (rest.empty()) {
            return refused(number, "a step needs a steering command after its time");
        }
        // Equal times keep their order: the demonstration's "5 reason 4 7" is handed out before "5
        // flame 4 off".
        if (!scenario.steps.empty() && *at < scenario.steps.back().at) {
            return refused(number, "the steps' times may not go back");
        }
        scenario.steps.push_back({*at, std::string(rest), number});
    }
    // A repeat with no steps before it passes the check above and is caught only here, reported
    // against the last line counted.
    if (scenario.repeatEvery && scenario.steps.empty()) {
        return refused(number, "a scenario that repeats needs steps");
    }
    return {scenario, {}};
}

std::string_view demoScenarioText() {
    return "# The demonstration on the scanners at addresses 1 to 4.\n"
           "# Burner 4 goes out on a weak signal and is lit again.\n"
           "5 reason 4 7\n"
           "5 flame 4 off\n"
           "15 flame 4 on\n"
           "# Burner 2 misses four polls in a row, then answers again.\n"
           "22 silent 2 4\n"
           "# Burner 3 falls silent: after five missed polls the network shows it\n"
           "# as a communication error, and tries it again every two minutes.\n"
           "35 silent 3 on\n"
           "# Burner 1 trips on its flame signal logic and is lit again.\n"
           "50 reason 1 5\n"
           "50 flame 1 off\n"
           "58 flame 1 on\n"
           "# Burner 3 answers again, in time for the retry at two minutes.\n"
           "95 silent 3 off\n"
           "repeat 120\n";
}

ParsedScenario loadScenario(const std::string& nameOrPath) {
    // The name is checked first, so a file called demo is never read.
    if (nameOrPath == DEMO_SCENARIO_NAME) {
        return parseScenario(demoScenarioText());
    }
    std::ifstream file(nameOrPath, std::ios::binary);
    std::ostringstream text;
    if (!file || !(text << file.rdbuf())) {
        return {std::nullopt, "cannot read " + nameOrPath};
    }
    ParsedScenario parsed = parseScenario(text.str());
    if (!parsed.scenario) {
        parsed.error = nameOrPath + ", " + parsed.error;
    }
    return parsed;
}

std::vector<ScenarioStep> ScenarioPlayer::due(std::chrono::milliseconds elapsed) {
    std::vector<ScenarioStep> steps;
    // Catches up across as many rounds as have passed: on a first call at 250 s the demonstration
    // hands out rounds 0 and 1 in full, then round 2's two steps due at 245 s.
    while (const auto at = nextAt()) {
        if (*at > elapsed) {
            break;
        }
        steps.push_back(scenario_.steps[next_]);
        // Only a repeating scenario wraps; otherwise next_ stays past the end and nextAt gives
        // nullopt from then on.
        if (++next_ == scenario_.steps.size() && scenario_.repeatEvery) {
            next_ = 0;
            ++round_;
        }
    }
    return steps;
}

std::optional<std::chrono::milliseconds> ScenarioPlayer::nextAt() const {
    if (next_ >= scenario_.steps.size()) {
        return std::nullopt;
    }
    const std::chrono::milliseconds roundStart =
        scenario_.repeatEvery ? *scenario_.repeatEvery * round_ : std::chrono::milliseconds(0);
    return roundStart + scenario_.steps[next_].at;
}

} // namespace sim
