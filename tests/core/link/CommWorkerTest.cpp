/*
 * Drives a real port against a scripted pseudo-terminal peer and checks the link worker end to
 * end. It covers how request frames get their CRC, what each reply outcome leaves in the message
 * and the port counters, how the worker picks among pending messages, how holds keep other
 * messages off the line, and how far apart transmissions start. Each test registers messages from
 * the fixture's slots and sets the peer's script. It then either exchanges one message and waits
 * for its outcome, or submits several and reads back the frames the peer recorded with their
 * arrival and answer times.
 */
#include "LinkFixture.h"
#include "core/link/ExchangeEnded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <poll.h>

using namespace linktest;
using core::link::COMM_CRC_ERROR;
using core::link::COMM_DONE;
using core::link::COMM_FAILED;
using core::link::COMM_SHORT_REPLY;
using core::link::CommMessage;
using core::link::CommOpenResult;
using core::link::CommPort;

namespace {

using Bytes = std::vector<uint8_t>;

// Flips one bit of byte 5 so the reply's CRC no longer matches; the reply must be at least six
// bytes long.
Bytes corrupted(Bytes reply) {
    reply[5] ^= 0x10;
    return reply;
}

// Appends b to a copy of a, used here to put trailing bytes behind a reply.
Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class CommWorkerTest : public LinkFixture {};

TEST_F(CommWorkerTest, TheCrcGoesIntoTheLastTwoRequestBytesLowByteFirst) {
    CommMessage& status = registerPoll(0, 1);
    // Slot 1 is set up by hand rather than through registerPoll because its request carries 0xEE
    // in byte 2 and expects 256 reply bytes.
    CommMessage& identity = messages_[1];
    identity.ownerKey = 100;
    fillRequest(identity, {0x01, 0x41, 0xEE, 0x00, 0x00, 0x00}, 256);
    port_->Register(identity, false);
    // The script tells the two requests apart by byte 2, answering the 0xEE request with 256 bytes
    // and the status poll with STATUS_REPLY_LENGTH bytes.
    peer_->setScript([](const Bytes& frame) {
        return PtyPeer::Answer{goodReply(frame[0], frame[2] == 0xEE ? 256 : STATUS_REPLY_LENGTH)};
    });

    EXPECT_EQ(exchange(status), COMM_DONE);
    EXPECT_EQ(exchange(identity), COMM_DONE);

    const auto frames = peer_->frames();
    ASSERT_EQ(frames.size(), 2u);
    // Both frames end in the CRC low byte then high byte; Crc16Test checks the same two pairs
    // against the CRC routine directly.
    EXPECT_EQ(frames[0].bytes, (Bytes{0x01, 0x41, 0x00, 0x00, 0x51, 0xCC}));
    EXPECT_EQ(frames[1].bytes, (Bytes{0x01, 0x41, 0xEE, 0x00, 0x1C, 0x6C}));
    // Six bytes went out and all 256 reply bytes were counted in, and the port counted each of the
    // two exchanges once.
    EXPECT_EQ(identity.bytesWritten.load(), 6);
    EXPECT_EQ(identity.bytesRead.load(), 256);
    EXPECT_EQ(port_->state().totalMessages.load(), 2u);
}

TEST_F(CommWorkerTest, EachOutcomeOfAnExchangeLeavesTheLineCleanForTheNext) {
    // One reply scenario: the peer's answer, the outcome and byte count it must produce, and the
    // least wait before that outcome.
    struct Case {
        const char* name;
        Bytes answer;
        int32_t status;
        int32_t bytesRead;
        // Least time from the answer (or, with none, from the request) to the outcome.
        std::chrono::milliseconds notBefore;
    };
    const Bytes reply = goodReply(1, STATUS_REPLY_LENGTH);
    const Bytes trailing{0xDE, 0xAD, 0xBE, 0xEF, 0x00};
    // The CRC case expects 49 bytes read, the 44 of the reply plus the 5 trailing, so the worker
    // drains what follows a bad reply. The one-byte-short case may end no sooner than 50 ms after
    // the answer, the same 50 that settingsFor gives readIntervalTimeout.
    const Case cases[] = {
        {"good reply", reply, COMM_DONE, 44, 0ms},
        {"one byte short", Bytes(reply.begin(), reply.end() - 1), COMM_SHORT_REPLY, 43, 50ms},
        {"CRC error, more bytes behind it", concat(corrupted(reply), trailing), COMM_CRC_ERROR, 49, 0ms},
        {"no reply at all", {}, COMM_SHORT_REPLY, 0, 1044ms},
    };
    CommMessage& poll = registerPoll(0, 1);
    uint32_t errorsBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script captures c by reference; the cleanup script set further down replaces it
        // before c goes out of scope.
        peer_->setScript([&](const Bytes&) { return PtyPeer::Answer{c.answer}; });
        const std::size_t framesBefore = peer_->frames().size();

        const int32_t status = exchange(poll);
        // Taken right after the outcome, so the wait below runs from the peer's answer (or from
        // the request's arrival when nothing was answered) to the moment the test saw the result.
        const auto outcomeSeen = Clock::now();

        EXPECT_EQ(status, c.status);
        // A successful exchange leaves errorCode at 0; every other outcome stores its own status
        // there.
        EXPECT_EQ(poll.errorCode.load(), c.status == COMM_DONE ? 0 : c.status);
        EXPECT_EQ(poll.bytesRead.load(), c.bytesRead);
        EXPECT_EQ(poll.bytesWritten.load(), 6);
        const uint32_t errors = port_->state().totalErrors.load();
        // Exactly one error is counted per failed exchange and none per success.
        EXPECT_EQ(errors - errorsBefore, c.status == COMM_DONE ? 0u : 1u);
        errorsBefore = errors;
        const auto frames = peer_->frames();
        // Exactly one frame went out per exchange, so a failure is not retried.
        ASSERT_EQ(frames.size(), framesBefore + 1);
        const auto waited = outcomeSeen - frames.back().answered;
        EXPECT_GE(waited, c.notBefore);
        if (c.status == COMM_SHORT_REPLY && !c.answer.empty()) {
            // The gap after the last byte ends the read, not the total limit.
            EXPECT_LT(waited, 1000ms);
        }
        if (c.status == COMM_DONE) {
            // Compares only the reply's 44 bytes; the rest of rxBuffer is not checked.
            EXPECT_TRUE(std::equal(reply.begin(), reply.end(), poll.rxBuffer.begin()));
        }

        // Nothing of this answer may spill into the next one.
        peer_->setScript([](const Bytes& frame) { return PtyPeer::Answer{goodReply(frame[0], 44)}; });
        // A fresh good reply must come back whole with exactly 44 bytes, which could not happen if
        // bytes of the previous answer were still waiting on the line.
        EXPECT_EQ(exchange(poll), COMM_DONE);
        EXPECT_EQ(poll.bytesRead.load(), 44);
        // Re-read after the cleanup exchange so the next case counts only its own error.
        errorsBefore = port_->state().totalErrors.load();
    }
    // Four cases, each with its own exchange and one cleanup exchange, make 8 messages.
    EXPECT_EQ(port_->state().totalMessages.load(), 8u);
}

TEST_F(CommWorkerTest, EveryEndedExchangeIsToldOnTheDescriptorOwnersWaitOn) {
    // The port's ExchangeEnded exposes a descriptor that this test expects to become readable when
    // an exchange ends and to stay so until clear().
    const core::link::ExchangeEnded& ended = port_->state().exchangeEnded;
    ASSERT_GE(ended.fd(), 0);
    // Polls that descriptor for readability for up to waitMs; 0 checks without waiting.
    const auto raised = [&ended](int waitMs) {
        pollfd watched{ended.fd(), POLLIN, 0};
        return ::poll(&watched, 1, waitMs) == 1;
    };
    CommMessage& status = registerPoll(0, 1);
    EXPECT_FALSE(raised(0)) << "nothing has been exchanged yet";

    // One good and one corrupted answer, so a success and a CRC failure must both raise the
    // signal.
    const Bytes answers[] = {goodReply(1, STATUS_REPLY_LENGTH), corrupted(goodReply(1, STATUS_REPLY_LENGTH))};
    for (const Bytes& answer : answers) {
        peer_->setScript([answer](const Bytes&) { return PtyPeer::Answer{answer}; });
        exchange(status);
        EXPECT_TRUE(raised(2000));
        ended.clear();
        EXPECT_FALSE(raised(0)) << "cleared, and no exchange since";
    }
}

TEST_F(CommWorkerTest, NoReplyExpectedCompletesWithoutReading) {
    // Address 7 with reply length 0, so the worker writes the request and reads nothing back.
    CommMessage& command = registerPoll(0, 7, false, 0);
    command.rxBuffer.fill(0xA5);
    peer_->setScript([](const Bytes&) { return PtyPeer::Answer{}; });

    EXPECT_EQ(exchange(command), COMM_DONE);

    EXPECT_EQ(command.bytesRead.load(), 0);
    EXPECT_EQ(command.errorCode.load(), 0);
    // Only the first byte of rxBuffer changes, to the address; the 0xA5 fill behind it stays,
    // showing nothing was read into the buffer.
    EXPECT_EQ(command.rxBuffer[0], 7);
    EXPECT_EQ(command.rxBuffer[1], 0xA5);
    // Nothing is awaited from the peer, so the outcome may come before the
    // peer has read the frame.
    EXPECT_TRUE(peer_->waitForFrames(1, PATIENCE));
    EXPECT_EQ(peer_->frames().size(), 1u);
}

TEST_F(CommWorkerTest, LengthsTheBuffersCannotHoldAreRefusedWithoutTouchingTheLine) {
    struct Case {
        int32_t requestLength;
        int32_t replyLength;
    };
    // Request lengths 1 and 1025 and reply lengths -1 and 1025, each paired with an otherwise
    // valid length.
    const Case cases[] = {{1, 44}, {1025, 44}, {6, -1}, {6, 1025}};
    CommMessage& message = registerPoll(0, 1);
    for (const Case& c : cases) {
        // Labels each case with one number, e.g. {6, 1025} shows as 61025 and {6, -1} as 59999.
        SCOPED_TRACE(c.requestLength * 10000 + c.replyLength);
        message.requestLength = c.requestLength;
        message.replyLength = c.replyLength;
        EXPECT_EQ(exchange(message), COMM_FAILED);
        EXPECT_EQ(message.errorCode.load(), EINVAL);
    }
    // No frame reached the peer and no message was counted, so the lengths are refused before
    // anything is written.
    EXPECT_TRUE(peer_->frames().empty());
    EXPECT_EQ(port_->state().totalMessages.load(), 0u);
}

TEST_F(CommWorkerTest, APendingPriorityEntryIsServedBeforeTheRotatingEntry) {
    // Address 9 keeps the worker busy while normal (address 2) and priority (address 3, registered
    // as priority) are submitted.
    CommMessage& busy = registerPoll(0, 9);
    CommMessage& normal = registerPoll(1, 2);
    CommMessage& priority = registerPoll(2, 3, true);
    // The worker waits for the first reply while both others become pending.
    std::atomic<bool> busyArrived{false};
    std::atomic<bool> bothPending{false};
    // The peer holds back its answer to address 9 until both others are pending, so the worker
    // must choose between them once it is free.
    peer_->setScript([&](const Bytes& frame) {
        if (frame[0] == 9) {
            busyArrived = true;
            waitUntil([&] { return bothPending.load(); });
        }
        return PtyPeer::Answer{goodReply(frame[0], STATUS_REPLY_LENGTH)};
    });
    port_->submit(busy);
    ASSERT_TRUE(waitUntil([&] { return busyArrived.load(); }));
    port_->submit(normal);
    port_->submit(priority);
    bothPending = true;

    EXPECT_EQ(waitForOutcome(busy), COMM_DONE);
    EXPECT_EQ(waitForOutcome(normal), COMM_DONE);
    EXPECT_EQ(waitForOutcome(priority), COMM_DONE);
    // The priority entry is served before the normal one even though it was submitted after it.
    EXPECT_EQ(addressesServed(), (Bytes{9, 3, 2}));
}

TEST_F(CommWorkerTest, RotationReachesEveryPendingMessageWhileAnotherAsksAgainAndAgain) {
    CommMessage& greedy = registerPoll(0, 1);
    CommMessage& second = registerPoll(1, 2);
    CommMessage& third = registerPoll(2, 3);
    std::atomic<bool> askAgain{true};
    // greedy (address 1) is marked pending again on every answer while askAgain is set, so it is
    // always waiting when the worker picks the next message.
    peer_->setScript([&](const Bytes& frame) {
        if (frame[0] == 1 && askAgain.load()) {
            greedy.pending.store(1, std::memory_order_release);
        }
        return PtyPeer::Answer{goodReply(frame[0], STATUS_REPLY_LENGTH)};
    });
    // second and third are made pending by setting the flag directly, without submit.
    second.pending.store(1, std::memory_order_release);
    third.pending.store(1, std::memory_order_release);
    port_->submit(greedy);

    EXPECT_EQ(waitForOutcome(second), COMM_DONE);
    EXPECT_EQ(waitForOutcome(third), COMM_DONE);
    // Waits for five frames before stopping greedy, so the record holds enough frames to inspect.
    ASSERT_TRUE(peer_->waitForFrames(5, PATIENCE));
    askAgain = false;

    const Bytes served = addressesServed();
    const Bytes firstThree(served.begin(), served.begin() + 3);
    // Both others appear among the first three frames, so greedy, pending again after each answer,
    // cannot take every turn.
    EXPECT_NE(std::find(firstThree.begin(), firstThree.end(), 2), firstThree.end());
    EXPECT_NE(std::find(firstThree.begin(), firstThree.end(), 3), firstThree.end());
}

class CommHoldTest : public CommWorkerTest {
protected:
    static constexpr uint16_t HOLD_ID = 2;
    static constexpr auto HOLD = 500ms;

    // Builds a message at address 5 with hold id 2 and a hold of 500 ms by default; other() gives
    // any slot and address a hold id.
    CommMessage& holding(uint16_t holdMs = HOLD.count()) {
        CommMessage& message = registerPoll(0, 5);
        message.holdId = HOLD_ID;
        message.holdMs = holdMs;
        return message;
    }
    CommMessage& other(std::size_t slot, uint8_t address, uint16_t holdId) {
        CommMessage& message = registerPoll(slot, address);
        message.holdId = holdId;
        return message;
    }
};

TEST_F(CommHoldTest, AfterASuccessOnlyTheHoldIdIsServedUntilTheHoldExpires) {
    CommMessage& hold = holding();
    CommMessage& plain = other(1, 6, 0);
    CommMessage& otherId = other(2, 7, 1);

    ASSERT_EQ(exchange(hold), COMM_DONE);
    port_->submit(plain);
    port_->submit(otherId);
    EXPECT_EQ(waitForOutcome(plain), COMM_DONE);
    EXPECT_EQ(waitForOutcome(otherId), COMM_DONE);

    const auto frames = peer_->frames();
    ASSERT_EQ(frames.size(), 3u);
    // Both plain (id 0) and otherId (id 1) arrive no sooner than 500 ms after the holding
    // message's frame.
    EXPECT_GE(frames[1].arrived - frames[0].arrived, HOLD);
    EXPECT_GE(frames[2].arrived - frames[0].arrived, HOLD);
}

TEST_F(CommHoldTest, AnotherSuccessOfTheHoldIdRestartsTheHold) {
    CommMessage& hold = holding();
    CommMessage& plain = other(1, 6, 0);

    ASSERT_EQ(exchange(hold), COMM_DONE);
    // Waits 200 ms, two fifths of the hold, so the second success falls inside the first hold.
    std::this_thread::sleep_for(HOLD * 2 / 5);
    ASSERT_EQ(exchange(hold), COMM_DONE);
    EXPECT_EQ(exchange(plain), COMM_DONE);

    const auto frames = peer_->frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].bytes[0], 6);
    // plain's frame arrives at least 500 ms after the second hold frame, not just after the first,
    // so the second success restarted the hold.
    EXPECT_GE(frames[2].arrived - frames[1].arrived, HOLD);
}

TEST_F(CommHoldTest, AFailedExchangeStartsNoHold) {
    // Long enough that waiting it out would exhaust the test's patience.
    CommMessage& hold = holding(10000);
    CommMessage& plain = other(1, 6, 0);
    peer_->setScript([](const Bytes& frame) {
        const Bytes reply = goodReply(frame[0], STATUS_REPLY_LENGTH);
        return PtyPeer::Answer{frame[0] == 5 ? corrupted(reply) : reply};
    });

    ASSERT_EQ(exchange(hold), COMM_CRC_ERROR);
    // A 10 s hold would outlast PATIENCE of 5000 ms, so plain completing shows the CRC error
    // started no hold.
    EXPECT_EQ(exchange(plain), COMM_DONE);
}

class CommSpacingTest : public CommWorkerTest {
protected:
    // Makes every frame from `message` ask for the next one until `frames` have gone out.
    static PtyPeer::Script keepAsking(CommMessage& message, std::size_t frames) {
        // The counter lives in a shared_ptr because PtyPeer copies the script for each frame; a
        // counter held by value would restart in every copy.
        auto seen = std::make_shared<std::size_t>(0);
        return [&message, frames, seen](const Bytes&) {
            // With frames = 10 the first nine frames make the message pending again and the tenth
            // does not, giving exactly 10 frames.
            if (++*seen < frames) {
                message.pending.store(1, std::memory_order_release);
            }
            return PtyPeer::Answer{};
        };
    }

    static std::vector<Clock::time_point> arrivals(const std::vector<PtyPeer::Frame>& frames) {
        std::vector<Clock::time_point> times;
        for (const auto& frame : frames) {
            times.push_back(frame.arrived);
        }
        return times;
    }

    // Room for the scheduling of the worker and the peer between a
    // transmission's start and the moment the peer notes its arrival.
    static constexpr auto JITTER = 3ms;
};

TEST_F(CommSpacingTest, TransmissionsBeginAtLeast10msApart) {
    constexpr std::size_t count = 10;
    // Reply length 0, so each exchange ends once the request is written and only the spacing
    // separates frames.
    CommMessage& command = registerPoll(0, 1, false, 0);
    peer_->setScript(keepAsking(command, count));
    port_->submit(command);
    ASSERT_TRUE(peer_->waitForFrames(count, PATIENCE));

    const auto times = arrivals(peer_->frames());
    for (std::size_t i = 1; i < times.size(); ++i) {
        // Each gap between arrivals must be at least 7 ms, that is 10 ms less JITTER.
        EXPECT_GE(times[i] - times[i - 1], 10ms - JITTER) << "between frames " << i - 1 << " and " << i;
    }
}

TEST_F(CommSpacingTest, TheSpacingHoldsAcrossPortsOfTheWholeProgram) {
    // Each port alone could send a frame every 14 ms or so; sharing the
    // spacing, the two together take at least 10 ms per frame. The span from
    // the first frame to the last carries the scheduling delay of one frame
    // only, so this holds however loaded the machine is.
    constexpr std::size_t count = 10;
    // A second peer and port on their own pseudo-terminal pair.
    PtyPeer otherPeer;
    CommPort otherPort(settingsFor(otherPeer.devicePath()));
    ASSERT_EQ(otherPort.openResult(), CommOpenResult::Running);
    CommMessage& here = registerPoll(0, 1, false, 0);
    // Slot 1 is registered on the second port by hand, as a no-reply request to address 2.
    CommMessage& there = messages_[1];
    there.ownerKey = 2;
    fillRequest(there, statusRequest(2), 0);
    otherPort.Register(there, false);
    peer_->setScript(keepAsking(here, count));
    otherPeer.setScript(keepAsking(there, count));

    port_->submit(here);
    otherPort.submit(there);
    ASSERT_TRUE(peer_->waitForFrames(count, PATIENCE));
    ASSERT_TRUE(otherPeer.waitForFrames(count, PATIENCE));

    auto times = arrivals(peer_->frames());
    const auto more = arrivals(otherPeer.frames());
    times.insert(times.end(), more.begin(), more.end());
    const auto [first, last] = std::minmax_element(times.begin(), times.end());
    // With 10 frames per port, 20 arrivals must span at least 19 × 10 ms − 3 ms = 187 ms.
    EXPECT_GE(*last - *first, 10ms * (times.size() - 1) - JITTER);
    // Close on the second port must report success.
    EXPECT_TRUE(otherPort.Close());
}
