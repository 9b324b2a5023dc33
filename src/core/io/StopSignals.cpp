#include "core/io/StopSignals.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace core::io {

namespace {

// One process has one set of handlers: the pipe they write to is the one of
// the StopSignals alive.
int g_writeEnd = -1;
int g_readEnd = -1;

extern "C" void onStopSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a stop; nothing is lost when this write fails.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: nothing here blocks in a call that should go on.
    m_ready = ::sigaction(SIGINT, &action, &m_oldInt) == 0 && ::sigaction(SIGTERM, &action, &m_oldTerm) == 0;
}

StopSignals::~StopSignals() {
    if (g_readEnd >= 0) {
        ::sigaction(SIGINT, &m_oldInt, nullptr);
        ::sigaction(SIGTERM, &m_oldTerm, nullptr);
        ::close(g_readEnd);
        ::close(g_writeEnd);
        g_readEnd = g_writeEnd = -1;
    }
}

int StopSignals::fd() const {
    return g_readEnd;
}

bool StopSignals::waitForStop(std::chrono::milliseconds limit) {
    if (m_stopped) {
        return true;
    }
    pollfd ready{g_readEnd, POLLIN, 0};
    const int result = ::poll(&ready, 1, static_cast<int>(limit.count()));
    if (result > 0 && (ready.revents & POLLIN) != 0) {
        char bytes[16];
        while (::read(g_readEnd, bytes, sizeof bytes) > 0) {
        }
        m_stopped = true;
    }
    return m_stopped;
}

} // namespace core::io
