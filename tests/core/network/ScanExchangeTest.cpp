// One exchange of the application's message watched from the owner's timers:
// the test plays the link worker on a port whose device never opened, so every
// moment of the exchange (taken, finished, never finished) is its choice.
#include "core/network/ScanExchange.h"
#include "core/link/CommPort.h"
#include "core/protocol/CommandSet.h"

#include <gtest/gtest.h>

using namespace core::network;
using namespace std::chrono_literals;
using core::link::COMM_CRC_ERROR;
using core::link::COMM_DONE;
using core::link::COMM_NONE;

namespace {

class ScanExchangeTest : public ::testing::Test {
protected:
    static core::link::CommSettings noDevice() {
        core::link::CommSettings settings;
        settings.portName = "/nonexistent/spt-scan-exchange";
        return settings;
    }

    // What the worker does when it takes the message and when it is done.
    void take() {
        int32_t expected = 1;
        ASSERT_TRUE(message.pending.compare_exchange_strong(expected, 0));
    }
    void complete(int32_t status, int32_t bytes) {
        message.bytesRead.store(bytes);
        message.status.store(status, std::memory_order_release);
    }

    core::link::CommMessage message;
    core::link::CommPort port{noDevice()};
    core::protocol::CommandSet commands;
    ScanExchange exchange{port, message};
    const ScanExchange::Clock::time_point t0 = ScanExchange::Clock::now();
};

TEST_F(ScanExchangeTest, SendFillsTheMessageAndClearsTheOldReply) {
    message.rxBuffer.fill(0xAA);
    message.status = COMM_DONE;
    exchange.send(commands.readName(9), t0, 2s);
    EXPECT_TRUE(exchange.busy());
    EXPECT_EQ(message.pending.load(), 1);
    EXPECT_EQ(message.status.load(), COMM_NONE);
    EXPECT_EQ(message.txBuffer[0], 9);
    EXPECT_EQ(message.txBuffer[2], 0x11);
    EXPECT_EQ(message.requestLength, 6);
    EXPECT_EQ(message.replyLength, 133);
    EXPECT_EQ(message.rxBuffer[0], 0);
    EXPECT_EQ(message.rxBuffer[132], 0);
    EXPECT_EQ(message.rxBuffer[133], 0xAA);
    EXPECT_EQ(exchange.poll(t0 + 1s), std::nullopt);
}

TEST_F(ScanExchangeTest, TheWorkersOutcomeEndsTheExchange) {
    exchange.send(commands.readIdentity(4), t0, 2s);
    take();
    EXPECT_EQ(exchange.poll(t0 + 10ms), std::nullopt);
    complete(COMM_CRC_ERROR, 256 + 40);
    EXPECT_EQ(exchange.poll(t0 + 20ms), COMM_CRC_ERROR);
    EXPECT_FALSE(exchange.busy());
    // What the worker drained after the bad reply never reached the buffer.
    EXPECT_EQ(exchange.received().size(), 256u);
    EXPECT_EQ(exchange.poll(t0 + 30ms), std::nullopt);
}

TEST_F(ScanExchangeTest, ARequestNotTakenInTimeIsWithdrawn) {
    exchange.send(commands.readIdentity(4), t0, 2s);
    EXPECT_EQ(exchange.poll(t0 + 1999ms), std::nullopt);
    EXPECT_EQ(exchange.poll(t0 + 2s), COMM_NONE);
    EXPECT_FALSE(exchange.busy());
    // The worker can no longer take it.
    EXPECT_EQ(message.pending.load(), 0);
}

TEST_F(ScanExchangeTest, ARequestTakenBeforeTheLimitIsWaitedForToItsEnd) {
    exchange.send(commands.readIdentity(4), t0, 2s);
    take();
    EXPECT_EQ(exchange.poll(t0 + 1s), std::nullopt);
    EXPECT_EQ(exchange.poll(t0 + 2s), std::nullopt);
    EXPECT_EQ(exchange.poll(t0 + 2500ms), std::nullopt);
    EXPECT_TRUE(exchange.busy());
    complete(COMM_DONE, 256);
    EXPECT_EQ(exchange.poll(t0 + 2600ms), COMM_DONE);
}

TEST_F(ScanExchangeTest, ARequestTakenWhenTheLimitIsSeenIsWaitedForToo) {
    exchange.send(commands.readIdentity(4), t0, 2s);
    take();
    // The first look after the worker took it is already past the limit.
    EXPECT_EQ(exchange.poll(t0 + 2100ms), std::nullopt);
    complete(COMM_DONE, 256);
    EXPECT_EQ(exchange.poll(t0 + 2200ms), COMM_DONE);
}

TEST_F(ScanExchangeTest, AnExchangeTheWorkerNeverFinishesIsGivenUp) {
    exchange.send(commands.readStatus(1), t0, std::nullopt);
    take();
    EXPECT_EQ(exchange.poll(t0 + 5ms), std::nullopt);
    EXPECT_EQ(exchange.poll(t0 + 5ms + SCAN_EXCHANGE_BOUND - 1ms), std::nullopt);
    EXPECT_EQ(exchange.poll(t0 + 5ms + SCAN_EXCHANGE_BOUND), COMM_NONE);
    EXPECT_FALSE(exchange.busy());
}

TEST_F(ScanExchangeTest, WithoutALimitAnUntakenRequestWaits) {
    exchange.send(commands.readStatus(1), t0, std::nullopt);
    EXPECT_EQ(exchange.poll(t0 + 1h), std::nullopt);
    EXPECT_EQ(message.pending.load(), 1);
}

TEST_F(ScanExchangeTest, AbandonDropsOnlyWhatTheWorkerHasNotTaken) {
    exchange.send(commands.readStatus(1), t0, std::nullopt);
    exchange.abandon();
    EXPECT_FALSE(exchange.busy());
    EXPECT_EQ(message.pending.load(), 0);

    exchange.send(commands.readStatus(2), t0, std::nullopt);
    take();
    exchange.abandon();
    EXPECT_TRUE(exchange.busy());
    complete(COMM_DONE, 44);
    EXPECT_EQ(exchange.poll(t0 + 50ms), COMM_DONE);
}

} // namespace
