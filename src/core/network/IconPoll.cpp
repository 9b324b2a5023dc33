/*
 * Runs one scanner icon's poll cycle over a message shared with the link worker. prepareMessage()
 * fills the first status read, and evaluate() reads each outcome once, counts errors, settles the
 * flame state and redraws the view. startNextRequest() then refills and releases the message, but
 * only after the watchdog finds the previous exchange over. The request planner, reply store,
 * address assignment and view all work from the error count and flame state kept here. An identity
 * read can also be finished early through processIdentityNow() or taken from a separate page
 * message through takePage().
 */
#include "core/network/IconPoll.h"

#include "core/network/FlameIconTexts.h"
#include "core/network/NetworkEditing.h"

#include <algorithm>
#include <span>

namespace core::network {

using core::link::COMM_CRC_ERROR;
using core::link::COMM_DONE;
using core::link::COMM_NONE;
using core::link::COMM_SHORT_REPLY;
using core::link::CommMessage;

namespace {

// Any style value other than bar or strip falls back to the picture icon.
int32_t knownStyle(int32_t style) {
    return style == ICON_BAR || style == ICON_STRIP ? style : ICON_PICTURE;
}

// bytesRead is clamped to the buffer size, so a count of -1 gives an empty span and an oversized
// count cannot reach past rxBuffer.
std::span<const uint8_t> replyOf(const CommMessage& message) {
    const auto read = std::clamp<int32_t>(message.bytesRead.load(std::memory_order_relaxed), 0,
                                          static_cast<int32_t>(core::link::COMM_BUFFER_SIZE));
    return std::span<const uint8_t>(message.rxBuffer).first(static_cast<std::size_t>(read));
}

constexpr int MODEL_3 = 3;
constexpr int32_t MODEL_INDEX_3 = 2;

} // namespace

IconSetup iconSetup(NetworkRecord& record, int address) {
    IconSetup setup;
    setup.address = static_cast<uint8_t>(address);
    setup.name = record.name(address);
    setup.group = record.group(address);
    setup.style = repairIconKind(record, address);
    setup.signalBottom = record.signalBottom(address);
    setup.modelIndex = record.modelIndex(address);
    return setup;
}

IconPoll::IconPoll(const IconSetup& setup)
    : address_(setup.address), name_(setup.name), group_(setup.group), modelIndex_(setup.modelIndex),
      view_(knownStyle(setup.style), setup.name, setup.signalBottom) {}

// The flags and status are reset and the message filled before pending is stored with release
// ordering, so the worker never sees pending set on a half-filled message.
void IconPoll::prepareMessage(CommMessage& message) {
    message.cancel.store(0, std::memory_order_relaxed);
    message.queued.store(0, std::memory_order_relaxed);
    message.duplicate.store(0, std::memory_order_relaxed);
    message.status.store(COMM_NONE, std::memory_order_relaxed);
    message.ownerKey = address_;
    core::protocol::fillMessage(message, commands_.readStatus(address_));
    outcomeEvaluated_ = false;
    watchdog_.arm();
    message.pending.store(1, std::memory_order_release);
}

Evaluation IconPoll::evaluate(const CommMessage& message, IconClock::time_point now) {
    Evaluation result;
    // Each outcome is evaluated once. Later calls, or calls while the status is still COMM_NONE,
    // return an empty Evaluation.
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
        // Any good reply confirms an assignment under way, whatever the request polled for.
        assignment_.confirmed(requests_.pollKind());
        processReply(message, result);
    } else {
        if (outcome == COMM_SHORT_REPLY) {
            errorText_ = "TOUT";
            // Silence is what an assignment to a serial number nobody has
            // gets; it is the failed-to-respond notice's business, not a
            // communication error, until the last attempt.
            if (!assignment_.underWay()) {
                countError();
            }
        } else if (outcome == COMM_CRC_ERROR) {
            errorText_ = "CRC";
            countError();
        } else {
            // Other outcome codes append "ERR" to the existing error text and cut it to
            // ICON_ERROR_TEXT_MAX, e.g. "CRC" becomes "CRCERR".
            errorText_ += "ERR";
            errorText_.resize(std::min(errorText_.size(), ICON_ERROR_TEXT_MAX));
            countError();
        }
        // Every failed outcome shows the time-out state and disarms the watchdog, so the next
        // startNextRequest() sends at once.
        view_.showTimeOut();
        watchdog_.disarm();
    }

    // countError() saturates at ICON_MAX_ERRORS, so reaching it means that many failures since the
    // last good reply. Otherwise the flame state stays as settleFlameState() left it, unless a
    // critical fault is recorded.
    if (errorCount_ >= ICON_MAX_ERRORS) {
        flameState_ = FlameState::CommError;
    } else if (statusKnown() && status().criticalFault()) {
        // A fault remembered from the last good reply does not hide that the
        // scanner has stopped answering: COMM ERROR wins.
        flameState_ = FlameState::CriticalFault;
    }

    // The view is redrawn on every evaluated outcome. It also gets the outcome held when the
    // request started, so it can tell a change of outcome from a repeat.
    RedrawInput input;
    input.flameState = flameState_;
    input.errorCount = errorCount_;
    input.errorText = errorText_;
    input.status = status();
    input.statusKnown = statusKnown();
    input.outcome = outcome;
    input.previousOutcome = previousOutcome_;
    input.blinkingModel = blinkingModel();
    input.now = now;
    view_.redraw(input);
    // The step count stops at ICON_POLL_STEP_LIMIT instead of growing without bound.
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
    // A reply to an address assignment only confirms the address and is not parsed as status or
    // identity.
    if (!assignment_.inFlight()) {
        const auto reply = replyOf(message);
        switch (requests_.pollKind()) {
        case PollKind::None:
        case PollKind::Status:
            replies_.takeStatus(reply);
            break;
        case PollKind::FileStatus:
            replies_.takeStatusData(reply, false);
            break;
        case PollKind::SignalData:
            replies_.takeStatusData(reply, true);
            break;
        case PollKind::Identity:
            takeIdentity(message, COMM_DONE, result);
            break;
        }
    }
    settleFlameState();
    watchdog_.disarm();
}

void IconPoll::takeIdentity(const CommMessage& message, int32_t outcome, Evaluation& result) {
    if (outcome == COMM_DONE && !assignment_.inFlight() &&
        replies_.takeIdentity(replyOf(message), address_)) {
        requests_.identityTaken(replies_.serialNumber());
        result.identityRead = true;
        return;
    }
    // A failed, rejected or assignment reply counts as a missed identity read, and the planner's
    // answer decides whether the identity timer is requested.
    result.timers.identity = requests_.identityMissed();
}

// The flame state follows the status only after an error-free exchange with a known status. While
// errors are counted, it keeps CommError or CriticalFault.
void IconPoll::settleFlameState() {
    if (errorCount_ == 0 && statusKnown()) {
        flameState_ = status().flameOn() ? FlameState::On : FlameState::Off;
    }
}

// True only while an identity request, not an assignment, is armed and its outcome has not yet
// been evaluated.
bool IconPoll::awaitingIdentity() const {
    return requests_.pollKind() == PollKind::Identity && !assignment_.inFlight() && !outcomeEvaluated_ &&
           watchdog_.armed();
}

void IconPoll::startIdentityRead(IconClock::time_point now) {
    identityReadStart_ = now;
}

// Due once a read has been started and either its outcome has arrived or ICON_IDENTITY_WAIT has
// passed, e.g. at once on COMM_DONE.
bool IconPoll::identityReadDue(const CommMessage& message, IconClock::time_point now) const {
    return identityReadStart_ && (message.status.load(std::memory_order_acquire) != COMM_NONE ||
                                  now - *identityReadStart_ >= ICON_IDENTITY_WAIT);
}

// Takes whatever outcome is present. A COMM_NONE outcome counts as a missed read.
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

// The page comes in a separate message, so its outcome changes neither the error count nor the
// watchdog.
Evaluation IconPoll::takePage(const CommMessage& page) {
    Evaluation result;
    if (page.status.load(std::memory_order_acquire) == COMM_DONE && !assignment_.inFlight() &&
        replies_.takeIdentity(replyOf(page), address_)) {
        requests_.identityTaken(replies_.serialNumber());
        result.identityRead = true;
    }
    settleFlameState();
    return result;
}

RequestStart IconPoll::startNextRequest(CommMessage& message, IconClock::time_point now,
                                        const WatchdogLimits& limits,
                                        const std::function<bool()>& askToExit) {
    RequestStart result;
    // A duplicate flag only requests the address-conflict timer here. addressConflictTimer()
    // consumes the flag.
    if (message.duplicate.load(std::memory_order_acquire) != 0) {
        result.timers.addressConflict = true;
    }
    if (stillOutstanding(message, now, limits, askToExit, result)) {
        return result;
    }
    // The planned request is filled first and may be overwritten by an assignment attempt. While
    // the notice is open, the message is filled but never released.
    core::protocol::fillMessage(message, requests_.next(commands_, address_, replies_));
    if (assignment_.noticeOpen()) {
        return result;
    }

    if (const auto attempt = assignment_.nextAttempt(commands_, address_)) {
        core::protocol::fillMessage(message, *attempt);
        // The no-response timer is requested with the last attempt: with four attempts, the fourth
        // brings the countdown to 0.
        result.timers.noResponse = assignment_.countdown() == 0;
    }

    // The old status is saved before the reset so that evaluate() can compare the new outcome with
    // it.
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
    // The worker has taken the request once it has lowered pending to 0.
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
        // An empty callback counts as keep running. Keeping it running restarts the watchdog, and
        // the next request goes out now.
        if (askToExit && askToExit()) {
            return true;
        }
        watchdog_.keepRunning();
        return false;
    }
    return true;
}

std::optional<Notice> IconPoll::addressConflictTimer(CommMessage& message) {
    // exchange() clears the flag atomically, so each conflict the worker reports yields at most
    // one notice.
    if (message.duplicate.exchange(0, std::memory_order_acq_rel) == 0) {
        return std::nullopt;
    }
    return addressConflictNotice(name_, address_);
}

std::optional<Notice> IconPoll::noResponseTimer() {
    if (!assignment_.noResponseTimer()) {
        return std::nullopt;
    }
    return noResponseNotice(name_, address_, assignment_.serialText());
}

void IconPoll::silentRetryTimer() {
    // Drops the count just below the limit. One more failure restores COMM ERROR, while a good
    // reply clears the count to 0.
    if (errorCount_ == ICON_MAX_ERRORS) {
        errorCount_ = ICON_MAX_ERRORS - 1;
    }
}

// Clears the errors and asks the planner for a fresh identity read.
void IconPoll::refreshConnection() {
    errorCount_ = 0;
    requests_.requestIdentity();
}

// Takes the bottom of the scale from the stored status and returns it to the caller. The bar uses
// it from the next redraw on.
int IconPoll::adoptScannerScale() {
    const int bottom = status().signalScaleBottom();
    view_.setLowerEndDb(bottom);
    return bottom;
}

bool IconPoll::blinkingModel() const {
    // The scanner's own serial number decides once it is known; until then
    // the network file's model index stands in for it.
    return serialNumber() != 0 ? model() >= MODEL_3 : modelIndex_ == MODEL_INDEX_3;
}

} // namespace core::network
