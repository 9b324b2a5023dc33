/*
 * Runs the Find Connected Scanners window. ScanSession m_scan decides which request goes to which
 * address, and this dialog carries out each ScanSend on a single Exchange over the application's
 * message. Two timers drive it: the scan-step timer advances the scan and collects status replies,
 * and the reply poll watches identity and name replies closely. A request waits in m_wanted while
 * the exchange is busy, and m_inHand records what the outstanding exchange was sent for. Every
 * event ends in afterEvent(), which sets the timers, redraws the window and closes it when asked.
 */
#include "gui/network/WhosDia.h"

#include "core/network/ScanResults.h"

#include "core/protocol/RequestFrame.h"
#include "gui/network/AppMessageSession.h"
#include "gui/services/Intervals.h"
#include "gui/services/Prompts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace gui::network {

namespace {

using core::network::ScanMode;
using core::network::ScanRequest;
using core::network::ScanSend;
using Clock = core::link::Exchange::Clock;
using core::protocol::startExchange;

// Display-only fields that the operator can neither edit nor tab into.
QLineEdit* readOnlyField(const char* name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setMaximumWidth(60);
    return field;
}

// Auto-default is off so that a button does not become the Enter target just by taking focus; only
// Thorough Scan is made the default below.
QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* pushButton = new QPushButton(text, parent);
    pushButton->setObjectName(name);
    pushButton->setAutoDefault(false);
    return pushButton;
}

} // namespace

// The exchange is bound to the session's port and message, so the session must outlive the dialog;
// both timers are parented to the dialog.
WhosDia::WhosDia(AppMessageSession& session, core::network::ScanNames knownNames, bool unattended,
                 bool shortMode, QWidget* parent)
    : QDialog(parent), m_session(session), m_scan(std::move(knownNames), unattended, shortMode),
      m_exchange(session.port(), session.message()), m_unattended(unattended), m_scanStepTimer(this),
      m_replyPoll(this) {
    setObjectName("WhosDia");
    setWindowTitle("Find Connected Scanners");

    m_testingAddress = readOnlyField("testingAddress", this);
    m_foundCount = readOnlyField("foundCount", this);
    m_list = new QListWidget(this);
    m_list->setObjectName("resultList");
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setMinimumSize(560, 280);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("progress");
    // The range matches the session's progress steps, because refresh() puts m_scan.progress()
    // into the bar unchanged.
    m_progress->setRange(0, core::network::SCAN_PROGRESS_STEPS);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    m_thorough = button("Thorough Scan", "thoroughScan", this);
    m_thorough->setDefault(true);
    m_quick = button("Quick Scan", "quickScan", this);
    m_stop = button("Stop Scan", "stopScan", this);
    m_close = button("Close", "closeButton", this);
    // The operator can always reach these two while the rest of the window
    // shows that a scan is busy.
    m_stop->setCursor(Qt::ArrowCursor);
    m_close->setCursor(Qt::ArrowCursor);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("Testing Address", this), 0, 0);
    fields->addWidget(m_testingAddress, 0, 1);
    fields->addWidget(new QLabel("Total Scanners found: ", this), 1, 0);
    fields->addWidget(m_foundCount, 1, 1);
    fields->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_thorough);
    buttons->addWidget(m_quick);
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    m_scanStepTimer.setObjectName("scanStepTimer");
    // The intervals are read once, here, so a test must shorten intervals() before it creates the
    // dialog.
    m_scanStepTimer.setInterval(services::intervals().scanStep);
    m_replyPoll.setObjectName("replyPoll");
    m_replyPoll.setInterval(services::intervals().replyPoll);
    connect(&m_scanStepTimer, &QTimer::timeout, this, &WhosDia::step);
    connect(&m_replyPoll, &QTimer::timeout, this, &WhosDia::pollReply);
    connect(m_thorough, &QPushButton::clicked, this, [this] { startScan(ScanMode::Thorough); });
    connect(m_quick, &QPushButton::clicked, this, [this] { startScan(ScanMode::Quick); });
    connect(m_stop, &QPushButton::clicked, this, &WhosDia::stopScan);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // The first fill shows the idle state: an empty list, the session's field texts, and the scan
    // buttons enabled.
    refresh();
}

// Copies one entry per address in the results table; the session's serials() and foundNames() must
// hold at least results.serial.size() entries, and results.name is indexed over that same range.
void WhosDia::copyResults(core::network::ScanResults& results) const {
    for (std::size_t address = 0; address < results.serial.size(); ++address) {
        results.serial[address] = m_scan.serials()[address];
        results.name[address] = m_scan.foundNames()[address];
    }
}

// While the session is in a step, the close is put off: the result is kept, and afterEvent() calls
// done() again once the step ends. A later done() before then replaces the kept result.
void WhosDia::done(int result) {
    if (m_scan.stepRunning()) {
        m_closeAfterStep = result;
        return;
    }
    m_closeAfterStep.reset();
    m_scanStepTimer.stop();
    m_replyPoll.stop();
    QDialog::done(result);
}

void WhosDia::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show can start the unattended Quick Scan; hiding and showing the window again
    // starts nothing.
    if (!m_started) {
        m_started = true;
        if (m_unattended) {
            startScan(ScanMode::Quick);
        }
    }
}

void WhosDia::startScan(ScanMode mode) {
    const ScanSend first = m_scan.start(mode);
    // A start that yields no request leaves the timers and the display as they were.
    if (first.request == ScanRequest::None) {
        return;
    }
    // The step timer runs for the whole scan, and afterEvent() stops it once the session no longer
    // reports scanning.
    m_scanStepTimer.start();
    carryOut(first);
    afterEvent();
}

void WhosDia::stopScan() {
    m_scan.stop();
    // If the session still reports scanning after stop(), the waiting request and the exchange are
    // kept so the work in progress can finish.
    if (!m_scan.scanning()) {
        m_wanted.reset();
        // A status request the worker has not taken yet is dropped; one it has
        // taken is let finish before the message carries anything else.
        m_exchange.abandon();
        // With m_inHand set to None, an exchange that is still busy counts as a close look in
        // afterEvent(), and pollReply() then ends it without passing its reply to the scan.
        m_inHand = ScanRequest::None;
    }
    afterEvent();
}

void WhosDia::step() {
    // No tick happens while the session is in a step.
    if (m_scan.stepRunning()) {
        return;
    }
    std::optional<int32_t> outcome;
    // Status replies are collected only here, at the step timer's pace. tick() runs on every step,
    // but it receives an outcome only on the step where a status exchange ended.
    if (m_inHand == ScanRequest::Status) {
        outcome = m_exchange.poll(Clock::now());
        if (outcome) {
            m_inHand = ScanRequest::None;
        }
    }
    carryOut(m_scan.tick(outcome));
    afterEvent();
}

void WhosDia::pollReply() {
    // Finishes every exchange except a status one, including an exchange given up by Stop Scan.
    if (m_exchange.busy() && m_inHand != ScanRequest::Status) {
        const auto outcome = m_exchange.poll(Clock::now());
        if (!outcome) {
            return;
        }
        const core::link::CommMessage& message = m_session.message();
        // std::exchange clears m_inHand before carryOut() runs, so that the sendWanted() it calls
        // can record the next request.
        switch (std::exchange(m_inHand, ScanRequest::None)) {
        case ScanRequest::Identity:
            // The identity reply is read as the first SETTINGS_IMAGE_SIZE bytes of the message's
            // receive buffer, which must be at least that long.
            carryOut(m_scan.identityReceived(std::span<const uint8_t, core::protocol::SETTINGS_IMAGE_SIZE>(
                message.rxBuffer.data(), core::protocol::SETTINGS_IMAGE_SIZE)));
            break;
        case ScanRequest::Name:
            carryOut(m_scan.nameReceived(*outcome, m_exchange.received()));
            break;
        case ScanRequest::Status:
        case ScanRequest::None:
            // An exchange given up by Stop Scan: nothing waits for it.
            break;
        }
    }
    // Every poll tries to send, even one where no exchange ended, because the exchange may have
    // just become free.
    sendWanted();
    afterEvent();
}

void WhosDia::carryOut(ScanSend next) {
    // Once the session asks to close, new requests are dropped, so nothing new goes out before the
    // window closes.
    if (next.request == ScanRequest::None || m_scan.closeRequested()) {
        return;
    }
    // A newer request replaces an older one that is still waiting.
    m_wanted = next;
    sendWanted();
}

void WhosDia::sendWanted() {
    // Only one exchange runs at a time. The request stays in m_wanted until busy() turns false and
    // step() or pollReply() calls here again.
    if (!m_wanted || m_exchange.busy()) {
        return;
    }
    const ScanSend what = *std::exchange(m_wanted, std::nullopt);
    const core::protocol::CommandSet& commands = m_session.commands();
    switch (what.request) {
    case ScanRequest::Status:
        // Status is started without SCAN_REPLY_WAIT, unlike identity and name, and its end is
        // found by poll() in step().
        startExchange(m_exchange, commands.readStatus(what.address), Clock::now(), std::nullopt);
        break;
    case ScanRequest::Identity:
        startExchange(m_exchange, commands.readIdentity(what.address), Clock::now(),
                      core::network::SCAN_REPLY_WAIT);
        break;
    case ScanRequest::Name:
        startExchange(m_exchange, commands.readName(what.address), Clock::now(),
                      core::network::SCAN_REPLY_WAIT);
        break;
    case ScanRequest::None:
        // None sends nothing and leaves m_inHand untouched.
        return;
    }
    m_inHand = what.request;
}

void WhosDia::afterEvent() {
    // The identity and name replies, and an exchange given up that still has
    // to end, are looked at closely; status replies at the step timer's pace.
    const bool closeLook = m_exchange.busy() && m_inHand != ScanRequest::Status;
    // The reply poll runs only while a close-look exchange is outstanding; it is started only when
    // inactive, so its interval is not restarted at every event.
    if (closeLook && !m_replyPoll.isActive()) {
        m_replyPoll.start();
    } else if (!closeLook) {
        m_replyPoll.stop();
    }
    if (!m_scan.scanning()) {
        m_scanStepTimer.stop();
    }
    refresh();
    // The close waits for the session's step to end; both a put-off done() and the session's own
    // close request are handled only after that.
    if (m_scan.stepRunning()) {
        return;
    }
    if (m_closeAfterStep) {
        done(*m_closeAfterStep);
    } else if (m_scan.closeRequested() && isVisible()) {
        done(QDialog::Accepted);
    }
}

void WhosDia::refresh() {
    const auto& lines = m_scan.lines();
    // m_linesShown counts the lines already in the list, so only new lines are appended; this
    // relies on the session's lines only ever growing.
    for (; m_linesShown < lines.size(); ++m_linesShown) {
        m_list->addItem(QString::fromLatin1(lines[m_linesShown]));
    }
    m_list->scrollToBottom();
    m_testingAddress->setText(QString::fromLatin1(m_scan.testingAddressText()));
    m_foundCount->setText(QString::fromLatin1(m_scan.foundCountText()));
    m_progress->setValue(m_scan.progress());

    const bool scanning = m_scan.scanning();
    m_thorough->setEnabled(!scanning);
    m_quick->setEnabled(!scanning);
    m_stop->setEnabled(scanning);
    // The wait cursor covers the window while scanning; Stop and Close keep an arrow through their
    // own cursors.
    if (scanning) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

int runFindConnectedScanners(core::link::CommPort& port,
                             std::span<const core::network::NetworkRecord* const> networks, bool unattended,
                             bool shortMode, core::network::ScanResults& results, QWidget* parent) {
    // The message is set up as a ReadStatus to the broadcast address; queued() reports whether it
    // could be registered.
    AppMessageSession session(port,
                              core::protocol::CommandSet().readStatus(core::protocol::BROADCAST_ADDRESS));
    if (!session.queued()) {
        results = core::network::ScanResults{};
        return 0;
    }
    WhosDia dialog(session, core::network::scanKnownNames(networks), unattended, shortMode, parent);
    // Blocks until the dialog closes.
    services::Prompts::current().exec(dialog);
    // Results are copied however the dialog closed, whether accepted or rejected.
    dialog.copyResults(results);
    return dialog.foundCount();
}

} // namespace gui::network
