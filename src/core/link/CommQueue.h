#pragma once
// The table of registered messages that one port's link worker serves. The GUI
// thread registers and retires; the worker removes withdrawn messages, frees
// the retired ones it has let go of, and picks the next one to serve. Each of
// these operations holds the table's mutex from start to end, so neither
// thread ever sees a half-shifted table or a half-kept message.
#include "core/link/CommMessage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace core::link {

inline constexpr int COMM_QUEUE_LIMIT = 127;
// One spare entry beyond the limit: a shift reads the entry after the last one.
inline constexpr int COMM_QUEUE_STORAGE = 128;

class CommQueue {
public:
    CommQueue() = default;
    // Frees the retired messages: no worker uses this table any more.
    ~CommQueue();
    CommQueue(const CommQueue&) = delete;
    CommQueue& operator=(const CommQueue&) = delete;

    // Refused silently when the table is full; refused with the message's
    // `duplicate` set when a normal registration meets a registered message of
    // the same `ownerKey` that has not been withdrawn (a withdrawn one is on
    // its way out and is never served again). A priority registration is never
    // a duplicate and becomes the priority entry, replacing any earlier
    // designation.
    void Register(CommMessage& message, bool priority);

    // Takes over a message its owner is done with: withdraws it (`pending`
    // lowered, `cancel` raised) and frees it once no worker can touch it any
    // more. That is at once when it is in no table (`queued` 0); otherwise
    // when it has left its table, which the worker's sweep or clear() sees.
    // The owner never waits for the worker.
    void retire(std::unique_ptr<CommMessage> message);
    // Retired messages still kept because a table holds them.
    int retiredCount() const;

    // Takes the entry out, clears its message's `queued`, and closes the gap;
    // the priority designation follows its entry or ends with it.
    void Remove(int position);

    // Removes every message whose owner has set `cancel`, and frees the
    // retired messages no table holds any more.
    void sweep();

    // One pass of the worker's choice: advances `rotatingIndex`, then takes the
    // priority entry if it is pending, otherwise the entry at the rotating index
    // if it is pending. With a hold in force (`holdId` nonzero) only messages of
    // that hold id are taken. Taking clears the message's `pending`; nullptr when
    // this pass takes nothing.
    CommMessage* take(int& rotatingIndex, uint16_t holdId);

    // Empties the table when the port closes; the messages are no longer
    // registered anywhere, so their `queued` is cleared too, and the retired
    // ones are freed.
    void clear();

    int count() const;
    bool priorityFlag() const;
    int priorityIndex() const;
    // The registered message at `position`, nullptr for a position not in use.
    CommMessage* messageAt(int position) const;

private:
    struct Entry {
        bool active = false;
        CommMessage* message = nullptr;
    };

    void removeLocked(int position);
    void freeReleasedLocked();
    bool holdsLocked(const CommMessage& message) const;
    static bool takeIfServable(CommMessage* message, uint16_t holdId);

    mutable std::mutex mutex_;
    std::array<Entry, COMM_QUEUE_STORAGE> entries_{};
    int count_ = 0;
    bool priorityFlag_ = false;
    int priorityIndex_ = 0;
    std::vector<std::unique_ptr<CommMessage>> retired_;
};

} // namespace core::link
