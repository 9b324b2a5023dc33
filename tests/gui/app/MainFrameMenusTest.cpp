// The main window's menus: every command under its text, shortcut and number;
// the Setup menu's check marks and the settings they write; the commands that
// only tell the operator something.
#include "core/protocol/CommandSet.h"
#include "gui/app/DemoNetwork.h"
#include "gui/app/Manuals.h"
#include "gui/app/SptCommApp.h"
#include "gui/app/SptMainFrame.h"
#include "gui/services/AppSettings.h"
#include "support/AppTestSupport.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <QUrl>
#include <memory>
#include <optional>

using namespace gui::app;
using namespace gui::services;

namespace {

// Records what the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace

class MainFrameMenusTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyCommandHasItsTextShortcutAndNumber();
    void setupChecksFollowTheFlagsAndWriteTheSettings_data();
    void setupChecksFollowTheFlagsAndWriteTheSettings();
    void communicationStatisticsCountsTheExchangesOfThePort();
    void communicationStatisticsWithoutAPortShowsZeros();
    void scannerSearchRunsWithTheApplicationsMessageAndKeepsItsResults();
    void setScannerAddressRunsWithTheApplicationsMessage();
    void manualsAreLookedForInTheDocumentationFolderThenBesideTheProgram();
    void webCommandsOpenTheSupportPage();
    void aboutBoxShowsTheVersion();

private:
    std::optional<guitest::ScriptedSession> m_session;
    std::unique_ptr<DemoNetwork> m_line;
    std::unique_ptr<SptCommApp> m_app;

    SptMainFrame& frame() { return *m_app->mainFrame(); }
};

void MainFrameMenusTest::init() {
    m_session.emplace();
    m_line = std::make_unique<DemoNetwork>();
    QVERIFY(m_line->start(2, false));
    AppSettings::setText(setting::PORT, m_line->linkPath());
    AppSettings::setText(setting::BAUD, BAUD_19200);
    AppSettings::setInteger(setting::DONT_SHOW_GETTING_STARTED, 1);
    m_app = std::make_unique<SptCommApp>();
    QVERIFY(m_app->start(guitest::quietStart()));
}

void MainFrameMenusTest::cleanup() {
    m_app.reset();
    m_line.reset();
    m_session.reset();
}

void MainFrameMenusTest::everyCommandHasItsTextShortcutAndNumber() {
    const struct {
        const char* name;
        const char* text;
        const char* shortcut;
        int id;
    } commands[] = {
        {"actionNew", "&New", "Ctrl+N", 57600},
        {"actionOpen", "&Open...", "Ctrl+O", 57601},
        {"actionClose", "&Close", "", 57602},
        {"actionSave", "&Save", "Ctrl+S", 57603},
        {"actionSaveAs", "Save &As...", "", 57604},
        {"actionDemoScanner", "Demo Scanner at Address 1", "", 32856},
        {"actionPrint", "&Print...", "Ctrl+P", 57607},
        {"actionPrintSetup", "P&rint Setup...", "", 57606},
        {"actionExit", "E&xit", "", 57665},
        {"actionFlameFrequencyReplayFile", "&Flame Frequency Replay File (.fsr)", "", 32850},
        {"actionFindUsbAdapterComPort", "&Find USB Adapter COM Port", "", 32950},
        {"actionManuallySetUsbAdapterComPort", "&Manually Set USB Adapter COM Port", "", 32832},
        {"actionSetPassword", "Set &Password", "", 32837},
        {"actionLogFileEnable", "&Enable At Program Start", "", 32918},
        {"actionLogFileDisable", "&Disable At Program Start", "", 32920},
        {"actionAutoOpenEnable", "&Enable At Program Start", "", 32913},
        {"actionAutoOpenDisable", "&Disable At Program Start", "", 32914},
        {"actionFindConnectedScanners", "&Find Connected Scanners", "", 32849},
        {"actionSetScannerAddress", "&Set Scanner Address", "", 32855},
        {"actionCommunicationStatistics", "Communication &Statistics", "", 32777},
        {"actionCascadeWindows", "&Cascade Windows", "", 57650},
        {"actionTileWindows", "&Tile Windows", "", 57651},
        {"actionSoftwareUserManual", "Talvo Sofware User Manual", "", 32961},
        {"actionTalvo3UserManual", "Talvo3 User Manual", "", 32980},
        {"actionTalvo2MbUserManual", "Talvo2 MB User Manual", "", 32943},
        {"actionTalvo2SbUserManual", "Talvo2 SB User Manual", "", 32942},
        {"actionOnlineManuals", "Online Manuals (Most up to date. Requires Internet connection)", "", 32966},
        {"actionTalvoSupport", "Talvo Support", "", 32969},
        {"actionCheckForNewerVersions", "Check for Newer Versions", "", 32967},
        {"actionAbout", "&About Talvo Software...", "", 57664},
    };
    const QStringList needDocument{"actionClose", "actionSave", "actionSaveAs", "actionPrint"};
    for (const auto& expected : commands) {
        const QList<QAction*> found = frame().findChildren<QAction*>(expected.name);
        QVERIFY2(found.size() == 1, expected.name);
        const QAction* command = found[0];
        QCOMPARE(command->text(), QString(expected.text));
        QCOMPARE(command->shortcut(), QKeySequence(expected.shortcut));
        QCOMPARE(command->property("commandId").toInt(), expected.id);
        // Reachable from the menu bar, as the operator reaches it.
        bool inAMenu = false;
        for (const QObject* widget : command->associatedObjects()) {
            inAMenu |= qobject_cast<const QMenu*>(widget) != nullptr;
        }
        QVERIFY2(inAMenu, expected.name);
        // With no document open, only the document's own commands are off.
        QVERIFY2(command->isEnabled() != needDocument.contains(expected.name), expected.name);
    }
}

void MainFrameMenusTest::setupChecksFollowTheFlagsAndWriteTheSettings_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("valueName");
    QTest::newRow("log file") << "actionLogFile" << setting::LOG_FILE;
    QTest::newRow("auto-open") << "actionAutoOpen" << setting::AUTO_OPEN;
}

void MainFrameMenusTest::setupChecksFollowTheFlagsAndWriteTheSettings() {
    QFETCH(QString, prefix);
    QFETCH(QString, valueName);
    const QByteArray name = valueName.toLatin1();
    QAction* enable = frame().action(prefix + "Enable");
    QAction* disable = frame().action(prefix + "Disable");
    const auto flag = [&] {
        return prefix == "actionLogFile" ? m_app->logEnabledAtStart() : m_app->autoOpenPrevious();
    };

    for (int round = 0; round < 2; ++round) {
        disable->trigger();
        QCOMPARE(AppSettings::text(name.constData()), QString("DISABLED"));
        QVERIFY(!flag());
        QVERIFY(!enable->isChecked());
        QVERIFY(disable->isChecked());

        enable->trigger();
        QCOMPARE(AppSettings::text(name.constData()), QString("ENABLED"));
        QVERIFY(flag());
        QVERIFY(enable->isChecked());
        QVERIFY(!disable->isChecked());
    }
}

void MainFrameMenusTest::communicationStatisticsCountsTheExchangesOfThePort() {
    core::link::CommPort* port = m_app->port();
    QVERIFY(port);
    const core::protocol::CommandSet commands;
    core::link::CommMessage message;
    message.ownerKey = 1;
    m_app->registerNow(message, false);
    QCOMPARE(message.queued.load(), 1);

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

    frame().action("actionCommunicationStatistics")->trigger();
    QCOMPARE(m_session->notices.shown.size(), std::size_t(1));
    QCOMPARE(m_session->notices.shown[0].caption, QString("Communication Statistics"));
    QCOMPARE(m_session->notices.shown[0].text,
             QString("Total Messages = 4 \nTotal Errors = 1 \nTotal Scanners on network = 1 "));
    QCOMPARE(m_session->notices.shown[0].buttons, NoticeButtons::Ok);

    port->withdraw(message);
    QVERIFY(guitest::waitFor([&] { return message.queued.load() == 0; }));
}

void MainFrameMenusTest::communicationStatisticsWithoutAPortShowsZeros() {
    m_app->closePort();
    frame().action("actionCommunicationStatistics")->trigger();
    QCOMPARE(m_session->notices.texts(),
             QStringList{"Total Messages = 0 \nTotal Errors = 0 \nTotal Scanners on network = 0 "});
}

void MainFrameMenusTest::scannerSearchRunsWithTheApplicationsMessageAndKeepsItsResults() {
    m_app->scanResults().serial[100] = 1;
    int queuedWhileOpen = -1;
    m_session->prompts.dialogs.push_back([&](QDialog& dialog) {
        queuedWhileOpen = m_app->port()->queue().count();
        // Unattended: the window scans and closes by itself.
        return dialog.exec();
    });
    const int found = m_app->findConnectedScanners(true, false);
    QCOMPARE(m_session->prompts.dialogNames, QStringList{"WhosDia"});
    QCOMPARE(queuedWhileOpen, 1);
    QVERIFY(found >= 1);
    QCOMPARE(m_app->scanResults().serial[1], m_line->scanners()[0].serial);
    QCOMPARE(m_app->scanResults().serial[100], 0u);
    QCOMPARE(m_app->scanResults().firstFreeAddress(), found == 1 ? 2 : 3);
    // The application's message leaves the queue again.
    QVERIFY(guitest::waitFor([this] { return m_app->port()->queue().count() == 0; }));

    // From the menu the window waits for the operator.
    m_session->prompts.dialogs.push_back([](QDialog&) { return int(QDialog::Rejected); });
    frame().action("actionFindConnectedScanners")->trigger();
    QCOMPARE(m_session->prompts.dialogNames, (QStringList{"WhosDia", "WhosDia"}));
    QVERIFY(guitest::waitFor([this] { return m_app->port()->queue().count() == 0; }));
}

void MainFrameMenusTest::setScannerAddressRunsWithTheApplicationsMessage() {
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

void MainFrameMenusTest::manualsAreLookedForInTheDocumentationFolderThenBesideTheProgram() {
    UrlRecorder desktop;
    QDesktopServices::setUrlHandler("file", &desktop, "open");

    // Not installed anywhere.
    frame().action("actionTalvo3UserManual")->trigger();
    QCOMPARE(m_session->notices.captions(), QStringList{"Error"});
    QCOMPARE(m_session->notices.texts(), QStringList{"File not found."});
    QVERIFY(desktop.opened.isEmpty());

    // Beside the program, then also in the documentation folder, which wins.
    const QStringList folders = manualFolders();
    QCOMPARE(folders.size(), 2);
    QCOMPARE(folders[1], QCoreApplication::applicationDirPath());
    QVERIFY(folders[0].endsWith("/share/doc/sptcomm"));
    const QString beside = QDir(folders[1]).filePath(manualFileName(Manual::Talvo2Sb));
    const QString documentation = QDir(folders[0]).filePath(manualFileName(Manual::Talvo2Sb));
    guitest::writeTextFile(beside, "%PDF-1.4\n");
    frame().action("actionTalvo2SbUserManual")->trigger();
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(beside)});

    const bool madeFolder = QDir().mkpath(folders[0]);
    guitest::writeTextFile(documentation, "%PDF-1.4\n");
    frame().action("actionTalvo2SbUserManual")->trigger();
    QCOMPARE(desktop.opened.value(1), QUrl::fromLocalFile(documentation));

    QFile::remove(beside);
    QFile::remove(documentation);
    if (madeFolder) {
        QDir(folders[0]).removeRecursively();
    }
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(m_session->notices.shown.size(), std::size_t(1));
}

void MainFrameMenusTest::webCommandsOpenTheSupportPage() {
    UrlRecorder desktop;
    QDesktopServices::setUrlHandler("https", &desktop, "open");
    for (const char* name : {"actionOnlineManuals", "actionTalvoSupport", "actionCheckForNewerVersions"}) {
        frame().action(name)->trigger();
    }
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(desktop.opened, QList<QUrl>(3, QUrl(SUPPORT_ADDRESS)));
    QVERIFY(m_session->notices.shown.empty());
}

void MainFrameMenusTest::aboutBoxShowsTheVersion() {
    QString version;
    QString caption;
    m_session->prompts.dialogs.push_back([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        version = dialog.findChild<QLabel*>("versionText")->text();
        return int(QDialog::Accepted);
    });
    frame().action("actionAbout")->trigger();
    QCOMPARE(m_session->prompts.dialogNames, QStringList{"AboutDia"});
    QCOMPARE(version, QString("Talvo Software   Version 7.1.0.11"));
    QCOMPARE(caption, QString("About Talvo Software"));
}

QTEST_MAIN(MainFrameMenusTest)
#include "MainFrameMenusTest.moc"
