// The application's commands that work on the line: the communication
// statistics of its port, and Find Connected Scanners and Set Scanner Address
// on the application's own message, against a simulated line.
#include "core/protocol/CommandSet.h"
#include "gui/app/DemoNetwork.h"
#include "gui/app/LinkService.h"
#include "gui/app/SptCommApp.h"
#include "gui/app/SptMainFrame.h"
#include "gui/services/AppSettings.h"
#include "support/AppTestSupport.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QDialog>
#include <QTest>

#include <memory>
#include <optional>

using namespace gui::app;
using namespace gui::services;
using core::NoticeButtons;
using core::NoticeIcon;

// Each slot runs against a fresh session, a two-scanner simulated line and a started application,
// all built by init and torn down by cleanup.
class ApplicationLinkCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // The port and baud settings are written before the application is created, so the port it
    // opens is the simulated line's link at 19200. The getting-started flag is set first so that
    // starting shows nothing of its own.
    void init();
    void cleanup();
    void communicationStatisticsCountsTheExchangesOfThePort();
    void communicationStatisticsWithoutAPortShowsZeros();
    void scannerSearchRunsWithTheApplicationsMessageAndKeepsItsResults();
    void setScannerAddressRunsWithTheApplicationsMessage();
    void scannerCommandsSayWhyTheyCannotRunWithoutTheLine();

private:
    // Held in an optional so init can emplace a fresh scripted session for every slot and cleanup
    // can drop it.
    std::optional<guitest::ScriptedSession> m_session;
    std::unique_ptr<DemoNetwork> m_line;
    std::unique_ptr<SptCommApp> m_app;

    // Valid only between init and cleanup, while m_app exists.
    SptMainFrame& frame() { return *m_app->mainFrame(); }
};

void ApplicationLinkCommandsTest::init() {
    m_session.emplace();
    m_line = std::make_unique<DemoNetwork>();
    QVERIFY(m_line->start(2, false));
    AppSettings::setText(setting::PORT, m_line->linkPath());
    AppSettings::setText(setting::BAUD, BAUD_19200);
    AppSettings::setInteger(setting::DONT_SHOW_GETTING_STARTED, 1);
    m_app = std::make_unique<SptCommApp>();
    QVERIFY(m_app->start(guitest::quietStart()));
}

// Tears down in reverse order of creation: the application and its port go before the line that
// serves them, and the session goes last.
void ApplicationLinkCommandsTest::cleanup() {
    m_app.reset();
    m_line.reset();
    m_session.reset();
}

// Three reads at address 1 succeed and one at address 9 fails, so the statistics notice must
// report 4 messages and 1 error. The text is compared verbatim, including the space before each
// newline.
void ApplicationLinkCommandsTest::communicationStatisticsCountsTheExchangesOfThePort() {
    core::link::CommPort* port = m_app->port();
    QVERIFY(port);
    const core::protocol::CommandSet commands;
    core::link::CommMessage message;
    message.ownerKey = 1;
    // After registering, queued is 1, which shows the message now sits in the port's queue.
    m_app->registerNow(message, false);
    QCOMPARE(message.queued.load(), 1);

    // The message is refilled with a read-status command for the address and submitted. The lambda
    // then waits up to 10000 ms for the status to leave COMM_NONE. The wait's own result is not
    // checked; a timeout shows up as a wrong status in the comparison.
    const auto exchange = [&](uint8_t address) {
        core::protocol::fillMessage(message, commands.readStatus(address));
        port->submit(message);
        guitest::waitFor([&] { return message.status.load() != core::link::COMM_NONE; }, 10000);
        return message.status.load();
    };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(exchange(1), core::link::COMM_DONE);
    }
    // Nobody answers at address 9: an error.
    QCOMPARE(exchange(9), core::link::COMM_SHORT_REPLY);

    // Exactly one notice is expected, with the caption "Communication Statistics" and only an Ok
    // button.
    frame().action("actionCommunicationStatistics")->trigger();
    QCOMPARE(m_session->notices.shown.size(), std::size_t(1));
    QCOMPARE(m_session->notices.captions()[0], QString("Communication Statistics"));
    QCOMPARE(m_session->notices.texts()[0],
             QString("Total Messages = 4 \nTotal Errors = 1 \nTotal Scanners on network = 1 "));
    QCOMPARE(m_session->notices.shown[0].buttons, NoticeButtons::Ok);

    // The message is withdrawn, and the test waits until queued drops to 0 before the local
    // message goes out of scope.
    port->withdraw(message);
    QVERIFY(guitest::waitFor([&] { return message.queued.load() == 0; }));
}

// With the port closed, every count in the same notice text reads 0.
void ApplicationLinkCommandsTest::communicationStatisticsWithoutAPortShowsZeros() {
    m_app->closePort();
    frame().action("actionCommunicationStatistics")->trigger();
    QCOMPARE(m_session->notices.texts(),
             QStringList{"Total Messages = 0 \nTotal Errors = 0 \nTotal Scanners on network = 0 "});
}

// serial[100] is seeded first, so reading 0 there afterwards shows that the search clears earlier
// results. While WhosDia is open, the queue holds exactly the application's own message.
void ApplicationLinkCommandsTest::scannerSearchRunsWithTheApplicationsMessageAndKeepsItsResults() {
    m_app->scanResults().serial[100] = 1;
    int queuedWhileOpen = -1;
    m_session->prompts.dialogs.push_back([&](QDialog& dialog) {
        queuedWhileOpen = m_app->port()->queue().count();
        // Unattended: the window scans and closes by itself.
        return dialog.exec();
    });
    // The return value is the number of scanners found and must be at least one.
    const int found = m_app->findConnectedScanners(true, false);
    QCOMPARE(m_session->prompts.dialogNames, QStringList{"WhosDia"});
    QCOMPARE(queuedWhileOpen, 1);
    QVERIFY(found >= 1);
    QCOMPARE(m_app->scanResults().serial[1], m_line->scanners()[0].serial);
    QCOMPARE(m_app->scanResults().serial[100], 0u);
    // If only address 1 answered, address 2 is the first free one; if addresses 1 and 2 both
    // answered, it is 3.
    QCOMPARE(m_app->scanResults().firstFreeAddress(), found == 1 ? 2 : 3);
    // The application's message leaves the queue again.
    QVERIFY(guitest::waitFor([this] { return m_app->port()->queue().count() == 0; }));

    // From the menu the window waits for the operator.
    m_session->prompts.dialogs.push_back([](QDialog&) { return int(QDialog::Rejected); });
    // From the menu the scripted handler rejects the dialog at once. The dialog name is recorded a
    // second time, and the queue still empties afterwards.
    frame().action("actionFindConnectedScanners")->trigger();
    QCOMPARE(m_session->prompts.dialogNames, (QStringList{"WhosDia", "WhosDia"}));
    QVERIFY(guitest::waitFor([this] { return m_app->port()->queue().count() == 0; }));
}

// The Set Scanner Address dialog also runs with the application's message queued (count 1). After
// the dialog is rejected, that message leaves the queue again.
void ApplicationLinkCommandsTest::setScannerAddressRunsWithTheApplicationsMessage() {
    int queuedWhileOpen = -1;
    m_session->prompts.dialogs.push_back([&](QDialog&) {
        queuedWhileOpen = m_app->port()->queue().count();
        return int(QDialog::Rejected);
    });
    frame().action("actionSetScannerAddress")->trigger();
    QCOMPARE(m_session->prompts.dialogNames, QStringList{"SetCommAddress"});
    QCOMPARE(queuedWhileOpen, 1);
    QVERIFY(guitest::waitFor([this] { return m_app->port()->queue().count() == 0; }));
}

// After a failed openPort the link has no open port. Each scanner command must then show a warning
// that names the command and the path, and open no dialog.
void ApplicationLinkCommandsTest::scannerCommandsSayWhyTheyCannotRunWithoutTheLine() {
    // The adapter went: its port no longer opens.
    const QString gone = m_session->file("ttyUSB-gone");
    QCOMPARE(m_app->link().openPort(gone), core::link::CommOpenResult::NotOpened);
    // Pairs each action's object name with the command title that the notice text starts with.
    const struct {
        const char* action;
        QString command;
    } commands[] = {
        {"actionFindConnectedScanners", "Find Connected Scanners"},
        {"actionSetScannerAddress", "Set Scanner Address"},
    };
    for (const auto& command : commands) {
        // Cleared so each iteration checks only the notice its own command showed.
        m_session->notices.shown.clear();
        frame().action(command.action)->trigger();
        QCOMPARE(m_session->notices.captions(), QStringList{"Comm Notice"});
        QCOMPARE(m_session->notices.texts(),
                 QStringList{command.command + " cannot run: the USB Adapter port " + gone +
                             " is not open.\n\nPlease check that the USB Adapter is connected, then choose "
                             "the USB Adapter's port with Setup > Find USB Adapter COM Port or Setup > "
                             "Manually Set USB Adapter COM Port."});
        QCOMPARE(m_session->notices.shown[0].icon, NoticeIcon::Warning);
    }
    // Neither command got as far as opening its dialog.
    QVERIFY(m_session->prompts.dialogNames.isEmpty());
}

GUITEST_MAIN(ApplicationLinkCommandsTest)
#include "ApplicationLinkCommandsTest.moc"
