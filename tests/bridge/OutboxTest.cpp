// What waits for the broker: bounded whatever happens, the whole picture
// again on each connection, the log in its order.
#include "bridge/Outbox.h"
#include "bridge/Backoff.h"

#include <gtest/gtest.h>

namespace bridge {
namespace {

using namespace std::chrono_literals;

// Joins each topic and payload as "topic=payload", so one vector comparison checks both and their
// order.
std::vector<std::string> topicsOf(const std::vector<Publication>& publications) {
    std::vector<std::string> topics;
    for (const Publication& publication : publications) {
        topics.push_back(publication.topic + "=" + publication.payload);
    }
    return topics;
}

class OutboxTest : public ::testing::Test {
protected:
    // The prefix is "p" and the info payload is "{info}". The 3 is the bound on waiting log
    // entries: the drop test puts five in and three remain.
    Outbox outbox{TopicMap("p"), "{info}", 3};
};

TEST_F(OutboxTest, EachConnectionStartsWithTheRunningFlagTheInfoAndEveryState) {
    outbox.state(4, "{on}");
    outbox.state(1, "{off}");
    outbox.logEntry("entry 1");
    outbox.connected();
    // After connected(), the order is the online flag, then the info, then the scanner states by
    // ascending number (1 before 4, though 4 was set first), then the waiting log.
    EXPECT_EQ(topicsOf(outbox.takeDue()),
              (std::vector<std::string>{"p/online=true", "p/info={info}", "p/scanner/1={off}",
                                        "p/scanner/4={on}", "p/log=entry 1"}));
    EXPECT_TRUE(outbox.takeDue().empty());

    // Between connections only what changed; after the next one everything.
    outbox.state(4, "{fault}");
    EXPECT_EQ(topicsOf(outbox.takeDue()), (std::vector<std::string>{"p/scanner/4={fault}"}));
    outbox.connected();
    // The log entry already taken after the first connection is not sent again, while every state
    // is.
    EXPECT_EQ(topicsOf(outbox.takeDue()),
              (std::vector<std::string>{"p/online=true", "p/info={info}", "p/scanner/1={off}",
                                        "p/scanner/4={fault}"}));
}

TEST_F(OutboxTest, OnlyTheLastStateOfAScannerWaits) {
    for (const char* state : {"{a}", "{b}", "{c}", "{d}"}) {
        outbox.state(7, state);
    }
    EXPECT_EQ(topicsOf(outbox.takeDue()), (std::vector<std::string>{"p/scanner/7={d}"}));
}

TEST_F(OutboxTest, OldestLogEntriesAreDroppedAndCounted) {
    for (int i = 1; i <= 5; ++i) {
        outbox.logEntry("entry " + std::to_string(i));
    }
    // Five entries against a bound of three: entries 1 and 2 are dropped and counted. Taking the
    // count resets it to zero.
    EXPECT_EQ(outbox.takeDropped(), 2u);
    EXPECT_EQ(outbox.takeDropped(), 0u);
    EXPECT_EQ(topicsOf(outbox.takeDue()),
              (std::vector<std::string>{"p/log=entry 3", "p/log=entry 4", "p/log=entry 5"}));
}

TEST_F(OutboxTest, UnsentEntriesWaitAheadOfNewerOnesWithinTheBound) {
    outbox.logEntry("entry 1");
    outbox.logEntry("entry 2");
    outbox.state(3, "{on}");
    std::vector<Publication> taken = outbox.takeDue();
    outbox.logEntry("entry 3");
    outbox.logEntry("entry 4");
    // putBack puts entries 1 and 2 ahead of 3 and 4. Four entries against the bound of three drops
    // the oldest, entry 1, and counts it.
    outbox.putBack(std::move(taken));
    EXPECT_EQ(outbox.takeDropped(), 1u);
    EXPECT_EQ(topicsOf(outbox.takeDue()),
              (std::vector<std::string>{"p/log=entry 2", "p/log=entry 3", "p/log=entry 4"}));
}

TEST(Backoff, DoublesFromOneSecondToHalfAMinuteAndStartsOverAfterAConnection) {
    Backoff backoff;
    std::vector<std::chrono::milliseconds> waits;
    for (int i = 0; i < 8; ++i) {
        waits.push_back(backoff.next());
    }
    // Each wait doubles from 1 s. Doubling 16 s would pass the 30 s cap, so the sixth wait and
    // every later one is 30 s.
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{1s, 2s, 4s, 8s, 16s, 30s, 30s, 30s}));
    backoff.reset();
    EXPECT_EQ(backoff.next(), 1s);
}

} // namespace
} // namespace bridge
