/*
 * Tests the serial port against a pseudo-terminal peer that records each frame and answers by
 * script. A port either fails to open, opens without a worker, or runs a worker. A device can be
 * held by only one port, whether it is named directly or through a link. Closing stops the worker
 * and releases every queued message. An idle worker sends nothing and sleeps, and flags raised
 * without a wake are still served. A line that hangs up fails only the exchange under way.
 */
#include "LinkFixture.h"

#include "core/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

using namespace linktest;
using core::link::COMM_DONE;
using core::link::COMM_FAILED;
using core::link::CommMessage;
using core::link::CommOpenResult;
using core::link::CommPort;
using core::link::WORKER_NOT_STARTED;
using core::link::WORKER_RUNNING;
using core::link::WORKER_STOPPED;

namespace fs = std::filesystem;

TEST(CommPortOpen, EachWayOfFailingGivesItsResultAndNoWorker) {
    TempFolder scratch;
    const fs::path plainFile = scratch.file("not-a-terminal");
    // A regular file opens but cannot be set up as a terminal, which gives ENOTTY.
    std::ofstream(plainFile) << "x";
    PtyPeer peer;
    struct Case {
        std::string path;
        int16_t baudRate;
        CommOpenResult result;
        int openError;
    };
    // The three ways to fail: no such device (NotOpened, ENOENT); a file that is not a terminal
    // (ENOTTY); and a real terminal with a rate it rejects with EINVAL. The last two are opened
    // but get no worker.
    const Case cases[] = {
        {"/dev/no-such-adapter", 19200, CommOpenResult::NotOpened, ENOENT},
        {plainFile.string(), 19200, CommOpenResult::OpenedWithoutWorker, ENOTTY},
        {peer.devicePath(), 12345, CommOpenResult::OpenedWithoutWorker, EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto settings = settingsFor(c.path);
        settings.baudRate = c.baudRate;
        CommMessage message;
        CommPort port(settings);

        EXPECT_EQ(port.openResult(), c.result);
        EXPECT_EQ(port.openError(), c.openError);
        // The open error is also kept as the port's last error in its shared state.
        EXPECT_EQ(port.state().lastError.load(), c.openError);
        EXPECT_EQ(port.state().workerState.load(), WORKER_NOT_STARTED);
        EXPECT_FALSE(port.state().line.isOpen());
        // Nothing would ever serve or remove it, so it is not taken in.
        port.Register(message, false);
        EXPECT_EQ(message.queued.load(), 0);
        EXPECT_EQ(port.queue().count(), 0);
        // Close reports success even for a port that never had a worker.
        EXPECT_TRUE(port.Close());
    }
}

TEST(CommPortOpen, ADeviceIsOpenedByOnePortAtATime) {
    TempFolder scratch;
    PtyPeer peer;
    const fs::path link = scratch.file("adapter");
    fs::create_symlink(peer.devicePath(), link);

    auto first = std::make_unique<CommPort>(settingsFor(peer.devicePath()));
    ASSERT_EQ(first->openResult(), CommOpenResult::Running);
    // Through the link the path string differs but the device is the same, and the second port is
    // still refused with EBUSY.
    for (const std::string& path : {peer.devicePath(), link.string()}) {
        SCOPED_TRACE(path);
        CommPort second(settingsFor(path));
        EXPECT_EQ(second.openResult(), CommOpenResult::NotOpened);
        EXPECT_EQ(second.openError(), EBUSY);
    }

    // Destroying the first port releases the device, so opening it again, even through the link,
    // runs.
    first.reset();
    CommPort again(settingsFor(link.string()));
    EXPECT_EQ(again.openResult(), CommOpenResult::Running);
}

class CommPortTest : public LinkFixture {};

TEST_F(CommPortTest, ClosingAnIdlePortStopsTheWorkerAndEmptiesTheQueue) {
    CommMessage& poll = registerPoll(0, 1);
    CommMessage& priority = registerPoll(1, 2, true);
    // Close is tried only once the worker is really running.
    ASSERT_TRUE(waitUntil([&] { return port_->state().workerState.load() == WORKER_RUNNING; }));

    EXPECT_TRUE(port_->Close());

    EXPECT_EQ(port_->state().workerState.load(), WORKER_STOPPED);
    EXPECT_FALSE(port_->state().line.isOpen());
    EXPECT_EQ(port_->queue().count(), 0);
    // The priority designation goes along with the entries.
    EXPECT_FALSE(port_->queue().priorityFlag());
    // Their owners may free them now without waiting for a worker that is gone.
    EXPECT_EQ(poll.queued.load(), 0);
    EXPECT_EQ(priority.queued.load(), 0);
    // After Close, registering is refused as for a port without a worker.
    port_->Register(poll, false);
    EXPECT_EQ(poll.queued.load(), 0);
    // Closing a second time is allowed and again reports success.
    EXPECT_TRUE(port_->Close());
}

TEST_F(CommPortTest, AnIdleWorkerSendsNothingAndUsesNoProcessorTime) {
    registerPoll(0, 1);
    registerPoll(1, 2, true);
    ASSERT_TRUE(waitUntil([&] { return port_->state().workerState.load() == WORKER_RUNNING; }));

    const auto cpuBefore = processCpuTime();
    std::this_thread::sleep_for(600ms);
    // The CPU time of the whole process over 600 ms of sleep.
    const auto cpuUsed = processCpuTime() - cpuBefore;

    EXPECT_TRUE(peer_->frames().empty());
    EXPECT_EQ(port_->state().totalMessages.load(), 0u);
    // A worker that polled the queue without sleeping would use all of it.
    EXPECT_LT(cpuUsed, 150ms);
}

TEST_F(CommPortTest, FlagsRaisedWithoutWakingTheWorkerAreStillSeen) {
    CommMessage& poll = registerPoll(0, 1);
    CommMessage& leaving = registerPoll(1, 2);
    ASSERT_TRUE(waitUntil([&] { return port_->state().workerState.load() == WORKER_RUNNING; }));
    std::this_thread::sleep_for(50ms); // let the worker fall asleep

    // pending is set directly, with no call that wakes the worker, so only the worker's own
    // periodic look can find it.
    poll.pending.store(1, std::memory_order_release);
    EXPECT_EQ(waitForOutcome(poll), COMM_DONE);

    leaving.cancel.store(1, std::memory_order_release);
    EXPECT_TRUE(waitUntil([&] { return leaving.queued.load() == 0; }));
    // The cancelled message is swept out and the other one stays.
    EXPECT_EQ(port_->queue().count(), 1);
}

TEST_F(CommPortTest, AWithdrawnMessageLeavesTheQueueAndCanBeRegisteredAgain) {
    CommMessage& poll = registerPoll(0, 1);
    CommMessage& other = registerPoll(1, 2);

    port_->withdraw(poll);
    // The withdrawn message leaves the queue only when the worker acts on it, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return poll.queued.load() == 0; }));
    EXPECT_EQ(port_->queue().count(), 1);
    // The remaining entry has moved down to position 0.
    EXPECT_EQ(port_->queue().messageAt(0), &other);

    // The cancel flag is cleared first, since a message still marked cancelled would be swept out
    // again, as in the previous test.
    poll.cancel.store(0);
    port_->Register(poll, false);
    EXPECT_EQ(poll.queued.load(), 1);
    EXPECT_EQ(exchange(poll), COMM_DONE);
}

TEST_F(CommPortTest, AnAdapterThatVanishesMidReadFailsTheExchangeAndNothingElse) {
    CommMessage& poll = registerPoll(0, 1);
    peer_->setScript([](const std::vector<uint8_t>&) {
        PtyPeer::Answer answer;
        answer.delay = 100ms; // the worker is waiting for the reply by then
        answer.hangUp = true;
        return answer;
    });

    EXPECT_EQ(exchange(poll), COMM_FAILED);
    // The hang-up shows as EIO on both the message and the port, and is counted once.
    EXPECT_EQ(poll.errorCode.load(), EIO);
    EXPECT_EQ(port_->state().lastError.load(), EIO);
    EXPECT_EQ(port_->state().totalErrors.load(), 1u);
    EXPECT_EQ(poll.bytesRead.load(), 0);

    // With nothing pending the dead line is left alone.
    const auto cpuBefore = processCpuTime();
    std::this_thread::sleep_for(400ms);
    EXPECT_LT(processCpuTime() - cpuBefore, 100ms);
    EXPECT_EQ(port_->state().totalMessages.load(), 1u);
    EXPECT_EQ(port_->state().totalErrors.load(), 1u);

    // The next request cannot even be written: no outcome, as for any failed write.
    port_->submit(poll);
    // totalMessages counts the attempt even though its write fails.
    ASSERT_TRUE(waitUntil([&] { return port_->state().totalMessages.load() == 2u; }));
    // Extra time for any wrong outcome to appear.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(poll.status.load(), 0);
    EXPECT_EQ(poll.pending.load(), 0);
    EXPECT_EQ(port_->state().lastError.load(), EIO);
    // A failed write leaves the worker running.
    EXPECT_EQ(port_->state().workerState.load(), WORKER_RUNNING);

    EXPECT_TRUE(port_->Close());
    EXPECT_EQ(port_->state().workerState.load(), WORKER_STOPPED);
}
