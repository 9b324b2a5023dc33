// One exchange watched from the owner's timers: the test plays the link
// worker on a port whose device never opened, so every moment of the exchange
// (taken, finished, never finished) is its choice.
#include "core/link/Exchange.h"
#include "LinkTestSupport.h"
#include "PtyPeer.h"
#include "core/link/CommPort.h"

#include <gtest/gtest.h>

using namespace core::link;
using namespace std::chrono_literals;

namespace {

class ExchangeTest : public ::testing::Test {
protected:
    static CommSettings noDevice() {
        CommSettings settings;
        settings.portName = "/nonexistent/spt-exchange";
        return settings;
    }

    // A request to `address` that expects `replyLength` bytes back.
    void start(uint8_t address, int32_t replyLength, std::optional<Exchange::Clock::duration> limit) {
        linktest::fillRequest(message, linktest::statusRequest(address), replyLength);
        exchange.start(t0, limit);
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

    CommMessage message;
    CommPort port{noDevice()};
    Exchange exchange{port, message};
    const Exchange::Clock::time_point t0 = Exchange::Clock::now();
};

TEST_F(ExchangeTest, StartRaisesTheRequestAndClearsTheOldReply) {
    message.rxBuffer.fill(0xAA);
    message.status = COMM_DONE;
    start(9, 133, 2s);
    EXPECT_TRUE(exchange.busy());
    EXPECT_EQ(message.pending.load(), 1);
    EXPECT_EQ(message.status.load(), COMM_NONE);
    EXPECT_EQ(message.txBuffer[0], 9);
    EXPECT_EQ(message.rxBuffer[0], 0);
    EXPECT_EQ(message.rxBuffer[132], 0);
    EXPECT_EQ(message.rxBuffer[133], 0xAA);
    EXPECT_EQ(exchange.poll(t0 + 1s), std::nullopt);
}

TEST_F(ExchangeTest, TheWorkersOutcomeEndsTheExchange) {
    start(4, 256, 2s);
    take();
    EXPECT_EQ(exchange.poll(t0 + 10ms), std::nullopt);
    complete(COMM_CRC_ERROR, 256 + 40);
    EXPECT_EQ(exchange.poll(t0 + 20ms), COMM_CRC_ERROR);
    EXPECT_FALSE(exchange.busy());
    // What the worker drained after the bad reply never reached the buffer.
    EXPECT_EQ(exchange.received().size(), 256u);
    EXPECT_EQ(exchange.poll(t0 + 30ms), std::nullopt);
}

TEST_F(ExchangeTest, ARequestNotTakenInTimeIsWithdrawn) {
    start(4, 256, 2s);
    EXPECT_EQ(exchange.poll(t0 + 1999ms), std::nullopt);
    EXPECT_EQ(exchange.poll(t0 + 2s), COMM_NONE);
    EXPECT_FALSE(exchange.busy());
    // The worker can no longer take it.
    EXPECT_EQ(message.pending.load(), 0);
}

TEST_F(ExchangeTest, ARequestTakenBeforeTheLimitIsWaitedForToItsEnd) {
    start(4, 256, 2s);
    take();
    EXPECT_EQ(exchange.poll(t0 + 1s), std::nullopt);
    EXPECT_EQ(exchange.poll(t0 + 2s), std::nullopt);
    EXPECT_EQ(exchange.poll(t0 + 2500ms), std::nullopt);
    EXPECT_TRUE(exchange.busy());
    complete(COMM_DONE, 256);
    EXPECT_EQ(exchange.poll(t0 + 2600ms), COMM_DONE);
}

TEST_F(ExchangeTest, ARequestTakenWhenTheLimitIsSeenIsWaitedForToo) {
    start(4, 256, 2s);
    take();
    // The first look after the worker took it is already past the limit.
    EXPECT_EQ(exchange.poll(t0 + 2100ms), std::nullopt);
    complete(COMM_DONE, 256);
    EXPECT_EQ(exchange.poll(t0 + 2200ms), COMM_DONE);
}

TEST_F(ExchangeTest, AnExchangeTheWorkerNeverFinishesIsGivenUp) {
    start(1, 44, std::nullopt);
    take();
    EXPECT_EQ(exchange.poll(t0 + 5ms), std::nullopt);
    EXPECT_EQ(exchange.poll(t0 + 5ms + EXCHANGE_BOUND - 1ms), std::nullopt);
    EXPECT_EQ(exchange.poll(t0 + 5ms + EXCHANGE_BOUND), COMM_NONE);
    EXPECT_FALSE(exchange.busy());
}

TEST_F(ExchangeTest, WithoutALimitAnUntakenRequestWaits) {
    start(1, 44, std::nullopt);
    EXPECT_EQ(exchange.poll(t0 + 1h), std::nullopt);
    EXPECT_EQ(message.pending.load(), 1);
}

TEST_F(ExchangeTest, AbandonDropsOnlyWhatTheWorkerHasNotTaken) {
    start(1, 44, std::nullopt);
    exchange.abandon();
    EXPECT_FALSE(exchange.busy());
    EXPECT_EQ(message.pending.load(), 0);

    start(2, 44, std::nullopt);
    take();
    exchange.abandon();
    EXPECT_TRUE(exchange.busy());
    complete(COMM_DONE, 44);
    EXPECT_EQ(exchange.poll(t0 + 50ms), COMM_DONE);
}

} // namespace
