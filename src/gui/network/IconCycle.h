#pragma once
// One scanner icon's poll cycle on the GUI thread, around the engine's
// core::network::IconPoll: the network window's steps, the icon's own timers
// (the address-conflict and failed-to-respond notices, the identity read, the
// silent scanner's retry), the identity read looked for on short ticks of its
// own, and the notices the cycle calls for. It keeps the icon's data windows
// fed and tells the widget what to draw anew. Nothing in it waits: every
// exchange is looked at from a step or a tick.
#include "core/network/IconPoll.h"
#include "gui/network/IconMessage.h"

#include <QObject>

class QTimer;
class QWidget;

namespace gui::network {

class IconDataWindows;

class IconCycle : public QObject {
    Q_OBJECT
public:
    // `icon`: the widget the cycle belongs to (and its parent).
    IconCycle(const core::network::IconSetup& setup, IconLink link, IconDataWindows& dataWindows,
              QWidget& icon);

    core::network::IconPoll& poll() { return m_poll; }
    const core::network::IconPoll& poll() const { return m_poll; }
    const core::link::CommMessage& message() const { return m_message.message(); }

    // One poll step: evaluate the last exchange, feed or close the data
    // windows, start the next request. When the program has opened its port
    // anew, the message is first registered on the new port. Passed by while
    // the main window closes, while a notice of this icon is open, and while
    // the identity timer's read runs.
    void step();

signals:
    // An outcome was evaluated and the view redrawn.
    void redrawn();
    // A new identity page: serial number, model and firmware are known.
    void identityRead();
    // New data for the data windows.
    void dataUpdated();
    // Something else the icon shows has changed.
    void changed();

private:
    // True when a request was sent.
    bool startNextRequest();
    bool askToExit();
    void startTimers(const core::network::IconTimers& timers);
    void afterEvaluation(const core::network::Evaluation& evaluation);

    void onConflictNoticeTimer();
    void onNoResponseNoticeTimer();
    void onIdentityReadTimer();
    void lookForIdentityReply();

    QWidget& m_icon;
    core::network::IconPoll m_poll;
    IconMessage m_message;
    IconDataWindows& m_dataWindows;
    bool m_stepping = false;

    QTimer* m_conflictNoticeTimer;
    QTimer* m_noResponseNoticeTimer;
    QTimer* m_identityReadTimer;
    QTimer* m_silentRetryTimer;
    QTimer* m_identityReplyTimer;
};

} // namespace gui::network
