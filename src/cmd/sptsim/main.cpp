// sptsim: simulated flame scanners on a pseudo-terminal, steered from standard
// input. See --help.
#include "SimNetwork.h"
#include "SimOptions.h"

#include "sim/Bus.h"
#include "sim/PtyServer.h"
#include "sim/Scenario.h"
#include "sim/SteeringCommands.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// A line longer than this is no command; it is thrown away.
constexpr std::size_t MAX_COMMAND_LENGTH = 4096;

// These are the two ends of a pipe: the signal handler writes a byte to the second, and steer's
// poll watches the first. Both hold -1 until installSignals creates the pipe.
int signalPipe[2] = {-1, -1};

// The handler only calls write, which may run in a signal handler, and restores errno for the code
// it interrupted. The pipe is non-blocking, so a full pipe drops the byte instead of hanging; a
// single unread byte is enough to wake the loop.
void onSignal(int) {
    const int saved = errno;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &wake, 1);
    errno = saved;
}

bool installSignals() {
    // O_NONBLOCK keeps the handler from ever blocking, and O_CLOEXEC keeps the pipe out of any
    // program started from here.
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // A reader of our answers that went away must not end the simulator.
    return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0 &&
           sigaction(SIGPIPE, &ignore, nullptr) == 0;
}

// Each line is flushed at once, so a reader on a pipe sees "ready" and every answer without
// waiting.
void say(const std::string& line) {
    std::cout << line << '\n' << std::flush;
}

// Runs the scenario's steps that are due; false when one of them quits.
bool playDue(sim::ScenarioPlayer& player, std::chrono::steady_clock::time_point started,
             sim::SteeringCommands& commands) {
    // elapsed is measured in whole milliseconds from the start of steering; due hands back the
    // steps whose time has come.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    for (const sim::ScenarioStep& step : player.due(elapsed)) {
        const sim::SteeringResult result = commands.execute(step.command);
        char at[32];
        // One decimal place of seconds: 1500 ms prints as "1.5 s".
        std::snprintf(at, sizeof at, "%.1f", static_cast<double>(elapsed.count()) / 1000.0);
        say(std::string("scenario ") + at + " s, line " + std::to_string(step.line) + ": " + step.command +
            ": " + (result.ok ? result.message : "error: " + result.message));
        // A quitting step stops the steps still due after it.
        if (result.quit) {
            return false;
        }
    }
    return true;
}

// Milliseconds until the scenario's next step, -1 (no limit) without one.
int waitForNextStep(const sim::ScenarioPlayer* player, std::chrono::steady_clock::time_point started) {
    const auto next = player ? player->nextAt() : std::nullopt;
    if (!next) {
        return -1;
    }
    // Rounding up keeps poll from waking a millisecond early and turning round without work. A
    // step already due gives 0, so poll returns at once.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(started + *next - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

// Takes commands until a signal or "quit", and plays the scenario if there is
// one.
void steer(sim::SteeringCommands& commands, sim::ScenarioPlayer* player) {
    const auto started = std::chrono::steady_clock::now();
    bool inputOpen = true;
    std::string pending;
    bool discarding = false;
    for (;;) {
        // Due steps run before each wait, so a step at 0 seconds runs before any input is read.
        if (player && !playDue(*player, started, commands)) {
            return;
        }
        // poll ignores an entry whose descriptor is negative. Once standard input has ended, only
        // a signal or the scenario clock can wake the loop.
        std::array<pollfd, 2> fds{{{signalPipe[0], POLLIN, 0}, {inputOpen ? STDIN_FILENO : -1, POLLIN, 0}}};
        // A timeout of -1 makes poll wait with no limit when there is no scenario step left.
        if (poll(fds.data(), fds.size(), waitForNextStep(player, started)) < 0) {
            // A signal arriving during poll gives EINTR. The byte the handler wrote is then found
            // on the next round.
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Any event on the signal pipe ends steering; the byte is never read back.
        if (fds[0].revents != 0) {
            return;
        }
        if (fds[1].revents == 0) {
            continue;
        }
        std::array<char, 1024> buffer{};
        // A command may arrive over several reads; the unfinished part waits in pending.
        const ssize_t length = read(STDIN_FILENO, buffer.data(), buffer.size());
        if (length < 0 && errno == EINTR) {
            continue;
        }
        // A read of 0 is end of input, and a negative read that is not EINTR is treated the same
        // way.
        if (length <= 0) {
            // Without a console (started in the background) the simulator
            // serves on until it is signalled.
            inputOpen = false;
            continue;
        }
        for (const char c : std::string_view(buffer.data(), static_cast<std::size_t>(length))) {
            if (c != '\n') {
                // After 4096 characters the rest of the line is dropped, and the line is reported
                // once, when its newline arrives.
                if (pending.size() < MAX_COMMAND_LENGTH) {
                    pending += c;
                } else {
                    discarding = true;
                }
                continue;
            }
            if (discarding) {
                say("error: command too long");
            } else if (pending.find_first_not_of(" \t\r") != std::string::npos) {
                const sim::SteeringResult result = commands.execute(pending);
                say(result.ok ? result.message : "error: " + result.message);
                if (result.quit) {
                    return;
                }
            }
            pending.clear();
            discarding = false;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    // Not in the usage: the shell completion asks it for the options.
    if (words.size() == 1 && words.front() == "__forms") {
        say(sptsim::synopsis());
        return 0;
    }
    // Help and version are acted on only after the whole line parses, so a bad word still gives
    // exit code 2.
    const sptsim::ParsedOptions parsed = sptsim::parseOptions(words);
    if (!parsed.options) {
        std::cerr << "sptsim: " << parsed.error << "\nTry 'sptsim --help'.\n";
        return 2;
    }
    const sptsim::SimOptions& options = *parsed.options;
    if (options.help) {
        std::cout << sptsim::usage();
        return 0;
    }
    if (options.version) {
        say(std::string("sptsim ") + SPT_VERSION);
        return 0;
    }
    std::optional<sim::ScenarioPlayer> player;
    // The scenario is loaded before the bus is built, so a bad scenario file ends the run before
    // anything is served.
    if (!options.scenario.empty()) {
        sim::ParsedScenario scenario = sim::loadScenario(options.scenario);
        if (!scenario.scenario) {
            std::cerr << "sptsim: scenario " << scenario.error << '\n';
            return 2;
        }
        player.emplace(std::move(*scenario.scenario));
    }

    sim::Bus bus;
    bus.setRestartTime(options.restartTime);
    for (const sim::ScannerSetup& setup : options.scanners) {
        // add returns false for an address that is already taken; the first duplicate ends the run
        // with exit code 2.
        if (!bus.add(setup)) {
            std::cerr << "sptsim: two scanners at address " << int{setup.address} << '\n';
            return 2;
        }
    }
    // The flame state is set after every scanner has been added, so it reaches all of them.
    bus.setFlameAll(options.flameOn);
    if (!options.networkPath.empty()) {
        // The network file is written before serving starts; failing to write it gives exit code
        // 1.
        const core::io::FileResult saved = sptsim::saveNetworkOf(options.scanners, options.networkPath);
        if (!saved.ok) {
            std::cerr << "sptsim: cannot save the network " << options.networkPath << ": " << saved.error
                      << '\n';
            return 1;
        }
    }

    sim::PtyServer server(bus);
    server.setWireTiming(options.wireTiming);
    server.setFaults(options.faults);
    if (!server.setTrace(options.tracePath)) {
        std::cerr << "sptsim: cannot write the trace " << options.tracePath << '\n';
        return 1;
    }
    // The handlers go in before start, so a SIGTERM or SIGINT after the link appears goes through
    // the pipe instead of ending the process by default.
    if (!installSignals()) {
        std::cerr << "sptsim: cannot install signal handlers\n";
        return 1;
    }
    if (!server.start(options.linkPath)) {
        std::cerr << "sptsim: " << server.lastError() << '\n';
        return 1;
    }
    // "ready" is printed only after start has succeeded.
    say("ready " + options.linkPath);

    sim::SteeringCommands commands(bus, server);
    // A null player means steering takes commands only.
    steer(commands, player ? &*player : nullptr);
    // stop runs however steering ended: on quit, on a signal or on a failed poll. Each of these
    // exits with 0.
    server.stop();
    return 0;
}
