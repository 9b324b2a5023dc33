#pragma once
// One simulated flame scanner: its settings image (the only copy of its
// setpoints, address, faults and first-out store), its live state and signals,
// its name and Bluetooth passcodes, and how it answers each request. It keeps
// no lock; the Bus that owns it serialises every call.
#include "core/protocol/RequestTable.h"
#include "core/settings/SettingsImage.h"
#include "sim/FirstOutStore.h"
#include "sim/ReplyFrames.h"
#include "sim/ScannerSetup.h"
#include "sim/SignalModel.h"
#include "sim/StatusEncoder.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace sim {

using Clock = std::chrono::steady_clock;

class Scanner {
public:
    Scanner(const ScannerSetup& setup, Clock::duration restartTime);

    uint8_t address() const { return image_.address(); }
    uint32_t serial() const { return image_.serialNumber(); }
    ScannerSetup setup() const;

    // The reply to a request whose length and CRC have been checked; empty when
    // the scanner does not answer (not addressed, not understood, refused, no
    // reply by design, silent or restarting).
    Frame handle(std::span<const uint8_t> request, core::protocol::RequestKind kind, Clock::time_point now);

    // Steering, as the burner and the plant would change things.
    void setFlame(bool on);
    bool flameRequested() const { return flameRequested_; }
    // Also records the extremes and raises the temperature faults (over 95 C a
    // warning, over 100 C critical, over 105 C the permanent lock-out).
    void setTemperature(int celsius);
    int temperature() const { return temperature_; }
    void setFaultWord(uint32_t word);
    // What holds the flame off (status byte 29 while the flame is off).
    void setReason(uint8_t code);
    // A silent scanner hears nothing and answers nothing.
    void setSilent(bool silent) {
        silent_ = silent;
        requestsToMiss_ = 0;
    }
    // The next `count` requests to this scanner go unanswered; it answers
    // again after them, as a unit on a loose connection would.
    void missRequests(int count) { requestsToMiss_ = count; }
    // A unit whose smoothing value stays as it is, whatever is written.
    void setSmoothingFixed(bool fixed) { smoothingFixed_ = fixed; }
    void setBurner(const std::optional<Burner>& burner) { signals_.setBurner(burner); }
    void setRestartTime(Clock::duration restartTime) { restartTime_ = restartTime; }
    bool restarting(Clock::time_point now) const { return now < restartUntil_; }

    // The settings image with a valid CRC.
    core::settings::SettingsImage settings() const;
    const DeviceName& name() const { return name_; }
    void setName(const DeviceName& name) { name_ = name; }
    Passcode defaultPasscode() const { return defaultPasscode_; }
    Passcode activePasscode() const { return activePasscode_; }
    // The status record this scanner would send now (its noise advances).
    std::array<uint8_t, core::protocol::STATUS_RECORD_SIZE> statusRecord();

private:
    bool flameOn() const;
    uint8_t activeFile() const;
    int scaleBottomDb() const;
    bool hasName() const;
    bool hasBluetooth() const;
    // Applies a change of the effective flame state: a flame-out is recorded.
    void updateFlame(bool wasOn);

    Frame readStatus();
    Frame readFile(std::span<const uint8_t> request);
    Frame readData(std::span<const uint8_t> request, bool withSignal);
    Frame readFlickerData();
    Frame readName();
    Frame readPasscode(std::span<const uint8_t> request);
    Frame readIdentity();
    Frame assignAddress(std::span<const uint8_t> request);
    Frame testCurrentOutput(std::span<const uint8_t> request);
    Frame writeName(std::span<const uint8_t> request);
    void setPasscode(std::span<const uint8_t> request, Clock::time_point now);
    void restorePasscode(Clock::time_point now);
    Frame writeFile(std::span<const uint8_t> request);
    Frame writeConfigPage(std::span<const uint8_t> request);

    core::settings::SettingsImage image_;
    SignalModel signals_;
    bool flameRequested_ = true;
    int temperature_ = 25;
    uint8_t reason_ = REASON_SIGNAL_BELOW_MINIMUM;
    ProcessCounters counters_;
    bool silent_ = false;
    int requestsToMiss_ = 0;
    bool smoothingFixed_ = false;
    Clock::duration restartTime_;
    Clock::time_point restartUntil_{};
    DeviceName name_;
    Passcode defaultPasscode_{};
    Passcode activePasscode_{};
};

} // namespace sim
