// The steering commands: what each changes, and that mistakes are refused with
// a reason instead of changing anything.
#include "SimTestSupport.h"

#include "core/protocol/StatusRecord.h"
#include "sim/SteeringCommands.h"

#include <cstdlib>

namespace simtest {
namespace {

class SteeringCommandsTest : public SimLineTest {
protected:
    // Reads the status straight from the bus, not over the line; an address with no scanner fails
    // the test and yields a default record.
    core::protocol::StatusRecord status(uint8_t address) {
        const auto record = bus.statusRecord(address);
        EXPECT_TRUE(record.has_value());
        return core::protocol::StatusRecord::fromBytes(*record).value_or(core::protocol::StatusRecord{});
    }

    sim::SteeringCommands steering{bus, server};
};

TEST_F(SteeringCommandsTest, CommandsChangeTheScanners) {
    EXPECT_TRUE(steering.execute("flame 1 off").ok);
    EXPECT_FALSE(status(1).flameOn());
    // Extra spaces before, between and after the words are accepted.
    EXPECT_TRUE(steering.execute("  flame   1 on ").ok);
    EXPECT_TRUE(status(1).flameOn());
    EXPECT_TRUE(steering.execute("temperature 4 -12").ok);
    EXPECT_EQ(status(4).temperatureC(), -12);
    EXPECT_TRUE(steering.execute("fault 4 0x00400000").ok);
    EXPECT_TRUE(status(4).remoteFileSelectError());
    EXPECT_TRUE(steering.execute("reason 4 5").ok);
    EXPECT_TRUE(steering.execute("flame 4 off").ok);
    EXPECT_EQ(status(4).reasonCode(), 5);

    EXPECT_TRUE(steering.execute("add 9:654321:5.6").ok);
    // list gives each scanner's setup text, separated by single spaces.
    EXPECT_EQ(steering.execute("list").message, "1:123456:5.7 4:712345:6.0 9:654321:5.6");
    EXPECT_TRUE(steering.execute("remove 9").ok);
    EXPECT_EQ(steering.execute("list").message, "1:123456:5.7 4:712345:6.0");

    EXPECT_TRUE(steering.execute("silent 1 on").ok);
    LineClient client(link());
    // A silent scanner gives no reply: 300 ms pass with nothing.
    EXPECT_TRUE(client.exchange(withCrc(commands.readStatus(1)), 44, 300ms).empty());
    EXPECT_TRUE(steering.execute("silent 1 off").ok);
    EXPECT_EQ(client.exchange(withCrc(commands.readStatus(1)), 44).size(), 44u);

    // drop 1 sets dropEvery to 1, and the next status read gets no reply; drop 0 then sets it
    // back.
    EXPECT_TRUE(steering.execute("inject drop 1").ok);
    EXPECT_EQ(server.faults().dropEvery, 1);
    EXPECT_TRUE(client.exchange(withCrc(commands.readStatus(1)), 44, 300ms).empty());
    EXPECT_TRUE(steering.execute("inject drop 0").ok);
    EXPECT_TRUE(steering.execute("wire on").ok);
    EXPECT_TRUE(server.wireTiming());

    // quit is reported through the quit flag.
    EXPECT_TRUE(steering.execute("quit").quit);
}

TEST_F(SteeringCommandsTest, ABurnerFlickersOnItsOwnBandWhateverTheFile) {
    LineClient client(link());
    // Reads byte 3 + hz/2 of the 134-byte flicker reply as a signed level, e.g. 100 Hz at index 53
    // and 20 Hz at 13; a short reply gives 0 after the failed expectation.
    const auto level = [&](int hz) {
        const Bytes reply = client.exchange(withCrc(commands.readFlickerData(1)), 134);
        EXPECT_EQ(reply.size(), 134u);
        return reply.size() == 134u ? static_cast<int8_t>(reply[3 + hz / 2]) : 0;
    };
    EXPECT_TRUE(steering.execute("burner 1 100").ok);
    // At 100 the level at 100 Hz is more than 15 above 20 Hz; "poor" leaves 40 and 70 Hz within 5
    // of each other.
    EXPECT_GT(level(100) - level(20), 15);
    EXPECT_TRUE(steering.execute("burner 1 poor").ok);
    EXPECT_LT(std::abs(level(40) - level(70)), 5);
    EXPECT_TRUE(steering.execute("burner 1 none").ok);
    // A burner of 300 and the smoothing "maybe" are refused.
    EXPECT_FALSE(steering.execute("burner 1 300").ok);
    EXPECT_FALSE(steering.execute("smoothing 1 maybe").ok);
    EXPECT_TRUE(steering.execute("smoothing 4 fixed").ok);
}

TEST_F(SteeringCommandsTest, UnplugAndReplugMoveTheLink) {
    // Unplug stops the server; replug starts it again at the same link and answers with the ready
    // line, and a second replug is refused.
    EXPECT_TRUE(steering.execute("unplug").ok);
    EXPECT_FALSE(server.running());
    const sim::SteeringResult replug = steering.execute("replug");
    EXPECT_TRUE(replug.ok);
    EXPECT_EQ(replug.message, "ready " + link());
    LineClient client(link());
    EXPECT_EQ(client.exchange(withCrc(commands.readStatus(4)), 44).size(), 44u);
    EXPECT_FALSE(steering.execute("replug").ok) << "already plugged in";
}

TEST_F(SteeringCommandsTest, MistakesAreRefusedWithAReason) {
    // Unknown commands, bad or missing arguments, values out of range, addresses with no scanner,
    // a serial already used and extra words after quit.
    const char* mistakes[] = {
        "",
        "fly 1 on",
        "flame 1 maybe",
        "flame 9 off",
        "flame x off",
        "flame 1",
        "flame 300 on",
        "temperature 1 200",
        "fault 1 0x1FFFFFFFF",
        "fault 1 12abc",
        "reason 1 -1",
        "add 1:999999",
        "add 0:123456",
        "add 200:123456",
        "add 5:1234567",
        "add 5:123456:5",
        "remove 33",
        "inject noise 3",
        "inject drop -1",
        "wire maybe",
        "quit now",
    };
    for (const char* mistake : mistakes) {
        SCOPED_TRACE(mistake);
        const sim::SteeringResult result = steering.execute(mistake);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.quit);
        EXPECT_FALSE(result.message.empty());
    }
    // After all the refusals the scanner list and scanner 1's flame are as they started.
    EXPECT_EQ(steering.execute("list").message, "1:123456:5.7 4:712345:6.0");
    EXPECT_TRUE(status(1).flameOn());
}

} // namespace
} // namespace simtest
