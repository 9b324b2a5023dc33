/*
 * Serves requests from a pseudo-terminal on one background thread that passes bytes from reading,
 * through the bus and the fault injector, to a queue of timed replies. start and replug take
 * lifecycleMutex_, then startLocked builds the terminal and the wake pipe and launches serve.
 * serve holds its own pointer and descriptor, so it never reads terminal_ or wakePipe_. stop sets
 * stopping_, wakes ppoll through the pipe and joins the thread. Only after the join does it
 * destroy the terminal and close the pipe. mutex_ guards the injector and the state that callers
 * read while the thread runs.
 */
#include "sim/PtyServer.h"

#include "sim/PseudoTerminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace sim {

namespace {

// Replies that wait for their turn (late ones, or a client that sends faster
// than the line answers); more than this and the newest are lost.
constexpr std::size_t MAX_PENDING_REPLIES = 16;
// How long a reply may wait for room in the pseudo-terminal; when no client
// reads, the bytes are lost, as they would be on a line nobody listens to.
constexpr int WRITE_ROOM_TIMEOUT_MS = 100;
// Back-off when the master reports a hang-up, so that the loop never spins.
constexpr auto HANGUP_BACKOFF = std::chrono::milliseconds(20);

// Loops until every byte is written, retrying on EINTR; any other write error returns false, and
// so does a 100 ms wait for room that ends without any.
bool writeAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && errno != EAGAIN) {
            return false;
        }
        // Reached on EAGAIN or on a write of zero bytes: waiting for POLLOUT avoids spinning, and
        // a timeout gives up with the rest unsent.
        pollfd room{fd, POLLOUT, 0};
        if (poll(&room, 1, WRITE_ROOM_TIMEOUT_MS) <= 0) {
            return false;
        }
    }
    return true;
}

// Turns the time left into a timespec for ppoll, clamped at zero so that an overdue reply makes
// ppoll return at once; 1.25 s left gives {1, 250000000}.
timespec timeUntil(Clock::time_point due) {
    const auto remaining = std::max(Clock::duration::zero(), due - Clock::now());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(remaining - seconds);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

} // namespace

PtyServer::PtyServer(Bus& bus) : bus_(bus) {}

// Joins the serving thread before the members it uses are destroyed; a std::thread still joinable
// at destruction would terminate the program.
PtyServer::~PtyServer() {
    stop();
}

bool PtyServer::start(const std::string& linkPath) {
    std::lock_guard lifecycle(lifecycleMutex_);
    return startLocked(linkPath);
}

// linkPath_ survives stop, so replug reuses the last path; it is empty only if no start has ever
// succeeded.
bool PtyServer::replug() {
    std::lock_guard lifecycle(lifecycleMutex_);
    const std::string path = linkPath();
    if (path.empty()) {
        std::lock_guard lock(mutex_);
        lastError_ = "never started";
        return false;
    }
    return startLocked(path);
}

// Caller holds lifecycleMutex_. On a pipe failure the local terminal is destroyed on return, which
// closes it and removes its link.
bool PtyServer::startLocked(const std::string& linkPath) {
    std::lock_guard lock(mutex_);
    if (terminal_) {
        lastError_ = "already serving on " + linkPath_;
        return false;
    }
    std::string error;
    auto terminal = PseudoTerminal::create(linkPath, error);
    if (!terminal) {
        lastError_ = error;
        return false;
    }
    if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        lastError_ = "cannot create the wake-up pipe";
        return false;
    }
    lastError_.clear();
    linkPath_ = linkPath;
    terminal_ = std::move(terminal);
    // A previous stop left this true; it must be false before the thread's loop first checks it.
    stopping_ = false;
    // The thread gets the raw terminal pointer and the read end of the pipe by value; terminal_ is
    // reset only after the join in stop, so the pointer stays valid.
    thread_ =
        std::thread([this, terminal = terminal_.get(), wakeFd = wakePipe_[0]] { serve(*terminal, wakeFd); });
    return true;
}

void PtyServer::stop() {
    std::lock_guard lifecycle(lifecycleMutex_);
    {
        std::lock_guard lock(mutex_);
        if (!terminal_) {
            return;
        }
        stopping_ = true;
        const char wake = 1;
        // The pipe is non-blocking, so this never blocks; if the pipe is full, an unread byte is
        // already there to wake the thread.
        [[maybe_unused]] const ssize_t written = write(wakePipe_[1], &wake, 1);
    }
    // The serving thread takes mutex_ for each reply, so it is joined outside it.
    thread_.join();
    std::lock_guard lock(mutex_);
    terminal_.reset();
    for (int& fd : wakePipe_) {
        close(fd);
        fd = -1;
    }
}

bool PtyServer::running() const {
    std::lock_guard lock(mutex_);
    return terminal_ != nullptr;
}

std::string PtyServer::linkPath() const {
    std::lock_guard lock(mutex_);
    return linkPath_;
}

std::string PtyServer::devicePath() const {
    std::lock_guard lock(mutex_);
    return terminal_ ? terminal_->devicePath() : std::string();
}

std::string PtyServer::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

void PtyServer::setFaults(const FaultSettings& settings) {
    std::lock_guard lock(mutex_);
    injector_.configure(settings);
}

FaultSettings PtyServer::faults() const {
    std::lock_guard lock(mutex_);
    return injector_.settings();
}

// ppoll ignores a negative descriptor, so a terminal without a watch still works. With no pending
// reply ppoll waits without a timeout; otherwise it wakes when the earliest reply is due.
void PtyServer::serve(PseudoTerminal& terminal, int wakeFd) {
    FrameAssembler assembler;
    std::vector<PendingReply> outgoing;
    while (!stopping_) {
        std::array<pollfd, 3> fds{
            {{wakeFd, POLLIN, 0}, {terminal.masterFd(), POLLIN, 0}, {terminal.watchFd(), POLLIN, 0}}};
        const auto earliest = std::ranges::min_element(outgoing, {}, &PendingReply::due);
        timespec timeout{};
        if (earliest != outgoing.end()) {
            timeout = timeUntil(earliest->due);
        }
        const int ready =
            ppoll(fds.data(), fds.size(), earliest != outgoing.end() ? &timeout : nullptr, nullptr);
        // On EINTR the event checks are skipped, but due replies are still sent below.
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready > 0) {
            if (fds[0].revents != 0) {
                std::array<char, 16> drain{};
                // Drains every wake byte until the non-blocking read fails; the continue then
                // re-checks stopping_.
                while (read(wakeFd, drain.data(), drain.size()) > 0) {
                }
                continue;
            }
            // The watch is serviced before the master is read, so a partial frame or queued reply
            // from the departed client is discarded first.
            if ((fds[2].revents & POLLIN) != 0 && terminal.serviceWatch()) {
                // The client is gone: what it left unfinished means nothing to the next one.
                assembler.reset();
                outgoing.clear();
            }
            if ((fds[1].revents & POLLIN) != 0) {
                receive(terminal.masterFd(), assembler, outgoing);
            } else if ((fds[1].revents & (POLLHUP | POLLERR)) != 0) {
                std::this_thread::sleep_for(HANGUP_BACKOFF);
            }
        }
        // Sends each reply whose due time has passed, earliest first. The bytes are moved out
        // before erase invalidates the iterator. A paced transmit blocks here, so nothing is read
        // meanwhile.
        while (!stopping_) {
            const auto due = std::ranges::min_element(outgoing, {}, &PendingReply::due);
            if (due == outgoing.end() || due->due > Clock::now()) {
                break;
            }
            const Frame bytes = std::move(due->bytes);
            outgoing.erase(due);
            transmit(terminal.masterFd(), bytes);
        }
    }
}

// One read of up to 1024 bytes; every frame it completes shares the same timestamp. Example: with
// wire timing on and a Late fault with lateBy 200 ms, the reply is due at now + 205 ms.
void PtyServer::receive(int masterFd, FrameAssembler& assembler, std::vector<PendingReply>& outgoing) {
    std::array<uint8_t, 1024> buffer{};
    const ssize_t length = read(masterFd, buffer.data(), buffer.size());
    if (length <= 0) {
        return;
    }
    const Clock::time_point now = Clock::now();
    for (const auto& frame : assembler.feed(std::span(buffer).first(static_cast<std::size_t>(length)), now)) {
        trace_.record(now, frame);
        Frame reply = bus_.handle(frame, now);
        ReplyFault fault = ReplyFault::None;
        Clock::duration delay = wireTiming_ ? Clock::duration(WIRE_TURNAROUND) : Clock::duration::zero();
        {
            // The injector is locked because setFaults may reconfigure it from another thread.
            std::lock_guard lock(mutex_);
            fault = injector_.apply(reply);
            if (fault == ReplyFault::Late) {
                delay += injector_.settings().lateBy;
            }
        }
        // An empty reply (bus silent, or dropped by a fault) is not queued; with 16 already
        // waiting, the new reply is lost.
        if (!reply.empty() && outgoing.size() < MAX_PENDING_REPLIES) {
            outgoing.push_back({now + delay, std::move(reply)});
        }
    }
}

// With wire timing, byte i is written at start + i × 520833 ns. An 8-byte reply writes its last
// byte after about 3.65 ms and returns after about 4.17 ms. Stopping, or a failed write, abandons
// the rest.
void PtyServer::transmit(int masterFd, const Frame& bytes) {
    if (!wireTiming_) {
        writeAll(masterFd, bytes);
        return;
    }
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::this_thread::sleep_until(start + i * WIRE_BYTE_TIME);
        if (stopping_ || !writeAll(masterFd, std::span(bytes).subspan(i, 1))) {
            return;
        }
    }
    // The last byte's ten bits are still on the wire.
    std::this_thread::sleep_until(start + bytes.size() * WIRE_BYTE_TIME);
}

} // namespace sim
