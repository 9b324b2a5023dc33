// The attempts, pauses and acceptance rule of one request, with the test
// playing the link worker on a port whose device never opened: every outcome
// and every moment is the test's choice, and the clock is the test's too.
#include "core/protocol/ExchangeProcedure.h"
#include "core/protocol/CommandSet.h"

#include <gtest/gtest.h>

using namespace core::protocol;
using namespace core::link;
using namespace std::chrono_literals;

namespace {

class ExchangeProcedureTest : public ::testing::Test {
protected:
    static CommSettings noDevice() {
        CommSettings settings;
        settings.portName = "/nonexistent/spt-procedure";
        return settings;
    }

    // The worker takes the request and ends it with `status`, the reply
    // carrying `firstByte` and `bytes` bytes.
    void answer(int32_t status, uint8_t firstByte, int32_t bytes) {
        int32_t expected = 1;
        ASSERT_TRUE(message.pending.compare_exchange_strong(expected, 0));
        ++requestsTaken;
        message.rxBuffer[0] = firstByte;
        message.bytesRead.store(bytes);
        message.status.store(status, std::memory_order_release);
    }
    void answerGood() { answer(COMM_DONE, ADDRESS, STATUS_REPLY); }

    static constexpr uint8_t ADDRESS = 7;
    static constexpr int32_t STATUS_REPLY = 44;

    CommandSet commands;
    CommMessage message;
    CommPort port{noDevice()};
    ExchangeProcedure procedure{port, message};
    const ExchangeProcedure::Clock::time_point t0 = ExchangeProcedure::Clock::now();
    int requestsTaken = 0;
};

TEST_F(ExchangeProcedureTest, AReplyIsAcceptedOnlyWhenDoneFromTheAddressAndWhole) {
    const struct Case {
        const char* what;
        int32_t status;
        uint8_t firstByte;
        int32_t bytes;
        bool accepted;
    } cases[] = {
        {"good", COMM_DONE, ADDRESS, STATUS_REPLY, true},
        {"other address", COMM_DONE, ADDRESS + 1, STATUS_REPLY, false},
        {"short", COMM_DONE, ADDRESS, STATUS_REPLY - 1, false},
        {"CRC error", COMM_CRC_ERROR, ADDRESS, STATUS_REPLY, false},
        {"time-out", COMM_SHORT_REPLY, ADDRESS, 0, false},
        {"failed", COMM_FAILED, ADDRESS, STATUS_REPLY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(procedure.start(commands.readStatus(ADDRESS), t0, {1, 200ms}));
        EXPECT_FALSE(procedure.poll(t0).has_value());
        answer(c.status, c.firstByte, c.bytes);
        const auto result = procedure.poll(t0 + 10ms);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->accepted, c.accepted);
        EXPECT_EQ(result->lastStatus, c.status);
        EXPECT_EQ(result->attemptsMade, 1);
        EXPECT_FALSE(procedure.busy());
        // The message holds no outcome for the next request to mistake.
        EXPECT_EQ(message.status.load(), COMM_NONE);
    }
}

TEST_F(ExchangeProcedureTest, ARequestWithoutReplyIsAcceptedOnceSent) {
    const struct Case {
        const char* what;
        int32_t status;
        int32_t bytes;
        bool accepted;
    } cases[] = {
        {"sent", COMM_DONE, 0, true},
        {"write failed", COMM_FAILED, 0, false},
        {"stray bytes", COMM_DONE, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(
            procedure.start(commands.setBluetoothPasscode(ADDRESS, {12, 34, 56}, 1000), t0, {1, 200ms}));
        EXPECT_EQ(message.replyLength, 0);
        // Nothing came back to put the address into the reply buffer.
        answer(c.status, 0, c.bytes);
        const auto result = procedure.poll(t0 + 10ms);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->accepted, c.accepted);
    }
}

TEST_F(ExchangeProcedureTest, FailuresAreRetriedAfterThePauseUpToTheCount) {
    ASSERT_TRUE(procedure.start(commands.readStatus(ADDRESS), t0));
    auto now = t0;
    for (int attempt = 1; attempt < DEFAULT_ATTEMPTS; ++attempt) {
        SCOPED_TRACE(attempt);
        answer(COMM_SHORT_REPLY, 0, 0);
        now += 5ms;
        EXPECT_FALSE(procedure.poll(now).has_value());
        // Nothing goes out again until the pause has passed.
        EXPECT_FALSE(procedure.poll(now + DEFAULT_ATTEMPT_PAUSE - 1ms).has_value());
        EXPECT_EQ(message.pending.load(), 0);
        now += DEFAULT_ATTEMPT_PAUSE;
        EXPECT_FALSE(procedure.poll(now).has_value());
        EXPECT_EQ(message.pending.load(), 1);
    }
    answer(COMM_CRC_ERROR, ADDRESS, STATUS_REPLY);
    const auto result = procedure.poll(now + 5ms);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->accepted);
    EXPECT_EQ(result->attemptsMade, DEFAULT_ATTEMPTS);
    EXPECT_EQ(result->lastStatus, COMM_CRC_ERROR);
    EXPECT_EQ(requestsTaken, DEFAULT_ATTEMPTS);
}

TEST_F(ExchangeProcedureTest, AGoodReplyAfterAFailureEndsTheRetries) {
    ASSERT_TRUE(procedure.start(commands.readIdentity(ADDRESS), t0, {2, 200ms}));
    answer(COMM_SHORT_REPLY, 0, 0);
    EXPECT_FALSE(procedure.poll(t0 + 1ms).has_value());
    EXPECT_FALSE(procedure.poll(t0 + 201ms).has_value());
    answer(COMM_DONE, ADDRESS, commands.readIdentity(ADDRESS).replyLength);
    const auto result = procedure.poll(t0 + 250ms);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->accepted);
    EXPECT_EQ(result->attemptsMade, 2);
    EXPECT_EQ(procedure.reply().size(), static_cast<std::size_t>(commands.readIdentity(ADDRESS).replyLength));
}

TEST_F(ExchangeProcedureTest, AnAttemptNobodyTakesIsGivenUpAtItsLimit) {
    ASSERT_TRUE(procedure.start(commands.readStatus(ADDRESS), t0, {2, 200ms}));
    EXPECT_FALSE(procedure.poll(t0 + ATTEMPT_LIMIT - 1ms).has_value());
    EXPECT_FALSE(procedure.poll(t0 + ATTEMPT_LIMIT).has_value());
    // Withdrawn: it can never go out behind the procedure's back.
    EXPECT_EQ(message.pending.load(), 0);
    const auto second = t0 + ATTEMPT_LIMIT + DEFAULT_ATTEMPT_PAUSE;
    EXPECT_FALSE(procedure.poll(second).has_value());
    const auto result = procedure.poll(second + ATTEMPT_LIMIT);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->accepted);
    EXPECT_EQ(result->lastStatus, COMM_NONE);
    EXPECT_EQ(requestsTaken, 0);
}

TEST_F(ExchangeProcedureTest, ASecondRequestWhileOneIsInFlightIsRefused) {
    ASSERT_TRUE(procedure.start(commands.readStatus(ADDRESS), t0));
    EXPECT_FALSE(procedure.start(commands.readIdentity(ADDRESS), t0));
    // The first request is untouched by the refusal.
    EXPECT_EQ(message.replyLength, STATUS_REPLY);
    answerGood();
    ASSERT_TRUE(procedure.poll(t0 + 1ms).has_value());
    EXPECT_TRUE(procedure.start(commands.readIdentity(ADDRESS), t0 + 2ms));
}

TEST_F(ExchangeProcedureTest, AnAbandonedRequestTheWorkerTookBlocksTheNextUntilItEnds) {
    ASSERT_TRUE(procedure.start(commands.readStatus(ADDRESS), t0));
    int32_t expected = 1;
    ASSERT_TRUE(message.pending.compare_exchange_strong(expected, 0));
    procedure.abandon();
    EXPECT_TRUE(procedure.busy());
    EXPECT_FALSE(procedure.start(commands.readIdentity(ADDRESS), t0 + 1ms));
    message.status.store(COMM_DONE, std::memory_order_release);
    EXPECT_FALSE(procedure.poll(t0 + 2ms).has_value());
    EXPECT_FALSE(procedure.busy());
    EXPECT_TRUE(procedure.start(commands.readIdentity(ADDRESS), t0 + 3ms));
}

TEST_F(ExchangeProcedureTest, AnAbandonedRequestNotYetTakenIsWithdrawnAtOnce) {
    ASSERT_TRUE(procedure.start(commands.readStatus(ADDRESS), t0));
    procedure.abandon();
    EXPECT_FALSE(procedure.busy());
    EXPECT_EQ(message.pending.load(), 0);
}

TEST_F(ExchangeProcedureTest, ThePortsEndFailsEveryRequestWithoutSendingAgain) {
    // In flight, taken by the worker.
    ASSERT_TRUE(procedure.start(commands.readStatus(ADDRESS), t0));
    int32_t expected = 1;
    ASSERT_TRUE(message.pending.compare_exchange_strong(expected, 0));
    procedure.portClosing();
    auto result = procedure.poll(t0 + 1ms);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->accepted);
    EXPECT_EQ(result->attemptsMade, 1);

    // Asked for afterwards: never raised for the worker, failed at once.
    ASSERT_TRUE(procedure.start(commands.readIdentity(ADDRESS), t0 + 2ms));
    EXPECT_EQ(message.pending.load(), 0);
    result = procedure.poll(t0 + 3ms);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->accepted);
    EXPECT_FALSE(procedure.busy());
}

TEST_F(ExchangeProcedureTest, ThePortsEndDuringThePauseEndsTheRetries) {
    ASSERT_TRUE(procedure.start(commands.readStatus(ADDRESS), t0));
    answer(COMM_SHORT_REPLY, 0, 0);
    EXPECT_FALSE(procedure.poll(t0 + 1ms).has_value());
    procedure.portClosing();
    const auto result = procedure.poll(t0 + 2ms);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->accepted);
    EXPECT_EQ(result->attemptsMade, 1);
    EXPECT_EQ(message.pending.load(), 0);
}

} // namespace
