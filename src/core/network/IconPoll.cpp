#include "core/network/IconPoll.h"

#include "core/network/FlameIconTexts.h"
#include "core/protocol/FirstOutList.h"
#include "core/protocol/ReasonText.h"
#include "core/protocol/SerialNumber.h"

#include <algorithm>

namespace core::network {

using core::link::COMM_CRC_ERROR;
using core::link::COMM_DONE;
using core::link::COMM_NONE;
using core::link::COMM_SHORT_REPLY;
using core::link::CommMessage;
using core::protocol::IdentityPage;
using core::protocol::RequestFrame;
using core::protocol::StatusRecord;
using core::protocol::StatusWithData;

namespace {

int32_t knownStyle(int32_t style) {
    return style == ICON_BAR || style == ICON_STRIP ? style : ICON_PICTURE;
}

std::span<const uint8_t> replyOf(const CommMessage& message) {
    const auto read = std::clamp<int32_t>(message.bytesRead.load(std::memory_order_relaxed), 0,
                                          static_cast<int32_t>(core::link::COMM_BUFFER_SIZE));
    return std::span<const uint8_t>(message.rxBuffer).first(static_cast<std::size_t>(read));
}

constexpr uint8_t LAST_FILE = 3;
constexpr int MODEL_3 = 3;
constexpr int32_t MODEL_INDEX_3 = 2;

} // namespace

IconPoll::IconPoll(const IconSetup& setup)
    : address_(setup.address), name_(setup.name), group_(setup.group), modelIndex_(setup.modelIndex),
      view_(knownStyle(setup.style), setup.name, setup.signalBottom) {}

void IconPoll::prepareMessage(CommMessage& message) {
    message.cancel.store(0, std::memory_order_relaxed);
    message.queued.store(0, std::memory_order_relaxed);
    message.duplicate.store(0, std::memory_order_relaxed);
    message.status.store(COMM_NONE, std::memory_order_relaxed);
    message.ownerKey = address_;
    core::protocol::fillMessage(message, commands_.readStatus(address_));
    pollKind_ = PollKind::None;
    outcomeEvaluated_ = false;
    watchdog_.arm();
    message.pending.store(1, std::memory_order_release);
}

Evaluation IconPoll::evaluate(const CommMessage& message, IconClock::time_point now) {
    Evaluation result;
    if (outcomeEvaluated_) {
        return result;
    }
    const int32_t outcome = message.status.load(std::memory_order_acquire);
    if (outcome == COMM_NONE) {
        return result;
    }
    outcomeEvaluated_ = true;

    if (outcome == COMM_DONE) {
        errorCount_ = 0;
        errorText_.clear();
        assignCountdown_ = 0;
        assignmentUnconfirmed_ = false;
        processReply(message, result);
    } else {
        if (outcome == COMM_SHORT_REPLY) {
            errorText_ = "TOUT";
            // Silence is what an assignment to a serial number nobody has
            // gets; it is the failed-to-respond notice's business, not a
            // communication error, until the last attempt.
            if (assignCountdown_ == 0) {
                countError();
            }
        } else if (outcome == COMM_CRC_ERROR) {
            errorText_ = "CRC";
            countError();
        } else {
            errorText_ += "ERR";
            errorText_.resize(std::min(errorText_.size(), ICON_ERROR_TEXT_MAX));
            countError();
        }
        view_.showTimeOut();
        watchdog_.disarm();
    }

    if (errorCount_ >= ICON_MAX_ERRORS) {
        flameState_ = FlameState::CommError;
    } else if (statusKnown_ && status_.criticalFault()) {
        // A fault remembered from the last good reply does not hide that the
        // scanner has stopped answering: COMM ERROR wins.
        flameState_ = FlameState::CriticalFault;
    }

    RedrawInput input;
    input.flameState = flameState_;
    input.errorCount = errorCount_;
    input.errorText = errorText_;
    input.status = status_;
    input.statusKnown = statusKnown_;
    input.outcome = outcome;
    input.previousOutcome = previousOutcome_;
    input.blinkingModel = blinkingModel();
    input.now = now;
    view_.redraw(input);
    if (pollStepCount_ < ICON_POLL_STEP_LIMIT) {
        ++pollStepCount_;
    }
    result.redrawn = true;
    return result;
}

void IconPoll::countError() {
    errorCount_ = std::min(errorCount_ + 1, ICON_MAX_ERRORS);
}

void IconPoll::processReply(const CommMessage& message, Evaluation& result) {
    const auto reply = replyOf(message);
    if (pollKind_ != PollKind::Identity) {
        assignCountdown_ = 0;
        alternativeAssignment_ = false;
    }
    if (!assignmentSent_) {
        switch (pollKind_) {
        case PollKind::None:
        case PollKind::Status:
            if (const auto record = StatusRecord::fromBytes(reply)) {
                status_ = *record;
                statusKnown_ = true;
                viewedFileIsActive_ = true;
            }
            break;
        case PollKind::FileStatus:
            takeStatusData(reply, false);
            break;
        case PollKind::SignalData:
            takeStatusData(reply, true);
            break;
        case PollKind::Identity:
            takeIdentity(message, COMM_DONE, result);
            break;
        }
    }
    settleFlameState();
    watchdog_.disarm();
}

void IconPoll::takeStatusData(std::span<const uint8_t> reply, bool withSignal) {
    const auto data = StatusWithData::fromBytes(reply);
    if (!data || data->hasSignalData() != withSignal) {
        return;
    }
    if (withSignal) {
        signalData_ = data;
        fileData_ = StatusWithData::fromBytes(data->bytes().first(core::protocol::FILE_STATUS_SIZE));
    } else {
        fileData_ = data;
    }
    status_ = data->status();
    statusKnown_ = true;
    const auto record = data->fileRecordBytes();
    std::copy(record.begin(), record.end(), fileRecord_.begin());
    dataFileIndex_ = data->fileIndex();
    viewedFileIsActive_ = data->fileIsActive();
}

void IconPoll::takeIdentity(const CommMessage& message, int32_t outcome, Evaluation& result) {
    if (outcome == COMM_DONE && !assignmentSent_) {
        const auto page = IdentityPage::fromBytes(replyOf(message));
        if (page && page->address() == address_) {
            identity_ = page;
            serial_ = page->serialNumber();
            // A page that names no serial number has not told us who the
            // scanner is: it counts as an attempt, so the icon does not read
            // identities forever.
            identityAttempts_ = serial_ != 0 ? 0 : identityAttempts_ + 1;
            result.identityRead = true;
            return;
        }
    }
    if (identityAttempts_ < ICON_IDENTITY_ATTEMPTS) {
        ++identityAttempts_;
        result.timers.identity = true;
    }
}

void IconPoll::settleFlameState() {
    if (errorCount_ == 0 && statusKnown_) {
        flameState_ = status_.flameOn() ? FlameState::On : FlameState::Off;
    }
}

bool IconPoll::awaitingIdentity() const {
    return pollKind_ == PollKind::Identity && !assignmentSent_ && !outcomeEvaluated_ && watchdog_.armed();
}

void IconPoll::startIdentityRead(IconClock::time_point now) {
    identityReadStart_ = now;
}

bool IconPoll::identityReadDue(const CommMessage& message, IconClock::time_point now) const {
    return identityReadStart_ && (message.status.load(std::memory_order_acquire) != COMM_NONE ||
                                  now - *identityReadStart_ >= ICON_IDENTITY_WAIT);
}

Evaluation IconPoll::processIdentityNow(const CommMessage& message) {
    identityReadStart_.reset();
    Evaluation result;
    const int32_t outcome = message.status.load(std::memory_order_acquire);
    takeIdentity(message, outcome, result);
    settleFlameState();
    // An exchange that has not ended yet stays outstanding: the message is not
    // to be refilled under the worker.
    if (outcome != COMM_NONE) {
        watchdog_.disarm();
    }
    return result;
}

RequestStart IconPoll::startNextRequest(CommMessage& message, IconClock::time_point now,
                                        const WatchdogLimits& limits,
                                        const std::function<bool()>& askToExit) {
    RequestStart result;
    if (message.duplicate.load(std::memory_order_acquire) != 0) {
        result.timers.addressConflict = true;
    }
    if (stillOutstanding(message, now, limits, askToExit, result)) {
        return result;
    }
    if (viewedLetter_ == 'E' && statusKnown_ && status_.activeFile() <= LAST_FILE) {
        viewedLetter_ = static_cast<char>('A' + status_.activeFile());
    }
    if (serial_ == 0 && identityAttempts_ < ICON_IDENTITY_ATTEMPTS) {
        identityRequest_ = true;
    }
    core::protocol::fillMessage(message, chooseRequest());
    if (noticeOpen_) {
        return result;
    }

    assignmentSent_ = false;
    if (assignCountdown_ > 0) {
        if (alternativeAssignment_) {
            commands_.setAlternativeAssignment(true);
        }
        core::protocol::fillMessage(message, commands_.assignAddress(serialBytes_, address_));
        assignmentSent_ = true;
        assignmentUnconfirmed_ = true;
        if (--assignCountdown_ == 0) {
            result.timers.noResponse = true;
        }
    }

    previousOutcome_ = message.status.load(std::memory_order_acquire);
    message.status.store(COMM_NONE, std::memory_order_relaxed);
    outcomeEvaluated_ = false;
    message.pending.store(1, std::memory_order_release);
    watchdog_.arm();
    result.sent = true;
    return result;
}

bool IconPoll::stillOutstanding(const CommMessage& message, IconClock::time_point now,
                                const WatchdogLimits& limits, const std::function<bool()>& askToExit,
                                RequestStart& result) {
    const bool taken = message.pending.load(std::memory_order_acquire) == 0;
    switch (watchdog_.check(taken, now, limits)) {
    case WatchdogVerdict::Idle:
        return false;
    case WatchdogVerdict::Waiting:
        return true;
    case WatchdogVerdict::TimedOut:
        view_.showTimeOut();
        result.timeOutShown = true;
        return true;
    case WatchdogVerdict::AskToExit:
        view_.showTimeOut();
        result.timeOutShown = true;
        if (askToExit && askToExit()) {
            return true;
        }
        watchdog_.keepRunning();
        return false;
    }
    return true;
}

RequestFrame IconPoll::chooseRequest() {
    if (identityRequest_) {
        identityRequest_ = false;
        pollKind_ = PollKind::Identity;
        return commands_.readIdentity(address_);
    }
    const uint8_t file = viewedFileIndex();
    if (signalWanted_) {
        pollKind_ = PollKind::SignalData;
        return commands_.readSignalData(address_, file);
    }
    if (!spectrumWanted_ && viewedLetter_ == 0) {
        pollKind_ = PollKind::Status;
        return commands_.readStatus(address_);
    }
    pollKind_ = PollKind::FileStatus;
    return commands_.readFileStatus(address_, file);
}

uint8_t IconPoll::viewedFileIndex() const {
    return viewedLetter_ >= 'A' && viewedLetter_ <= 'D' ? static_cast<uint8_t>(viewedLetter_ - 'A') : 0;
}

std::optional<NetworkNotice> IconPoll::addressConflictTimer(CommMessage& message) {
    if (message.duplicate.exchange(0, std::memory_order_acq_rel) == 0) {
        return std::nullopt;
    }
    return addressConflictNotice(name_, address_);
}

std::optional<NetworkNotice> IconPoll::noResponseTimer() {
    assignCountdown_ = 0;
    if (!assignmentUnconfirmed_) {
        // The last attempt was answered after all.
        return std::nullopt;
    }
    noticeOpen_ = true;
    return noResponseNotice(name_, address_, serialText_);
}

void IconPoll::noResponseAnswered(bool retry) {
    if (retry) {
        assignCountdown_ = ICON_ASSIGN_RETRIES;
    }
    noticeOpen_ = false;
}

void IconPoll::identityTimer() {
    identityRequest_ = true;
}

void IconPoll::silentRetryTimer() {
    if (errorCount_ == ICON_MAX_ERRORS) {
        errorCount_ = ICON_MAX_ERRORS - 1;
    }
}

void IconPoll::refreshConnection() {
    errorCount_ = 0;
    identityRequest_ = true;
}

void IconPoll::requestIdentity() {
    identityRequest_ = true;
}

void IconPoll::showFile(char letter) {
    viewedLetter_ = letter;
    statusWanted_ = true;
}

void IconPoll::openWindow(DataWindow window) {
    switch (window) {
    case DataWindow::Spectrum:
        spectrumWanted_ = true;
        break;
    case DataWindow::FlameSignal:
        signalWanted_ = true;
        break;
    case DataWindow::DetailedStatus:
        showFile('E');
        break;
    }
}

void IconPoll::closeWindow(DataWindow window) {
    switch (window) {
    case DataWindow::Spectrum:
        spectrumWanted_ = false;
        break;
    case DataWindow::FlameSignal:
        signalWanted_ = false;
        break;
    case DataWindow::DetailedStatus:
        statusWanted_ = false;
        break;
    }
}

bool IconPoll::windowWanted(DataWindow window) const {
    switch (window) {
    case DataWindow::Spectrum:
        return spectrumWanted_;
    case DataWindow::FlameSignal:
        return signalWanted_;
    case DataWindow::DetailedStatus:
        break;
    }
    return statusWanted_;
}

void IconPoll::startAddressAssignment(const std::array<uint8_t, 3>& serialBytes,
                                      const std::string& serialText, bool alternative) {
    serialBytes_ = serialBytes;
    serialText_ = serialText;
    alternativeAssignment_ = alternative;
    assignCountdown_ = ICON_ASSIGN_ATTEMPTS;
}

int IconPoll::adoptScannerScale() {
    const int bottom = status_.signalScaleBottom();
    view_.setLowerEndDb(bottom);
    return bottom;
}

StatusRecord IconPoll::detailedStatusRecord() const {
    StatusRecord record = status_;
    if (!viewedFileIsActive_) {
        using namespace core::protocol;
        record.bytes[STATUS_ACTIVE_FILE] = dataFileIndex_;
        record.bytes[STATUS_GAIN] = fileRecord_[4];
        record.bytes[STATUS_THRESHOLD] = fileRecord_[0];
        record.bytes[STATUS_FLICKER_FREQUENCY] = fileRecord_[2];
        record.bytes[STATUS_FLICKER_BANDWIDTH] = fileRecord_[3];
        record.bytes[STATUS_FILE_FLAGS] = fileRecord_[5];
    }
    return record;
}

int IconPoll::model() const {
    return serial_ != 0 ? core::protocol::modelFromSerial(serial_) : 0;
}

bool IconPoll::blinkingModel() const {
    // The scanner's own serial number decides once it is known; until then
    // the network file's model index stands in for it.
    return serial_ != 0 ? model() >= MODEL_3 : modelIndex_ == MODEL_INDEX_3;
}

std::string IconPoll::reasonText() const {
    return core::protocol::reasonText(status_.reasonCode());
}

std::string IconPoll::firstOutText() const {
    const IdentityPage page = identity_.value_or(IdentityPage{});
    return core::protocol::lastFirstOutText(page.bytes, status_.reasonCode());
}

} // namespace core::network
