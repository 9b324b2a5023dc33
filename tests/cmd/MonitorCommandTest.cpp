// sptctl monitor against the simulated line: the JSON lines of state changes,
// the network log it writes, its end on a signal, and its refusal of a port
// that another program holds.
#include "CmdTestSupport.h"
#include "RunningSptctl.h"
#include "TerminalSptctl.h"

#include "core/link/CommPort.h"
#include "core/network/NetworkEditing.h"
#include "core/network/NetworkFile.h"
#include "core/protocol/CommandSet.h"
#include "sim/SteeringCommands.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

namespace cmdtest {
namespace {

using namespace std::chrono_literals;

std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A log entry as the network log lays it out: the address column (27), the
// name (25), the time (28), the flame-state text (22) and, unless the flame
// is on, the reason (20). The time is taken from the line found: it is the
// one thing a test cannot know beforehand.
std::string expectedEntry(const std::string& actual, int address, const std::string& name,
                          const std::string& flameText, const std::optional<std::string>& reason) {
    const std::string time = actual.size() >= 80 ? actual.substr(52, 28) : std::string(28, '?');
    std::string entry = "  " + padded(std::to_string(address), 5) + padded(" ", 20) + padded(name, 25) +
                        time + padded(flameText, 22);
    if (reason) {
        entry += padded(*reason, 20);
    }
    return entry;
}

// The entries of a log for one scanner, in order.
std::vector<std::string> entriesFor(const std::string& log, const std::string& name) {
    std::vector<std::string> entries;
    for (const std::string& line : linesOf(log)) {
        if (line.find(name) != std::string::npos) {
            entries.push_back(line);
        }
    }
    return entries;
}

class MonitorCommandTest : public SimulatedLine {
protected:
    void SetUp() override {
        SimulatedLine::SetUp();
        auto record = core::network::NetworkRecord::createNew();
        for (const int address : {1, 4, 5}) {
            ASSERT_EQ(core::network::addScanner(record, address, "Burner " + std::to_string(address), "", ""),
                      core::network::AddOutcome::Added);
        }
        ASSERT_TRUE(core::network::storeNetworkFile(network(), record).ok);
    }

    std::string network() const { return folder.file("Boiler.grf"); }
    std::string logFile() const { return folder.file("Boiler.log"); }
    std::string logText() const {
        const std::vector<uint8_t> bytes = readBytes(logFile());
        return std::string(bytes.begin(), bytes.end());
    }

    // The JSON lines of `monitor` until one says `state` for `address`; the
    // lines of every scanner are kept in `seen`.
    static bool waitForState(RunningSptctl& monitor, int address, const std::string& state) {
        while (const auto line = monitor.nextLine()) {
            const JsonValue reading = parseJson(*line);
            if (reading["address"].integer() == address && reading["state"].text() == state) {
                return true;
            }
        }
        return false;
    }

    static std::vector<JsonValue> readingsOf(const RunningSptctl& monitor, int address) {
        std::vector<JsonValue> readings;
        for (const std::string& line : monitor.lines()) {
            JsonValue reading = parseJson(line);
            if (reading["address"].integer() == address) {
                readings.push_back(std::move(reading));
            }
        }
        return readings;
    }

    void steer(const std::string& command) {
        sim::SteeringCommands steering(bus, server);
        ASSERT_TRUE(steering.execute(command).ok) << command;
    }

    EnvironmentValue config{"XDG_CONFIG_HOME", folder.file("config")};
};

TEST_F(MonitorCommandTest, FlameSwitchedOffIsOneJsonLineAndOneLogEntryAndSigtermFinishesTheLog) {
    RunningSptctl monitor({"monitor", network(), "--port", link(), "--log"});
    for (const int address : {1, 4, 5}) {
        ASSERT_TRUE(waitForState(monitor, address, "flameOn")) << monitor.errors();
    }
    steer("flame 1 off");
    ASSERT_TRUE(waitForState(monitor, 1, "flameOff"));
    // A second in which nothing more may come for the scanner: its signal and
    // temperature move on every poll without being a change of state.
    while (monitor.nextLine(1s)) {
    }
    monitor.signal(SIGTERM);
    EXPECT_EQ(monitor.finish(), 0) << monitor.errors();

    const std::vector<JsonValue> readings = readingsOf(monitor, 1);
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[0]["flameText"].text(), "Flame On");
    EXPECT_EQ(readings[1]["flameText"].text(), "Flame Off");
    EXPECT_EQ(readings[1]["reasonText"].text(), "Signal Below Minimum");
    EXPECT_EQ(readings[1]["name"].text(), "Burner 1");
    EXPECT_EQ(readings[1]["activeFile"].text(), "A");
    EXPECT_EQ(readings[1]["commErrors"].integer(), 0);

    const std::string log = logText();
    EXPECT_EQ(log.rfind("Scanner Log file created: ", 0), 0u) << log;
    const std::vector<std::string> entries = entriesFor(log, "Burner 1");
    ASSERT_EQ(entries.size(), 2u) << log;
    // The first tick logs every scanner; then only the change.
    EXPECT_EQ(entries[0], expectedEntry(entries[0], 1, "Burner 1", "Flame On", std::nullopt));
    EXPECT_EQ(entries[1], expectedEntry(entries[1], 1, "Burner 1", "Flame Off", "Signal Below Minimum"));
    EXPECT_NE(log.find(entries[1] + "\n\n"), std::string::npos);
    // Closed as the network window closes it.
    const std::vector<std::string> lines = linesOf(log);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("Scanner Log file closed: ", 0), 0u);
    EXPECT_EQ(log.substr(log.size() - 16), "\nEnd of Log File");
}

// The reason each flame-out is logged with, on both generations of firmware:
// the monitor reads identity pages less often than the window, and its log
// must not lose what the window's has.
TEST_F(MonitorCommandTest, FlameOutEntriesKeepTheirReasons) {
    struct Case {
        int address;
        int reason;
        std::string text;
    };
    const std::vector<Case> cases{{1, 3, "Rail Signal Logic Violation"},
                                  {4, 6, "Solar Signal Logic Violation"},
                                  {5, 8, "Noise Filter Violation"}};
    RunningSptctl monitor({"monitor", network(), "--port", link(), "--log", "--json"});
    for (const Case& c : cases) {
        ASSERT_TRUE(waitForState(monitor, c.address, "flameOn")) << monitor.errors();
    }
    for (const Case& c : cases) {
        steer("reason " + std::to_string(c.address) + " " + std::to_string(c.reason));
        steer("flame " + std::to_string(c.address) + " off");
        ASSERT_TRUE(waitForState(monitor, c.address, "flameOff")) << c.text;
    }
    monitor.signal(SIGTERM);
    EXPECT_EQ(monitor.finish(), 0) << monitor.errors();
    const std::string log = logText();
    for (const Case& c : cases) {
        const std::string name = "Burner " + std::to_string(c.address);
        const std::vector<std::string> entries = entriesFor(log, name);
        ASSERT_EQ(entries.size(), 2u) << log;
        EXPECT_EQ(entries[1], expectedEntry(entries[1], c.address, name, "Flame Off", c.text));
    }
}

// The window reads one identity page per tick; the monitor reads them at
// start, after a change, and otherwise once a minute, so that a busy line
// serves status requests, and it reads them beside the status requests, not
// in their place.
TEST_F(MonitorCommandTest, IdentityPagesAreReadAtStartAndAfterAChangeOnly) {
    const std::string trace = folder.file("trace");
    ASSERT_TRUE(server.setTrace(trace));
    const core::protocol::CommandSet commands;
    const auto traceEnding = [](const core::protocol::RequestFrame& frame) {
        std::string hex;
        for (const uint8_t byte : simtest::withCrc(frame)) {
            char text[4];
            std::snprintf(text, sizeof text, " %02X", byte);
            hex += text;
        }
        return hex;
    };
    const auto frames = [&] {
        const std::vector<uint8_t> bytes = readBytes(trace);
        return linesOf(std::string(bytes.begin(), bytes.end()));
    };
    const auto identityReads = [&](int address) {
        const std::string page = traceEnding(commands.readIdentity(static_cast<uint8_t>(address)));
        const auto lines = frames();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.ends_with(page); });
    };
    RunningSptctl monitor({"monitor", network(), "--port", link(), "--no-log", "--json"});
    for (const int address : {1, 4, 5}) {
        ASSERT_TRUE(waitForState(monitor, address, "flameOn")) << monitor.errors();
    }
    // Three seconds of a steady line: a dozen ticks, no page beyond the first.
    std::this_thread::sleep_for(3s);
    for (const int address : {1, 4, 5}) {
        EXPECT_EQ(identityReads(address), 1) << address;
    }
    steer("flame 4 off");
    ASSERT_TRUE(waitForState(monitor, 4, "flameOff"));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(identityReads(4), 2);
    EXPECT_EQ(identityReads(5), 1);
    const auto lines = frames();
    const std::string page4 = traceEnding(commands.readIdentity(4));
    const auto changePage = std::find_if(lines.rbegin(), lines.rend(), [&](const std::string& line) {
        return line.ends_with(page4);
    });
    ASSERT_NE(changePage, lines.rend());
    ASSERT_NE(std::next(changePage), lines.rend());
    EXPECT_TRUE(std::next(changePage)->ends_with(traceEnding(commands.readStatus(4))))
        << "the page takes the turn of " << *std::next(changePage);
    monitor.signal(SIGTERM);
    EXPECT_EQ(monitor.finish(), 0) << monitor.errors();
}

TEST_F(MonitorCommandTest, SilentScannerGoesToItsCommunicationErrorState) {
    RunningSptctl monitor({"monitor", network(), "--port", link(), "--log", "--json"});
    ASSERT_TRUE(waitForState(monitor, 4, "flameOn")) << monitor.errors();
    steer("silent 4 on");
    ASSERT_TRUE(waitForState(monitor, 4, "commError"));
    monitor.signal(SIGTERM);
    EXPECT_EQ(monitor.finish(), 0) << monitor.errors();

    const JsonValue last = readingsOf(monitor, 4).back();
    EXPECT_EQ(last["commErrors"].integer(), 5);
    EXPECT_EQ(last["errorText"].text(), "TOUT");
    // Without "Log Comm Errors" the "TOUT" of the first failures is not
    // logged; the COMM ERROR state's own text is.
    const std::vector<std::string> entries = entriesFor(logText(), "Burner 4");
    ASSERT_EQ(entries.size(), 2u) << logText();
    EXPECT_EQ(entries[1], expectedEntry(entries[1], 4, "Burner 4", "Flame Off", ""));
    // The other scanners go on unchanged.
    EXPECT_EQ(readingsOf(monitor, 5).size(), 1u);
}

TEST_F(MonitorCommandTest, RefusesThePortAnotherProgramHolds) {
    writeText(folder.file("config/Talvo/SptComm.conf"),
              "[Settings]\nPortToUseSection=" + link() + "\nLogFileToUseSection=ENABLED\n");
    writeText(logFile(), "the log of the program that holds the port\n");
    core::link::CommSettings settings;
    settings.portName = link();
    core::link::CommPort program(settings);
    ASSERT_EQ(program.openResult(), core::link::CommOpenResult::Running);

    const Outcome run = sptctl({"monitor", network()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Port " + link() + " is in use by another program (SptComm or another monitor).\n");
    EXPECT_EQ(logText(), "the log of the program that holds the port\n");
}

TEST_F(MonitorCommandTest, TerminalShowsTheTableUntilSigint) {
    TerminalSptctl monitor({"monitor", network(), "--port", link(), "--no-log"}, folder.path().string());
    ASSERT_TRUE(monitor.waitFor("Burner 5")) << monitor.printed();
    ASSERT_TRUE(monitor.waitFor("Flame On")) << monitor.printed();
    monitor.signal(SIGINT);
    EXPECT_EQ(monitor.finish(), 0) << monitor.printed();
    EXPECT_EQ(monitor.printed().rfind("\x1b[H", 0), 0u);
    EXPECT_EQ(monitor.printed().find("{\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(logFile()));
}

} // namespace
} // namespace cmdtest
