/*
 * The publisher's thread runs Shared::run(): connect, mark the outbox connected, then publish what
 * is due and serve the network in 20 ms slices until the connection is lost or a stop is asked,
 * waiting as the back-off says after each failure. Shared is held by both the Publisher and its
 * thread through a shared_ptr, so a detached thread keeps it alive. The mutex guards the outbox,
 * stopAsked and finished; the condition variable cuts pauses short on a stop and tells stop() the
 * thread is done. Only the thread touches the client and the back-off.
 */
#include "bridge/Publisher.h"

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <utility>

namespace bridge {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// How often a connected publisher looks for new messages between its turns
// on the network: short against the line's own pace.
constexpr milliseconds SERVE_SLICE{20};

} // namespace

struct Publisher::Shared {
    Shared(std::unique_ptr<BrokerClient> c, Outbox o, Publication g,
           std::function<void(const std::string&)> w, PublisherTimings t)
        : client(std::move(c)), outbox(std::move(o)), goodbye(std::move(g)), warn(std::move(w)), timings(t),
          backoff(t.firstRetry, t.retryLimit) {}

    void run();
    bool stopping() {
        const std::lock_guard lock(mutex);
        return stopAsked;
    }
    // Waits `wait` unless a stop comes first; true when it came.
    bool pause(milliseconds wait) {
        std::unique_lock lock(mutex);
        // The predicate also returns true at once when the stop was asked before the wait began.
        return changed.wait_for(lock, wait, [this] { return stopAsked; });
    }
    void reportDropped() {
        uint64_t dropped = 0;
        {
            const std::lock_guard lock(mutex);
            dropped = outbox.takeDropped();
        }
        // warn is called after the lock is released, so it never runs while the mutex is held.
        if (dropped > 0) {
            warn(std::to_string(dropped) + " log entries were dropped while the broker could not be reached");
        }
    }
    // Publishes what is due; false when the connection refused it.
    bool publishDue() {
        std::vector<Publication> due;
        {
            const std::lock_guard lock(mutex);
            // Taken under the lock and published without it, so state() and logEntry() never wait
            // on the network.
            due = outbox.takeDue();
        }
        for (std::size_t i = 0; i < due.size(); ++i) {
            if (!client->publish(due[i])) {
                const std::lock_guard lock(mutex);
                // The refused publication and everything after it go back; putBack() keeps only
                // their log entries.
                outbox.putBack({std::make_move_iterator(due.begin() + static_cast<std::ptrdiff_t>(i)),
                                std::make_move_iterator(due.end())});
                return false;
            }
        }
        return true;
    }
    void finish() {
        // The goodbye's result is not checked; serving then waits up to finishLimit for
        // acknowledgements, about 100 slices of 20 ms with the default 2000 ms.
        client->publish(goodbye);
        const auto deadline = Clock::now() + timings.finishLimit;
        while (!client->allAcknowledged() && Clock::now() < deadline) {
            if (!client->serve(SERVE_SLICE).empty()) {
                // A lost connection returns without a disconnect.
                return;
            }
        }
        client->disconnect();
    }

    std::unique_ptr<BrokerClient> client;
    Outbox outbox;
    Publication goodbye;
    std::function<void(const std::string&)> warn;
    PublisherTimings timings;
    Backoff backoff;

    std::mutex mutex;
    std::condition_variable changed;
    bool stopAsked = false;
    bool finished = false;
};

void Publisher::Shared::run() {
    while (!stopping()) {
        const std::string refused = client->connect(timings.connectLimit);
        if (!refused.empty()) {
            warn(refused);
            // With the defaults the waits run 1, 2, 4, 8, 16, 30, 30 s.
            if (pause(backoff.next())) {
                break;
            }
            continue;
        }
        // A connection made starts the next run of failures at the first wait again.
        backoff.reset();
        {
            const std::lock_guard lock(mutex);
            // Marked before the first publishDue(), so the running flag, description and every
            // state lead.
            outbox.connected();
        }
        // Reports what the outbox dropped while the broker could not be reached.
        reportDropped();
        std::string lost;
        while (lost.empty()) {
            if (!publishDue()) {
                // serve(0) learns whether the connection was lost and why; otherwise the refusal
                // itself is the reason.
                lost = client->serve(milliseconds(0));
                if (lost.empty()) {
                    lost = "the connection refused a message";
                }
                break;
            }
            // The stop is checked after each round of publishing, between turns on the network.
            if (stopping()) {
                // What came before the stop goes out before the goodbye.
                publishDue();
                finish();
                return;
            }
            lost = client->serve(SERVE_SLICE);
        }
        warn(lost);
        if (pause(backoff.next())) {
            break;
        }
    }
}

Publisher::Publisher(std::unique_ptr<BrokerClient> client, Outbox outbox, Publication goodbye,
                     std::function<void(const std::string&)> warn, PublisherTimings timings)
    : m_shared(std::make_shared<Shared>(std::move(client), std::move(outbox), std::move(goodbye),
                                        std::move(warn), timings)) {
    // The lambda holds its own copy of the shared_ptr.
    m_thread = std::thread([shared = m_shared] {
        // SIGINT and SIGTERM are for the thread that owns the program's end;
        // here they would only cut a wait on the network short.
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        // The mask is set on this thread only.
        pthread_sigmask(SIG_BLOCK, &stops, nullptr);
        shared->run();
        shared->reportDropped();
        const std::lock_guard lock(shared->mutex);
        // Set under the lock and announced, so stop()'s wait ends.
        shared->finished = true;
        shared->changed.notify_all();
    });
}

Publisher::~Publisher() {
    stop();
}

void Publisher::state(int address, std::string json) {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->outbox.state(address, std::move(json));
}

void Publisher::logEntry(std::string text) {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->outbox.logEntry(std::move(text));
}

void Publisher::stop(milliseconds patience) {
    // A second call, or one after the thread was detached, returns here.
    if (!m_thread.joinable()) {
        return;
    }
    bool finished = false;
    {
        std::unique_lock lock(m_shared->mutex);
        m_shared->stopAsked = true;
        m_shared->changed.notify_all();
        // A thread that has not finished within `patience` is detached; its own shared_ptr keeps
        // Shared alive until it ends.
        finished = m_shared->changed.wait_for(lock, patience, [this] { return m_shared->finished; });
    }
    if (finished) {
        m_thread.join();
    } else {
        m_thread.detach();
    }
}

} // namespace bridge
