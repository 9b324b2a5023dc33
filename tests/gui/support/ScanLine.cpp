/*
 * Builds the scanner tests' line and the helpers their fixtures share. ScanLine starts the
 * simulator's server on a pseudo-terminal inside its own temporary folder and sends the frame
 * trace to a file there. It then opens the program's port on the same link, and reads the trace
 * back line by line to count and time received frames. The fixtures create settings, scripted
 * notices and prompts before the line and drop them in reverse order. They also queue dialog
 * handlers that ScriptedPrompts::exec runs when the application opens a modal window. The free
 * functions find controls by object name and tolerate a missing one.
 */
#include "support/ScanLine.h"

#include "core/protocol/CommandSet.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/settings/ConfigWrite.h"
#include "gui/network/AppMessageSession.h"
#include "gui/network/SetCommAddress.h"
#include "gui/network/WhosDia.h"
#include "gui/services/Intervals.h"
#include "support/AppTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace guitest {

ScanLine::ScanLine() {
    const QString link = m_folder.path() + "/line";
    // If the server cannot start, the port is never made and tracing stays off, so ready() reports
    // false and port() must not be used.
    if (!server.start(link.toStdString())) {
        return;
    }
    // Tracing is switched on before the port exists, so no frame from the port escapes the trace.
    m_tracing = server.setTrace(tracePath().toStdString());
    core::link::CommSettings settings;
    settings.portName = link.toStdString();
    m_port = std::make_unique<core::link::CommPort>(settings);
}

ScanLine::~ScanLine() {
    // The port is closed and destroyed before the server stops, while the other end of its
    // pseudo-terminal still exists.
    if (m_port) {
        m_port->Close();
    }
    m_port.reset();
    server.stop();
}

bool ScanLine::ready() const {
    return m_tracing && m_port && m_port->openResult() == core::link::CommOpenResult::Running;
}

bool ScanLine::writeSettings(uint8_t address, const core::settings::SettingsImage& image) {
    auto message = std::make_unique<core::link::CommMessage>();
    // The message is registered before the procedure uses it and retired below whether or not the
    // write was accepted, so keepsNothingRetired can later see it freed.
    port().Register(*message, true);
    core::protocol::ExchangeProcedure procedure(port(), *message);
    const core::protocol::CommandSet commands;
    const bool written =
        core::protocol::runToEnd(
            procedure, commands.writeConfigPage(address, image.bytes, core::settings::SELECTOR_COMMON_DATA),
            {1})
            .accepted;
    port().retire(std::move(message));
    return written;
}

int ScanLine::framesReceived(const QString& bytes) const {
    QFile trace(tracePath());
    // Opening the trace here tells a missing trace, -1, apart from a trace with no matching frame,
    // 0.
    if (!trace.open(QIODevice::ReadOnly)) {
        return -1;
    }
    return static_cast<int>(frameTimes(bytes).size());
}

QList<qint64> ScanLine::frameTimes(const QString& bytes) const {
    QFile trace(tracePath());
    QList<qint64> times;
    if (!trace.open(QIODevice::ReadOnly)) {
        return times;
    }
    const QByteArray wanted = bytes.toLatin1();
    // Each trace line is a timestamp, a space, then the frame's bytes: "1234 02 41 00 00" matches
    // wanted "02 41" and yields 1234. Lines without a space, such as the empty one after the last
    // newline, are skipped. An empty `bytes` matches every other line.
    for (const QByteArray& line : trace.readAll().split('\n')) {
        const int space = line.indexOf(' ');
        if (space > 0 && line.mid(space + 1).startsWith(wanted)) {
            times << line.left(space).toLongLong();
        }
    }
    return times;
}

bool ScanLine::keepsNothingRetired() {
    return waitFor([this] { return m_port->queue().retiredCount() == 0; });
}

QString ScanLine::tracePath() const {
    return m_folder.path() + "/trace";
}

sim::DeviceName deviceName(std::string_view text) {
    sim::DeviceName name{};
    // Text longer than the name is cut to its size; after a shorter text, the remaining bytes stay
    // zero from the value-initialised name.
    std::copy_n(text.begin(), std::min(text.size(), name.size()), name.begin());
    return name;
}

void savePicture(QWidget& widget, const QString& fileName) {
    // Saved in the system's temporary folder rather than the line's own, which is removed with the
    // ScanLine.
    widget.grab().save(QDir::temp().filePath(fileName));
}

QStringList listLines(const QWidget& window, const char* list) {
    QStringList texts;
    // A missing list gives an empty result rather than a failure.
    if (const auto* widget = window.findChild<QListWidget*>(list)) {
        for (int i = 0; i < widget->count(); ++i) {
            texts << widget->item(i)->text();
        }
    }
    return texts;
}

QString fieldText(const QWidget& window, const char* field) {
    const auto* edit = window.findChild<QLineEdit*>(field);
    // A missing field yields a placeholder carrying its name, so a comparison fails with that name
    // in the message.
    return edit ? edit->text() : QString("<no %1>").arg(field);
}

void clickButton(const QWidget& window, const char* button) {
    if (auto* pushButton = window.findChild<QPushButton*>(button)) {
        pushButton->click();
    }
}

bool buttonEnabled(const QWidget& window, const char* button) {
    const auto* pushButton = window.findChild<QPushButton*>(button);
    // A missing button counts as disabled.
    return pushButton && pushButton->isEnabled();
}

bool ScanFixture::startScanFixture() {
    settings = std::make_unique<TemporarySettings>();
    notices = std::make_unique<ScriptedNotices>();
    prompts = std::make_unique<ScriptedPrompts>();
    // Intervals go back to their defaults so a scan step set by an earlier test does not carry
    // over; the line comes last and goes first in stopScanFixture.
    gui::services::intervals() = gui::services::Intervals{};
    line = std::make_unique<ScanLine>();
    return line->ready();
}

void ScanFixture::stopScanFixture() {
    // Reverse order of creation: the line and its port go before the scripted services uninstall
    // themselves.
    line.reset();
    prompts.reset();
    notices.reset();
    settings.reset();
}

void SearchFixture::startSearchFixture(int scanStep) {
    // On failure QVERIFY returns from this function, so the scan step is only set on a ready line.
    QVERIFY(startScanFixture());
    gui::services::intervals().scanStep = scanStep;
}

void SearchFixture::operateSearchWindow(std::function<void(gui::network::WhosDia&)> operate) {
    prompts->dialogs.push_back([operate = std::move(operate)](QDialog& shown) {
        // The reference cast throws std::bad_cast if the next modal dialog is another window.
        // ScriptedPrompts::exec never runs the dialog's own exec, so it has to be shown here.
        auto& dialog = dynamic_cast<gui::network::WhosDia&>(shown);
        dialog.show();
        operate(dialog);
        clickButton(dialog, "closeButton");
        return dialog.result();
    });
}

QStringList SearchFixture::lines(const gui::network::WhosDia& dialog) {
    return listLines(dialog, "resultList");
}

bool SearchFixture::readyToScan(const gui::network::WhosDia& dialog) {
    return buttonEnabled(dialog, "quickScan") && buttonEnabled(dialog, "thoroughScan") &&
           !buttonEnabled(dialog, "stopScan") && dialog.cursor().shape() != Qt::WaitCursor;
}

void AddressFixture::startAddressFixture() {
    // Cleared first so a failed start leaves no flag from an earlier test.
    assigned = false;
    QVERIFY(startScanFixture());
    QVERIFY(line->bus.add({1, 123456, {5, 7}}));
    QVERIFY(line->bus.add({4, 712345, {6, 0}}));
}

void AddressFixture::runAddressWindow(const std::function<void(gui::network::SetCommAddress&)>& operate) {
    // The handler captures `operate` by reference, so it is queued just before the call below that
    // opens the window and runs it.
    prompts->dialogs.push_back([&](QDialog& shown) {
        auto& dialog = dynamic_cast<gui::network::SetCommAddress&>(shown);
        dialog.show();
        operate(dialog);
        // `operate` is expected to close the window itself; the handler waits for that instead of
        // pressing a button.
        waitFor([&] { return !dialog.isVisible(); });
        return dialog.result();
    });
    assigned = gui::network::runSetScannerAddress(line->port());
    QCOMPARE(prompts->dialogNames, QStringList{"SetCommAddress"});
    QVERIFY(!gui::network::AppMessageSession::active());
    QVERIFY(line->keepsNothingRetired());
    QCOMPARE(notices->unanswered, 0);
}

QLineEdit& AddressFixture::serialField(gui::network::SetCommAddress& dialog) {
    // No null check: the dialog must have a line edit named serialNumber.
    return *dialog.findChild<QLineEdit*>("serialNumber");
}

void AddressFixture::typeSerial(gui::network::SetCommAddress& dialog, const QString& digits) {
    // Key clicks pass through the edit's event handling as typing would, unlike setting the text
    // directly.
    QTest::keyClicks(&serialField(dialog), digits);
}

void AddressFixture::waitForReport(const gui::network::SetCommAddress& dialog) {
    waitFor([&] { return !dialog.sending(); });
}

void AddressFixture::checkNotice(const core::Notice& notice, const QString& text, core::NoticeIcon icon) {
    QCOMPARE(QString::fromStdString(notice.caption), CAPTION);
    QCOMPARE(QString::fromStdString(notice.text), text);
    QCOMPARE(notice.icon, icon);
    QCOMPARE(notice.buttons, core::NoticeButtons::Ok);
}

} // namespace guitest
