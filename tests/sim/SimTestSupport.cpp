/*
 * Helpers for the simulator tests: request frames with their CRC, a raw client on the
 * pseudo-terminal, an environment override for the change record, and the fixtures' set-up and
 * tear-down. LineClient opens the link non-blocking and raw, and every read goes through
 * `receive`: `exchange` is a send followed by it, and `collect` calls it with a byte count it can
 * never reach, so only the window ends it. The fixtures put scanners on the bus before starting
 * the server on `link()`, and PortOnSimLineTest opens the program's port only once that server
 * runs.
 */
#include "SimTestSupport.h"

#include "core/audit/ChangeLogFile.h"
#include "core/link/Crc16.h"

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace simtest {

// As in frameOf, appendCrc fills the last two places rather than growing the vector, so the
// request's bytes already end with room for the CRC.
Bytes withCrc(const core::protocol::RequestFrame& request) {
    Bytes bytes(request.bytes().begin(), request.bytes().end());
    core::link::appendCrc(bytes);
    return bytes;
}

Bytes frameOf(std::initializer_list<uint8_t> bytesBeforeCrc) {
    Bytes bytes(bytesBeforeCrc);
    // Two bytes are added first because appendCrc writes into the last two places.
    bytes.resize(bytes.size() + 2);
    core::link::appendCrc(bytes);
    return bytes;
}

LineClient::LineClient(const std::string& path) {
    // O_NONBLOCK makes read return at once, since receive does its waiting with poll; O_NOCTTY
    // keeps the pseudo-terminal from becoming the test's controlling terminal.
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // On failure the client stays closed: send returns false and receive returns nothing, so
    // exchange yields an empty reply.
    if (fd_ < 0) {
        return;
    }
    termios settings{};
    tcgetattr(fd_, &settings);
    // Raw mode stops the terminal layer from echoing or translating bytes, so binary frames pass
    // unchanged.
    cfmakeraw(&settings);
    tcsetattr(fd_, TCSANOW, &settings);
}

LineClient::~LineClient() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool LineClient::send(const Bytes& bytes) {
    return fd_ >= 0 && write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// Two deadlines: the patience, and, once `expected` bytes are in, 60 ms more for anything extra.
// With 44 expected and 5000 ms of patience, the loop waits at most 60 ms after the 44th byte and
// returns all it read.
Bytes LineClient::receive(std::size_t expected, std::chrono::milliseconds patience) {
    Bytes bytes;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    auto until = deadline;
    while (fd_ >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd ready{fd_, POLLIN, 0};
        // A timeout, a poll error or readiness without data, such as a hang-up, ends the read with
        // what has arrived so far.
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0 || (ready.revents & POLLIN) == 0) {
            break;
        }
        std::array<uint8_t, 1024> buffer{};
        const ssize_t length = read(fd_, buffer.data(), buffer.size());
        if (length <= 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + length);
        // Comparing with `deadline` lets the 60 ms extension happen once; later chunks do not push
        // it further.
        if (bytes.size() >= expected && until == deadline) {
            until = std::chrono::steady_clock::now() + 60ms;
        }
    }
    return bytes;
}

Bytes LineClient::collect(std::chrono::milliseconds window) {
    // SIZE_MAX bytes never arrive, so only the window ends the read.
    return receive(SIZE_MAX, window);
}

Bytes LineClient::exchange(const Bytes& request, std::size_t expected, std::chrono::milliseconds patience) {
    if (!send(request)) {
        return {};
    }
    return receive(expected, patience);
}

ChangeLogHere::ChangeLogHere(const std::string& path) {
    // Any earlier value is kept so the destructor can restore it, or unset the variable when there
    // was none.
    if (const char* old = std::getenv(core::audit::CHANGE_LOG_VARIABLE)) {
        m_old = old;
    }
    ::setenv(core::audit::CHANGE_LOG_VARIABLE, path.c_str(), 1);
}

ChangeLogHere::~ChangeLogHere() {
    if (m_old) {
        ::setenv(core::audit::CHANGE_LOG_VARIABLE, m_old->c_str(), 1);
    } else {
        ::unsetenv(core::audit::CHANGE_LOG_VARIABLE);
    }
}

void ServedBusTest::TearDown() {
    server.stop();
}

void SimLineTest::SetUp() {
    bus.add({1, 123456, {5, 7}});
    bus.add({4, 712345, {6, 0}});
    ASSERT_TRUE(server.start(link())) << server.lastError();
}

void PortOnSimLineTest::SetUp() {
    SimLineTest::SetUp();
    core::link::CommSettings settings;
    settings.portName = link();
    port = std::make_unique<core::link::CommPort>(settings);
    ASSERT_EQ(port->openResult(), core::link::CommOpenResult::Running) << port->openError();
    port->Register(message, false);
}

void PortOnSimLineTest::TearDown() {
    // The port closes before the base stops the server, so its worker is done with the line before
    // the line goes away.
    port->Close();
    SimLineTest::TearDown();
}

} // namespace simtest
