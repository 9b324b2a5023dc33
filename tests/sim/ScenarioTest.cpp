// Scenarios: the text's steps and its refusals, the player's clock with and
// without repeats, and the built-in demonstration, every step of which a line
// of four scanners takes.
#include "SimTestSupport.h"

#include "core/protocol/StatusRecord.h"
#include "sim/Scenario.h"
#include "sim/SteeringCommands.h"

#include <fstream>

namespace simtest {
namespace {

using std::chrono::milliseconds;

// One text the parser must refuse, with the exact error it must give, line number first.
struct Refusal {
    const char* name;
    const char* text;
    const char* error;
};

class ScenarioRefusalTest : public ::testing::TestWithParam<Refusal> {};

// A refusal leaves no scenario at all, not one holding the steps read before the bad line.
TEST_P(ScenarioRefusalTest, SaysWhichLineAndWhy) {
    const sim::ParsedScenario parsed = sim::parseScenario(GetParam().text);
    EXPECT_FALSE(parsed.scenario.has_value());
    EXPECT_EQ(parsed.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScenarioRefusalTest,
    ::testing::Values(
        Refusal{"TimeGoesBack", "2 flame 1 off\n1 flame 1 on\n", "line 2: the steps' times may not go back"},
        Refusal{"NoCommand", "# start\n\n3\n", "line 3: a step needs a steering command after its time"},
        Refusal{"NoTime", "flame 1 off\n",
                "line 1: expected SECONDS COMMAND or repeat SECONDS, not flame 1 off"},
        Refusal{"NegativeTime", "-1 flame 1 off\n",
                "line 1: expected SECONDS COMMAND or repeat SECONDS, not -1 flame 1 off"},
        Refusal{"RepeatTooShort", "5 flame 1 off\nrepeat 5\n",
                "line 2: repeat takes the seconds of one round, longer than the last step's time"},
        Refusal{"RepeatWithoutSteps", "# nothing\nrepeat 10\n",
                "line 2: a scenario that repeats needs steps"},
        Refusal{"StepAfterRepeat", "1 flame 1 off\nrepeat 10\n11 flame 1 on\n",
                "line 3: nothing may follow repeat"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The text mixes CRLF, tabs, repeated spaces, a blank line and a last line with no newline.
TEST(ScenarioTest, StepsKeepTheirTimeCommandAndLine) {
    const sim::ParsedScenario parsed =
        sim::parseScenario("# trip\n0.25 reason 4 7\r\n  1.5\tflame 4   off \n\n2 flame 4 on\nrepeat 3.5");
    ASSERT_TRUE(parsed.scenario.has_value()) << parsed.error;
    const std::vector<sim::ScenarioStep>& steps = parsed.scenario->steps;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].at, milliseconds(250));
    EXPECT_EQ(steps[0].command, "reason 4 7");
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].at, milliseconds(1500));
    // Spaces inside a command are kept as written; only its ends are trimmed.
    EXPECT_EQ(steps[1].command, "flame 4   off");
    EXPECT_EQ(steps[2].line, 5);
    EXPECT_EQ(parsed.scenario->repeatEvery, milliseconds(3500));
}

std::vector<std::string> commandsOf(const std::vector<sim::ScenarioStep>& steps) {
    std::vector<std::string> commands;
    for (const sim::ScenarioStep& step : steps) {
        commands.push_back(step.command);
    }
    return commands;
}

// Steps with the same time come out together in text order, and each step whose time is at or
// before the given moment is handed out exactly once.
TEST(ScenarioTest, PlayerHandsOutEachStepOnceWhenItsTimeHasCome) {
    sim::ScenarioPlayer player(*sim::parseScenario("1 a\n1 b\n3 c\n").scenario);
    EXPECT_EQ(player.nextAt(), milliseconds(1000));
    EXPECT_TRUE(player.due(milliseconds(999)).empty());
    EXPECT_EQ(commandsOf(player.due(milliseconds(1000))), (std::vector<std::string>{"a", "b"}));
    // Steps already handed out are not given again, and c at 3000 ms is not yet due at 2000.
    EXPECT_TRUE(player.due(milliseconds(2000)).empty());
    EXPECT_EQ(player.nextAt(), milliseconds(3000));
    EXPECT_EQ(commandsOf(player.due(milliseconds(60000))), (std::vector<std::string>{"c"}));
    // Without repeat there is no next time once the last step is out, and later calls return
    // nothing.
    EXPECT_EQ(player.nextAt(), std::nullopt);
    EXPECT_TRUE(player.due(milliseconds(120000)).empty());
}

// With repeat 5, a step comes due at its own time plus each multiple of 5000 ms: a at 0, 5000,
// 10000, 15000 and b at 2000, 7000, 12000, 17000.
TEST(ScenarioTest, RepeatingPlayerStartsEveryRoundOnTime) {
    sim::ScenarioPlayer player(*sim::parseScenario("0 a\n2 b\nrepeat 5\n").scenario);
    EXPECT_EQ(commandsOf(player.due(milliseconds(0))), (std::vector<std::string>{"a"}));
    EXPECT_EQ(commandsOf(player.due(milliseconds(4999))), (std::vector<std::string>{"b"}));
    EXPECT_EQ(player.nextAt(), milliseconds(5000));
    EXPECT_EQ(commandsOf(player.due(milliseconds(5000))), (std::vector<std::string>{"a"}));
    EXPECT_EQ(player.nextAt(), milliseconds(7000));
    // A clock that jumped (a suspended machine) gets every step it passed, in
    // order, and the rounds stay on their times.
    EXPECT_EQ(commandsOf(player.due(milliseconds(15000))), (std::vector<std::string>{"b", "a", "b", "a"}));
    EXPECT_EQ(player.nextAt(), milliseconds(17000));
}

// "demo" names the built-in scenario rather than a file; a file's errors are prefixed by its path,
// and a file that does not exist is reported as unreadable.
TEST(ScenarioTest, LoadsTheDemonstrationByNameAndFilesByPath) {
    EXPECT_TRUE(sim::loadScenario("demo").scenario.has_value());
    TempFolder folder;
    const std::string path = folder.file("steps.txt");
    EXPECT_EQ(sim::loadScenario(path).error, "cannot read " + path);
    std::ofstream(path) << "1 flame 1 off\nrepeat 1\n";
    EXPECT_EQ(sim::loadScenario(path).error,
              path + ", line 2: repeat takes the seconds of one round, longer than the last step's time");
}

// Scanners at addresses 1 to 4, as the demonstrations put on their line.
class DemoScenarioTest : public ServedBusTest {
protected:
    void SetUp() override {
        for (const char* setup : {"1:123456:5.5", "2:354321:5.6", "3:654321:5.7", "4:712345:6.0"}) {
            ASSERT_TRUE(bus.add(*sim::parseScannerSetup(setup)));
        }
        // The server starts only after all four scanners are on the bus.
        ASSERT_TRUE(server.start(link()));
    }

    core::protocol::CommandSet commands;
};

// The steps are run directly, without the player's clock, so one round runs once; each must
// succeed, and a failure names its line and command.
TEST_F(DemoScenarioTest, EveryStepIsTakenAndTheLineEndsAsItBegan) {
    const sim::ParsedScenario demo = sim::parseScenario(sim::demoScenarioText());
    ASSERT_TRUE(demo.scenario.has_value()) << demo.error;
    ASSERT_TRUE(demo.scenario->repeatEvery.has_value());
    // One round within the network's retry of silent scanners, so that the
    // silent one is back for it.
    EXPECT_LE(*demo.scenario->repeatEvery, milliseconds(120000));
    // Steering acts on the same bus and server that the line client reaches.
    sim::SteeringCommands steering(bus, server);
    for (const sim::ScenarioStep& step : demo.scenario->steps) {
        EXPECT_TRUE(steering.execute(step.command).ok) << "line " << step.line << ": " << step.command;
    }
    LineClient client(link());
    // The scanner that misses polls misses exactly four.
    for (int missed = 0; missed < 4; ++missed) {
        // An empty result means no reply came within 200 ms to a read expecting the 44 status
        // bytes.
        EXPECT_TRUE(client.exchange(withCrc(commands.readStatus(2)), 44, 200ms).empty()) << missed;
    }
    // After a round every burner burns and every scanner answers again.
    for (uint8_t address = 1; address <= 4; ++address) {
        // All four addresses, the one that missed polls included, must answer with a status record
        // showing flame on.
        const auto status = core::protocol::StatusRecord::fromBytes(
            client.exchange(withCrc(commands.readStatus(address)), 44));
        ASSERT_TRUE(status.has_value()) << int{address};
        EXPECT_TRUE(status->flameOn()) << int{address};
    }
}

} // namespace
} // namespace simtest
