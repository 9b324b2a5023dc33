#pragma once
// Find Connected Scanners without its window: asks every address from 1 to 127
// for its status through one message, lists what answers with its serial
// number, model and name, and keeps what it found per address.
//
// The owner carries out the exchanges the session asks for (each event returns
// the next request to send, if any) and reports their outcomes: the status
// outcome at each step tick, the identity page and the name replies as soon as
// they are in. A found scanner's identity and name exchanges belong to the
// step that found it; Stop asked for during that step takes effect when the
// step ends, as it would after a step that holds the window.
#include "core/network/ScanKnownNames.h"
#include "core/protocol/RequestTable.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace core::network {

// A time-out is asked again this many times in a Thorough Scan.
inline constexpr int SCAN_THOROUGH_RETRIES = 4;
// A model 3+ scanner is asked for its name at most this many times.
inline constexpr int SCAN_NAME_ATTEMPTS = 3;
// How long the identity and each name request are waited for.
inline constexpr std::chrono::milliseconds SCAN_REPLY_WAIT{2000};
// The progress bar's range is 0 to this.
inline constexpr int SCAN_PROGRESS_STEPS = 10;
// Unattended searches close after this address when nothing has answered;
// short ones after this one whatever answered.
inline constexpr int SCAN_UNATTENDED_LAST = 4;
inline constexpr int SCAN_SHORT_LAST = 9;

enum class ScanMode { Thorough, Quick };
enum class ScanRequest { None, Status, Identity, Name };

struct ScanSend {
    ScanRequest request = ScanRequest::None;
    uint8_t address = 0;

    bool operator==(const ScanSend&) const = default;
};

using ScanSerials = std::array<uint32_t, ADDRESS_SLOTS>;

class ScanSession {
public:
    // unattended: the search closes by itself once a scanner is found or the
    // address passed SCAN_UNATTENDED_LAST; shortMode: once it passed
    // SCAN_SHORT_LAST.
    ScanSession(ScanNames knownNames, bool unattended, bool shortMode);

    // Starts a scan at address 1 (ignored while one runs); returns the status
    // request for address 1.
    ScanSend start(ScanMode mode);

    // One tick of the step timer. `statusOutcome` is the outcome of the status
    // request sent last, nullopt while it has none; COMM_NONE stands for an
    // exchange that ended without any outcome. Returns what to send next:
    // the same address again (a retried time-out), the identity request of a
    // found scanner, or the status request of the next address.
    ScanSend tick(std::optional<int32_t> statusOutcome);

    // The found scanner's identity page, taken whatever the exchange's outcome.
    ScanSend identityReceived(std::span<const uint8_t, core::protocol::SETTINGS_IMAGE_SIZE> page);
    // The outcome of a name request and the bytes it received.
    ScanSend nameReceived(int32_t status, std::span<const uint8_t> received);

    // Stop Scan: ends the scan now, or when the step in progress ends.
    void stop();

    bool scanning() const { return scanning_; }
    ScanMode mode() const { return mode_; }
    // From a found scanner's status reply until its line is written.
    bool stepRunning() const { return awaiting_ != ScanRequest::None; }
    // The request whose reply the running step waits for.
    ScanRequest awaiting() const { return awaiting_; }
    // An unattended or short search has seen enough.
    bool closeRequested() const { return closeRequested_; }

    const std::vector<std::string>& lines() const { return lines_; }
    int foundCount() const { return foundCount_; }
    int currentAddress() const { return currentAddress_; }
    int retryCount() const { return retryCount_; }
    bool lastError() const { return lastError_; }
    int progress() const { return progress_; }
    // What the two read-only fields show.
    const std::string& testingAddressText() const { return testingAddressText_; }
    const std::string& foundCountText() const { return foundCountText_; }

    // Per address: the serial number found there (0 for none) and the name a
    // model 3+ scanner there carries (empty for none). Addresses a later scan
    // has not reached keep what an earlier one found.
    const ScanSerials& serials() const { return serials_; }
    const ScanNames& foundNames() const { return foundNames_; }

private:
    ScanSend finishFound(std::string name);
    ScanSend finishStep();
    void endScan(std::string_view line);

    ScanNames knownNames_;
    bool unattended_;
    bool shortMode_;

    std::vector<std::string> lines_;
    ScanSerials serials_{};
    ScanNames foundNames_;
    ScanMode mode_ = ScanMode::Thorough;
    bool scanning_ = false;
    bool stopAfterStep_ = false;
    bool closeRequested_ = false;
    int currentAddress_ = FIRST_SCANNER_ADDRESS;
    int foundCount_ = 0;
    int retryCount_ = 0;
    bool lastError_ = false;
    int progress_ = 0;
    std::string testingAddressText_;
    std::string foundCountText_;

    // The found scanner's step in progress.
    ScanRequest awaiting_ = ScanRequest::None;
    int stepProgress_ = 0;
    int nameAttempts_ = 0;
    uint32_t stepSerial_ = 0;
    std::string stepLine_;
};

} // namespace core::network
