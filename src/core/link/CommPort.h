#pragma once
// One open serial port and its link worker. The GUI thread constructs it (which
// opens the port and starts the worker), registers messages into it, asks for
// exchanges, and closes it; the worker performs every exchange on the line.
#include "core/link/CommLinkState.h"
#include "core/link/CommSettings.h"

#include <memory>
#include <thread>

namespace core::link {

enum class CommOpenResult {
    NotOpened,           // the device did not open; openError() says why
    OpenedWithoutWorker, // the line could not be set up or the thread not started; the port is closed again
    Running,             // open with its worker running
};

class CommPort {
public:
    explicit CommPort(const CommSettings& settings);
    // Closes the port if its owner has not. Should the worker not stop in time,
    // the worker keeps what it uses and frees it itself when it finally ends.
    ~CommPort();
    CommPort(const CommPort&) = delete;
    CommPort& operator=(const CommPort&) = delete;

    CommOpenResult openResult() const { return openResult_; }
    // errno of a failed open, line set-up or thread start; 0 otherwise.
    int openError() const { return openError_; }
    const CommSettings& settings() const { return settings_; }

    // Registration as the queue defines it. Without a running worker nothing is
    // registered (`queued` stays 0), so that an owner can always withdraw and
    // free its message.
    void Register(CommMessage& message, bool priority);

    // Asks for one exchange of a message whose request is filled in: clears the
    // previous outcome, raises `pending` and wakes the worker.
    void submit(CommMessage& message);
    // Withdraws a message: lowers `pending`, raises `cancel` and wakes the
    // worker, which removes it from the queue (`queued` 0) on its next sweep.
    void withdraw(CommMessage& message);
    // Withdraws a message its owner is done with and leaves freeing it to the
    // port: at once when no table holds it, otherwise once the worker has
    // swept it out, and at the latest when the port closes or, should its
    // worker not stop in time, when that worker ends. The owner goes on at
    // once; whatever it still needs of the message it reads before.
    void retire(std::unique_ptr<CommMessage> message);
    // Wakes the worker after an owner changed `pending` or `cancel` itself.
    // Without it the change is still seen, but only within 150 ms.
    void wake();

    // Stops the worker (waiting at most 2000 ms for it to end, then 500 ms more),
    // purges and closes the line, and empties the queue. Returns false, leaving
    // everything as it is, when the worker did not stop in time; true otherwise.
    bool Close();

    // Statistics and worker state, readable at any time from the GUI thread.
    const CommLinkState& state() const { return *state_; }
    const CommQueue& queue() const { return state_->queue; }

private:
    void Open();

    CommSettings settings_;
    std::shared_ptr<CommLinkState> state_;
    CommOpenResult openResult_ = CommOpenResult::NotOpened;
    int openError_ = 0;
    std::thread worker_;
    bool closed_ = false;
};

} // namespace core::link
