// Start-up of the application: which path it takes from the settings, what it
// writes back, and what it opens.
#include "gui/app/DemoNetwork.h"
#include "gui/app/DocumentManager.h"
#include "gui/app/SptCommApp.h"
#include "gui/app/SptMainFrame.h"
#include "gui/network/FileEditorHost.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/GrfCommView.h"
#include "gui/services/AppSettings.h"
#include "gui/services/Intervals.h"
#include "gui/settings/FileEditDia.h"
#include "support/AppTestSupport.h"
#include "support/PasswordTestVerifier.h"
#include "support/TestClasses.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace gui::app;
using namespace gui::services;
using core::NoticeAnswer;
using core::NoticeButtons;
using core::NoticeIcon;

namespace {

// The values a test starts from; absent unless given.
struct StoredSettings {
    // A field left as a null QString, as {} gives, is not written, while QString("") is written.
    // So the "no port" and "empty port" rows differ in whether the setting exists at all.
    QString port;
    QString baud;
    QString log;
    QString autoOpen;
    QStringList recent; // most recent first
};

void store(const StoredSettings& values) {
    const std::pair<const char*, QString> texts[] = {{setting::PORT, values.port},
                                                     {setting::BAUD, values.baud},
                                                     {setting::LOG_FILE, values.log},
                                                     {setting::AUTO_OPEN, values.autoOpen}};
    for (const auto& [name, value] : texts) {
        if (!value.isNull()) {
            AppSettings::setText(name, value);
        }
    }
    // Walks the list from its end, so its first entry is added last and becomes the most recent.
    for (auto file = values.recent.crbegin(); file != values.recent.crend(); ++file) {
        AppSettings::addRecentFile(*file);
    }
}

// Returns paths in the document manager's order. The tests compare whole lists, so an argument
// file opened before an auto-opened network must come first.
QStringList openPaths(const SptCommApp& app) {
    QStringList paths;
    for (const Document* document : app.documents().documents()) {
        paths << document->path();
    }
    return paths;
}

} // namespace

class SptCommAppStartTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void withoutPortSettingsTheFirstRunSetupStartsAndItsCancelEndsTheProgram_data();
    void withoutPortSettingsTheFirstRunSetupStartsAndItsCancelEndsTheProgram();
    void storedPasswordIsNeverSetUpAgainBecauseOfThePort_data();
    void storedPasswordIsNeverSetUpAgainBecauseOfThePort();
    void absentLogAndAutoOpenValuesAreWrittenBack();
    void storedStartFlagsAreReadAsTheyAre();
    void portThatDoesNotOpenOffersTheAdapterSearch();
    void portWhoseLineCannotBeSetUpTellsOfThePortError();
    void fileArgumentOpensThatFileInsteadOfTheGettingStartedDialog();
    void gettingStartedDialogCheckBoxIsRemembered();
    void autoOpenTakesTheMostRecentNetworkThatOpens_data();
    void autoOpenTakesTheMostRecentNetworkThatOpens();
    void fileArgumentAndAutoOpenBothOpen();
    void simulatedRunOpensItsNetworkWithoutTouchingTheSettings();
    void splashWindowComesBeforeTheMainWindow_data();
    void splashWindowComesBeforeTheMainWindow();
    void registrationIsQueuedAndDroppedWithItsOwner();

private:
    // A configured port on a simulated line, so that start-up takes the
    // normal path.
    void configureSimulatedPort() {
        line.emplace();
        QVERIFY(line->start(1, false));
        // Only port and baud are stored, enough to pass the first-run check. Log and auto-open
        // stay absent for each test to set.
        store({line->linkPath(), BAUD_19200, {}, {}, {}});
    }
    // Takes the names by value and turns each into a path in the session's folder, leaving the
    // caller's list unchanged.
    QStringList inFolder(QStringList names) const {
        for (QString& name : names) {
            name = session->file(name);
        }
        return names;
    }

    std::optional<guitest::ScriptedSession> session;
    // Emplaced only by configureSimulatedPort; tests that do not call it have no line.
    std::optional<DemoNetwork> line;
};

void SptCommAppStartTest::init() {
    session.emplace();
}

void SptCommAppStartTest::cleanup() {
    // The line is dropped first and the session last, the reverse of the order in which they are
    // made.
    line.reset();
    session.reset();
}

// Each row lacks a usable port: nothing stored, a port of DISABLED, or a port with no baud. Any of
// them sends start-up into the first-run setup.
void SptCommAppStartTest::withoutPortSettingsTheFirstRunSetupStartsAndItsCancelEndsTheProgram_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("baud");
    QTest::newRow("nothing stored") << QString() << QString();
    QTest::newRow("port DISABLED with a baud value") << QString(DISABLED) << QString(BAUD_19200);
    QTest::newRow("port without baud") << QString("/dev/ttyUSB0") << QString();
}

void SptCommAppStartTest::withoutPortSettingsTheFirstRunSetupStartsAndItsCancelEndsTheProgram() {
    QFETCH(QString, port);
    QFETCH(QString, baud);
    store({port, baud, {}, {}, {}});

    SptCommApp app;
    // The spy is connected before start(), so it sees the one emission that happens inside that
    // call.
    QSignalSpy finished(&app, &SptCommApp::startupFinished);
    QVERIFY(!app.start(guitest::quietStart()));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished[0][0].toBool(), false);

    // The setup's first notice was cancelled (the scripted answer to OK/Cancel).
    QVERIFY(!session->notices.shown.empty());
    QCOMPARE(session->notices.captions().front(), QString("Setup Notice"));
    QVERIFY(
        session->notices.texts().front().startsWith("To initialize, Talvo Software will attempt to locate"));
    // The cancelled setup writes neither value, so both settings read back as they were stored.
    QCOMPARE(AppSettings::text(setting::PORT), port);
    QCOMPARE(AppSettings::text(setting::BAUD), baud);
    QVERIFY(app.port() == nullptr);
    QVERIFY(!app.startupComplete());
}

// Null, empty and DISABLED all count as no port here. With a password already stored, none of them
// brings back the first-run setup.
void SptCommAppStartTest::storedPasswordIsNeverSetUpAgainBecauseOfThePort_data() {
    QTest::addColumn<QString>("port");
    QTest::newRow("no port") << QString();
    QTest::newRow("empty port") << QString("");
    QTest::newRow("port DISABLED") << QString(DISABLED);
}

void SptCommAppStartTest::storedPasswordIsNeverSetUpAgainBecauseOfThePort() {
    QFETCH(QString, port);
    store({port, BAUD_19200, {}, {}, {}});
    // The verifier's stored text is written straight into the settings, so start-up finds a
    // password already in place.
    const QString password = guitest::quickVerifier("Fl4me!").stored();
    AppSettings::setText(setting::PASSWORD, password);
    // Suppresses the getting-started dialog, so the empty dialogNames at the end shows that no
    // other dialog opened.
    AppSettings::setInteger(setting::DONT_SHOW_GETTING_STARTED, 1);
    // Answers the adapter-search notice with No.
    session->notices.answers = {NoticeAnswer::No};

    SptCommApp app;
    QVERIFY(app.start(guitest::quietStart()));
    // The adapter is looked for, as for a port that does not open; no first-run
    // setup, so no new password.
    QCOMPARE(session->notices.captions(), QStringList{"USB Adapter Not Found"});
    QVERIFY(session->prompts.passwordPrompts.isEmpty());
    QCOMPARE(AppSettings::text(setting::PASSWORD), password);
    QVERIFY(app.password().matches("Fl4me!"));
    QCOMPARE(AppSettings::text(setting::PORT), port);
    QVERIFY(app.startupComplete());
    // With no port stored there is no port object at all. This differs from a port that fails to
    // open, where port() exists but stays NotOpened.
    QVERIFY(app.port() == nullptr);

    // The commands that need the line say why they cannot run.
    app.mainFrame()->action("actionFindConnectedScanners")->trigger();
    app.mainFrame()->action("actionSetScannerAddress")->trigger();
    QCOMPARE(session->notices.captions(),
             (QStringList{"USB Adapter Not Found", "Comm Notice", "Comm Notice"}));
    const QString choose =
        "no USB Adapter port has been chosen.\n\nPlease choose the USB Adapter's port with "
        "Setup > Find USB Adapter COM Port or Setup > Manually Set USB Adapter COM Port.";
    // mid(1) skips the adapter notice from start-up, leaving the two command notices in order.
    QCOMPARE(session->notices.texts().mid(1), (QStringList{"Find Connected Scanners cannot run: " + choose,
                                                           "Set Scanner Address cannot run: " + choose}));
    QCOMPARE(session->notices.shown.back().icon, NoticeIcon::Warning);
    QVERIFY(session->prompts.dialogNames.isEmpty());
}

// Log and auto-open are absent here. Start-up writes them back as DISABLED and ENABLED, so an
// absent value means log off and auto-open on.
void SptCommAppStartTest::absentLogAndAutoOpenValuesAreWrittenBack() {
    configureSimulatedPort();

    SptCommApp app;
    QSignalSpy finished(&app, &SptCommApp::startupFinished);
    QVERIFY(app.start(guitest::quietStart()));
    // Without a splash window start-up is over when start() returns.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished[0][0].toBool(), true);

    QCOMPARE(AppSettings::text(setting::LOG_FILE), QString("DISABLED"));
    QCOMPARE(AppSettings::text(setting::AUTO_OPEN), QString("ENABLED"));
    QVERIFY(!app.logEnabledAtStart());
    QVERIFY(app.autoOpenPrevious());
    QVERIFY(app.startupComplete());
    QVERIFY(app.port() != nullptr);
    QCOMPARE(app.port()->openResult(), core::link::CommOpenResult::Running);
    QCOMPARE(app.portName(), line->linkPath());
    QVERIFY(session->notices.shown.empty());
    // The main window is up, maximised, under the program's title.
    QVERIFY(app.mainFrame()->isVisible());
    QVERIFY(app.mainFrame()->windowState() & Qt::WindowMaximized);
    QCOMPARE(app.mainFrame()->windowTitle(), QString("Talvo Software 7.1"));
    // The three document types, in their order.
    const auto types = app.documents().templates();
    QCOMPARE(types.size(), std::size_t(3));
    QCOMPARE(types[0]->extension, QString(".grf"));
    QCOMPARE(types[0]->filterName, QString("SPT Graphics Files (*.Grf)"));
    QCOMPARE(types[1]->extension, QString(".Spt"));
    QCOMPARE(types[1]->filterName, QString("Scanner Files (*.Spt)"));
    QCOMPARE(types[2]->extension, QString(".Log"));
    QCOMPARE(types[2]->filterName, QString("Log Files (*.Log)"));
}

void SptCommAppStartTest::storedStartFlagsAreReadAsTheyAre() {
    // Only log and auto-open are given next. Port and baud stay as configureSimulatedPort wrote
    // them, because store skips null fields.
    configureSimulatedPort();
    // Only "ENABLED" switches a flag on; any other text leaves it off.
    store({{}, {}, "ENABLED", "enabled", {}});

    SptCommApp app;
    QVERIFY(app.start(guitest::quietStart()));
    QVERIFY(app.logEnabledAtStart());
    // "enabled" in lower case is not "ENABLED", so auto-open is off. The value is present, so it
    // is left as it is rather than written back, as the next check shows.
    QVERIFY(!app.autoOpenPrevious());
    QCOMPARE(AppSettings::text(setting::AUTO_OPEN), QString("enabled"));
    // The menu's check marks follow the flags read at start: log enabled and auto-open disabled.
    QVERIFY(app.mainFrame()->action("actionLogFileEnable")->isChecked());
    QVERIFY(app.mainFrame()->action("actionAutoOpenDisable")->isChecked());
}

void SptCommAppStartTest::portThatDoesNotOpenOffersTheAdapterSearch() {
    // The port is a path in the session folder that is never created, so it cannot open.
    store({session->file("no-such-adapter"), BAUD_19200, {}, {}, {}});
    // No refuses the search; the single notice and its Yes/No buttons are checked below.
    session->notices.answers = {NoticeAnswer::No};

    SptCommApp app;
    QVERIFY(app.start(guitest::quietStart()));

    QCOMPARE(session->notices.shown.size(), std::size_t(1));
    QCOMPARE(session->notices.captions()[0], QString("USB Adapter Not Found"));
    QCOMPARE(
        session->notices.texts()[0],
        QString(
            "Talvo Software could not connect to the USB Adapter. Would you like Talvo Software to attempt "
            "to automatically find your USB Adapter now?"));
    QCOMPARE(session->notices.shown[0].buttons, NoticeButtons::YesNo);
    QCOMPARE(session->notices.shown[0].icon, NoticeIcon::Information);
    // No: the program runs on without a link, and the port setting stays.
    QVERIFY(app.startupComplete());
    QVERIFY(app.port() != nullptr);
    QCOMPARE(app.port()->openResult(), core::link::CommOpenResult::NotOpened);
    QCOMPARE(AppSettings::text(setting::PORT), session->file("no-such-adapter"));
}

void SptCommAppStartTest::portWhoseLineCannotBeSetUpTellsOfThePortError() {
    // A file opens, but is no serial line.
    const QString notALine = session->file("ttyNotALine");
    guitest::writeTextFile(notALine);
    store({notALine, BAUD_19200, {}, {}, {}});

    SptCommApp app;
    QVERIFY(app.start(guitest::quietStart()));
    QCOMPARE(session->notices.shown.size(), std::size_t(1));
    QCOMPARE(session->notices.captions()[0], QString("Port Error"));
    QCOMPARE(session->notices.texts()[0],
             QString("Communications Thread Error!\n\nErrorType:ThreadHandle = NULL \n\nClose "
                     "this application and seek technical assistance"));
    QCOMPARE(session->notices.shown[0].icon, NoticeIcon::Warning);
    // The port object exists but reports OpenedWithoutWorker, and start-up still completes after
    // the single Port Error notice.
    QCOMPARE(app.port()->openResult(), core::link::CommOpenResult::OpenedWithoutWorker);
    QVERIFY(app.startupComplete());
}

// Auto-open is disabled so that only the argument opens. A file given on the command line also
// keeps the getting-started dialog away and becomes the most recent file.
void SptCommAppStartTest::fileArgumentOpensThatFileInsteadOfTheGettingStartedDialog() {
    configureSimulatedPort();
    const QString file = session->file("Boiler.grf");
    guitest::writeNetworkFile(file);
    store({{}, {}, {}, DISABLED, {}});

    SptCommApp app;
    // Passes the full argument list, program name first, instead of quietStart; --no-splash keeps
    // all of start-up inside start().
    QVERIFY(app.start(QStringList{"sptcomm", "--no-splash", file}));

    QCOMPARE(openPaths(app), QStringList{file});
    QVERIFY(!session->prompts.dialogNames.contains("GettingStartedDia"));
    QCOMPARE(AppSettings::recentFiles().value(0), file);
}

void SptCommAppStartTest::gettingStartedDialogCheckBoxIsRemembered() {
    configureSimulatedPort();
    // The scripted handler for the next dialog ticks the dontShowAgain box and accepts. The first
    // start shows the getting-started dialog because nothing suppresses it yet.
    session->prompts.dialogs.push_back([](QDialog& dialog) {
        dialog.findChild<QCheckBox*>("dontShowAgain")->setChecked(true);
        return int(QDialog::Accepted);
    });
    {
        SptCommApp app;
        QVERIFY(app.start(guitest::quietStart()));
    }
    QCOMPARE(session->prompts.dialogNames, QStringList{"GettingStartedDia"});
    QCOMPARE(AppSettings::integer(setting::DONT_SHOW_GETTING_STARTED), 1);

    // The next start no longer shows it.
    SptCommApp app;
    QVERIFY(app.start(guitest::quietStart()));
    // dialogNames still holds only the entry from the first start, so the second start showed no
    // dialog.
    QCOMPARE(session->prompts.dialogNames, QStringList{"GettingStartedDia"});
}

// In row one, recent holds Unit3.spt, Gone.grf, Newer.grf and Older.grf. The settings file is no
// network and Gone.grf was never written, so Newer.grf opens and the search stops before
// Older.grf. An absent value counts as enabled. Row two has no network to open; row three is
// disabled, so Boiler.grf stays shut.
void SptCommAppStartTest::autoOpenTakesTheMostRecentNetworkThatOpens_data() {
    QTest::addColumn<QString>("autoOpen");
    QTest::addColumn<QStringList>("files");  // written, each of its type
    QTest::addColumn<QStringList>("recent"); // most recent first
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("value absent; newest network is gone")
        << QString() << QStringList{"Older.grf", "Newer.grf", "Unit3.spt"}
        << QStringList{"Unit3.spt", "Gone.grf", "Newer.grf", "Older.grf"} << QStringList{"Newer.grf"};
    QTest::newRow("only settings and log files") << QString(ENABLED) << QStringList{"Unit3.spt", "Boiler.log"}
                                                 << QStringList{"Unit3.spt", "Boiler.log"} << QStringList{};
    QTest::newRow("disabled") << QString(DISABLED) << QStringList{"Boiler.grf"} << QStringList{"Boiler.grf"}
                              << QStringList{};
}

void SptCommAppStartTest::autoOpenTakesTheMostRecentNetworkThatOpens() {
    QFETCH(QString, autoOpen);
    QFETCH(QStringList, files);
    QFETCH(QStringList, recent);
    QFETCH(QStringList, opened);
    configureSimulatedPort();
    for (const QString& file : files) {
        guitest::writeDocumentFile(session->file(file));
    }
    store({{}, {}, {}, autoOpen, inFolder(recent)});

    SptCommApp app;
    QVERIFY(app.start(guitest::quietStart()));
    QCOMPARE(openPaths(app), inFolder(opened));
    // A missing recent file, such as Gone.grf, is passed over without any notice.
    QVERIFY(session->notices.shown.empty());
}

// The argument is a settings file and the most recent entry is a network. Both open, the argument
// first, and no dialog appears.
void SptCommAppStartTest::fileArgumentAndAutoOpenBothOpen() {
    configureSimulatedPort();
    const QString last = session->file("Last.grf");
    const QString argument = session->file("Unit3.spt");
    guitest::writeNetworkFile(last);
    guitest::writeSettingsFile(argument);
    store({{}, {}, ENABLED, {}, {last}});

    SptCommApp app;
    QVERIFY(app.start(guitest::quietStart(argument)));
    QCOMPARE(openPaths(app), (QStringList{argument, last}));
    QVERIFY(session->prompts.dialogNames.isEmpty());
    // An opened network takes the log setting, and its log starts beside it.
    auto* network = qobject_cast<gui::network::GrfCommDoc*>(app.documents().documents()[1]);
    QVERIFY(network);
    QVERIFY(network->logEnabled());
    QVERIFY(QFileInfo::exists(session->file("Last.log")));
}

// simulate = 3 starts a simulated line and a network whose addresses 1 to 3 are in use, as the
// checks below show. Nothing goes to the settings.
void SptCommAppStartTest::simulatedRunOpensItsNetworkWithoutTouchingTheSettings() {
    StartOptions options = guitest::quietStart();
    options.simulate = 3;
    SptCommApp app;
    QVERIFY(app.start(options));

    QVERIFY(app.simulated());
    QVERIFY(session->notices.shown.empty());
    QVERIFY(session->prompts.dialogNames.isEmpty());
    QVERIFY(app.port() != nullptr);
    QCOMPARE(app.port()->openResult(), core::link::CommOpenResult::Running);
    // The port name is a path whose file name carries this prefix.
    QVERIFY(QFileInfo(app.portName()).fileName().startsWith("sptcomm-simulated-line-"));
    // Nothing was written: no port, no flags written back, no recent file.
    QSettings stored("Talvo", "SptComm");
    QCOMPARE(stored.allKeys(), QStringList());

    QCOMPARE(app.documents().documents().size(), 1);
    auto* network = qobject_cast<gui::network::GrfCommDoc*>(app.documents().documents()[0]);
    QVERIFY(network);
    QCOMPARE(network->title(), QString("Simulated.grf"));
    QCOMPARE(network->record().count(), 3);
    for (int address = 1; address <= 3; ++address) {
        QVERIFY(network->record().inUse(address));
    }
    QVERIFY(!network->record().inUse(4));
    QVERIFY(app.documents().viewOf(*network)->isVisible());
    // Programming on the simulated line is guarded by the first-run password.
    QVERIFY(app.password().matches("Qorb"));
    // The simulated line is this run's port only.
    QVERIFY(!app.mainFrame()->action("actionFindUsbAdapterComPort")->isEnabled());
    QVERIFY(!app.mainFrame()->action("actionManuallySetUsbAdapterComPort")->isEnabled());

    // Setup/Program on a scanner opens the File Editor on the simulated line.
    auto* view = qobject_cast<gui::network::GrfCommView*>(app.documents().viewOf(*network));
    QVERIFY(view);
    // Waits until the first icon's poll has a known status, then selects that icon before
    // setupProgram.
    QVERIFY(guitest::waitFor(
        [view] { return !view->icons().empty() && view->icons()[0]->poll().statusKnown(); }));
    view->select(*view->icons()[0]);
    view->setupProgram();
    QVERIFY(view->fileEditorHost().editor() != nullptr);
    auto* editor = qobject_cast<gui::settings::FileEditDia*>(view->fileEditorHost().editor()->widget());
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    // The title gains " - File A" only later, so it is waited for rather than checked at once.
    QVERIFY(guitest::waitFor([editor] { return editor->windowTitle().contains(" - File A"); }));
}

// Row two leaves the port unset, so the first-run setup is cancelled. Start-up still finishes,
// with false, and the main window is still made, but no port exists.
void SptCommAppStartTest::splashWindowComesBeforeTheMainWindow_data() {
    QTest::addColumn<bool>("configured");
    QTest::addColumn<bool>("running");
    QTest::newRow("configured port") << true << true;
    QTest::newRow("first-run setup cancelled") << false << false;
}

void SptCommAppStartTest::splashWindowComesBeforeTheMainWindow() {
    QFETCH(bool, configured);
    QFETCH(bool, running);
    if (configured) {
        configureSimulatedPort();
    }
    // The intervals are global, so they are saved here and put back once start-up has finished.
    const Intervals saved = intervals();
    intervals().splashShown = 2000;
    intervals().splashWait = 50;

    SptCommApp app;
    bool splashUpWhenMainShown = false;
    // At mainWindowShown, looks through the top-level widgets for a visible one named
    // SplashWindow; |= keeps the flag set once it is found.
    connect(&app, &SptCommApp::mainWindowShown, this, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            splashUpWhenMainShown |= window->objectName() == "SplashWindow" && window->isVisible();
        }
    });
    QSignalSpy finished(&app, &SptCommApp::startupFinished);
    StartOptions options = guitest::quietStart();
    options.splash = true;
    QVERIFY(app.start(options));
    // start() does not wait in an event loop of its own: it returns with the
    // splash window up and the rest of start-up still to come.
    QVERIFY(app.mainFrame() == nullptr);
    QVERIFY(finished.isEmpty());
    QVERIFY(!app.startupComplete());

    // start() returned early, so the test waits in the event loop for startupFinished.
    QVERIFY(guitest::waitFor([&] { return !finished.isEmpty(); }));
    intervals() = saved;
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished[0][0].toBool(), running);
    QVERIFY(splashUpWhenMainShown);
    QVERIFY(app.mainFrame() != nullptr);
    QCOMPARE(app.startupComplete(), running);
    QCOMPARE(app.port() != nullptr, configured);
}

// postRegister queues the registration instead of doing it at once; the message's queued counter
// shows when it lands.
void SptCommAppStartTest::registrationIsQueuedAndDroppedWithItsOwner() {
    configureSimulatedPort();
    SptCommApp app;
    QVERIFY(app.start(guitest::quietStart()));
    QCOMPARE(SptCommApp::instance(), &app);

    core::link::CommMessage posted;
    posted.ownerKey = 7;
    app.postRegister(posted, false);
    // Queued: registered once the event loop has run, not before.
    QCOMPARE(posted.queued.load(), 0);
    QVERIFY(guitest::waitFor([&] { return posted.queued.load() == 1; }));

    // The second registration has an owner that is destroyed, along with the message, before the
    // event loop runs. The queued call is dropped, so the port's queue still holds only the first
    // message.
    auto message = std::make_unique<core::link::CommMessage>();
    message->ownerKey = 8;
    auto owner = std::make_unique<QObject>();
    app.postRegister(*message, false, owner.get());
    owner.reset();
    message.reset();
    QCoreApplication::processEvents();
    QCOMPARE(app.port()->queue().count(), 1);

    // withdraw also takes effect later, so the counter's return to 0 is waited for.
    app.port()->withdraw(posted);
    QVERIFY(guitest::waitFor([&] { return posted.queued.load() == 0; }));
}

GUITEST_MAIN(SptCommAppStartTest)
#include "SptCommAppStartTest.moc"
