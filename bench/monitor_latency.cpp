// Measures how soon `sptctl monitor` reports a flame change on a busy line:
// 32 simulated scanners at wire speed, flames switched through the
// simulator's steering one after another at random moments, and the time
// from each switch to the monitor's JSON line and to the message a broker's
// subscriber receives. Beside it, the same network watched in-process on the
// network window's cycle (an identity page every tick), from the switch to
// the icon's new flame state. It prints figures; it asserts nothing.
//
// Usage: monitor_latency [CHANGES]   (default 24 switches for each measure)
//
// Needs mosquitto and mosquitto_sub on the PATH; the broker runs on a free
// local port for this run only.
#include "cmd/sptctl/MonitorNetwork.h"

#include "core/link/CommPort.h"
#include "core/link/CommSettings.h"
#include "core/network/NetworkDocument.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace std::chrono;
using namespace std::chrono_literals;
using Clock = steady_clock;

namespace {

constexpr int SCANNERS = 32;
const std::string PREFIX = "bench/line";

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "monitor_latency: %s\n", why.c_str());
    std::exit(1);
}

// A child process with its standard input and output on pipes (each end
// optional).
struct Child {
    pid_t pid = -1;
    int in = -1;
    int out = -1;
    std::string pending;

    // The next whole line, or nothing by `deadline`.
    std::optional<std::string> line(Clock::time_point deadline) {
        for (;;) {
            if (const std::size_t end = pending.find('\n'); end != std::string::npos) {
                std::string text = pending.substr(0, end);
                pending.erase(0, end + 1);
                return text;
            }
            const auto left = duration_cast<milliseconds>(deadline - Clock::now()).count();
            pollfd ready{out, POLLIN, 0};
            // A deadline already passed still takes what has arrived.
            if (left < 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) {
                return std::nullopt;
            }
            char chunk[4096];
            const ssize_t n = read(out, chunk, sizeof chunk);
            if (n <= 0) {
                return std::nullopt;
            }
            pending.append(chunk, static_cast<std::size_t>(n));
        }
    }
    void say(const std::string& text) {
        if (write(in, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            fail("a child did not take its input");
        }
    }
    void end(int signal = SIGTERM) {
        if (pid > 0) {
            kill(pid, signal);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
};

Child spawn(const std::vector<std::string>& words, bool withInput) {
    int in[2] = {-1, -1};
    int out[2];
    if ((withInput && pipe2(in, O_CLOEXEC) != 0) || pipe2(out, O_CLOEXEC) != 0) {
        fail("no pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (withInput) {
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& word : copy) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    Child child;
    if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        fail("cannot start " + words[0]);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (withInput) {
        close(in[0]);
        child.in = in[1];
    }
    close(out[1]);
    child.out = out[0];
    return child;
}

int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

struct Figures {
    std::vector<double> seconds;
    int missed = 0;

    void print(const char* what) {
        std::sort(seconds.begin(), seconds.end());
        if (seconds.empty()) {
            std::printf("%-44s no change seen (%d missed)\n", what, missed);
            return;
        }
        const double median = seconds.size() % 2
                                  ? seconds[seconds.size() / 2]
                                  : (seconds[seconds.size() / 2 - 1] + seconds[seconds.size() / 2]) / 2;
        std::printf("%-44s median %.2f s   worst %.2f s   (%zu changes, %d missed)\n", what, median,
                    seconds.back(), seconds.size(), missed);
    }
};

// Scanner `address` of a monitor's JSON line, or of a subscriber's line
// "TOPIC PAYLOAD", in `state`.
bool jsonSays(const std::string& line, int address, const std::string& state) {
    return line.find("\"address\":" + std::to_string(address) + ",") != std::string::npos &&
           line.find("\"state\":\"" + state + "\"") != std::string::npos;
}

bool brokerSays(const std::string& line, int address, const std::string& state) {
    return line.rfind(PREFIX + "/scanner/" + std::to_string(address) + " ", 0) == 0 &&
           line.find("\"state\":\"" + state + "\"") != std::string::npos;
}

// Reads both children's lines until each has told the change, or 10 s.
void awaitChange(Child& monitor, Child& subscriber, int address, const std::string& state,
                 Clock::time_point start, Figures& json, Figures& broker) {
    const auto deadline = start + 10s;
    std::optional<double> toJson;
    std::optional<double> toBroker;
    while ((!toJson || !toBroker) && Clock::now() < deadline) {
        pollfd ready[2] = {{monitor.out, POLLIN, 0}, {subscriber.out, POLLIN, 0}};
        if (poll(ready, 2, 50) <= 0) {
            continue;
        }
        if (ready[0].revents) {
            while (const auto line = monitor.line(Clock::now())) {
                if (!toJson && jsonSays(*line, address, state)) {
                    toJson = duration<double>(Clock::now() - start).count();
                }
            }
        }
        if (ready[1].revents) {
            while (const auto line = subscriber.line(Clock::now())) {
                if (!toBroker && brokerSays(*line, address, state)) {
                    toBroker = duration<double>(Clock::now() - start).count();
                }
            }
        }
    }
    toJson ? json.seconds.push_back(*toJson) : void(++json.missed);
    toBroker ? broker.seconds.push_back(*toBroker) : void(++broker.missed);
}

void drain(Child& child, milliseconds span) {
    const auto until = Clock::now() + span;
    while (Clock::now() < until) {
        child.line(until);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int changes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 24;
    const std::string self = argv[0];
    const std::string bin = self.substr(0, self.find_last_of('/') + 1) + "../src/cmd/";
    char pattern[] = "/tmp/spt-monitor-latency-XXXXXX";
    if (!mkdtemp(pattern)) {
        fail("no temporary folder");
    }
    const std::filesystem::path folder = pattern;
    const std::string link = (folder / "line").string();
    const std::string network = (folder / "Line.grf").string();

    const int port = freePort();
    {
        std::ofstream config(folder / "mosquitto.conf");
        config << "listener " << port << " 127.0.0.1\nallow_anonymous true\nlog_dest none\n";
        if (const passwd* user = getpwuid(geteuid())) {
            config << "user " << user->pw_name << "\n";
        }
    }
    Child broker = spawn({"mosquitto", "-c", (folder / "mosquitto.conf").string()}, false);

    std::vector<std::string> simWords{bin + "sptsim", "--link", link, "--wire-timing", "--network", network};
    for (int address = 1; address <= SCANNERS; ++address) {
        simWords.push_back("--scanner");
        simWords.push_back(std::to_string(address) + ":" + std::to_string(100000 + address * 1111) + ":6.0");
    }
    Child sim = spawn(simWords, true);
    if (const auto ready = sim.line(Clock::now() + 10s); !ready || ready->rfind("ready", 0) != 0) {
        fail("the simulator did not start");
    }
    std::this_thread::sleep_for(300ms);

    std::mt19937 random(23);
    std::uniform_int_distribution<int> pause(300, 1300);
    std::uniform_int_distribution<int> anyScanner(1, SCANNERS);
    std::vector<bool> flameOn(SCANNERS + 1, true);
    // Switches a scanner drawn at random and tells which and to what. The
    // draw keeps the moment of the change random against the round of
    // polls: each switch follows the last one's report, which came right
    // after that scanner's poll, so a fixed step from scanner to scanner
    // would meet the round at much the same place every time.
    const auto switchOne = [&]() {
        const int address = anyScanner(random);
        flameOn[address] = !flameOn[address];
        sim.say("flame " + std::to_string(address) + (flameOn[address] ? " on\n" : " off\n"));
        return std::pair{address, std::string(flameOn[address] ? "flameOn" : "flameOff")};
    };

    // The monitor as a plant runs it.
    Figures json;
    Figures toBroker;
    {
        Child subscriber = spawn({"mosquitto_sub", "-h", "127.0.0.1", "-p", std::to_string(port), "-q", "1",
                                  "-t", PREFIX + "/scanner/+", "-F", "%t %p"},
                                 false);
        Child monitor = spawn({bin + "sptctl", "monitor", network, "--port", link, "--json", "--no-log",
                               "--mqtt", "127.0.0.1:" + std::to_string(port), "--mqtt-topic", PREFIX},
                              false);
        int first = 0;
        const auto startLimit = Clock::now() + 30s;
        while (first < SCANNERS && Clock::now() < startLimit) {
            if (monitor.line(startLimit)) {
                ++first;
            }
        }
        if (first < SCANNERS) {
            fail("the monitor did not report every scanner");
        }
        // The identity pages of the start go by first.
        drain(monitor, 8s);
        drain(subscriber, 10ms);
        for (int i = 0; i < changes; ++i) {
            const auto [address, state] = switchOne();
            awaitChange(monitor, subscriber, address, state, Clock::now(), json, toBroker);
            drain(monitor, milliseconds(pause(random)));
            drain(subscriber, 10ms);
        }
        monitor.end();
        subscriber.end();
    }

    // The network window's cycle, in-process, on the same line.
    Figures window;
    {
        core::link::CommSettings settings;
        settings.portName = link;
        core::link::CommPort commPort(settings);
        if (commPort.openResult() != core::link::CommOpenResult::Running) {
            fail("cannot open " + link);
        }
        core::network::NetworkDocument document;
        document.load(network);
        sptctl::MonitorNetwork icons(
            document, commPort, [](const core::Notice&) {}, sptctl::IdentityPages::WindowCycle);
        auto next = Clock::now();
        const auto tickUntil = [&](Clock::time_point until, const std::function<bool()>& done) {
            while (Clock::now() < until) {
                std::this_thread::sleep_until(next);
                next += sptctl::MONITOR_TICK;
                icons.tick(Clock::now());
                if (done && done()) {
                    return true;
                }
            }
            return false;
        };
        tickUntil(Clock::now() + 10s, nullptr);
        for (int i = 0; i < changes; ++i) {
            const auto [address, state] = switchOne();
            const auto start = Clock::now();
            const auto want =
                state == "flameOn" ? core::network::FlameState::On : core::network::FlameState::Off;
            std::size_t position = 0;
            while (position < icons.size() && icons.icon(position).address() != address) {
                ++position;
            }
            if (tickUntil(start + 10s, [&] { return icons.icon(position).flameState() == want; })) {
                window.seconds.push_back(duration<double>(Clock::now() - start).count());
            } else {
                ++window.missed;
            }
            tickUntil(Clock::now() + milliseconds(pause(random)), nullptr);
        }
        commPort.Close();
    }

    sim.end();
    broker.end();
    std::filesystem::remove_all(folder);

    std::printf("scanners %d at wire speed, %d flame changes for each measure\n", SCANNERS, changes);
    json.print("monitor: change to JSON line");
    toBroker.print("monitor: change to broker's subscriber");
    window.print("window's cycle: change to icon");
    std::printf("goal for the monitor: median <= 0.80 s, worst <= 1.60 s\n");
    return 0;
}
