#pragma once
// The table of registered messages that one port's link worker serves. The GUI
// thread registers; the worker removes withdrawn messages and picks the next
// one to serve. Each of these operations holds the table's mutex from start to
// end, so neither thread ever sees a half-shifted table.
#include "core/link/CommMessage.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace core::link {

inline constexpr int COMM_QUEUE_LIMIT = 127;
// One spare entry beyond the limit: a shift reads the entry after the last one.
inline constexpr int COMM_QUEUE_STORAGE = 128;

class CommQueue {
public:
    // Refused silently when the table is full; refused with the message's
    // `duplicate` set when a normal registration meets a registered message of
    // the same `ownerKey`. A priority registration is never a duplicate and
    // becomes the priority entry, replacing any earlier designation.
    void Register(CommMessage& message, bool priority);

    // Takes the entry out, clears its message's `queued`, and closes the gap;
    // the priority designation follows its entry or ends with it.
    void Remove(int position);

    // Removes every message whose owner has set `cancel`.
    void sweep();

    // One pass of the worker's choice: advances `rotatingIndex`, then takes the
    // priority entry if it is pending, otherwise the entry at the rotating index
    // if it is pending. With a hold in force (`holdId` nonzero) only messages of
    // that hold id are taken. Taking clears the message's `pending`; nullptr when
    // this pass takes nothing.
    CommMessage* take(int& rotatingIndex, uint16_t holdId);

    // Empties the table when the port closes; the messages are no longer
    // registered anywhere, so their `queued` is cleared too.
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
    static bool takeIfServable(CommMessage* message, uint16_t holdId);

    mutable std::mutex mutex_;
    std::array<Entry, COMM_QUEUE_STORAGE> entries_{};
    int count_ = 0;
    bool priorityFlag_ = false;
    int priorityIndex_ = 0;
};

} // namespace core::link
