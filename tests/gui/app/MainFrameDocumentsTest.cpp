// Documents through the main window's commands, as the operator works with
// them: New, the demonstration network, Open, Save As, the recent-file list,
// Close with its question, the close box, Exit, and the menus a view brings.
#include "gui/app/AppCommands.h"
#include "gui/app/DocumentManager.h"
#include "gui/app/SptCommApp.h"
#include "gui/app/SptMainFrame.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/services/AppSettings.h"
#include "support/AppTestSupport.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>
#include <optional>

using namespace gui::app;
using namespace gui::services;
using core::NoticeAnswer;
using core::NoticeButtons;

namespace {

// A document type of the test's own, whose answers the test sets.
class TestDocument : public Document {
    Q_OBJECT
public:
    // What canClose answers; set to false, it makes the manager's close give up before any
    // question is asked and before closed() is called.
    bool allowClose = true;
    // Counts calls to closed(); it stays 0 when close is refused by canClose.
    int closedCalls = 0;
    // Counts triggers of the view's Print action, whether that action is fired directly or through
    // the main window's File > Print.
    int printCalls = 0;

    // Creating, loading and storing always succeed, so any refusal these tests see comes from the
    // manager or the main window.
    bool createNew() override { return true; }
    bool load(const QString&) override { return true; }
    bool store(const QString&) override { return true; }
    bool canClose() override { return allowClose; }
    void closed() override { ++closedCalls; }
    // Counted in the static member because the document is destroyed by the time a test reads the
    // count.
    void closedWithoutQuestions() override { ++quietlyClosed; }
    // Counted beyond the documents' lives.
    static inline int quietlyClosed = 0;
    // Builds the view that the main window merges while the document's window is current: the
    // "&View" menu's items join the main View menu, "Test &Scanners" joins the menu bar, and the
    // Print action is taken over by File > Print.
    QWidget* createView(QWidget* parent) override {
        auto* view = new QWidget(parent);
        // This menu's items appear in the main window's View menu rather than as a menu of their
        // own.
        auto* viewMenu = new QMenu("&View", view);
        viewMenu->addAction("Test Log")->setObjectName("actionTestLog");
        auto* ownMenu = new QMenu("Test &Scanners", view);
        ownMenu->setObjectName("menuTestScanners");
        ownMenu->addAction("Add Test Scanner")->setObjectName("actionAddTestScanner");
        // Carries Ctrl+P. While this view is current, its shortcut is emptied and the main
        // window's Print runs it; when another window becomes current, the shortcut comes back.
        auto* print = new QAction("&Print...", view);
        print->setObjectName("actionPrint");
        print->setShortcut(QKeySequence::Print);
        connect(print, &QAction::triggered, this, [this] { ++printCalls; });
        view->addAction(print);
        // Added to the view itself and not to any menu, yet it still appears in the main View menu
        // while the view is current.
        auto* faults = new QAction("&Faults", view);
        faults->setObjectName("actionTestFaults");
        view->addAction(faults);
        return view;
    }
};

// The manager accepts only the copy registered in init and later found with templateFor. Passing a
// fresh copy returned by this function to newDocument gives no document.
DocumentTemplate testTemplate() {
    return {"Test", "Test File", "Test Files (*.tst)", ".tst", "Test.Document", "Test Document", [] {
                return std::make_unique<TestDocument>();
            }};
}

// Gives the documents' titles in the manager's order, which is the order in which they were
// opened.
QStringList titles(const DocumentManager& documents) {
    QStringList list;
    for (const Document* document : documents.documents()) {
        list << document->title();
    }
    return list;
}

// Gives the menu bar's titles in order, with their ampersands, so that a test can compare the
// whole bar.
QStringList menuBarTitles(QMainWindow& window) {
    QStringList list;
    for (const QAction* menu : window.menuBar()->actions()) {
        list << menu->text();
    }
    return list;
}

} // namespace

class MainFrameDocumentsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newMakesTempGrfAndExplainsOnceUntilToldNotTo();
    void newNetworkTakesTheLogSetting();
    void newSettingsFileIsRefusedWithItsNotice();
    void demoCommandMakesTheDemonstrationNetwork();
    void openFindsTheTypeByExtensionWhateverItsCase();
    void openRefusesWhatItCannotOpen_data();
    void openRefusesWhatItCannotOpen();
    void saveAsWritesTheFileAndTheRecentList();
    void closeAsksAboutChangesAndCancelKeepsTheDocument();
    void closeBoxAndExitGoThroughTheSameQuestion();
    void documentThatRefusesToCloseIsNotAsked();
    void closingWithoutQuestionsAsksNothingAndSavesNothing();
    void viewMenusJoinTheMenuBarWhileTheirWindowIsCurrent();

private:
    // Held in an optional so that init builds a fresh session and cleanup ends it after the
    // application.
    std::optional<guitest::ScriptedSession> m_session;
    std::unique_ptr<SptCommApp> m_app;

    SptMainFrame& frame() { return *m_app->mainFrame(); }
    DocumentManager& documents() { return m_app->documents(); }
    // Looks the command up by object name and fires it the way a menu choice would.
    void trigger(const char* name) { frame().action(name)->trigger(); }
};

void MainFrameDocumentsTest::init() {
    m_session.emplace();
    QVERIFY(m_session->folder.isValid());
    // A port that is not there: the program runs without a link, which the
    // documents do not need.
    AppSettings::setText(setting::PORT, m_session->file("no-adapter"));
    AppSettings::setText(setting::BAUD, BAUD_19200);
    // Set so that starting the program shows no getting-started window. The only notice left is
    // the missing adapter, which is checked just below.
    AppSettings::setInteger(setting::DONT_SHOW_GETTING_STARTED, 1);
    m_app = std::make_unique<SptCommApp>();
    // Answers that one missing-adapter notice with No.
    m_session->notices.answers = {NoticeAnswer::No};
    QVERIFY(m_app->start(guitest::quietStart()));
    QCOMPARE(m_session->notices.captions(), QStringList{"USB Adapter Not Found"});
    // Cleared so that each test sees only the notices its own steps cause.
    m_session->notices.shown.clear();
    // Registered after start, so that tests can make and find .tst documents.
    documents().addTemplate(testTemplate());
}

void MainFrameDocumentsTest::cleanup() {
    // The application is destroyed first, while the scripted session it started under still
    // exists.
    m_app.reset();
    m_session.reset();
}

void MainFrameDocumentsTest::newMakesTempGrfAndExplainsOnceUntilToldNotTo() {
    QString caption;
    // Each queued handler answers the next dialog that appears. This one records the caption and
    // accepts the dialog without ticking its box.
    m_session->prompts.dialogs.push_back([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        return int(QDialog::Accepted);
    });
    trigger("actionNew");
    QCOMPARE(titles(documents()), QStringList{"temp.grf"});
    QVERIFY(qobject_cast<gui::network::GrfCommDoc*>(documents().activeDocument()));
    QCOMPARE(m_session->prompts.dialogNames, QStringList{"OnNewFileDialog"});
    QCOMPARE(caption, QString("Adding Scanner Icons"));
    // Accepting without ticking "don't show again" writes no setting, so the explanation comes
    // back on the next New.
    QVERIFY(!AppSettings::contains(setting::DONT_SHOW_NEW_FILE));

    // This time the handler ticks the box, so accepting writes DONT_SHOW_NEW_FILE = 1.
    m_session->prompts.dialogs.push_back([](QDialog& dialog) {
        dialog.findChild<QCheckBox*>("dontShowAgain")->setChecked(true);
        return int(QDialog::Accepted);
    });
    trigger("actionNew");
    QCOMPARE(AppSettings::integer(setting::DONT_SHOW_NEW_FILE), 1);

    // The third New shows no dialog, because the count stays at 2. Every new network is named
    // temp.grf, with no numbering.
    trigger("actionNew");
    QCOMPARE(titles(documents()), (QStringList{"temp.grf", "temp.grf", "temp.grf"}));
    QCOMPARE(m_session->prompts.dialogNames.size(), 2);
    // The network window opens maximised.
    QVERIFY(documents().windowOf(*documents().activeDocument())->isMaximized());
}

void MainFrameDocumentsTest::newNetworkTakesTheLogSetting() {
    AppSettings::setInteger(setting::DONT_SHOW_NEW_FILE, 1);
    // The log flag is read when each network is made. The first network keeps true even after the
    // flag is set to false for the second.
    m_app->commands().setLogEnabledAtStart(true);
    m_app->commands().fileNew();
    m_app->commands().setLogEnabledAtStart(false);
    m_app->commands().fileNew();
    const QList<Document*> open = documents().documents();
    QCOMPARE(open.size(), 2);
    QVERIFY(qobject_cast<gui::network::GrfCommDoc*>(open[0])->logEnabled());
    QVERIFY(!qobject_cast<gui::network::GrfCommDoc*>(open[1])->logEnabled());
}

void MainFrameDocumentsTest::newSettingsFileIsRefusedWithItsNotice() {
    // The type is looked up from a file name's extension.
    const DocumentTemplate* settingsType = documents().templateFor("Unit3.spt");
    QVERIFY(settingsType);
    // The settings type refuses New: the result is null, one notice appears, and no document or
    // window is left behind.
    QVERIFY(documents().newDocument(*settingsType) == nullptr);
    QCOMPARE(m_session->notices.captions(), QStringList{"New Scanner File"});
    QVERIFY(documents().documents().isEmpty());
    QVERIFY(frame().mdiArea()->subWindowList().isEmpty());
}

void MainFrameDocumentsTest::demoCommandMakesTheDemonstrationNetwork() {
    trigger("actionDemoScanner");
    auto* network = qobject_cast<gui::network::GrfCommDoc*>(documents().activeDocument());
    QVERIFY(network);
    QCOMPARE(network->title(), QString("Demo1.grf"));
    // Marked as the demonstration network, until its window has added the
    // demonstration scanner.
    QVERIFY(network->demo() || network->record().inUse(1));
    // The demonstration network shows no New-file explanation, even though DONT_SHOW_NEW_FILE was
    // never set in this test.
    QVERIFY(m_session->prompts.dialogNames.isEmpty());
}

void MainFrameDocumentsTest::openFindsTheTypeByExtensionWhateverItsCase() {
    // The upper-case extensions .GRF and .SPT must still match the network and settings types.
    const QString network = m_session->file("BOILER.GRF");
    const QString scanner = m_session->file("Unit3.SPT");
    guitest::writeNetworkFile(network);
    guitest::writeSettingsFile(scanner);
    // The three queued paths are consumed in order by the three Open commands.
    m_session->prompts.files = {network, scanner, network};
    trigger("actionOpen");
    trigger("actionOpen");
    // Opening an open file again shows its window instead of a second copy.
    trigger("actionOpen");
    QCOMPARE(titles(documents()), (QStringList{"BOILER.GRF", "Unit3.SPT"}));
    QCOMPARE(documents().activeDocument()->title(), QString("BOILER.GRF"));
    QVERIFY(qobject_cast<gui::network::GrfCommDoc*>(documents().activeDocument()));
    QCOMPARE(m_session->prompts.fileCaptions, (QStringList{"Open", "Open", "Open"}));
    // The list is newest first, and showing an already-open file does not move it. Had the third
    // Open counted, the order would be {network, scanner}.
    QCOMPARE(AppSettings::recentFiles(), (QStringList{scanner, network}));
    QVERIFY(m_session->notices.shown.empty());

    // The recent-file list is in the File menu and opens what it names.
    QCOMPARE(frame().action("actionRecentFile2")->text(), "&2 " + network);
    documents().close(*documents().activeDocument());
    QCOMPARE(titles(documents()), QStringList{"Unit3.SPT"});
    // Opening from the recent list really loads the file, so its path moves to the front of the
    // list.
    frame().action("actionRecentFile2")->trigger();
    QCOMPARE(documents().activeDocument()->path(), network);
    QCOMPARE(AppSettings::recentFiles(), (QStringList{network, scanner}));
}

void MainFrameDocumentsTest::openRefusesWhatItCannotOpen_data() {
    // Two ways to fail: an unknown extension on a file that exists, and a known extension on a
    // file that is not there. Both give the same notice.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("unknown type") << "notes.txt" << true;
    QTest::newRow("file not there") << "Gone.grf" << false;
}

void MainFrameDocumentsTest::openRefusesWhatItCannotOpen() {
    QFETCH(QString, name);
    QFETCH(bool, exists);
    const QString path = m_session->file(name);
    // Only the unknown-type row writes a file, so its refusal cannot come from the file being
    // absent.
    if (exists) {
        guitest::writeTextFile(path);
    }
    m_session->prompts.files = {path};
    trigger("actionOpen");
    QVERIFY(documents().documents().isEmpty());
    QCOMPARE(m_session->notices.captions(), QStringList{"File Open Error"});
    // Only the notice text's first line is checked: the path followed by a newline.
    QVERIFY(m_session->notices.texts()[0].startsWith(path + "\n"));
    QVERIFY(AppSettings::recentFiles().isEmpty());
}

void MainFrameDocumentsTest::saveAsWritesTheFileAndTheRecentList() {
    AppSettings::setInteger(setting::DONT_SHOW_NEW_FILE, 1);
    trigger("actionNew");
    Document* network = documents().activeDocument();
    // The type's extension is added to a name given without one.
    m_session->prompts.files = {m_session->file("Kiln")};
    trigger("actionSaveAs");
    const QString saved = m_session->file("Kiln.grf");
    // The Save As prompt proposes the document's current title.
    QCOMPARE(m_session->prompts.proposedPaths, QStringList{"temp.grf"});
    QVERIFY(QFileInfo(saved).size() > 0);
    QCOMPARE(network->path(), saved);
    QCOMPARE(network->title(), QString("Kiln.grf"));
    QCOMPARE(documents().windowOf(*network)->windowTitle(), QString("Kiln.grf"));
    // Saving clears the modified flag and puts the path in the first recent slot.
    QVERIFY(!network->isModified());
    QCOMPARE(AppSettings::recentFiles(), QStringList{saved});
    QCOMPARE(frame().action("actionRecentFile1")->text(), "&1 " + saved);

    // Save of a saved document asks nothing.
    network->setModified(true);
    // A document that already has a path is written without a prompt, so the prompt count stays at
    // 1.
    trigger("actionSave");
    QCOMPARE(m_session->prompts.fileCaptions.size(), 1);
    QVERIFY(!network->isModified());
}

void MainFrameDocumentsTest::closeAsksAboutChangesAndCancelKeepsTheDocument() {
    AppSettings::setInteger(setting::DONT_SHOW_NEW_FILE, 1);
    trigger("actionNew");
    Document* network = documents().activeDocument();
    network->setModified(true);

    // A modified document triggers one Yes/No/Cancel question whose caption is the program's name
    // and version. Cancel leaves the document open.
    m_session->notices.answers = {NoticeAnswer::Cancel};
    trigger("actionClose");
    QCOMPARE(documents().documents().size(), 1);
    QCOMPARE(m_session->notices.shown.size(), std::size_t(1));
    QCOMPARE(m_session->notices.captions()[0], QString("Talvo Software 7.1"));
    QCOMPARE(m_session->notices.texts()[0], QString("Save changes to temp.grf?"));
    QCOMPARE(m_session->notices.shown[0].buttons, NoticeButtons::YesNoCancel);

    // Yes, then the Save As prompt cancelled: still open.
    m_session->notices.answers = {NoticeAnswer::Yes};
    trigger("actionClose");
    QCOMPARE(documents().documents().size(), 1);
    QCOMPARE(m_session->prompts.fileCaptions, QStringList{"Save As"});

    // No discards the changes and closes the document. With no document left, Close is disabled.
    m_session->notices.answers = {NoticeAnswer::No};
    trigger("actionClose");
    QVERIFY(documents().documents().isEmpty());
    QVERIFY(frame().mdiArea()->subWindowList().isEmpty());
    QVERIFY(!frame().action("actionClose")->isEnabled());
}

void MainFrameDocumentsTest::closeBoxAndExitGoThroughTheSameQuestion() {
    AppSettings::setInteger(setting::DONT_SHOW_NEW_FILE, 1);
    trigger("actionNew");
    trigger("actionNew");
    // Only the first network is modified, so each pass through the closing path asks at most one
    // question.
    documents().documents()[0]->setModified(true);

    QMdiSubWindow* first = documents().windowOf(*documents().documents()[0]);
    m_session->notices.answers = {NoticeAnswer::Cancel};
    // The test does not rely on the question appearing during close(). It waits for the notice and
    // runs pending events before checking that the window survived.
    first->close();
    QVERIFY(guitest::waitFor([&] { return !m_session->notices.shown.empty(); }));
    QCoreApplication::processEvents();
    QCOMPARE(documents().documents().size(), 2);
    QVERIFY(first->isVisible());

    // Exit cancelled at the question: the program stays.
    m_session->notices.answers = {NoticeAnswer::Cancel};
    // Exit passes through the same question, and Cancel keeps the program and both documents.
    trigger("actionExit");
    QVERIFY(frame().isVisible());
    QCOMPARE(documents().documents().size(), 2);

    m_session->notices.answers = {NoticeAnswer::No};
    trigger("actionExit");
    QVERIFY(!frame().isVisible());
    QVERIFY(documents().documents().isEmpty());
    // The three notices are the close box, the cancelled Exit and the final Exit. The unmodified
    // second network adds none.
    QCOMPARE(m_session->notices.shown.size(), std::size_t(3));
}

void MainFrameDocumentsTest::documentThatRefusesToCloseIsNotAsked() {
    auto* document = qobject_cast<TestDocument*>(documents().newDocument(testTemplate()));
    QVERIFY(document == nullptr);
    // Looked up with an upper-case extension, this gives the registered template that newDocument
    // accepts.
    const DocumentTemplate* type = documents().templateFor("x.TST");
    QVERIFY(type);
    document = qobject_cast<TestDocument*>(documents().newDocument(*type));
    QVERIFY(document);
    // The first untitled document of type "Test" is named Test1.
    QCOMPARE(document->title(), QString("Test1"));
    document->setModified(true);
    document->allowClose = false;
    // A refusing document is not asked about its changes: close returns false, shows no notice and
    // does not call closed().
    QVERIFY(!documents().close(*document));
    QVERIFY(m_session->notices.shown.empty());
    QCOMPARE(document->closedCalls, 0);

    document->allowClose = true;
    m_session->notices.answers = {NoticeAnswer::No};
    // Watches for the document's deletion, because a successful close destroys it.
    QPointer<TestDocument> watched(document);
    QVERIFY(documents().close(*document));
    QVERIFY(watched.isNull());
}

void MainFrameDocumentsTest::closingWithoutQuestionsAsksNothingAndSavesNothing() {
    const DocumentTemplate* type = documents().templateFor("x.tst");
    QVERIFY(type);
    auto* changed = qobject_cast<TestDocument*>(documents().newDocument(*type));
    auto* refusing = qobject_cast<TestDocument*>(documents().newDocument(*type));
    QVERIFY(changed && refusing);
    changed->setModified(true);
    refusing->allowClose = false;
    // Reset here because the static count survives from earlier test functions.
    TestDocument::quietlyClosed = 0;
    const QPointer<TestDocument> watched(refusing);

    // Returns the titles of the modified documents only. Every document is closed anyway, the
    // refusing one included, and each gets closedWithoutQuestions, giving a count of 2. The main
    // window is then hidden.
    QCOMPARE(frame().closeWithoutQuestions(), QStringList{changed->title()});
    QVERIFY(m_session->notices.shown.empty());
    QVERIFY(m_session->prompts.dialogNames.isEmpty());
    QVERIFY(documents().documents().isEmpty());
    QVERIFY(watched.isNull());
    QCOMPARE(TestDocument::quietlyClosed, 2);
    QVERIFY(!frame().isVisible());
}

void MainFrameDocumentsTest::viewMenusJoinTheMenuBarWhileTheirWindowIsCurrent() {
    // The main window's own menus before any view adds to them.
    const QStringList ownMenus = menuBarTitles(frame());
    const DocumentTemplate* type = documents().templateFor("x.tst");
    Document* document = documents().newDocument(*type);
    QVERIFY(document);

    QStringList expected = ownMenus;
    // The view's own menu goes just before "&Window".
    expected.insert(ownMenus.indexOf("&Window"), "Test &Scanners");
    QCOMPARE(menuBarTitles(frame()), expected);
    QMenu* view = frame().findChild<QMenu*>("menuView");
    const QWidget* testView = documents().viewOf(*document);
    QAction* testLog = testView->findChild<QAction*>("actionTestLog");
    QAction* testFaults = testView->findChild<QAction*>("actionTestFaults");
    QAction* testPrint = testView->findChild<QAction*>("actionPrint");
    QVERIFY(view->actions().contains(testLog));
    QVERIFY(view->actions().contains(testFaults));
    // The view's Print stays out of the View menu, because it is reached through File > Print.
    QVERIFY(!view->actions().contains(testPrint));
    // File > Print runs the view's printing, and only the main window's item
    // answers Ctrl+P.
    QVERIFY(frame().action("actionPrint")->isEnabled());
    QVERIFY(testPrint->shortcut().isEmpty());
    trigger("actionPrint");
    // File > Print reached the view's action exactly once.
    QCOMPARE(qobject_cast<TestDocument*>(document)->printCalls, 1);

    // Another window's view brings its own commands instead.
    AppSettings::setInteger(setting::DONT_SHOW_NEW_FILE, 1);
    // The new network's window becomes current, so the test view's menus, items and print takeover
    // are all withdrawn.
    trigger("actionNew");
    QVERIFY(!menuBarTitles(frame()).contains("Test &Scanners"));
    QVERIFY(!view->actions().contains(testLog));
    QVERIFY(!view->actions().contains(testFaults));
    QCOMPARE(testPrint->shortcut(), QKeySequence(QKeySequence::Print));
    QVERIFY(!frame().action("actionPrint")->isEnabled());
    // A network adds its "Log File".
    QCOMPARE(view->actions().last()->objectName(), QString("actionLogFile"));

    // Making the test window current again brings back the same menu bar.
    frame().mdiArea()->setActiveSubWindow(documents().windowOf(*document));
    QCOMPARE(menuBarTitles(frame()), expected);
    m_session->notices.answers = {NoticeAnswer::No};
    // Closing the current document leaves the network's window current, with its own View items.
    documents().close(*document);
    QVERIFY(frame().mdiArea()->currentSubWindow());
    QVERIFY(!menuBarTitles(frame()).contains("Test &Scanners"));
    QCOMPARE(view->actions().last()->objectName(), QString("actionLogFile"));
    m_session->notices.answers = {NoticeAnswer::No};
    // After every window closes, only the main window's menus remain and the View menu falls back
    // to its two items.
    documents().closeAll();
    QCOMPARE(menuBarTitles(frame()), ownMenus);
    // The program's own: replay files and the change record.
    QCOMPARE(view->actions().size(), 2);
    QCOMPARE(view->actions().last()->objectName(), QString("actionChangeRecord"));
}

GUITEST_MAIN(MainFrameDocumentsTest)
#include "MainFrameDocumentsTest.moc"
