/*
 * Runs the search as a state machine that its owner drives: each event returns the ScanSend to
 * carry out next, and awaiting_ says which reply a found scanner's step still needs. A step starts
 * at tick with a status outcome, goes through identityReceived and, for serial numbers from
 * SCAN_NAMED_SERIAL on, nameReceived. It ends in finishStep, which moves to the next address or
 * ends the scan, then applies the close rules and any deferred stop.
 */
#include "core/network/ScanSession.h"

#include "core/link/CommMessage.h"
#include "core/network/ScanIdentity.h"
#include "core/network/ScanText.h"

#include <utility>

namespace core::network {

namespace {

uint8_t addressByte(int address) {
    return static_cast<uint8_t>(address);
}

} // namespace

ScanSession::ScanSession(ScanNames knownNames, bool unattended, bool shortMode)
    : knownNames_(std::move(knownNames)), unattended_(unattended), shortMode_(shortMode) {}

ScanSend ScanSession::start(ScanMode mode) {
    // A start while scanning returns an empty ScanSend and changes nothing.
    if (scanning_) {
        return {};
    }
    lines_.emplace_back(mode == ScanMode::Thorough ? SCAN_THOROUGH_STARTED : SCAN_QUICK_STARTED);
    mode_ = mode;
    retryCount_ = 0;
    scanning_ = true;
    stopAfterStep_ = false;
    foundCountText_ = "0";
    testingAddressText_ = std::to_string(FIRST_SCANNER_ADDRESS);
    progress_ = 0;
    foundCount_ = 0;
    currentAddress_ = FIRST_SCANNER_ADDRESS;
    return {ScanRequest::Status, addressByte(currentAddress_)};
}

ScanSend ScanSession::tick(std::optional<int32_t> statusOutcome) {
    // Ticks are ignored while a found scanner's identity or name exchange is still running.
    if (!scanning_ || stepRunning()) {
        return {};
    }
    // This is integer division, so with the last address at 127, address 64 gives 640 / 127 = 5.
    const int progress = currentAddress_ * SCAN_PROGRESS_STEPS / LAST_SCANNER_ADDRESS;
    // With no outcome yet, only the progress bar moves.
    if (!statusOutcome) {
        progress_ = progress;
        return {};
    }
    // The step's progress is held back until finishStep shows it.
    stepProgress_ = progress;
    const auto slot = static_cast<std::size_t>(currentAddress_);
    const std::string label = scanLabel(currentAddress_, knownNames_[slot]);
    // The name goes with the serial number: an address where nothing answers
    // now must not keep the name of a scanner an earlier scan found there.
    serials_[slot] = 0;
    foundNames_[slot].clear();

    switch (*statusOutcome) {
    case core::link::COMM_DONE:
        retryCount_ = 0;
        lastError_ = false;
        ++foundCount_;
        stepLine_ = label + " ";
        stepSerial_ = 0;
        awaiting_ = ScanRequest::Identity;
        return {ScanRequest::Identity, addressByte(currentAddress_)};
    case core::link::COMM_SHORT_REPLY:
        // A Thorough scan asks a timed-out address again up to SCAN_THOROUGH_RETRIES (4) times, so
        // at most five status requests. Quick gives up on the first time-out.
        if (mode_ == ScanMode::Thorough && retryCount_ < SCAN_THOROUGH_RETRIES) {
            ++retryCount_;
            progress_ = progress;
            return {ScanRequest::Status, addressByte(currentAddress_)};
        }
        break;
    default:
        break;
    }
    retryCount_ = 0;
    lastError_ = true;
    lines_.push_back(scanFailureLine(label, *statusOutcome));
    return finishStep();
}

ScanSend ScanSession::identityReceived(std::span<const uint8_t, core::protocol::SETTINGS_IMAGE_SIZE> page) {
    // An identity page that arrives when none is awaited is dropped.
    if (awaiting_ != ScanRequest::Identity) {
        return {};
    }
    const ScanIdentity identity = scanIdentity(page);
    stepLine_ += identity.text;
    stepSerial_ = identity.serialNumber;
    if (!identity.carriesName()) {
        return finishFound({});
    }
    awaiting_ = ScanRequest::Name;
    // The count includes the request that is about to go out.
    nameAttempts_ = 1;
    return {ScanRequest::Name, addressByte(currentAddress_)};
}

ScanSend ScanSession::nameReceived(int32_t status, std::span<const uint8_t> received) {
    if (awaiting_ != ScanRequest::Name) {
        return {};
    }
    if (auto name = scanName(status, received, addressByte(currentAddress_))) {
        stepLine_ += scanNameSuffix(*name);
        return finishFound(std::move(*name));
    }
    // After SCAN_NAME_ATTEMPTS (3) refused replies the scanner is still listed, only without a
    // name suffix.
    if (nameAttempts_ < SCAN_NAME_ATTEMPTS) {
        ++nameAttempts_;
        return {ScanRequest::Name, addressByte(currentAddress_)};
    }
    return finishFound({});
}

void ScanSession::stop() {
    if (!scanning_) {
        return;
    }
    // A stop during a found scanner's step is deferred to finishStep.
    if (stepRunning()) {
        stopAfterStep_ = true;
        return;
    }
    endScan(SCAN_STOPPED);
    testingAddressText_.clear();
}

ScanSend ScanSession::finishFound(std::string name) {
    awaiting_ = ScanRequest::None;
    const auto slot = static_cast<std::size_t>(currentAddress_);
    lines_.push_back(std::move(stepLine_));
    stepLine_.clear();
    // The serial number and name are stored only once the step completes, after tick cleared them.
    serials_[slot] = stepSerial_;
    foundNames_[slot] = std::move(name);
    return finishStep();
}

ScanSend ScanSession::finishStep() {
    foundCountText_ = std::to_string(foundCount_);
    ScanSend next;
    // At the last address the scan ends and currentAddress_ stays there, so the close checks below
    // see that address.
    if (currentAddress_ == LAST_SCANNER_ADDRESS) {
        endScan(SCAN_COMPLETED);
        stepProgress_ = SCAN_PROGRESS_STEPS;
    } else {
        ++currentAddress_;
        next = {ScanRequest::Status, addressByte(currentAddress_)};
    }
    testingAddressText_ = std::to_string(currentAddress_);
    progress_ = stepProgress_;

    // currentAddress_ has already moved on here. For example, with nothing found at 1 to 4, the
    // step at 4 leaves it at 5, which is past SCAN_UNATTENDED_LAST, so the window closes.
    if (unattended_ && !shortMode_ && (foundCount_ > 0 || currentAddress_ > SCAN_UNATTENDED_LAST)) {
        closeRequested_ = true;
    }
    if (shortMode_ && currentAddress_ > SCAN_SHORT_LAST) {
        closeRequested_ = true;
    }
    // The scanning_ check keeps a scan that just completed at the last address from also being
    // ended as stopped.
    if (stopAfterStep_ && scanning_) {
        stopAfterStep_ = false;
        endScan(SCAN_STOPPED);
        testingAddressText_.clear();
        // An empty ScanSend keeps the owner from sending the next address's status request.
        return {};
    }
    return next;
}

void ScanSession::endScan(std::string_view line) {
    lines_.emplace_back(line);
    scanning_ = false;
}

} // namespace core::network
