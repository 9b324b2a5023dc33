// sptctl monitor on a line that a scenario steers by the clock, as the
// demonstration without a display runs: the monitor sees the burner go out
// with its first-out reason and come back, in its JSON lines and in the log,
// and the scanner that misses polls and answers again.
#include "CmdTestSupport.h"
#include "RunningSptctl.h"

#include "core/network/NetworkEditing.h"
#include "core/network/NetworkFile.h"
#include "sim/Scenario.h"
#include "sim/SteeringCommands.h"

#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace cmdtest {
namespace {

using namespace std::chrono_literals;

// Plays a scenario on the line from a thread of its own, by its own clock, as
// the simulator does; stops when its steps are done or when it is destroyed.
class PlayedScenario {
public:
    PlayedScenario(sim::Bus& bus, sim::PtyServer& server, std::string_view text)
        : m_player(*sim::parseScenario(text).scenario),
          m_thread([this, &bus, &server](std::stop_token stop) { play(stop, bus, server); }) {}

    // The commands the line refused, once every step has run.
    std::vector<std::string> refusals() {
        m_thread.join();
        return m_refusals;
    }

private:
    void play(std::stop_token stop, sim::Bus& bus, sim::PtyServer& server) {
        sim::SteeringCommands steering(bus, server);
        const auto started = std::chrono::steady_clock::now();
        while (!stop.stop_requested() && m_player.nextAt()) {
            std::this_thread::sleep_for(10ms);
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started);
            for (const sim::ScenarioStep& step : m_player.due(elapsed)) {
                if (!steering.execute(step.command).ok) {
                    m_refusals.push_back(step.command);
                }
            }
        }
    }

    sim::ScenarioPlayer m_player;
    std::vector<std::string> m_refusals;
    std::jthread m_thread;
};

class MonitorScenarioTest : public SimulatedLine {
protected:
    void SetUp() override {
        SimulatedLine::SetUp();
        auto record = core::network::NetworkRecord::createNew();
        for (const int address : {4, 5}) {
            ASSERT_EQ(core::network::addScanner(record, address, "Burner " + std::to_string(address), "", ""),
                      core::network::AddOutcome::Added);
        }
        ASSERT_TRUE(core::network::storeNetworkFile(network(), record).ok);
    }

    std::string network() const { return folder.file("Plant.grf"); }
    std::string logText() const {
        const std::vector<uint8_t> bytes = readBytes(folder.file("Plant.log"));
        return std::string(bytes.begin(), bytes.end());
    }

    EnvironmentValue config{"XDG_CONFIG_HOME", folder.file("config")};
};

// The monitor's JSON lines, every one kept: what happens on the line at one
// moment is told in the order the exchanges end, so each reading is looked
// for among all those after the event it follows.
class Readings {
public:
    explicit Readings(RunningSptctl& monitor) : m_monitor(monitor) {}

    // The position of the first reading from `from` on in which `address`
    // reads as `matches` says; nothing once the monitor has stopped telling.
    template <typename Match> std::optional<std::size_t> find(int address, Match matches, std::size_t from = 0) {
        for (std::size_t p = from;; ++p) {
            if (p == m_seen.size()) {
                const auto line = m_monitor.nextLine();
                if (!line) {
                    return std::nullopt;
                }
                m_seen.push_back(parseJson(*line));
            }
            if (m_seen[p]["address"].integer() == address && matches(m_seen[p])) {
                return p;
            }
        }
    }

    const JsonValue& operator[](std::size_t position) const { return m_seen[position]; }

private:
    RunningSptctl& m_monitor;
    std::vector<JsonValue> m_seen;
};

TEST_F(MonitorScenarioTest, SeesTheTripWithItsReasonAndTheScannerThatMissedPolls) {
    RunningSptctl monitor({"monitor", network(), "--port", link(), "--log", "--json"});
    Readings readings(monitor);
    const auto flameOn = [](const JsonValue& reading) { return reading["state"].text() == "flameOn"; };
    ASSERT_TRUE(readings.find(4, flameOn)) << monitor.errors();
    ASSERT_TRUE(readings.find(5, flameOn)) << monitor.errors();

    PlayedScenario scenario(bus, server,
                            "0.1 reason 4 7\n"
                            "0.1 flame 4 off\n"
                            "1.5 flame 4 on\n"
                            "1.5 silent 5 2\n");
    const auto tripped = readings.find(4, [](const JsonValue& r) { return r["state"].text() == "flameOff"; });
    ASSERT_TRUE(tripped);
    EXPECT_EQ(readings[*tripped]["reasonText"].text(), "Signal Below Threshold");
    EXPECT_TRUE(readings.find(4, flameOn, *tripped));
    const auto missed = readings.find(5, [](const JsonValue& r) { return r["errorText"].text() == "TOUT"; }, *tripped);
    ASSERT_TRUE(missed);
    EXPECT_GE(readings[*missed]["commErrors"].integer(), 1);
    const auto back = readings.find(5, [](const JsonValue& r) { return r["commErrors"].integer() == 0; }, *missed);
    ASSERT_TRUE(back);
    EXPECT_EQ(readings[*back]["state"].text(), "flameOn");
    EXPECT_EQ(scenario.refusals(), std::vector<std::string>{});

    monitor.signal(SIGTERM);
    EXPECT_EQ(monitor.finish(), 0) << monitor.errors();
    std::vector<std::string> burner4;
    for (const std::string& line : linesOf(logText())) {
        if (line.find("Burner 4") != std::string::npos) {
            burner4.push_back(line);
        }
    }
    ASSERT_EQ(burner4.size(), 3u) << logText();
    EXPECT_NE(burner4[1].find("Flame Off"), std::string::npos) << burner4[1];
    EXPECT_NE(burner4[1].find("Signal Below Threshold"), std::string::npos) << burner4[1];
    EXPECT_NE(burner4[2].find("Flame On"), std::string::npos) << burner4[2];
    EXPECT_EQ(logText().substr(logText().size() - 16), "\nEnd of Log File");
}

} // namespace
} // namespace cmdtest
