// status, identity and poll against simulated scanners, and the exit codes
// that scripts rely on: 1 when a scanner does not answer, 2 for everything
// that is wrong before the line is used.
#include "CmdTestSupport.h"

#include <cstring>
#include <optional>

namespace cmdtest {
namespace {

class LineCommandsTest : public SimulatedLine {};

// One steered state of scanner 4 and what status --json must then report. The flame and
// temperature are set on the bus, a fault word is optional, and the case gives the expected
// flameOn, word, fault texts and temperature text.
struct StatusCase {
    const char* name;
    bool flame;
    int temperature;
    std::optional<uint32_t> faultWord; // steered after the temperature
    // Can differ from flame: a critical fault reports the flame off although the bus was set to
    // flame on.
    bool flameOn;
    // Can differ from faultWord: the hot scanner reports bit 19 although no word was steered.
    uint32_t reportedWord;
    std::vector<std::string> faults;
    const char* temperatureText;
};

TEST_F(LineCommandsTest, StatusJsonDecodesWhatTheScannerReports) {
    // The temperature text gives Celsius, then Fahrenheit with the fraction dropped. For example,
    // 97 C is 206.6 F and shows as 206; 25 C gives 77 F. The two plain faults are bits 1 and 22,
    // each listed with its bit number.
    const std::vector<StatusCase> cases{
        {"flame on, no faults", true, 25, std::nullopt, true, 0, {"No Scanner Faults"}, "25 C  (77 F)"},
        {"flame off", false, 60, std::nullopt, false, 0, {"No Scanner Faults"}, "60 C  (140 F)"},
        {"two plain faults",
         true,
         25,
         (1u << 1) | (1u << 22),
         true,
         (1u << 1) | (1u << 22),
         {"bit 1      Instruction Execution Error", "bit 22    Remote File Select Error"},
         "25 C  (77 F)"},
        {"hot scanner warns",
         true,
         97,
         std::nullopt,
         true,
         1u << 19,
         {"bit 19    Over-temp Warning"},
         "97 C  (206 F)"},
        {"critical fault stops the flame",
         true,
         25,
         1u << 7,
         false,
         1u << 7,
         {"Critical Error Detected", "bit 7      Critical Error"},
         "25 C  (77 F)"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case steers the same scanner on one bus, so flame and temperature are set anew
        // each time.
        ASSERT_TRUE(bus.setFlame(4, c.flame));
        ASSERT_TRUE(bus.setTemperature(4, c.temperature));
        // Without a fault word, the case keeps whatever word the bus has, which the reset at the
        // end of the loop leaves at zero.
        if (c.faultWord) {
            ASSERT_TRUE(bus.setFaultWord(4, *c.faultWord));
        }

        const Outcome run = sptctl({"status", "--port", link(), "--address", "4", "--json"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const JsonValue status = run.json();
        EXPECT_EQ(status["address"].integer(), 4);
        EXPECT_EQ(status["flameOn"].boolean(), c.flameOn);
        EXPECT_EQ(status["temperatureC"].integer(), c.temperature);
        EXPECT_EQ(status["temperatureText"].text(), c.temperatureText);
        EXPECT_EQ(status["faultWord"].integer(), c.reportedWord);
        EXPECT_EQ(status["faults"].texts(), c.faults);
        // The factory's file A: 28 Hz, 6 Hz wide, -20 dB.
        EXPECT_EQ(status["activeFile"].text(), "A");
        EXPECT_EQ(status["frequencyHz"].integer(), 28);
        EXPECT_EQ(status["bandwidthHz"].integer(), 6);
        EXPECT_DOUBLE_EQ(status["thresholdDb"].number(), -20.0);

        // A critical fault stays until cleared; the next case starts clean.
        bus.setFaultWord(4, 0);
    }
}

TEST_F(LineCommandsTest, IdentityJsonNamesSerialModelAndFirmware) {
    struct Case {
        int address;
        long long serial;
        const char* serialText;
        long long model;
        const char* modelText;
        const char* firmware;
    };
    // For the second scanner the model number and its text differ: model 4 is shown as "3+", and
    // the model name is "Talvo" followed by that text.
    for (const Case& c :
         {Case{1, 123456, "123456", 1, "1", "5.5"}, Case{4, 712345, "712345", 4, "3+", "6.0"}}) {
        SCOPED_TRACE(c.address);
        const Outcome run =
            sptctl({"identity", "--port", link(), "--address", std::to_string(c.address), "--json"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const JsonValue identity = run.json();
        EXPECT_EQ(identity["address"].integer(), c.address);
        EXPECT_EQ(identity["serial"].integer(), c.serial);
        EXPECT_EQ(identity["serialText"].text(), c.serialText);
        EXPECT_EQ(identity["model"].integer(), c.model);
        EXPECT_EQ(identity["modelText"].text(), c.modelText);
        EXPECT_EQ(identity["modelName"].text(), std::string("Talvo") + c.modelText);
        EXPECT_EQ(identity["firmware"].text(), c.firmware);
    }
}

TEST_F(LineCommandsTest, PollCountsEachScannersOutcomes) {
    // Two seconds: the silent address costs a whole read time-out (about one
    // second) per exchange, and must have finished at least one.
    const Outcome run =
        sptctl({"poll", "--port", link(), "--addresses", "1,4,9", "--seconds", "2", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonValue poll = run.json();
    const JsonValue& byAddress = poll["byAddress"];
    // Each answering scanner must finish some exchanges with no error of any kind.
    for (const char* answering : {"1", "4"}) {
        SCOPED_TRACE(answering);
        EXPECT_GT(byAddress[answering]["done"].integer(), 0);
        EXPECT_EQ(byAddress[answering]["shortReply"].integer(), 0);
        EXPECT_EQ(byAddress[answering]["crcError"].integer(), 0);
        EXPECT_EQ(byAddress[answering]["failed"].integer(), 0);
    }
    const JsonValue& silent = byAddress["9"];
    EXPECT_EQ(silent["done"].integer(), 0);
    // In two seconds, at least one of the silent address's exchanges ends as a short reply or a
    // failure.
    EXPECT_GE(silent["shortReply"].integer() + silent["failed"].integer(), 1);

    // The four outcome counts of every address must add up to the total exchanges, so each
    // exchange is counted in exactly one outcome.
    long long sum = 0;
    for (const char* address : {"1", "4", "9"}) {
        for (const char* outcome : {"done", "shortReply", "crcError", "failed"}) {
            sum += byAddress[address][outcome].integer();
        }
    }
    EXPECT_EQ(poll["exchanges"].integer(), sum);
    // Short replies count toward the total errors.
    EXPECT_GE(poll["totalErrors"].integer(), silent["shortReply"].integer());
}

TEST_F(LineCommandsTest, SilentScannerExitsOneWithTheOutcomeOnStandardError) {
    const Outcome run = sptctl({"status", "--port", link(), "--address", "9"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // The outcome's name is printed as it stands, and nothing goes to standard output.
    EXPECT_EQ(run.err, "scanner 9: COMM_SHORT_REPLY\n");
}

TEST_F(LineCommandsTest, MistakesBeforeTheLineExitTwo) {
    struct Case {
        std::vector<std::string> arguments;
        std::string complaint;
    };
    // A path in the temporary folder that does not exist, so opening it fails with ENOENT.
    const std::string missing = folder.file("no-such-adapter");
    // The cases cover a port that cannot be opened or is not given, addresses outside 1 to 127 or
    // not numbers, address lists that are out of range, reversed or have an empty item, no
    // command, an unknown command or option, and an option without its value.
    const std::vector<Case> cases{
        {{"status", "--port", missing, "--address", "1"},
         "cannot open " + missing + ": " + std::strerror(ENOENT)},
        {{"status", "--address", "1"}, "--port is required"},
        {{"status", "--port", link(), "--address", "0"}, "--address must be a whole number from 1 to 127"},
        {{"identity", "--port", link(), "--address", "4x"}, "--address must be a whole number from 1 to 127"},
        {{"poll", "--port", link(), "--addresses", "1-200", "--seconds", "1"}, "bad address list \"1-200\""},
        {{"poll", "--port", link(), "--addresses", "5-3", "--seconds", "1"}, "bad address list \"5-3\""},
        {{"poll", "--port", link(), "--addresses", "1,,4", "--seconds", "1"}, "bad address list \"1,,4\""},
        {{}, "Usage: sptctl COMMAND [OPTIONS]"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"status", "--port", link(), "--address", "1", "--speed", "9600"}, "unknown option --speed"},
        {{"status", "--port", link(), "-a", "1"}, "unknown option -a"},
        {{"status", "--port", link(), "--address"}, "--address needs a value"},
    };
    // Only a substring of standard error is checked, so a complaint may carry a prefix or usage
    // hint. Every case must exit 2 and print nothing on standard output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complaint);
        const Outcome run = sptctl(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.complaint), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace cmdtest
