#include "gui/app/QuietExit.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace gui::app {

namespace {

// How soon to look again after closing a question: time for its own event
// loop to return to the one that opened it.
constexpr int LOOK_AGAIN_MS = 20;

} // namespace

QuietExit::QuietExit(std::function<void()> end, QObject* parent) : QObject(parent), m_end(std::move(end)) {
    if (!m_signals.ready()) {
        return;
    }
    m_notifier = new QSocketNotifier(m_signals.fd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuietExit::onSignal);
}

QuietExit::~QuietExit() = default;

void QuietExit::onSignal() {
    // Takes the bytes out of the pipe, so that the notifier rests.
    m_signals.waitForStop(std::chrono::milliseconds(0));
    if (m_ending) {
        return;
    }
    m_ending = true;
    closeQuestionsThenEnd();
}

void QuietExit::closeQuestionsThenEnd() {
    QWidget* question = QApplication::activePopupWidget();
    if (!question) {
        question = QApplication::activeModalWidget();
    }
    if (question) {
        if (auto* dialog = qobject_cast<QDialog*>(question)) {
            // Rejected, as Esc rejects it: no answer, no change.
            dialog->done(QDialog::Rejected);
        } else {
            question->close();
        }
    }
    // The documents go only from the program's own event loop: one nested in
    // a question's exec() would return into code whose windows were gone.
    if (question || QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(LOOK_AGAIN_MS, this, &QuietExit::closeQuestionsThenEnd);
        return;
    }
    m_end();
}

} // namespace gui::app
