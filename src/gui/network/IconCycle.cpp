/*
 * Runs one scanner icon's poll cycle on the GUI thread around an IconPoll. step() evaluates the
 * last exchange, lets the data windows open, feed or close, then starts the next request and wakes
 * the port's worker when one was sent. Five timers made in the constructor act on the same poll:
 * the conflict and no-response notices, the identity read, the silent retry and the short reply
 * ticks of an identity read. The m_stepping flag keeps a step or identity tick from starting
 * inside another one while a notice runs its own event loop.
 */
#include "gui/network/IconCycle.h"

#include "core/network/FlameIconTexts.h"
#include "gui/network/IconDataWindows.h"
#include "gui/services/Intervals.h"
#include "gui/services/Notices.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace gui::network {

using core::network::IconClock;

namespace {

// Marks the icon busy for one step; steps that come in through the event loop
// of a notice shown meanwhile are passed by.
class StepGuard {
public:
    // The flag is set for the guard's life and cleared on every return path; it does not restore
    // an earlier value, so each caller checks the flag before making a guard.
    explicit StepGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~StepGuard() { m_flag = false; }
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

IconCycle::IconCycle(const core::network::IconSetup& setup, IconLink link, IconDataWindows& dataWindows,
                     QWidget& icon)
    : QObject(&icon), m_icon(icon), m_poll(setup), m_message(std::move(link)), m_dataWindows(dataWindows) {
    // The message is prepared here, but it reaches the link only when the posted registration
    // below runs.
    m_poll.prepareMessage(m_message.message());

    // Each timer is a child of the cycle and is deleted with it; the single-shot ones are started
    // again by startTimers() whenever an evaluation asks for them.
    auto makeTimer = [this](const char* name, bool singleShot) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QLatin1String(name));
        timer->setSingleShot(singleShot);
        return timer;
    };
    m_conflictNoticeTimer = makeTimer("conflictNoticeTimer", true);
    m_noResponseNoticeTimer = makeTimer("noResponseNoticeTimer", true);
    m_identityReadTimer = makeTimer("identityReadTimer", true);
    m_silentRetryTimer = makeTimer("silentRetryTimer", false);
    m_identityReplyTimer = makeTimer("identityReplyTimer", false);
    connect(m_conflictNoticeTimer, &QTimer::timeout, this, &IconCycle::onConflictNoticeTimer);
    connect(m_noResponseNoticeTimer, &QTimer::timeout, this, &IconCycle::onNoResponseNoticeTimer);
    connect(m_identityReadTimer, &QTimer::timeout, this, &IconCycle::onIdentityReadTimer);
    connect(m_silentRetryTimer, &QTimer::timeout, this, [this] { m_poll.silentRetryTimer(); });
    connect(m_identityReplyTimer, &QTimer::timeout, this, &IconCycle::lookForIdentityReply);

    // Started here as well, so the first identity request is due one iconIdentityRead interval
    // after the icon was made, even before any evaluation asks for it.
    m_identityReadTimer->start(gui::services::intervals().iconIdentityRead);
    m_silentRetryTimer->start(gui::services::intervals().iconSilentRetry);
    // Registration is posted, as the thread message is: it happens once the
    // event loop runs, after whoever created the icon has finished with it.
    QTimer::singleShot(0, this, [this] { m_message.registerMessage(); });
}

void IconCycle::step() {
    // A step during a notice's event loop, during an identity read or while the main window closes
    // is skipped outright rather than queued.
    if (m_stepping || m_poll.identityReadRunning() || m_message.mainWindowClosing()) {
        return;
    }
    StepGuard guard(m_stepping);
    m_message.registerAgainIfDropped();
    afterEvaluation(m_poll.evaluate(m_message.message(), IconClock::now()));
    // Runs after the evaluation, so a window the poll stopped wanting is removed before the next
    // request goes out.
    m_dataWindows.closeUnwanted(m_poll);
    startNextRequest();
}

void IconCycle::afterEvaluation(const core::network::Evaluation& evaluation) {
    startTimers(evaluation.timers);
    if (evaluation.identityRead) {
        m_dataWindows.retitle(m_poll);
        emit identityRead();
    }
    // With nothing redrawn, no data window is fed and none of dataUpdated() or redrawn() is
    // emitted.
    if (!evaluation.redrawn) {
        return;
    }
    // The windows are fed only when the poll has no errors, but redrawn() is emitted in either
    // case.
    if (m_poll.errorCount() == 0) {
        const auto fed = m_dataWindows.feed(m_poll);
        if (fed.opened) {
            // A window opened just now restarts the identity countdown from its full interval.
            m_identityReadTimer->start(gui::services::intervals().iconIdentityRead);
        }
        if (fed.fed) {
            emit dataUpdated();
        }
    }
    emit redrawn();
}

bool IconCycle::startNextRequest() {
    const auto& table = gui::services::intervals();
    const core::network::WatchdogLimits limits{std::chrono::milliseconds(table.iconWatchdogTimeOut),
                                               std::chrono::milliseconds(table.iconWatchdogQuestion)};
    // The poll decides when the watchdog question is due; askToExit() answers it and may have
    // shown a notice by the time this returns.
    const auto start = m_poll.startNextRequest(m_message.message(), IconClock::now(), limits,
                                               [this] { return askToExit(); });
    startTimers(start.timers);
    // The worker is woken only for a request that was actually sent.
    if (start.sent) {
        m_message.wakeWorker();
    }
    if (start.timeOutShown) {
        emit changed();
    }
    return start.sent;
}

bool IconCycle::askToExit() {
    const bool exit = gui::services::Notices::current().show(core::network::communicationDelayNotice()) ==
                      core::NoticeAnswer::Yes;
    if (exit) {
        // Closed from the event loop: the close may destroy the network
        // window and this icon, which must not happen in the middle of a step.
        QWidget* top = m_icon.window();
        auto close = m_message.link().closeMainWindow;
        // Queued, so the close runs from the event loop once this step has returned.
        QMetaObject::invokeMethod(
            top,
            [top, close] {
                if (close) {
                    close();
                } else {
                    top->close();
                }
            },
            Qt::QueuedConnection);
    }
    return exit;
}

// Starting a timer that is already running restarts its countdown, so repeated requests push the
// notice back rather than stacking it.
void IconCycle::startTimers(const core::network::IconTimers& timers) {
    const auto& table = gui::services::intervals();
    if (timers.addressConflict) {
        m_conflictNoticeTimer->start(table.iconConflictNotice);
    }
    if (timers.noResponse) {
        m_noResponseNoticeTimer->start(table.iconNoResponseNotice);
    }
    if (timers.identity) {
        m_identityReadTimer->start(table.iconIdentityRead);
    }
}

void IconCycle::onConflictNoticeTimer() {
    if (const auto notice = m_poll.addressConflictTimer(m_message.message())) {
        gui::services::Notices::current().show(*notice);
    }
}

void IconCycle::onNoResponseNoticeTimer() {
    const auto notice = m_poll.noResponseTimer();
    if (!notice) {
        return;
    }
    // The notice's event loop can delete the cycle; the answer is given to the poll only if it
    // still exists, and only Retry counts as true.
    const QPointer<IconCycle> alive(this);
    const auto answer = gui::services::Notices::current().show(*notice);
    if (alive) {
        m_poll.noResponseAnswered(answer == core::NoticeAnswer::Retry);
    }
}

void IconCycle::onIdentityReadTimer() {
    if (m_message.mainWindowClosing()) {
        return;
    }
    m_poll.identityTimer();
    // The poll has been told of the timer; the request itself is left to the step or read already
    // under way.
    if (m_stepping || m_poll.identityReadRunning()) {
        return; // the step or the read under way sends it
    }
    StepGuard guard(m_stepping);
    // The identity read starts only when a request went out and the poll is still waiting for the
    // identity page.
    if (!startNextRequest() || !m_poll.awaitingIdentity()) {
        return;
    }
    // The identity page is looked for on these ticks while the event loop
    // runs on; the network window's steps pass the icon by until the read
    // has ended.
    m_poll.startIdentityRead(IconClock::now());
    m_identityReplyTimer->start(gui::services::intervals().replyPoll);
}

void IconCycle::lookForIdentityReply() {
    // Each reply tick returns until the poll says the read is due.
    if (!m_poll.identityReadDue(m_message.message(), IconClock::now())) {
        return;
    }
    // Stopped before the reply is processed, so it cannot tick again while signals are emitted
    // below.
    m_identityReplyTimer->stop();
    const auto evaluation = m_poll.processIdentityNow(m_message.message());
    startTimers(evaluation.timers);
    if (evaluation.identityRead) {
        m_dataWindows.retitle(m_poll);
        emit identityRead();
    }
    emit changed();
}

} // namespace gui::network
