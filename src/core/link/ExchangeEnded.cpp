#include "core/link/ExchangeEnded.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace core::link {

ExchangeEnded::ExchangeEnded() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ExchangeEnded::~ExchangeEnded() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void ExchangeEnded::raise() const {
    if (fd_ < 0) {
        return;
    }
    const uint64_t one = 1;
    // Only a counter at its limit refuses, and that is raised already.
    [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
}

void ExchangeEnded::clear() const {
    if (fd_ < 0) {
        return;
    }
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(fd_, &count, sizeof count);
}

} // namespace core::link
