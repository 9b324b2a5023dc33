// sptsim: simulated flame scanners on a pseudo-terminal, steered from standard
// input. See --help.
#include "SimNetwork.h"
#include "SimOptions.h"

#include "sim/Bus.h"
#include "sim/PtyServer.h"
#include "sim/SteeringCommands.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// A line longer than this is no command; it is thrown away.
constexpr std::size_t MAX_COMMAND_LENGTH = 4096;

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const int saved = errno;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &wake, 1);
    errno = saved;
}

bool installSignals() {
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

void say(const std::string& line) {
    std::cout << line << '\n' << std::flush;
}

// Takes commands until a signal or "quit".
void steer(sim::SteeringCommands& commands) {
    bool inputOpen = true;
    std::string pending;
    bool discarding = false;
    for (;;) {
        std::array<pollfd, 2> fds{{{signalPipe[0], POLLIN, 0}, {inputOpen ? STDIN_FILENO : -1, POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[0].revents != 0) {
            return;
        }
        if (fds[1].revents == 0) {
            continue;
        }
        std::array<char, 1024> buffer{};
        const ssize_t length = read(STDIN_FILENO, buffer.data(), buffer.size());
        if (length < 0 && errno == EINTR) {
            continue;
        }
        if (length <= 0) {
            // Without a console (started in the background) the simulator
            // serves on until it is signalled.
            inputOpen = false;
            continue;
        }
        for (const char c : std::string_view(buffer.data(), static_cast<std::size_t>(length))) {
            if (c != '\n') {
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

    sim::Bus bus;
    bus.setRestartTime(options.restartTime);
    for (const sim::ScannerSetup& setup : options.scanners) {
        if (!bus.add(setup)) {
            std::cerr << "sptsim: two scanners at address " << int{setup.address} << '\n';
            return 2;
        }
    }
    bus.setFlameAll(options.flameOn);
    if (!options.networkPath.empty()) {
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
    if (!installSignals()) {
        std::cerr << "sptsim: cannot install signal handlers\n";
        return 1;
    }
    if (!server.start(options.linkPath)) {
        std::cerr << "sptsim: " << server.lastError() << '\n';
        return 1;
    }
    say("ready " + options.linkPath);

    sim::SteeringCommands commands(bus, server);
    steer(commands);
    server.stop();
    return 0;
}
