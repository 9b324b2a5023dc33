/*
 * Runs the far end of a pseudo-terminal pair on its own thread. The constructor opens the master,
 * opens the slave once to keep the pair usable, and starts run(). That loop polls the master and a
 * stop pipe, cuts incoming bytes into frames of frameLength_ bytes, calls the current script for
 * each, writes or withholds its answer, and records the frame. setScript, frames and waitForFrames
 * share script_ and frames_ with that thread under mutex_. The destructor wakes and joins the
 * thread before closing any descriptor.
 */
#include "PtyPeer.h"

#include "core/link/Crc16.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace linktest {

PtyPeer::PtyPeer(std::size_t frameLength) : frameLength_(frameLength) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        throw std::runtime_error("no pseudo-terminal name");
    }
    slavePath_ = name;
    keeper_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (keeper_ < 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        throw std::runtime_error("pseudo-terminal set-up failed");
    }
    thread_ = std::thread([this] { run(); });
}

PtyPeer::~PtyPeer() {
    stopThread();
    for (int fd : {master_, keeper_, stopPipe_[0], stopPipe_[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

// A byte written into the stop pipe wakes the thread's poll, and run() returns as soon as the pipe
// is readable.
void PtyPeer::stopThread() {
    if (thread_.joinable()) {
        const char stop = 1;
        (void)!::write(stopPipe_[1], &stop, 1);
        thread_.join();
    }
}

void PtyPeer::setScript(Script script) {
    const std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

std::vector<PtyPeer::Frame> PtyPeer::frames() const {
    const std::lock_guard lock(mutex_);
    return frames_;
}

bool PtyPeer::waitForFrames(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return frames_.size() >= count; });
}

void PtyPeer::run() {
    std::vector<uint8_t> partial;
    Clock::time_point firstByte{};
    for (;;) {
        // The stop pipe is listed first and checked before the master, so a stop wins even when
        // data is waiting; after a hang-up only the pipe is watched.
        pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {master_, POLLIN, 0}};
        const nfds_t watched = master_ >= 0 ? 2 : 1;
        if (::poll(fds, watched, -1) < 0) {
            continue;
        }
        if (fds[0].revents != 0) {
            return;
        }
        uint8_t chunk[256];
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n <= 0) {
            // Nobody on the other side at the moment.
            ::usleep(2000);
            continue;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (partial.empty()) {
                firstByte = Clock::now();
            }
            partial.push_back(chunk[i]);
            // Frames are cut by count alone, every frameLength_ bytes, whatever their content.
            if (partial.size() < frameLength_) {
                continue;
            }
            Script script;
            {
                const std::lock_guard lock(mutex_);
                // The script is copied under the lock and run without it, so a script that blocks,
                // as the priority test's does, does not block setScript or frames().
                script = script_;
            }
            const Answer answer = script ? script(partial) : Answer{};
            if (answer.delay.count() > 0) {
                std::this_thread::sleep_for(answer.delay);
            }
            if (answer.hangUp) {
                ::close(master_);
                master_ = -1;
            } else if (!answer.bytes.empty()) {
                (void)!::write(master_, answer.bytes.data(), answer.bytes.size());
            }
            // With no answer written, the answered time is the first byte's, so waits measured
            // from it start at the request.
            const auto answered = (answer.bytes.empty() && !answer.hangUp) ? firstByte : Clock::now();
            {
                const std::lock_guard lock(mutex_);
                frames_.push_back(Frame{partial, firstByte, answered});
            }
            arrived_.notify_all();
            partial.clear();
            // After a hang-up the rest of the chunk is dropped.
            if (master_ < 0) {
                break;
            }
        }
    }
}

std::vector<uint8_t> statusRequest(uint8_t address) {
    return {address, 0x41, 0x00, 0x00, 0x00, 0x00};
}

std::vector<uint8_t> goodReply(uint8_t address, std::size_t length) {
    std::vector<uint8_t> reply(length);
    reply[0] = address;
    // Bytes between the address and the CRC follow i*7 + address, e.g. address 1 gives 8, 15, 22;
    // appendCrc then fills the last two.
    for (std::size_t i = 1; i + 2 < length; ++i) {
        reply[i] = static_cast<uint8_t>(i * 7 + address);
    }
    core::link::appendCrc(reply);
    return reply;
}

} // namespace linktest
