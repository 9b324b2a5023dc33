#pragma once
// A scenario: steering commands at set times, so that a simulated line shows
// on its own what a plant shows (a burner going out, a scanner falling
// silent) without anyone typing at the simulator.
//
// The text has one step a line: SECONDS COMMAND, the time counted from the
// start (decimals allowed, never going back) and a steering command as sptsim
// takes it on standard input. "repeat SECONDS" as the last line starts the
// scenario again that long after its start. Blank lines and lines starting
// with '#' are comments.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct ScenarioStep {
    std::chrono::milliseconds at{0};
    std::string command;
    // Where it stands in the text, for reports.
    int line = 0;
};

struct Scenario {
    std::vector<ScenarioStep> steps;
    // The length of one round when the scenario repeats.
    std::optional<std::chrono::milliseconds> repeatEvery;
};

struct ParsedScenario {
    std::optional<Scenario> scenario;
    // "line N: why" when the text was refused.
    std::string error;
};

ParsedScenario parseScenario(std::string_view text);

// The name that stands for the built-in demonstration where a scenario file is
// expected.
inline constexpr std::string_view DEMO_SCENARIO_NAME = "demo";

// The demonstration on scanners 1 to 4, repeated every two minutes: within
// the first minute a burner goes out with its first-out reason and comes back,
// a scanner misses a few polls and answers again, and another falls silent;
// that one answers again before the network's retry of silent scanners two
// minutes after the start.
std::string_view demoScenarioText();

// The built-in demonstration for DEMO_SCENARIO_NAME, otherwise the file at
// `nameOrPath`; `error` says why neither could be had.
ParsedScenario loadScenario(const std::string& nameOrPath);

// Plays a scenario against a clock its owner keeps: each step is handed out
// once, in order, when its time has come.
class ScenarioPlayer {
public:
    explicit ScenarioPlayer(Scenario scenario) : scenario_(std::move(scenario)) {}

    // The steps due by `elapsed` since the start that have not been handed
    // out yet; in a repeating scenario, those of every round that has come.
    std::vector<ScenarioStep> due(std::chrono::milliseconds elapsed);
    // When the next step is due, counted from the start; nullopt once the
    // last step of a scenario that does not repeat has been handed out.
    std::optional<std::chrono::milliseconds> nextAt() const;

private:
    Scenario scenario_;
    std::size_t next_ = 0;
    long round_ = 0;
};

} // namespace sim
