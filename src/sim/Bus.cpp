/*
 * Keeps the simulated scanners under one mutex and routes requests to them. handle checks a
 * request's kind, length and CRC before taking the lock, then gives it to every scanner in the
 * order they were added, merging the replies into one line. Members that steer a scanner go
 * through changeAt, which changes every scanner at an address; queries use findLocked, which
 * returns the first. findLocked expects the caller to hold mutex_.
 */
#include "sim/Bus.h"

#include "core/link/Crc16.h"

#include <algorithm>

namespace sim {

namespace {

// Two scanners driving the line at once: each bit reads as the dominant state
// where either of them pulls it, which here is the AND of the two bytes. The
// result almost never carries a valid CRC, exactly as on a real line.
void collide(Frame& line, const Frame& other) {
    // Only the shorter length is combined: if the first reply is longer its tail stays, and if a
    // later one is longer its extra bytes are lost. For example, 0xF0 & 0x3C gives 0x30.
    const std::size_t length = std::min(line.size(), other.size());
    for (std::size_t i = 0; i < length; ++i) {
        line[i] &= other[i];
    }
}

} // namespace

bool Bus::add(const ScannerSetup& setup) {
    std::lock_guard lock(mutex_);
    if (findLocked(setup.address) != nullptr) {
        return false;
    }
    // A new scanner starts with the current restart time, so it matches those changed by an
    // earlier setRestartTime.
    scanners_.push_back(std::make_unique<Scanner>(setup, restartTime_));
    return true;
}

bool Bus::remove(uint8_t address) {
    std::lock_guard lock(mutex_);
    // Removes every scanner at the address, including two that an assignment put on the same one.
    return std::erase_if(scanners_,
                         [address](const auto& scanner) { return scanner->address() == address; }) > 0;
}

std::vector<ScannerSetup> Bus::scanners() const {
    std::lock_guard lock(mutex_);
    std::vector<ScannerSetup> setups;
    for (const auto& scanner : scanners_) {
        setups.push_back(scanner->setup());
    }
    return setups;
}

Frame Bus::handle(std::span<const uint8_t> request, Clock::time_point now) {
    // Uses only the request, so rejected frames never take the lock.
    const auto info = core::protocol::requestKindOf(request);
    if (!info || request.size() != static_cast<std::size_t>(info->requestLength) ||
        !core::link::crcChecks(request)) {
        return {};
    }
    std::lock_guard lock(mutex_);
    Frame line;
    for (const auto& scanner : scanners_) {
        // Every scanner hears the request, even after one has replied, so each can update its own
        // state.
        Frame reply = scanner->handle(request, info->kind, now);
        if (reply.empty()) {
            continue;
        }
        // The first reply becomes the line; any later reply collides with it.
        if (line.empty()) {
            line = std::move(reply);
        } else {
            collide(line, reply);
        }
    }
    return line;
}

// Returns only the first match, so with two scanners on one address the queries report the one
// added earlier.
Scanner* Bus::findLocked(uint8_t address) const {
    const auto found = std::ranges::find_if(
        scanners_, [address](const auto& scanner) { return scanner->address() == address; });
    return found == scanners_.end() ? nullptr : found->get();
}

template <typename Change> bool Bus::changeAt(uint8_t address, Change change) {
    std::lock_guard lock(mutex_);
    // The loop does not stop at a match, so every scanner sharing the address is changed.
    bool found = false;
    for (const auto& scanner : scanners_) {
        if (scanner->address() == address) {
            change(*scanner);
            found = true;
        }
    }
    return found;
}

bool Bus::setFlame(uint8_t address, bool on) {
    return changeAt(address, [on](Scanner& scanner) { scanner.setFlame(on); });
}

void Bus::setFlameAll(bool on) {
    std::lock_guard lock(mutex_);
    for (const auto& scanner : scanners_) {
        scanner->setFlame(on);
    }
}

bool Bus::setTemperature(uint8_t address, int celsius) {
    return changeAt(address, [celsius](Scanner& scanner) { scanner.setTemperature(celsius); });
}

bool Bus::setFaultWord(uint8_t address, uint32_t word) {
    return changeAt(address, [word](Scanner& scanner) { scanner.setFaultWord(word); });
}

bool Bus::setReason(uint8_t address, uint8_t code) {
    return changeAt(address, [code](Scanner& scanner) { scanner.setReason(code); });
}

bool Bus::setSilent(uint8_t address, bool silent) {
    return changeAt(address, [silent](Scanner& scanner) { scanner.setSilent(silent); });
}

bool Bus::missRequests(uint8_t address, int count) {
    return changeAt(address, [count](Scanner& scanner) { scanner.missRequests(count); });
}

bool Bus::setBurner(uint8_t address, const std::optional<Burner>& burner) {
    return changeAt(address, [&burner](Scanner& scanner) { scanner.setBurner(burner); });
}

bool Bus::setSmoothingFixed(uint8_t address, bool fixed) {
    return changeAt(address, [fixed](Scanner& scanner) { scanner.setSmoothingFixed(fixed); });
}

bool Bus::setName(uint8_t address, const DeviceName& name) {
    return changeAt(address, [&name](Scanner& scanner) { scanner.setName(name); });
}

void Bus::setRestartTime(Clock::duration restartTime) {
    std::lock_guard lock(mutex_);
    // Also stored, so that scanners added later start with it.
    restartTime_ = restartTime;
    for (const auto& scanner : scanners_) {
        scanner->setRestartTime(restartTime);
    }
}

std::optional<core::settings::SettingsImage> Bus::settings(uint8_t address) const {
    std::lock_guard lock(mutex_);
    const Scanner* scanner = findLocked(address);
    return scanner ? std::optional(scanner->settings()) : std::nullopt;
}

std::optional<DeviceName> Bus::name(uint8_t address) const {
    std::lock_guard lock(mutex_);
    const Scanner* scanner = findLocked(address);
    return scanner ? std::optional(scanner->name()) : std::nullopt;
}

std::optional<Passcode> Bus::activePasscode(uint8_t address) const {
    std::lock_guard lock(mutex_);
    const Scanner* scanner = findLocked(address);
    return scanner ? std::optional(scanner->activePasscode()) : std::nullopt;
}

std::optional<Passcode> Bus::defaultPasscode(uint8_t address) const {
    std::lock_guard lock(mutex_);
    const Scanner* scanner = findLocked(address);
    return scanner ? std::optional(scanner->defaultPasscode()) : std::nullopt;
}

std::optional<std::array<uint8_t, core::protocol::STATUS_RECORD_SIZE>> Bus::statusRecord(uint8_t address) {
    std::lock_guard lock(mutex_);
    Scanner* scanner = findLocked(address);
    return scanner ? std::optional(scanner->statusRecord()) : std::nullopt;
}

} // namespace sim
