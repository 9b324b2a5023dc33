/*
 * Runs address assignments through one Exchange built on the session's port and message.
 * setAddress packs the serial digits, starts the exchange with the assign command and arms a
 * single-shot timer for the report interval. When that fires, lookAtOutcome polls the exchange,
 * and while it has no outcome it keeps polling on the reply-poll timer; report then records and
 * announces the result. While sending, both buttons are disabled and done() holds the close until
 * the report. runSetScannerAddress wraps the dialog in a session and runs it modally.
 */
#include "gui/network/SetCommAddress.h"

#include "core/network/NetworkRecord.h"
#include "core/network/ScanAddressAssignment.h"
#include "core/protocol/RequestFrame.h"
#include "gui/network/AppMessageSession.h"
#include "gui/services/Intervals.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

namespace gui::network {

namespace {

using Clock = core::link::Exchange::Clock;
using core::protocol::startExchange;

// The address is chosen with the arrows only; its field is not typed into.
class AddressSpin : public QSpinBox {
public:
    // A read-only line edit leaves the arrows and keys as the only way to change the address.
    explicit AddressSpin(QWidget* parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }
};

QString caption() {
    return QString::fromLatin1(core::network::ADDRESS_NOTICE_CAPTION);
}

} // namespace

SetCommAddress::SetCommAddress(AppMessageSession& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_exchange(session.port(), session.message()),
      m_addressReportTimer(this), m_outcomePoll(this) {
    setObjectName("SetCommAddress");
    setWindowTitle("Set Scanner Address");

    m_address = new AddressSpin(this);
    m_address->setObjectName("address");
    m_address->setRange(core::network::FIRST_SCANNER_ADDRESS, core::network::LAST_SCANNER_ADDRESS);
    m_address->setValue(core::network::FIRST_SCANNER_ADDRESS);
    m_serial = new QLineEdit(this);
    m_serial->setObjectName("serialNumber");
    // The length cap and the digits-only validator limit typing; packSerialDigits still decides
    // whether the text is usable.
    m_serial->setMaxLength(static_cast<int>(core::network::SERIAL_DIGITS));
    m_serial->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_serial));
    m_set = new QPushButton("Set Address", this);
    m_set->setObjectName("setAddress");
    m_set->setDefault(true);
    m_ok = new QPushButton("OK", this);
    m_ok->setObjectName("okButton");
    m_ok->setAutoDefault(false);

    auto* fields = new QFormLayout;
    fields->addRow("Address", m_address);
    fields->addRow("Serial Number (SN)", m_serial);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_set);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    m_addressReportTimer.setObjectName("addressReportTimer");
    m_addressReportTimer.setSingleShot(true);
    m_addressReportTimer.setTimerType(Qt::PreciseTimer);
    m_outcomePoll.setObjectName("outcomePoll");
    m_outcomePoll.setInterval(services::intervals().replyPoll);
    connect(&m_addressReportTimer, &QTimer::timeout, this, &SetCommAddress::lookAtOutcome);
    connect(&m_outcomePoll, &QTimer::timeout, this, &SetCommAddress::lookAtOutcome);
    connect(m_address, &QSpinBox::valueChanged, this, &SetCommAddress::addressMoved);
    connect(m_set, &QPushButton::clicked, this, &SetCommAddress::setAddress);
    connect(m_ok, &QPushButton::clicked, this, &SetCommAddress::confirmAndClose);

    // Focus starts on the serial field, since the address already defaults to the first one.
    m_serial->setFocus();
    // Sets both buttons from the exchange state: enabled when nothing is on its way.
    refresh();
}

void SetCommAddress::done(int result) {
    // A close asked for while sending is remembered and replayed by report; a second request
    // before then replaces the stored result.
    if (sending()) {
        m_closeAfterReport = result;
        return;
    }
    m_closeAfterReport.reset();
    // Both timers are stopped so no lookAtOutcome runs after the window has closed.
    m_addressReportTimer.stop();
    m_outcomePoll.stop();
    QDialog::done(result);
}

void SetCommAddress::addressMoved(int) {
    // A new address starts a new assignment: the serial number is asked for
    // afresh.
    m_serial->clear();
    // Clearing the modified flag keeps OK from asking to send a field the operator has not typed
    // into.
    m_serial->setModified(false);
}

void SetCommAddress::setAddress() {
    // A second click while an assignment is on its way is ignored.
    if (sending()) {
        return;
    }
    // The assigned flag is cleared by every attempt, including one whose serial fails to pack.
    m_assigned = false;
    const QString serial = m_serial->text();
    const auto packed = core::network::packSerialDigits(serial.toStdString());
    // A serial that does not pack gets a warning; no exchange starts and the buttons stay as they
    // were.
    if (!packed) {
        services::tell(caption(), QString::fromLatin1(core::network::ADDRESS_SERIAL_DIGITS),
                       core::NoticeIcon::Warning);
        return;
    }
    // Kept apart from the fields, which can change while sending (moving the address clears the
    // serial), so the report names what was actually sent.
    m_sentSerial = serial;
    m_sentAddress = m_address->value();
    // One interval serves as both the exchange's time limit and the first look; with 500 ms,
    // lookAtOutcome first runs 500 ms after sending.
    const auto interval = services::intervals().addressReport;
    startExchange(m_exchange,
                  m_session.commands().assignAddress(*packed, static_cast<uint8_t>(m_sentAddress)),
                  Clock::now(), std::chrono::milliseconds(interval));
    m_addressReportTimer.start(interval);
    refresh();
}

void SetCommAddress::confirmAndClose() {
    // Asks only when the serial was typed since the last success or address move. Yes sends and
    // leaves the window open; No, or no edits, closes it.
    if (m_serial->isModified() &&
        services::ask(caption(), QString::fromLatin1(core::network::ADDRESS_CONFIRM),
                      core::NoticeButtons::YesNo, core::NoticeIcon::None) == core::NoticeAnswer::Yes) {
        setAddress();
        return;
    }
    accept();
}

void SetCommAddress::lookAtOutcome() {
    const auto outcome = m_exchange.poll(Clock::now());
    // No outcome yet: lookAtOutcome repeats on the reply-poll timer, started once and left running
    // until an outcome comes.
    if (!outcome) {
        // The worker is still carrying the assignment out: its own outcome is
        // the one to report.
        if (!m_outcomePoll.isActive()) {
            m_outcomePoll.start();
        }
        return;
    }
    m_outcomePoll.stop();
    report(*outcome);
}

void SetCommAddress::report(int32_t status) {
    // Logged with the port name; success means the status equals COMM_DONE.
    core::network::recordAssignment("assign-address", m_session.port().settings().portName,
                                    m_sentSerial.toStdString(), m_sentAddress, status == core::link::COMM_DONE);
    services::tell(caption(), QString::fromStdString(core::network::assignmentReport(
                                  status, m_sentSerial.toStdString(), m_sentAddress)));
    if (status == core::link::COMM_DONE) {
        // After a success, OK closes without asking again.
        m_serial->setModified(false);
        m_assigned = true;
    }
    refresh();
    // sending() is false by now, so done() closes instead of deferring again.
    if (m_closeAfterReport) {
        done(*m_closeAfterReport);
    }
}

void SetCommAddress::refresh() {
    m_set->setEnabled(!sending());
    m_ok->setEnabled(!sending());
}

bool runSetScannerAddress(core::link::CommPort& port, QWidget* parent) {
    // A zero serial and address 0 only set up the session's message; each real assignment passes
    // its own command to startExchange.
    const std::array<uint8_t, 3> noSerial{};
    AppMessageSession session(port, core::protocol::CommandSet().assignAddress(noSerial, 0));
    // If the message cannot be queued, no window opens and the result is false.
    if (!session.queued()) {
        return false;
    }
    // Declared after the session, the dialog is destroyed first, so its exchange never outlives
    // the session it uses.
    SetCommAddress dialog(session, parent);
    services::Prompts::current().exec(dialog);
    return dialog.assigned();
}

} // namespace gui::network
