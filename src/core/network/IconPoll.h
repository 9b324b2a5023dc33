#pragma once
// One scanner icon's poll cycle, without a window: it keeps the icon's one
// CommMessage busy with one request at a time, evaluates each outcome (error
// texts and counts, flame state, the replies' records, the identity page),
// sends the next request (IconRequests chooses it, an address assignment by
// serial number may take its place), watches for exchanges that never end,
// and says which of the icon's timers to start. What the replies told is kept
// in IconReplies. The widget around it calls evaluate() and startNextRequest()
// on every tick of its network window, runs the timers, shows the notices, and
// draws what view() holds.
//
// Every call runs on the GUI thread. The message is shared with the link
// worker only through its atomics: a request is written only while no
// exchange is outstanding, and published by raising `pending` last; a reply
// is read only after `status` (acquire) says the exchange is over.
#include "core/Notice.h"
#include "core/link/CommMessage.h"
#include "core/network/FlameIconState.h"
#include "core/network/FlameIconView.h"
#include "core/network/FlameIconWatchdog.h"
#include "core/network/IconAddressAssignment.h"
#include "core/network/IconReplies.h"
#include "core/network/IconRequests.h"
#include "core/network/NetworkRecord.h"
#include "core/protocol/CommandSet.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace core::network {

// Failed exchanges in a row before the icon shows COMM ERROR and the network
// window stops polling it.
inline constexpr int ICON_MAX_ERRORS = 5;
inline constexpr std::size_t ICON_ERROR_TEXT_MAX = 15;
inline constexpr int ICON_POLL_STEP_LIMIT = 6;
// The identity read that the identity timer starts is looked for this long at
// most. A link timing: longer than the link's own limit for a 256-byte reply,
// so that a slow reply is not taken for a missing one.
inline constexpr std::chrono::milliseconds ICON_IDENTITY_WAIT{2000};

// What the network window hands an icon when it creates it (from its network
// record).
struct IconSetup {
    uint8_t address = 1;
    std::string name;
    std::string group;
    // ICON_PICTURE, ICON_BAR or ICON_STRIP; anything else is a picture icon.
    int32_t style = ICON_BAR;
    // Lower end of the signal scale, dB: -42, -54 or -66.
    int32_t signalBottom = DEFAULT_SIGNAL_BOTTOM;
    // 0, 1 or 2 (2: a model 3 or 3+ scanner).
    int32_t modelIndex = 0;
};

// The setup of the icon for `address` of a network record; an icon kind the
// window does not know becomes a picture icon, in the record too.
IconSetup iconSetup(NetworkRecord& record, int address);

// The icon's one-shot timers to start now.
struct IconTimers {
    bool addressConflict = false; // the address-conflict notice
    bool noResponse = false;      // the failed-to-respond notice
    bool identity = false;        // read the identity page
};

struct Evaluation {
    // An outcome was evaluated and the view redrawn.
    bool redrawn = false;
    // A new identity page arrived: titles change.
    bool identityRead = false;
    IconTimers timers;
};

struct RequestStart {
    // A new request is in the message with `pending` raised: wake the worker.
    bool sent = false;
    // The watchdog put the view into the time-out state: repaint.
    bool timeOutShown = false;
    IconTimers timers;
};

class IconPoll {
public:
    explicit IconPoll(const IconSetup& setup);

    uint8_t address() const { return address_; }
    const std::string& name() const { return name_; }
    const std::string& group() const { return group_; }
    int32_t style() const { return view_.style(); }

    // Makes a zero-filled message ready for registration: owner key = the
    // address, the status request in place and `pending` raised. That first
    // request counts as outstanding, so nothing overwrites it before it ends.
    void prepareMessage(core::link::CommMessage& message);

    // The first half of a poll step: evaluates the outcome of the last
    // exchange, if there is one that has not been evaluated yet.
    Evaluation evaluate(const core::link::CommMessage& message, IconClock::time_point now);

    // The second half of a poll step (and the identity timer's start): puts the
    // next request into the message and raises `pending`, unless an exchange is
    // still outstanding or the failed-to-respond notice is open. `askToExit`
    // is called once when an exchange has been outstanding past the question
    // limit; it returns true when the operator chose to end the program.
    RequestStart startNextRequest(core::link::CommMessage& message, IconClock::time_point now,
                                  const WatchdogLimits& limits, const std::function<bool()>& askToExit);

    // True while the request in flight is an identity read (not an address
    // assignment that replaced it).
    bool awaitingIdentity() const;
    // The identity timer's read, once its request is on its way: the caller
    // looks at it on its own ticks instead of waiting on the spot, and steps
    // nothing else of this icon until it ends. It is due once the exchange has
    // ended or ICON_IDENTITY_WAIT has passed; processIdentityNow() then reads
    // the reply (or its absence) and ends it.
    void startIdentityRead(IconClock::time_point now);
    bool identityReadRunning() const { return identityReadStart_.has_value(); }
    bool identityReadDue(const core::link::CommMessage& message, IconClock::time_point now) const;
    // The identity timer's own reading of the reply. An exchange that has not
    // ended yet stays outstanding, for the watchdog and the next evaluation.
    Evaluation processIdentityNow(const core::link::CommMessage& message);

    // Timers. Address conflict: clears the message's `duplicate` and gives the
    // notice, once per refused registration. No response: the notice, unless
    // the scanner confirmed its address meanwhile; answer with
    // noResponseAnswered(). Identity: ask for the identity page; the caller
    // then starts the next request. Silent retry: give a silent scanner
    // another try.
    std::optional<Notice> addressConflictTimer(core::link::CommMessage& message);
    std::optional<Notice> noResponseTimer();
    void noResponseAnswered(bool retry) { assignment_.answered(retry); }
    void identityTimer() { requests_.requestIdentity(); }
    void silentRetryTimer();

    // Identity pages read on a message of the owner's own, beside the polls
    // (the headless monitor's, so that a page never takes a status request's
    // turn): the request to put into it, and its reply taken as the icon's
    // own identity read takes one, with nothing of the poll in flight touched.
    core::protocol::RequestFrame pageRequest() const { return commands_.readIdentity(address_); }
    Evaluation takePage(const core::link::CommMessage& page);
    // Refresh Connection's fresh error count, for an owner that reads the
    // page itself.
    void clearErrorCount() { errorCount_ = 0; }

    // The network window's commands.
    void refreshConnection();
    void requestIdentity() { requests_.requestIdentity(); }
    // "View Scanner File" 'A' to 'D', or 'E' for "Current Status".
    void showFile(char letter) { requests_.showFile(letter); }
    void openWindow(DataWindow window) { requests_.openWindow(window); }
    // A data window was closed by the operator: the icon stops feeding it and
    // destroys it at its next step.
    void closeWindow(DataWindow window) { requests_.closeWindow(window); }
    bool windowWanted(DataWindow window) const { return requests_.windowWanted(window); }
    // The detailed status window has gone.
    void clearViewedLetter() { requests_.clearViewedLetter(); }
    char viewedLetter() const { return requests_.viewedLetter(); }

    // The icon was added for the scanner with this serial number: the address
    // goes out by broadcast up to four times. `alternative`: with sub-code 0x08.
    void startAddressAssignment(const std::array<uint8_t, 3>& serialBytes, const std::string& serialText,
                                bool alternative) {
        assignment_.start(serialBytes, serialText, alternative);
    }
    int assignCountdown() const { return assignment_.countdown(); }
    bool noticeOpen() const { return assignment_.noticeOpen(); }

    // The lower end of the bar's scale (operator's choice, command 32929).
    void setSignalBottom(int db) { view_.setLowerEndDb(db); }
    // A spectrum window takes the scanner's own scale (status byte 11), and
    // so does the icon; returns it.
    int adoptScannerScale();

    // State.
    FlameState flameState() const { return flameState_; }
    int errorCount() const { return errorCount_; }
    const std::string& errorText() const { return errorText_; }
    PollKind pollKind() const { return requests_.pollKind(); }
    int pollStepCount() const { return pollStepCount_; }
    int32_t previousOutcome() const { return previousOutcome_; }
    const FlameIconWatchdog& watchdog() const { return watchdog_; }
    bool identityRequested() const { return requests_.identityRequested(); }
    int identityAttempts() const { return requests_.identityAttempts(); }

    // What the replies told (IconReplies).
    bool statusKnown() const { return replies_.statusKnown(); }
    const core::protocol::StatusRecord& status() const { return replies_.status(); }
    const std::optional<core::protocol::StatusWithData>& fileData() const { return replies_.fileData(); }
    const std::optional<core::protocol::StatusWithData>& signalData() const { return replies_.signalData(); }
    const std::array<uint8_t, core::protocol::DATA_FILE_RECORD_SIZE>& fileRecord() const {
        return replies_.fileRecord();
    }
    bool viewedFileIsActive() const { return replies_.viewedFileIsActive(); }
    core::protocol::StatusRecord detailedStatusRecord() const { return replies_.detailedStatusRecord(); }
    const std::optional<core::protocol::IdentityPage>& identity() const { return replies_.identity(); }
    uint32_t serialNumber() const { return replies_.serialNumber(); }
    // "%u" of the serial number.
    std::string serialText() const { return std::to_string(replies_.serialNumber()); }
    int model() const { return replies_.model(); }
    std::string reasonText() const { return replies_.reasonText(); }
    std::string firstOutText() const { return replies_.firstOutText(); }

    const FlameIconView& view() const { return view_; }
    FlameIconView& view() { return view_; }

private:
    void countError();
    void processReply(const core::link::CommMessage& message, Evaluation& result);
    void takeIdentity(const core::link::CommMessage& message, int32_t outcome, Evaluation& result);
    void settleFlameState();
    bool stillOutstanding(const core::link::CommMessage& message, IconClock::time_point now,
                          const WatchdogLimits& limits, const std::function<bool()>& askToExit,
                          RequestStart& result);
    bool blinkingModel() const;

    uint8_t address_;
    std::string name_;
    std::string group_;
    int32_t modelIndex_;
    core::protocol::CommandSet commands_;

    FlameState flameState_ = FlameState::Off;
    int errorCount_ = 0;
    std::string errorText_;
    int32_t previousOutcome_ = core::link::COMM_NONE;
    std::optional<IconClock::time_point> identityReadStart_;
    // The outcome in the message has been evaluated; nothing new until the
    // next request is sent. Without it a step that sends nothing (the
    // failed-to-respond notice is open) would count one failure many times.
    bool outcomeEvaluated_ = false;
    int pollStepCount_ = 0;

    IconReplies replies_;
    IconRequests requests_;
    IconAddressAssignment assignment_;
    FlameIconWatchdog watchdog_;
    FlameIconView view_;
};

} // namespace core::network
