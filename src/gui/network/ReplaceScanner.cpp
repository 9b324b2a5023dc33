/*
 * Runs the replace-scanner procedure for the selected icon. start asks the operator, opens a
 * hidden, silent File Editor for the icon, disables the top-level window and builds a ReplaceRun
 * on the editor's command procedure. A repeating timer then polls the run, shows its status line
 * and its notices, and asks for a settings file when the run wants one. It also opens the
 * serial-number window from a zero-delay timer. end undoes these steps whatever point start
 * reached, and m_asking holds polling off while a modal question is open.
 */
#include "gui/network/ReplaceScanner.h"

#include "core/network/NetworkEditing.h"
#include "core/network/ReplaceNotices.h"
#include "gui/network/FileEditorHost.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/GrfCommView.h"
#include "gui/network/ReplaceScannerDialog.h"
#include "gui/network/SetReplaceScannerSerialNumberDlg.h"
#include "gui/services/Intervals.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"
#include "gui/services/QtText.h"
#include "gui/settings/FileEditBackup.h"

#include <QApplication>
#include <QTimer>

#include <vector>

namespace gui::network {

namespace {

using Clock = core::network::ReplaceRun::Clock;

// Converts the interval table's millisecond values into the run's three retry intervals.
core::network::ReplaceIntervals replaceIntervals() {
    const services::Intervals& table = services::intervals();
    return {std::chrono::milliseconds(table.replaceSaveRetry),
            std::chrono::milliseconds(table.replaceRestoreRetry),
            std::chrono::milliseconds(table.replaceSmoothingRetry)};
}

} // namespace

ReplaceScanner::ReplaceScanner(GrfCommView& view) : QObject(&view), m_view(view), m_poll(new QTimer(this)) {
    setObjectName("replaceScanner");
    m_poll->setObjectName("replacePoll");
    m_poll->setInterval(services::intervals().replyPoll);
    connect(m_poll, &QTimer::timeout, this, &ReplaceScanner::poll);
}

// A run still going when this object is destroyed is ended, so the window is enabled again and the
// editor closed.
ReplaceScanner::~ReplaceScanner() {
    if (running()) {
        end();
    }
}

void ReplaceScanner::start() {
    FlameIcon* icon = m_view.selectedIcon();
    // Nothing happens without a selected icon, or while a run is already going.
    if (!icon || running()) {
        return;
    }
    const int address = m_view.selectedAddress();
    const std::string name = networkText(m_view.document().record().name(address)).toStdString();
    if (services::Notices::current().show(core::network::replaceQuestion(name, address)) !=
        core::NoticeAnswer::Yes) {
        return;
    }
    m_icon = icon;
    m_progress = std::make_unique<ReplaceScannerDialog>();
    m_progress->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_view.rebuildSerialList();
    std::vector<uint32_t> serials;
    for (const QString& serial : m_view.serialList()) {
        // An icon that has not read its serial number yet names none.
        if (const uint32_t value = serial.toUInt(); value != 0) {
            serials.push_back(value);
        }
    }
    icon->refreshConnection();

    // The work goes through a File Editor of its own, made hidden and
    // silent: while it is there, Setup/Program opens no other.
    FileEditorHost& host = m_view.fileEditorHost();
    if (host.shown()) {
        host.close();
    }
    host.open(*icon, address, false);
    NetworkFileEditor* editor = host.editor();
    core::protocol::ExchangeProcedure* procedure = editor ? editor->commandProcedure() : nullptr;
    // The top-level window stays disabled for the whole run; end enables it again, also after the
    // early return below.
    m_disabledWindow = m_view.window();
    m_disabledWindow->setEnabled(false);
    if (!procedure) {
        // No port is open: there is no line to replace a scanner on.
        return end();
    }
    editor->setSilent(true);
    // The run gets the selected address, the scanner's name and only the nonzero serial numbers.
    m_run = std::make_unique<core::network::ReplaceRun>(*procedure, static_cast<uint8_t>(address), name,
                                                        std::move(serials), replaceIntervals());
    // The run's requests to refresh the connection go to the icon, if one is still held.
    m_run->onRefreshConnection([this] {
        if (m_icon) {
            m_icon->refreshConnection();
        }
    });
    m_run->start(Clock::now());
    m_poll->start();
    // Polls once straight away instead of waiting a full replyPoll interval.
    poll();
}

void ReplaceScanner::poll() {
    // A timer tick that arrives while a notice or file question from an earlier poll is still open
    // is skipped, so the run does not advance under it.
    if (m_asking || !m_run) {
        return;
    }
    m_run->poll(Clock::now());
    if (m_progress) {
        m_progress->setStatus(services::qtText(m_run->statusLine()));
    }
    // False means this object was destroyed or the run is gone while a notice was open; nothing
    // else may be touched then.
    if (!showNotices()) {
        return;
    }
    if (m_serialWindow) {
        if (!m_run->serialWindowOpen()) {
            // The window closes as Rejected when the run has ended, and as Accepted when the run
            // has simply moved past that step.
            m_serialWindow->done(m_run->ended() ? QDialog::Rejected : QDialog::Accepted);
        } else {
            m_serialWindow->showNote(QString::fromStdString(m_run->serialNote()));
        }
    }
    if (m_run->ended()) {
        end();
    } else if (m_run->waitingForFile()) {
        if (!askSettingsFile()) {
            return;
        }
    } else if (m_run->serialWindowOpen() && !m_serialWindow && !m_serialWindowDue) {
        // Opened from a timer of its own: a timer's slot does not run again
        // while it is inside, and the run must go on polling while the window
        // is up.
        m_serialWindowDue = true;
        QTimer::singleShot(0, this, &ReplaceScanner::runSerialWindow);
    }
}

// Shows the run's queued notices one after another until none is left. Each modal notice lets
// events run, so after each one the QPointer check confirms this object still exists. An answer
// reaches the run only when the run is waiting for one.
bool ReplaceScanner::showNotices() {
    const QPointer<ReplaceScanner> alive(this);
    m_asking = true;
    while (m_run) {
        const std::optional<core::Notice> notice = m_run->nextNotice();
        if (!notice) {
            break;
        }
        const core::NoticeAnswer answer = services::Notices::current().show(*notice);
        if (!alive) {
            return false;
        }
        if (m_run && m_run->waitingForAnswer()) {
            // Taken at once, so that the serial-number window's next OK
            // finds the run ready for it.
            m_run->answer(answer);
            m_run->poll(Clock::now());
        }
    }
    m_asking = false;
    return m_run != nullptr;
}

// A cancelled file choice is passed on to the run as no path.
bool ReplaceScanner::askSettingsFile() {
    const QPointer<ReplaceScanner> alive(this);
    m_asking = true;
    const std::optional<QString> path = settings::FileEditBackup::askRestoreFile();
    if (!alive) {
        return false;
    }
    m_asking = false;
    if (!m_run) {
        return false;
    }
    m_run->chooseFile(path ? std::optional<std::filesystem::path>(path->toStdString()) : std::nullopt);
    return true;
}

// Shows the serial-number window modally, as a local object. m_serialWindow points to it only
// while it is open, so that poll can close it or show notes in it. Each serial the operator enters
// goes to the run at the moment it is entered.
void ReplaceScanner::runSerialWindow() {
    m_serialWindowDue = false;
    if (!m_run || !m_run->serialWindowOpen()) {
        return;
    }
    SetReplaceScannerSerialNumberDlg window;
    m_serialWindow = &window;
    connect(&window, &SetReplaceScannerSerialNumberDlg::serialEntered, this, [this](const QString& serial) {
        if (m_run) {
            m_run->enterSerial(serial.toStdString(), Clock::now());
        }
    });
    const QPointer<ReplaceScanner> alive(this);
    const int result = services::Prompts::current().exec(window);
    if (!alive) {
        return;
    }
    m_serialWindow = nullptr;
    // Closed by the operator: the procedure ends without a word.
    if (result != QDialog::Accepted && m_run && m_run->serialWindowOpen()) {
        m_run->cancel();
    }
}

// Each step checks its own part first, so end works from any point start reached, including the
// early return without a procedure.
void ReplaceScanner::end() {
    m_poll->stop();
    if (m_serialWindow) {
        m_serialWindow->done(QDialog::Rejected);
    }
    // The run has put the old scanner's saved settings where they are kept.
    m_run.reset();
    FileEditorHost& host = m_view.fileEditorHost();
    if (NetworkFileEditor* editor = host.editor()) {
        editor->setSilent(false);
    }
    host.close();
    // The wait cursor was set together with the progress dialog, so it is restored only when that
    // dialog existed. This keeps each override paired with one restore.
    if (m_progress) {
        m_progress.reset();
        QApplication::restoreOverrideCursor();
    }
    if (m_disabledWindow) {
        m_disabledWindow->setEnabled(true);
    }
    if (m_icon) {
        m_icon->refreshConnection();
    }
}

} // namespace gui::network
