// Retiring a message: its owner hands it over and goes on at once, and the
// message is freed only once no worker can touch it. The queue's rules are
// checked step by step with the test playing the worker; the port's with its
// real worker on a pseudo-terminal, where AddressSanitizer and
// ThreadSanitizer see any use of a message freed too early.
#include "LinkFixture.h"
#include "core/link/CommQueue.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>

using namespace linktest;
using core::link::CommMessage;
using core::link::CommQueue;

namespace {

// A reply the worker waits two seconds for before it gives up.
constexpr int32_t LONG_REPLY_LENGTH = 1000;

std::unique_ptr<CommMessage> messageOf(int32_t ownerKey) {
    auto message = std::make_unique<CommMessage>();
    message->ownerKey = ownerKey;
    return message;
}

} // namespace

TEST(CommQueueRetire, AMessageInNoTableIsFreedAtOnce) {
    CommQueue queue;
    queue.retire(messageOf(1));
    EXPECT_EQ(queue.retiredCount(), 0);

    // Registered once, then let go of by the table: in no table either.
    auto removed = messageOf(2);
    queue.Register(*removed, false);
    queue.Remove(0);
    queue.retire(std::move(removed));
    EXPECT_EQ(queue.retiredCount(), 0);
    EXPECT_EQ(queue.count(), 0);
}

TEST(CommQueueRetire, AQueuedMessageIsKeptUntilTheWorkersSweepLetsGoOfIt) {
    CommQueue queue;
    auto other = messageOf(1);
    auto leaving = messageOf(2);
    CommMessage* const held = leaving.get();
    queue.Register(*other, false);
    queue.Register(*leaving, false);
    held->pending.store(1);

    // The worker has taken it: the exchange is under way when the owner goes.
    int rotating = 0;
    ASSERT_EQ(queue.take(rotating, 0), held);
    held->pending.store(1); // the owner had already asked for the next one
    queue.retire(std::move(leaving));

    EXPECT_EQ(queue.retiredCount(), 1);
    EXPECT_EQ(queue.count(), 2);
    EXPECT_EQ(queue.messageAt(1), held);
    EXPECT_EQ(held->cancel.load(), 1);
    // Withdrawn: never served again.
    EXPECT_EQ(held->pending.load(), 0);
    for (int pass = 0; pass < 4; ++pass) {
        EXPECT_EQ(queue.take(rotating, 0), nullptr);
    }

    queue.sweep();
    EXPECT_EQ(queue.retiredCount(), 0);
    EXPECT_EQ(queue.count(), 1);
    EXPECT_EQ(queue.messageAt(0), other.get());
}

TEST(CommQueueRetire, ClosingThePortFreesWhatIsStillKept) {
    CommQueue queue;
    for (int32_t key = 1; key <= 3; ++key) {
        auto message = messageOf(key);
        queue.Register(*message, key == 2);
        queue.retire(std::move(message));
    }
    ASSERT_EQ(queue.retiredCount(), 3);
    queue.clear();
    EXPECT_EQ(queue.retiredCount(), 0);
    EXPECT_EQ(queue.count(), 0);
}

TEST(CommQueueRetire, AMessageAnotherTableHoldsIsLeftToThatTable) {
    // The table of a port whose worker did not stop in time, and the port
    // opened after it, to which the owner hands its message.
    CommQueue stuck;
    auto message = messageOf(7);
    CommMessage* const held = message.get();
    stuck.Register(*held, false);
    {
        CommQueue current;
        current.retire(std::move(message));
        EXPECT_EQ(current.retiredCount(), 1);
        current.sweep();
        current.clear();
        EXPECT_EQ(current.retiredCount(), 1);
    }
    // Gone with the current port, the message is still whole for the other
    // worker, whose sweep removes it.
    EXPECT_EQ(stuck.messageAt(0), held);
    EXPECT_EQ(held->ownerKey, 7);
    stuck.sweep();
    EXPECT_EQ(held->queued.load(), 0);
    delete held; // nobody else will: it was left to whoever held it last

    CommQueue later;
    auto again = messageOf(8);
    CommMessage* const second = again.get();
    stuck.Register(*second, false);
    later.retire(std::move(again));
    stuck.sweep();
    later.sweep();
    EXPECT_EQ(later.retiredCount(), 0);
}

TEST(CommQueueRetire, AWithdrawnMessageNoLongerHoldsItsOwnerKey) {
    // An icon deleted and a new one made for its address at once: the old
    // message is on its way out and must not make the new one a duplicate.
    CommQueue queue;
    auto old = messageOf(5);
    queue.Register(*old, false);
    queue.retire(std::move(old));
    CommMessage replacement;
    replacement.ownerKey = 5;
    queue.Register(replacement, false);
    EXPECT_EQ(replacement.duplicate.load(), 0);
    EXPECT_EQ(replacement.queued.load(), 1);
    EXPECT_EQ(queue.count(), 2);
    queue.sweep();
    EXPECT_EQ(queue.count(), 1);
    EXPECT_EQ(queue.messageAt(0), &replacement);
    queue.clear();
}

class CommPortRetire : public LinkFixture {};

TEST_F(CommPortRetire, AMessageOnTheLineIsFreedOnlyAfterTheWorkerLetsGoOfIt) {
    std::promise<void> arrived;
    std::promise<void> answer;
    peer_->setScript([&arrived, released = answer.get_future().share()](const std::vector<uint8_t>& frame) {
        arrived.set_value();
        released.wait();
        return PtyPeer::Answer{goodReply(frame[0], LONG_REPLY_LENGTH)};
    });
    auto message = messageOf(3);
    fillRequest(*message, statusRequest(3), LONG_REPLY_LENGTH);
    port_->Register(*message, false);
    port_->submit(*message);
    arrived.get_future().wait();

    // The worker waits for the reply (it gives up only after two seconds)
    // and writes it into the message: the message must still be there.
    port_->retire(std::move(message));
    EXPECT_EQ(port_->queue().retiredCount(), 1);
    EXPECT_EQ(port_->queue().count(), 1);

    answer.set_value();
    EXPECT_TRUE(waitUntil([&] { return port_->queue().retiredCount() == 0; }));
    EXPECT_EQ(port_->queue().count(), 0);
    EXPECT_EQ(peer_->frames().size(), 1u);
}

TEST_F(CommPortRetire, NothingIsKeptOnceThePortHasClosed) {
    std::promise<void> arrived;
    std::promise<void> answer;
    peer_->setScript([&arrived, released = answer.get_future().share()](const std::vector<uint8_t>& frame) {
        arrived.set_value();
        released.wait();
        return PtyPeer::Answer{goodReply(frame[0], STATUS_REPLY_LENGTH)};
    });
    CommMessage& busy = registerPoll(0, 1);
    port_->submit(busy);
    arrived.get_future().wait();
    auto idle = messageOf(2);
    port_->Register(*idle, false);
    port_->retire(std::move(idle));

    answer.set_value();
    EXPECT_TRUE(port_->Close());
    EXPECT_EQ(port_->queue().retiredCount(), 0);
    EXPECT_EQ(port_->queue().count(), 0);

    // Retired after the close: no table holds it any more.
    auto late = messageOf(4);
    port_->Register(*late, false);
    port_->retire(std::move(late));
    EXPECT_EQ(port_->queue().retiredCount(), 0);
}

TEST(CommPortRetireWithoutWorker, AMessageThePortNeverTookIsFreedAtOnce) {
    core::link::CommPort port(settingsFor("/nonexistent/spt-retire"));
    auto message = messageOf(1);
    port.Register(*message, true);
    port.retire(std::move(message));
    EXPECT_EQ(port.queue().retiredCount(), 0);
}
