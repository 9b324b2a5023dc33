#pragma once
// SIGTERM and SIGINT (a logout, a shutdown, Ctrl-C in the terminal that
// started the program) end it as File > Exit does, but without questions:
// nobody is there to answer them. A question that is open is closed as Esc
// closes it (which changes nothing), and once the program is back in its own
// event loop `end` runs there. The signals reach the event loop through a
// pipe (core::io::StopSignals), the only thing their handler touches.
#include "core/io/StopSignals.h"

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace gui::app {

class QuietExit : public QObject {
    Q_OBJECT
public:
    explicit QuietExit(std::function<void()> end, QObject* parent = nullptr);
    ~QuietExit() override;

    // False when the signals could not be taken over (they then end the
    // program as they would without this).
    bool ready() const { return m_signals.ready(); }

private:
    void onSignal();
    void closeQuestionsThenEnd();

    core::io::StopSignals m_signals;
    QSocketNotifier* m_notifier = nullptr;
    std::function<void()> m_end;
    bool m_ending = false;
};

} // namespace gui::app
