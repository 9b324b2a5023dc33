#pragma once
// The RS-485 line with its scanners: takes one request frame, lets every
// scanner that hears it decide, and gives back what comes back on the line (at
// most one frame). A frame with a bad CRC, of the wrong length, unknown, or for
// an address where nobody listens gets silence, as on a real multidrop line.
// Every member may be called from any thread.
#include "sim/Scanner.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace sim {

// How long a scanner stays silent while it restarts after a Bluetooth passcode
// change: a few seconds, well inside the program's hold of the line.
inline constexpr std::chrono::milliseconds DEFAULT_RESTART_TIME{4000};

class Bus {
public:
    Bus() = default;
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    // False when the address is already taken.
    bool add(const ScannerSetup& setup);
    // False when no scanner answers at that address.
    bool remove(uint8_t address);
    // The scanners as they are now (addresses follow assignments).
    std::vector<ScannerSetup> scanners() const;

    // The reply on the line, empty for silence. `now` decides restarts.
    Frame handle(std::span<const uint8_t> request, Clock::time_point now);

    // Steering: each returns false when no scanner is at the address; when an
    // assignment has put two scanners on one address, both are changed.
    bool setFlame(uint8_t address, bool on);
    void setFlameAll(bool on);
    bool setTemperature(uint8_t address, int celsius);
    bool setFaultWord(uint8_t address, uint32_t word);
    bool setReason(uint8_t address, uint8_t code);
    bool setSilent(uint8_t address, bool silent);
    bool missRequests(uint8_t address, int count);
    // Nothing puts back the flame that follows the active file's frequency.
    bool setBurner(uint8_t address, const std::optional<Burner>& burner);
    bool setSmoothingFixed(uint8_t address, bool fixed);
    bool setName(uint8_t address, const DeviceName& name);
    void setRestartTime(Clock::duration restartTime);

    // What a scanner holds, for tests and displays; empty when absent.
    std::optional<core::settings::SettingsImage> settings(uint8_t address) const;
    std::optional<DeviceName> name(uint8_t address) const;
    std::optional<Passcode> activePasscode(uint8_t address) const;
    std::optional<Passcode> defaultPasscode(uint8_t address) const;
    // The status record the scanner would send now.
    std::optional<std::array<uint8_t, core::protocol::STATUS_RECORD_SIZE>> statusRecord(uint8_t address);

private:
    template <typename Change> bool changeAt(uint8_t address, Change change);
    Scanner* findLocked(uint8_t address) const;

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Scanner>> scanners_;
    Clock::duration restartTime_ = DEFAULT_RESTART_TIME;
};

} // namespace sim
