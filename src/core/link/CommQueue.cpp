#include "core/link/CommQueue.h"

#include <algorithm>

namespace core::link {

CommQueue::~CommQueue() {
    const std::lock_guard lock(mutex_);
    for (auto& message : retired_) {
        if (message->queued.load(std::memory_order_acquire) != 0 && !holdsLocked(*message)) {
            // Another port's table still holds it: that port's worker did not
            // stop in time and may yet serve or sweep it. Left allocated
            // rather than freed under that worker.
            static_cast<void>(message.release());
        }
    }
}

void CommQueue::Register(CommMessage& message, bool priority) {
    const std::lock_guard lock(mutex_);
    bool matched = false;
    if (count_ > 0 && !priority) {
        for (int i = 0; i < count_; ++i) {
            const CommMessage& registered = *entries_[i].message;
            if (registered.ownerKey == message.ownerKey &&
                registered.cancel.load(std::memory_order_acquire) == 0) {
                message.duplicate.store(1, std::memory_order_release);
                matched = true;
            }
        }
    }
    if (count_ == COMM_QUEUE_LIMIT || matched) {
        return;
    }
    if (priority) {
        priorityFlag_ = true;
        priorityIndex_ = count_;
    }
    entries_[count_] = Entry{true, &message};
    message.queued.store(1, std::memory_order_release);
    ++count_;
}

void CommQueue::retire(std::unique_ptr<CommMessage> message) {
    if (!message) {
        return;
    }
    markWithdrawn(*message);
    const std::lock_guard lock(mutex_);
    // Only this thread registers, so a message in no table stays there: no
    // worker can reach it and it goes with `message`.
    if (message->queued.load(std::memory_order_acquire) != 0) {
        retired_.push_back(std::move(message));
    }
}

int CommQueue::retiredCount() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(retired_.size());
}

void CommQueue::freeReleasedLocked() {
    // `queued` 0 was stored with release by whichever table let go of the
    // message, after its worker's last use of it.
    std::erase_if(retired_,
                  [](const auto& message) { return message->queued.load(std::memory_order_acquire) == 0; });
}

bool CommQueue::holdsLocked(const CommMessage& message) const {
    return std::any_of(entries_.begin(), entries_.begin() + count_,
                       [&message](const Entry& entry) { return entry.message == &message; });
}

void CommQueue::Remove(int position) {
    const std::lock_guard lock(mutex_);
    removeLocked(position);
}

void CommQueue::removeLocked(int position) {
    if (count_ == 0 || position < 0 || position >= count_) {
        return;
    }
    if (position == priorityIndex_) {
        priorityFlag_ = false;
    }
    entries_[position].active = false;
    // Release: the owner frees the message as soon as it sees `queued` 0, so
    // everything the worker did with it must be visible before.
    entries_[position].message->queued.store(0, std::memory_order_release);
    for (int i = position; i < count_ - 1; ++i) {
        entries_[i] = entries_[i + 1];
        if (i + 1 == priorityIndex_) {
            priorityIndex_ = i;
        }
    }
    entries_[count_ - 1] = Entry{};
    --count_;
}

void CommQueue::sweep() {
    const std::lock_guard lock(mutex_);
    int position = 0;
    while (position < count_) {
        if (entries_[position].message->cancel.load(std::memory_order_acquire) != 0) {
            removeLocked(position);
            position = 0;
        } else {
            ++position;
        }
    }
    freeReleasedLocked();
}

bool CommQueue::takeIfServable(CommMessage* message, uint16_t holdId) {
    // `pending` is checked first: its acquire makes the owner's request fields
    // (holdId among them) safe to read.
    if (message->pending.load(std::memory_order_acquire) != 1) {
        return false;
    }
    if (holdId != 0 && message->holdId != holdId) {
        return false;
    }
    int32_t expected = 1;
    return message->pending.compare_exchange_strong(expected, 0, std::memory_order_acq_rel);
}

CommMessage* CommQueue::take(int& rotatingIndex, uint16_t holdId) {
    const std::lock_guard lock(mutex_);
    if (count_ == 0) {
        return nullptr;
    }
    rotatingIndex = (rotatingIndex + 1 >= count_) ? 0 : rotatingIndex + 1;
    if (priorityFlag_ && takeIfServable(entries_[priorityIndex_].message, holdId)) {
        return entries_[priorityIndex_].message;
    }
    if (takeIfServable(entries_[rotatingIndex].message, holdId)) {
        return entries_[rotatingIndex].message;
    }
    return nullptr;
}

void CommQueue::clear() {
    const std::lock_guard lock(mutex_);
    for (int i = 0; i < count_; ++i) {
        entries_[i].message->queued.store(0, std::memory_order_release);
        entries_[i] = Entry{};
    }
    count_ = 0;
    priorityFlag_ = false;
    priorityIndex_ = 0;
    freeReleasedLocked();
}

int CommQueue::count() const {
    const std::lock_guard lock(mutex_);
    return count_;
}

bool CommQueue::priorityFlag() const {
    const std::lock_guard lock(mutex_);
    return priorityFlag_;
}

int CommQueue::priorityIndex() const {
    const std::lock_guard lock(mutex_);
    return priorityIndex_;
}

CommMessage* CommQueue::messageAt(int position) const {
    const std::lock_guard lock(mutex_);
    if (position < 0 || position >= count_ || !entries_[position].active) {
        return nullptr;
    }
    return entries_[position].message;
}

} // namespace core::link
