// Measures the link against the simulator at real wire speed: how many status
// exchanges per second the worker achieves with 32 scanners, against what the
// link's own timing rules allow, and how much CPU the worker spends per
// exchange and while idle.
//
// Usage: link_throughput [SECONDS]   (default 30)
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/link/CommSettings.h"
#include "core/link/ExchangeTiming.h"
#include "core/protocol/CommandSet.h"
#include "core/protocol/RequestFrame.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace core::link;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

constexpr int SCANNERS = 32;

// CPU time of every thread of this process but the calling one, in seconds:
// the link worker, as it is the only other thread. schedstat counts in
// nanoseconds, finer than the tick-based rusage figures.
double otherThreadsCpuSeconds() {
    const std::string self = std::to_string(gettid());
    double total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == self) {
            continue;
        }
        std::ifstream schedstat(task.path() / "schedstat");
        long long runNs = 0;
        if (schedstat >> runNs) {
            total += runNs / 1e9;
        }
    }
    return total;
}

// What one sleep and wake-up costs this thread on this machine: on a virtual
// machine it dominates the worker's figure, which is a handful of them per
// exchange (the 2 ms and 10 ms spacings and the waits for the reply).
double wakeupCostMicroseconds() {
    const auto ownCpu = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec + now.tv_nsec / 1e9;
    };
    constexpr int rounds = 500;
    const double start = ownCpu();
    for (int i = 0; i < rounds; ++i) {
        std::this_thread::sleep_for(2ms);
    }
    return (ownCpu() - start) * 1e6 / rounds;
}

struct WorkerCpu {
    double start = otherThreadsCpuSeconds();
    double elapsed() const { return otherThreadsCpuSeconds() - start; }
};

pid_t startSimulator(const std::string& sim, const std::string& link) {
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        std::vector<std::string> words{sim, "--link", link, "--wire-timing"};
        for (int address = 1; address <= SCANNERS; ++address) {
            words.push_back("--scanner");
            words.push_back(std::to_string(address) + ":" + std::to_string(100000 + address * 1111));
        }
        std::vector<char*> argv;
        for (auto& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        execv(sim.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[512];
    if (!std::fgets(line, sizeof line, lines) || std::string(line).rfind("ready", 0) != 0) {
        std::fprintf(stderr, "the simulator did not start\n");
        std::exit(1);
    }
    return child;
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    const std::string self = argv[0];
    const std::string folder = self.substr(0, self.find_last_of('/') + 1);
    const std::string sim = folder + "../src/cmd/sptsim";
    const std::string link = "/tmp/spt-bench-" + std::to_string(getpid());
    const pid_t simulator = startSimulator(sim, link);

    CommSettings settings;
    settings.portName = link;
    CommPort port(settings);
    if (port.openResult() != CommOpenResult::Running) {
        std::fprintf(stderr, "cannot open %s\n", link.c_str());
        kill(simulator, SIGTERM);
        return 1;
    }

    // Idle: the port open, messages registered, nothing pending.
    std::vector<std::unique_ptr<CommMessage>> messages;
    for (int address = 1; address <= SCANNERS; ++address) {
        messages.push_back(std::make_unique<CommMessage>());
        messages.back()->ownerKey = address;
        port.Register(*messages.back(), false);
    }
    const WorkerCpu idleCpu;
    std::this_thread::sleep_for(5s);
    const double idleSeconds = idleCpu.elapsed();

    // Busy: every message asks again as soon as its exchange ends.
    const core::protocol::CommandSet commands;
    for (int address = 1; address <= SCANNERS; ++address) {
        core::protocol::fillMessage(*messages[address - 1],
                                    commands.readStatus(static_cast<uint8_t>(address)));
        port.submit(*messages[address - 1]);
    }
    const WorkerCpu busyCpu;
    const auto start = steady_clock::now();
    long exchanges = 0;
    long good = 0;
    while (steady_clock::now() - start < std::chrono::seconds(seconds)) {
        for (auto& message : messages) {
            const int32_t status = message->status.load(std::memory_order_acquire);
            if (status != COMM_NONE) {
                ++exchanges;
                good += status == COMM_DONE;
                port.submit(*message);
            }
        }
        std::this_thread::sleep_for(1ms);
    }
    const double elapsed = duration<double>(steady_clock::now() - start).count();
    const double busySeconds = busyCpu.elapsed();

    const int requestBytes = messages[0]->requestLength;
    const int replyBytes = messages[0]->replyLength;
    const double exchangeMs = exchangeLineMs(requestBytes, replyBytes, CommSettings{}.baudRate);
    const double allowed = 1000 / exchangeMs;
    const double achieved = exchanges / elapsed;

    std::printf("scanners                      %d\n", SCANNERS);
    std::printf("seconds                       %.1f\n", elapsed);
    std::printf("exchanges                     %ld (%ld good)\n", exchanges, good);
    std::printf("exchanges per second          %.2f\n", achieved);
    std::printf("allowed by the link's timing  %.2f  (%.2f ms per exchange)\n", allowed, exchangeMs);
    std::printf("ratio                         %.3f  (target 0.95 or better)\n", achieved / allowed);
    std::printf("worker CPU per exchange       %.4f ms  (target under 0.05 ms)\n",
                exchanges ? busySeconds * 1000 / exchanges : 0.0);
    std::printf("one sleep and wake-up costs   %.1f us of CPU on this machine\n", wakeupCostMicroseconds());
    std::printf("worker CPU while idle         %.3f ms over 5 s\n", idleSeconds * 1000);

    for (auto& message : messages) {
        port.withdraw(*message);
    }
    port.Close();
    kill(simulator, SIGTERM);
    waitpid(simulator, nullptr, 0);
    return 0;
}
