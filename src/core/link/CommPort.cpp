/*
 * Opens the serial line, configures it and starts the worker thread from the constructor. It then
 * relays the GUI thread's requests to the worker through the shared CommLinkState, nudging it
 * through its wakeup each time. Close stops the worker by flag and wakeup, waits for
 * WORKER_STOPPED, and joins it; only after that does it touch the line and the queue, which the
 * worker no longer uses.
 */
#include "core/link/CommPort.h"

#include "core/link/CommWorker.h"

#include <chrono>
#include <system_error>

namespace core::link {

namespace {

using namespace std::chrono_literals;

constexpr auto STOP_WAIT = 2000ms;
// Lets the thread finish its way out after it reported that it stopped.
constexpr auto AFTER_STOP = 500ms;
constexpr auto STOP_POLL = 2ms;

} // namespace

CommPort::CommPort(const CommSettings& settings)
    : settings_(settings), state_(std::make_shared<CommLinkState>()) {
    Open();
}

CommPort::~CommPort() {
    // When Close fails the thread is still running; detaching keeps the std::thread destructor
    // from terminating the process over a joinable thread.
    if (!Close() && worker_.joinable()) {
        // The worker holds its own reference to the state, line and queue.
        worker_.detach();
    }
}

void CommPort::Open() {
    SerialLine& line = state_->line;
    if (const int error = line.open(settings_.portName); error != 0) {
        state_->lastError.store(error);
        openError_ = error;
        openResult_ = CommOpenResult::NotOpened;
        return;
    }
    line.purge();
    if (const int error = line.configure(settings_.baudRate); error != 0) {
        state_->lastError.store(error);
        openError_ = error;
        line.close();
        openResult_ = CommOpenResult::OpenedWithoutWorker;
        return;
    }
    // DTR is raised before the worker starts, which lowers it as its first act:
    // from then on DTR is high only while a reply is read.
    line.setDtr(true);
    try {
        worker_ = std::thread(
            [state = state_, interval = std::chrono::milliseconds(settings_.readIntervalTimeout)] {
                CommWorker(*state, interval).run();
            });
    } catch (const std::system_error& e) {
        state_->lastError.store(e.code().value());
        openError_ = e.code().value();
        line.close();
        openResult_ = CommOpenResult::OpenedWithoutWorker;
        return;
    }
    openResult_ = CommOpenResult::Running;
}

void CommPort::Register(CommMessage& message, bool priority) {
    if (!worker_.joinable() || closed_) {
        return;
    }
    state_->queue.Register(message, priority);
    state_->wakeup.notify();
}

void CommPort::submit(CommMessage& message) {
    // The relaxed store of status is published by the release store of pending that follows, so
    // the worker never sees the new request with the old outcome.
    message.status.store(COMM_NONE, std::memory_order_relaxed);
    message.pending.store(1, std::memory_order_release);
    state_->wakeup.notify();
}

void CommPort::withdraw(CommMessage& message) {
    markWithdrawn(message);
    state_->wakeup.notify();
}

void CommPort::retire(std::unique_ptr<CommMessage> message) {
    state_->queue.retire(std::move(message));
    state_->wakeup.notify();
}

void CommPort::wake() {
    state_->wakeup.notify();
}

bool CommPort::Close() {
    if (worker_.joinable()) {
        state_->stopRequest.store(1, std::memory_order_release);
        state_->wakeup.notify();
        const auto deadline = std::chrono::steady_clock::now() + STOP_WAIT;
        while (state_->workerState.load(std::memory_order_acquire) != WORKER_STOPPED) {
            if (std::chrono::steady_clock::now() >= deadline) {
                // A timeout returns before the line or the queue is touched, since the worker may
                // still be using them.
                return false;
            }
            std::this_thread::sleep_for(STOP_POLL);
        }
        std::this_thread::sleep_for(AFTER_STOP);
        worker_.join();
    }
    if (state_->line.isOpen()) {
        state_->line.purge();
        state_->line.close();
    }
    state_->queue.clear();
    closed_ = true;
    return true;
}

} // namespace core::link
