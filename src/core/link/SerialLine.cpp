#include "core/link/SerialLine.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace core::link {

namespace {

// Longest pause between looks at a reply that is still arriving.
constexpr std::chrono::milliseconds MAX_GATHER_NAP{8};

using Clock = std::chrono::steady_clock;

bool speedFor(int baudRate, speed_t& speed) {
    struct Rate {
        int baud;
        speed_t speed;
    };
    static constexpr Rate rates[] = {
        {1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
        {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
    };
    const auto* found =
        std::find_if(std::begin(rates), std::end(rates), [&](const Rate& r) { return r.baud == baudRate; });
    if (found == std::end(rates)) {
        return false;
    }
    speed = found->speed;
    return true;
}

// Milliseconds for poll(), rounded up so that a wait never ends before its time.
int pollTimeout(Clock::time_point until) {
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero()) {
        return 0;
    }
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

} // namespace

SerialLine::~SerialLine() {
    close();
}

int SerialLine::open(const std::string& path) {
    close();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return error;
    }
    // Not a terminal at all is left for configure() to report.
    if (::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    fd_ = fd;
    return 0;
}

int SerialLine::configure(int baudRate) {
    speed_t speed{};
    if (!speedFor(baudRate, speed)) {
        return EINVAL;
    }
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) {
        return errno;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // HUPCL drops RTS when the device is closed, so that a program ending in
    // the middle of a frame does not leave the adapter driving the bus.
    tio.c_cflag |= CS8 | CLOCAL | CREAD | HUPCL;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    // One byte satisfies a read, so that a read that returns nothing means the
    // device hung up rather than "no data yet" (which O_NONBLOCK reports as EAGAIN).
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) {
        return errno;
    }
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
        return errno;
    }
    byteTime_ = std::chrono::nanoseconds(10'000'000'000LL / baudRate);
    return 0;
}

int SerialLine::purge() {
    return ::tcflush(fd_, TCIOFLUSH) == 0 ? 0 : errno;
}

IoResult SerialLine::write(std::span<const uint8_t> bytes, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    IoResult result;
    while (static_cast<std::size_t>(result.count) < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + result.count, bytes.size() - result.count);
        if (n > 0) {
            result.count += static_cast<int32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN) {
            result.error = errno;
            return result;
        }
        pollfd p{fd_, POLLOUT, 0};
        const int ready = ::poll(&p, 1, pollTimeout(deadline));
        if (ready < 0 && errno != EINTR) {
            result.error = errno;
            return result;
        }
        if (ready == 0) {
            result.error = ETIMEDOUT;
            return result;
        }
    }
    return result;
}

int SerialLine::waitUntilSent() {
    while (::tcdrain(fd_) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

IoResult SerialLine::read(std::span<uint8_t> into, const ReadLimits& limits) {
    const auto start = Clock::now();
    const auto totalDeadline = start + limits.total;
    auto waitUntil = std::min(totalDeadline, start + limits.firstByte);
    IoResult result;
    while (static_cast<std::size_t>(result.count) < into.size()) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, pollTimeout(waitUntil));
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = errno;
            return result;
        }
        if (ready == 0) {
            if (Clock::now() >= waitUntil) {
                return result;
            }
            continue;
        }
        if ((p.revents & POLLNVAL) != 0) {
            result.error = EBADF;
            return result;
        }
        const ssize_t n = ::read(fd_, into.data() + result.count, into.size() - result.count);
        if (n > 0) {
            result.count += static_cast<int32_t>(n);
            const auto now = Clock::now();
            waitUntil = std::min(totalDeadline, now + limits.interval);
            // The rest cannot arrive faster than the wire carries it: rather than
            // wake for every byte, let a few milliseconds' worth gather. The nap
            // is short so that the gap between bytes is still judged within a
            // few milliseconds of the interval.
            const auto remaining = static_cast<int64_t>(into.size()) - result.count;
            const auto nap =
                std::min({byteTime_ * remaining, std::chrono::nanoseconds(MAX_GATHER_NAP),
                          std::chrono::duration_cast<std::chrono::nanoseconds>(waitUntil - now)});
            if (remaining > 0 && nap > std::chrono::nanoseconds::zero()) {
                std::this_thread::sleep_for(nap);
            }
            continue;
        }
        if (n == 0) {
            // Readable yet nothing to read: the terminal was hung up under us.
            result.error = EIO;
            return result;
        }
        if (errno != EAGAIN && errno != EINTR) {
            result.error = errno;
            return result;
        }
        if ((p.revents & (POLLHUP | POLLERR)) != 0) {
            // Nothing to read and never will be: polling again would only spin.
            result.error = EIO;
            return result;
        }
    }
    return result;
}

int SerialLine::setModemLine(int line, bool on) {
    if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) == 0) {
        return 0;
    }
    return (errno == ENOTTY || errno == EINVAL) ? 0 : errno;
}

int SerialLine::setRts(bool on) {
    return setModemLine(TIOCM_RTS, on);
}

int SerialLine::setDtr(bool on) {
    return setModemLine(TIOCM_DTR, on);
}

LineStatus SerialLine::clearErrors() {
    LineStatus status;
    if (::ioctl(fd_, FIONREAD, &status.inQueue) != 0) {
        status.inQueue = 0;
    }
    if (::ioctl(fd_, TIOCOUTQ, &status.outQueue) != 0) {
        status.outQueue = 0;
    }
    return status;
}

void SerialLine::close() {
    if (fd_ < 0) {
        return;
    }
    ::ioctl(fd_, TIOCNXCL);
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace core::link
