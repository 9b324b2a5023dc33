/*
 * Tests the message table on its own, with the test playing the worker. A normal registration is
 * refused if a message with the same owner key is queued; a priority registration skips that check
 * and becomes the single priority entry. Registration stops at COMM_QUEUE_LIMIT. Remove closes the
 * gap and keeps the priority designation on its message. sweep drops cancelled messages. take
 * serves the priority entry and one rotating position, limited to a hold id when one is given.
 * clear releases everything.
 */
#include "core/link/CommQueue.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using core::link::COMM_QUEUE_LIMIT;
using core::link::CommMessage;
using core::link::CommQueue;

namespace {

// A queue and 130 messages for it.
struct QueueBench {
    // Owner keys 1 to 130, all distinct until a test sets two equal.
    QueueBench() : messages(std::make_unique<std::array<CommMessage, 130>>()) {
        for (std::size_t i = 0; i < messages->size(); ++i) {
            (*messages)[i].ownerKey = static_cast<int32_t>(i + 1);
        }
    }

    // Message i has owner key i + 1 and is not registered yet.
    CommMessage& message(std::size_t i) { return (*messages)[i]; }

    // A snapshot of the entries in table order.
    std::vector<CommMessage*> table() const {
        std::vector<CommMessage*> entries;
        for (int i = 0; i < queue.count(); ++i) {
            entries.push_back(queue.messageAt(i));
        }
        return entries;
    }

    // Registers messages 0..n-1, the one at `priorityAt` as the priority entry.
    void registerFirst(int n, int priorityAt = -1) {
        // priorityAt of -1 matches no i, so by default every registration is normal.
        for (int i = 0; i < n; ++i) {
            queue.Register(message(static_cast<std::size_t>(i)), i == priorityAt);
        }
    }

    // 130 messages, more than the table's limit, so some registrations can be turned away.
    std::unique_ptr<std::array<CommMessage, 130>> messages;
    CommQueue queue;
};

} // namespace

TEST(CommQueue, NormalRegistrationRefusesAnOwnerKeyAlreadyQueued) {
    QueueBench q;
    CommMessage& a = q.message(0);
    CommMessage& b = q.message(1);
    CommMessage& c = q.message(2);
    b.ownerKey = a.ownerKey;

    q.queue.Register(a, false);
    // Both this repeat and b's registration are refused because key 1 is already queued. Each
    // refused message gets duplicate set, even though a itself stays queued.
    q.queue.Register(a, false); // the same message twice
    q.queue.Register(b, false); // another icon for the same scanner
    q.queue.Register(c, false);

    EXPECT_EQ(q.table(), (std::vector<CommMessage*>{&a, &c}));
    EXPECT_EQ(a.queued.load(), 1);
    EXPECT_EQ(a.duplicate.load(), 1);
    EXPECT_EQ(b.queued.load(), 0);
    EXPECT_EQ(b.duplicate.load(), 1);
    EXPECT_EQ(c.queued.load(), 1);
    EXPECT_EQ(c.duplicate.load(), 0);
    EXPECT_FALSE(q.queue.priorityFlag());
}

TEST(CommQueue, PriorityRegistrationIsNeverADuplicateAndTheNewestWins) {
    QueueBench q;
    CommMessage& normal = q.message(0);
    CommMessage& first = q.message(1);
    CommMessage& second = q.message(2);
    first.ownerKey = normal.ownerKey;
    second.ownerKey = normal.ownerKey;

    q.queue.Register(normal, false);
    // The priority registration is added beside normal, even though they share an owner key.
    q.queue.Register(first, true);
    EXPECT_TRUE(q.queue.priorityFlag());
    EXPECT_EQ(q.queue.priorityIndex(), 1);

    // The newest priority registration takes the designation; first stays in the table as an
    // ordinary entry.
    q.queue.Register(second, true);
    EXPECT_EQ(q.table(), (std::vector<CommMessage*>{&normal, &first, &second}));
    EXPECT_TRUE(q.queue.priorityFlag());
    EXPECT_EQ(q.queue.priorityIndex(), 2);
    EXPECT_EQ(first.duplicate.load(), 0);
    EXPECT_EQ(second.duplicate.load(), 0);
}

TEST(CommQueue, RegistrationStopsSilentlyAt127) {
    QueueBench q;
    q.registerFirst(COMM_QUEUE_LIMIT);
    ASSERT_EQ(q.queue.count(), COMM_QUEUE_LIMIT);

    q.queue.Register(q.message(127), false);
    // At the limit both kinds are refused, neither is marked duplicate, and the priority flag
    // stays down.
    q.queue.Register(q.message(128), true);

    EXPECT_EQ(q.queue.count(), COMM_QUEUE_LIMIT);
    for (std::size_t i : {127u, 128u}) {
        EXPECT_EQ(q.message(i).queued.load(), 0);
        EXPECT_EQ(q.message(i).duplicate.load(), 0);
    }
    EXPECT_FALSE(q.queue.priorityFlag());
    EXPECT_EQ(q.queue.messageAt(COMM_QUEUE_LIMIT - 1), &q.message(126));
    // A position past the entries reads as nullptr.
    EXPECT_EQ(q.queue.messageAt(COMM_QUEUE_LIMIT), nullptr);
}

TEST(CommQueue, RemoveClosesTheGapAndThePriorityDesignationFollowsItsEntry) {
    struct Case {
        int removed;
        bool flagAfter;
        int indexAfter;
    };
    // Five entries, the priority entry at position 2.
    const Case cases[] = {
        {0, true, 1},  // an entry before it: the index moves down with it
        {1, true, 1},  // the one just before it
        {2, false, 2}, // the priority entry itself: no priority entry any more
        {4, true, 2},  // an entry after it: nothing moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        QueueBench q;
        q.registerFirst(5, 2);
        CommMessage* removed = q.queue.messageAt(c.removed);
        std::vector<CommMessage*> expected = q.table();
        // What the table should be: the snapshot with that one entry taken out.
        expected.erase(expected.begin() + c.removed);

        q.queue.Remove(c.removed);

        EXPECT_EQ(q.table(), expected);
        // The vacated last slot reads as nullptr.
        EXPECT_EQ(q.queue.messageAt(4), nullptr);
        EXPECT_EQ(removed->queued.load(), 0);
        EXPECT_EQ(q.queue.priorityFlag(), c.flagAfter);
        EXPECT_EQ(q.queue.priorityIndex(), c.indexAfter);
        if (c.flagAfter) {
            // The index still finds message 2, the priority entry.
            EXPECT_EQ(q.queue.messageAt(q.queue.priorityIndex()), &q.message(2));
        }
    }
}

TEST(CommQueue, RemoveFromAnEmptyQueueChangesNothing) {
    QueueBench q;
    // Removing position 0 from an empty table is ignored.
    q.queue.Remove(0);
    EXPECT_EQ(q.queue.count(), 0);
    EXPECT_FALSE(q.queue.priorityFlag());
}

TEST(CommQueue, SweepRemovesEveryWithdrawnMessageIncludingNeighbours) {
    QueueBench q;
    q.registerFirst(6, 3);
    // Messages 0 and 1 are neighbours, so after 0 is removed, 1 slides into its place and must
    // still be checked; the priority entry moves from position 3 to 1.
    for (std::size_t i : {0u, 1u, 4u}) {
        q.message(i).cancel.store(1);
    }

    q.queue.sweep();

    EXPECT_EQ(q.table(), (std::vector<CommMessage*>{&q.message(2), &q.message(3), &q.message(5)}));
    EXPECT_TRUE(q.queue.priorityFlag());
    EXPECT_EQ(q.queue.messageAt(q.queue.priorityIndex()), &q.message(3));
    for (std::size_t i : {0u, 1u, 4u}) {
        EXPECT_EQ(q.message(i).queued.load(), 0);
    }
}

TEST(CommQueue, TakeLooksAtThePriorityEntryFirstThenOneRotatingPosition) {
    QueueBench q;
    q.registerFirst(3, 2);
    int rotating = -1;
    for (std::size_t i = 0; i < 3; ++i) {
        q.message(i).pending.store(1);
    }

    // Each pass takes the priority entry while it is pending, then walks on.
    EXPECT_EQ(q.queue.take(rotating, 0), &q.message(2));
    EXPECT_EQ(q.message(2).pending.load(), 0);
    EXPECT_EQ(q.queue.take(rotating, 0), &q.message(1));
    EXPECT_EQ(q.queue.take(rotating, 0), nullptr); // position 2: the priority entry, no longer pending
    EXPECT_EQ(q.queue.take(rotating, 0), &q.message(0));
    EXPECT_EQ(rotating, 0);
    // Nothing is pending any more, so the call returns nullptr.
    EXPECT_EQ(q.queue.take(rotating, 0), nullptr);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(q.message(i).pending.load(), 0);
    }
}

TEST(CommQueue, UnderAHoldOnlyMessagesOfThatHoldIdAreTaken) {
    QueueBench q;
    q.registerFirst(3, 0);
    q.message(0).holdId = 0; // the priority entry, but not part of the hold
    q.message(1).holdId = 1;
    q.message(2).holdId = 2;
    for (std::size_t i = 0; i < 3; ++i) {
        q.message(i).pending.store(1);
    }
    int rotating = -1;
    std::vector<CommMessage*> taken;
    for (int pass = 0; pass < 6; ++pass) {
        // Under hold id 2 only message 2 is taken, once in six passes. Message 0 is skipped even
        // though it is the priority entry.
        if (CommMessage* m = q.queue.take(rotating, 2)) {
            taken.push_back(m);
        }
    }
    EXPECT_EQ(taken, (std::vector<CommMessage*>{&q.message(2)}));
    EXPECT_EQ(q.message(0).pending.load(), 1);
    EXPECT_EQ(q.message(1).pending.load(), 1);
}

TEST(CommQueue, ClearEmptiesTheTableAndReleasesEveryMessage) {
    QueueBench q;
    q.registerFirst(4, 1);
    // clear also lowers the priority flag and releases each message (queued 0).
    q.queue.clear();
    EXPECT_EQ(q.queue.count(), 0);
    EXPECT_FALSE(q.queue.priorityFlag());
    EXPECT_EQ(q.queue.messageAt(0), nullptr);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(q.message(i).queued.load(), 0);
    }
}
