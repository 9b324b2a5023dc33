// The main window's menus: every command under its text, shortcut and number;
// the Setup menu's check marks and the settings they write; the commands that
// only tell the operator something. None of them needs the line, so the main
// window is built on an application that was never started.
#include "core/analysis/ReplayFile.h"
#include "gui/app/DocumentManager.h"
#include "gui/app/Manuals.h"
#include "gui/app/SptCommApp.h"
#include "gui/app/SptMainFrame.h"
#include "gui/services/AppSettings.h"
#include "support/AppTestSupport.h"
#include "support/TestClasses.h"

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
using core::NoticeButtons;

namespace {

// Records what the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Every URL handed to open, in order.
    QList<QUrl> opened;
public slots:
    // Must be a slot named open, because setUrlHandler names it by this string.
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
    void manualsAreLookedForInTheDocumentationFolderThenBesideTheProgram();
    void webCommandsOpenTheSupportPage();
    void aboutBoxShowsTheVersion();
    void replayCommandOpensThePlaybackWindow();

private:
    std::optional<guitest::ScriptedSession> m_session;
    std::unique_ptr<SptCommApp> m_app;
    std::unique_ptr<DocumentManager> m_documents;
    std::unique_ptr<SptMainFrame> m_frame;

    SptMainFrame& frame() { return *m_frame; }
};

void MainFrameMenusTest::init() {
    m_session.emplace();
    m_app = std::make_unique<SptCommApp>();
    m_documents = std::make_unique<DocumentManager>();
    // The main window is built on the application's commands and a manager of its own, and the
    // application's start is never called.
    m_frame = std::make_unique<SptMainFrame>(m_app->commands(), *m_documents, false);
}

void MainFrameMenusTest::cleanup() {
    // Torn down in reverse order of construction, so the main window goes before the manager and
    // the application it uses.
    m_frame.reset();
    m_documents.reset();
    m_app.reset();
    m_session.reset();
}

void MainFrameMenusTest::everyCommandHasItsTextShortcutAndNumber() {
    // Each row gives the object name, menu text, shortcut text and numeric command id of one
    // command.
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
    // Only these commands need an open document.
    const QStringList needDocument{"actionClose", "actionSave", "actionSaveAs", "actionPrint"};
    for (const auto& expected : commands) {
        // Searched with findChildren so that a duplicate object name fails the test as surely as a
        // missing one.
        const QList<QAction*> found = frame().findChildren<QAction*>(expected.name);
        QVERIFY2(found.size() == 1, expected.name);
        const QAction* command = found[0];
        QCOMPARE(command->text(), QString(expected.text));
        // An empty shortcut string gives an empty QKeySequence, so a command listed with "" must
        // have no shortcut at all.
        QCOMPARE(command->shortcut(), QKeySequence(expected.shortcut));
        QCOMPARE(command->property("commandId").toInt(), expected.id);
        // Reachable from the menu bar, as the operator reaches it.
        bool inAMenu = false;
        // associatedObjects lists the menus and toolbars that show the action. At least one of
        // them must be a menu.
        for (const QObject* widget : command->associatedObjects()) {
            inAMenu |= qobject_cast<const QMenu*>(widget) != nullptr;
        }
        QVERIFY2(inAMenu, expected.name);
        // With no document open, only the document's own commands are off.
        QVERIFY2(command->isEnabled() != needDocument.contains(expected.name), expected.name);
        QVERIFY2(command->toolTip() != "Not available yet", expected.name);
    }
}

void MainFrameMenusTest::setupChecksFollowTheFlagsAndWriteTheSettings_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("valueName");
    // Each row pairs an action-name prefix with the setting that its Enable/Disable pair writes.
    QTest::newRow("log file") << "actionLogFile" << setting::LOG_FILE;
    QTest::newRow("auto-open") << "actionAutoOpen" << setting::AUTO_OPEN;
}

void MainFrameMenusTest::setupChecksFollowTheFlagsAndWriteTheSettings() {
    QFETCH(QString, prefix);
    QFETCH(QString, valueName);
    // Converted because AppSettings::text is given a C string here.
    const QByteArray name = valueName.toLatin1();
    QAction* enable = frame().action(prefix + "Enable");
    QAction* disable = frame().action(prefix + "Disable");
    // Reads the application's flag for the current row.
    const auto flag = [&] {
        return prefix == "actionLogFile" ? m_app->logEnabledAtStart() : m_app->autoOpenPrevious();
    };

    // Two rounds, so that the switch is also tried from the state that the previous enable left
    // behind.
    for (int round = 0; round < 2; ++round) {
        disable->trigger();
        // Disable writes "DISABLED", clears the application's flag and moves the check mark.
        // Enable writes "ENABLED" and moves it back.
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

void MainFrameMenusTest::manualsAreLookedForInTheDocumentationFolderThenBesideTheProgram() {
    UrlRecorder desktop;
    // file: URLs are sent to the recorder instead of a viewer, so each open can be checked.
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

    // The folder is removed at the end only when mkpath reported success.
    const bool madeFolder = QDir().mkpath(folders[0]);
    guitest::writeTextFile(documentation, "%PDF-1.4\n");
    frame().action("actionTalvo2SbUserManual")->trigger();
    // value(1) gives an empty URL if there was no second open, so a missed open fails the
    // comparison instead of indexing past the end.
    QCOMPARE(desktop.opened.value(1), QUrl::fromLocalFile(documentation));

    QFile::remove(beside);
    QFile::remove(documentation);
    if (madeFolder) {
        QDir(folders[0]).removeRecursively();
    }
    QDesktopServices::unsetUrlHandler("file");
    // Only the first, not-installed trigger produced a notice.
    QCOMPARE(m_session->notices.shown.size(), std::size_t(1));
}

void MainFrameMenusTest::webCommandsOpenTheSupportPage() {
    UrlRecorder desktop;
    QDesktopServices::setUrlHandler("https", &desktop, "open");
    // All three web commands open the same support address.
    for (const char* name : {"actionOnlineManuals", "actionTalvoSupport", "actionCheckForNewerVersions"}) {
        frame().action(name)->trigger();
    }
    QDesktopServices::unsetUrlHandler("https");
    // The list holds three copies of the support URL.
    QCOMPARE(desktop.opened, QList<QUrl>(3, QUrl(SUPPORT_ADDRESS)));
    QVERIFY(m_session->notices.shown.empty());
}

void MainFrameMenusTest::aboutBoxShowsTheVersion() {
    QString version;
    QString caption;
    // Reads the version label and the caption before accepting.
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

void MainFrameMenusTest::replayCommandOpensThePlaybackWindow() {
    // A replay image with a title, three frames and a marker, written to a file that the command
    // will open.
    core::analysis::ReplayImage image;
    image.setTitle("Flame Frequency - Boiler 1");
    image.setFrameCount(3);
    image.setMarker(2);
    const QString path = m_session->file("Boiler 1.fsr");
    QVERIFY(core::analysis::writeReplayFile(path.toStdString(), image).ok);

    // Only one path is queued. The second trigger finds none, and its file dialog counts as
    // cancelled.
    m_session->prompts.files.push_back(path);
    QString title;
    m_session->prompts.dialogs.push_back([&title](QDialog& dialog) {
        title = dialog.windowTitle();
        return int(QDialog::Accepted);
    });
    frame().findChild<QAction*>("actionFlameFrequencyReplayFile")->trigger();
    QCOMPARE(m_session->prompts.dialogNames, QStringList{"FlameFrequencyPlaybackDialog"});
    QCOMPARE(title, QString("Flame Frequency - Boiler 1"));

    // Cancel in the file dialog: no window.
    frame().findChild<QAction*>("actionFlameFrequencyReplayFile")->trigger();
    // The cancelled file dialog opened no playback window.
    QCOMPARE(m_session->prompts.dialogNames.size(), 1);
}

GUITEST_MAIN(MainFrameMenusTest)
#include "MainFrameMenusTest.moc"
