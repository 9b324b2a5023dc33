// The network window's scanner context menus on the simulator's line: where
// they open, what they hold and grey, their commands on the selected icon, and
// Setup/Program's bookkeeping and File Editor hand-over through the hook the
// File Editor installs (here a plain window standing in for it).
#include "gui/network/FileEditorHost.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/GrfCommView.h"
#include "gui/network/ScannerMenus.h"
#include "support/AppTestSupport.h"
#include "support/GrfCommViewSupport.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

using gui::network::FileEditorHost;
using gui::network::FileEditorSetup;
using gui::network::FlameIcon;
using gui::network::GrfCommDoc;
using gui::network::GrfCommView;
using gui::network::NetworkFileEditor;

namespace {

// What the network window sees of a File Editor: a window, and a record of
// what the window asked of it.
class StandInEditor : public NetworkFileEditor {
public:
    explicit StandInEditor(const FileEditorSetup& setup) : setup(setup) { window.resize(200, 100); }

    QWidget* widget() override { return &window; }
    bool silent() const override { return false; }
    void setSilent(bool) override {}
    core::protocol::ExchangeProcedure* commandProcedure() override { return nullptr; }
    bool programmingEnabled() const override { return programming; }
    bool painted() const override { return wasPainted; }
    void refreshStatus() override { ++refreshes; }
    void endProgrammingMode() override {
        programming = false;
        lockPendingWhenEnded = setup.programming->lockPending();
        ++ends;
    }

    FileEditorSetup setup;
    QWidget window;
    bool programming = setup.programmingEnabled;
    bool wasPainted = false;
    int refreshes = 0;
    int ends = 0;
    bool lockPendingWhenEnded = false;
};

// Client rows of an icon (below its 18-pixel caption) that ask for each menu.
constexpr int CAPTION = 18;
constexpr int TEMPERATURE_ROW = 4;
constexpr int MESSAGES_ROW = 15;
constexpr int SCANNER_ROW = 40;

QStringList texts(const QMenu& menu) {
    QStringList list;
    for (const QAction* action : menu.actions()) {
        list << (action->isSeparator() ? QString("-") : action->text());
    }
    return list;
}

} // namespace

class GrfCommViewMenusTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scannerMenuOpensBelowTheIconWithItsCommands();
    void commandsWithoutTheirWindowsAreGreyedAndSaySo();
    void messagesAndTemperatureMenus();
    void setupProgramIsGreyedWhileTheFileEditorIsShown();
    void setupProgramBookkeepingWithoutAFileEditor();
    void fileEditorIsRefreshedAndEndsProgrammingMode();
    void programmingTimeRunsOnWithoutAnEditor();

private:
    // Opens the menu a right click at `row` of the icon's client area asks
    // for; nullptr when none opened.
    QMenu* rightClick(FlameIcon& icon, int row, const char* menuName);
    void openNetwork();

    std::optional<guitest::ScriptedSession> m_session;
    std::unique_ptr<guitest::ScanLine> m_line;
    guitest::TestServices m_services;
    std::unique_ptr<GrfCommDoc> m_document;
    std::unique_ptr<GrfCommView> m_view;
    std::vector<StandInEditor*> m_editors;
};

void GrfCommViewMenusTest::init() {
    m_session.emplace();
    m_line = std::make_unique<guitest::ScanLine>();
    QVERIFY(m_line->ready());
    // A model 1 scanner (scale from -42 dB) and a model 3+ (from -66 dB).
    QVERIFY(m_line->bus.add({1, 123456, {5, 7}}));
    QVERIFY(m_line->bus.add({4, 712345, {6, 0}}));
    guitest::shortenNetworkIntervals();
    m_editors.clear();
    m_services.password = {};
    FileEditorHost::setFactory([this](const FileEditorSetup& setup) {
        auto editor = std::make_unique<StandInEditor>(setup);
        m_editors.push_back(editor.get());
        return editor;
    });
    // Plain windows stand in for the data windows too.
    FlameIcon::setDataWindowFactory([](FlameIcon&, FlameIcon::DataWindow) { return new QWidget; });
}

void GrfCommViewMenusTest::cleanup() {
    m_view.reset();
    m_document.reset();
    FileEditorHost::setFactory({});
    FlameIcon::setDataWindowFactory({});
    m_line.reset();
    m_session.reset();
}

void GrfCommViewMenusTest::openNetwork() {
    m_document = std::make_unique<GrfCommDoc>();
    QVERIFY(m_document->createNew());
    m_document->record() = guitest::networkRecord({
        {1, "Burner 1", core::network::ICON_BAR, {10, 10}},
        {4, "Burner 4", core::network::ICON_BAR, {150, 10}},
    });
    m_view = std::make_unique<GrfCommView>(*m_document, m_services.on(&m_line->port()));
    QVERIFY(guitest::showNetwork(*m_view));
    QVERIFY(guitest::waitFor([this] {
        return m_view->initialised() && m_view->icons()[0]->poll().statusKnown() &&
               m_view->icons()[1]->poll().statusKnown();
    }));
}

QMenu* GrfCommViewMenusTest::rightClick(FlameIcon& icon, int row, const char* menuName) {
    QTest::mouseClick(&icon, Qt::RightButton, {}, QPoint(50, CAPTION + row));
    QMenu* menu = nullptr;
    guitest::waitFor(
        [&] {
            menu = icon.findChild<QMenu*>(menuName);
            return menu && menu->isVisible();
        },
        1000);
    return menu;
}

void GrfCommViewMenusTest::scannerMenuOpensBelowTheIconWithItsCommands() {
    openNetwork();
    FlameIcon& icon = *m_view->icons()[1];
    QMenu* menu = rightClick(icon, SCANNER_ROW, "menu144");
    QVERIFY(menu);
    QCOMPARE(m_view->selectedAddress(), 4);
    QCOMPARE(menu->pos(), icon.mapToGlobal(QPoint(0, 28)));
    QCOMPARE(texts(*menu),
             (QStringList{"Setup/Program", "View Scanner File", "Flame Frequency", "Current Status",
                          "Refresh Connection", "Replace Scanner...", "-", "Signal Bar Bottom..."}));
    QVERIFY(menu->actions().front()->isEnabled());
    const auto* files = menu->findChild<QMenu*>("menuViewScannerFile");
    QVERIFY(files);
    QCOMPARE(texts(*files), (QStringList{"File A", "File B", "File C", "File D"}));

    // Each command acts on the selected icon only.
    const core::network::IconPoll& poll = icon.poll();
    files->actions()[1]->trigger();
    QCOMPARE(poll.viewedLetter(), 'B');
    QVERIFY(poll.windowWanted(core::network::DataWindow::DetailedStatus));
    m_view->findChild<QAction*>("actionCurrentStatus")->trigger();
    QCOMPARE(poll.viewedLetter(), 'E');
    m_view->findChild<QAction*>("actionFlameFrequency")->trigger();
    QVERIFY(poll.windowWanted(core::network::DataWindow::Spectrum));
    m_view->scannerCommand(32793);
    QVERIFY(poll.windowWanted(core::network::DataWindow::FlameSignal));
    QVERIFY(!m_view->icons()[0]->poll().windowWanted(core::network::DataWindow::Spectrum));
    QCOMPARE(m_view->icons()[0]->poll().viewedLetter(), '\0');
    menu->close();

    // Refresh Connection asks the scanner who it is again. The tick is held
    // so that its own periodic refresh keeps out of the way.
    m_view->findChild<QTimer*>("networkTick")->stop();
    const core::network::IconPoll& other = m_view->icons()[0]->poll();
    QVERIFY(guitest::waitFor([&] {
        for (FlameIcon* each : m_view->icons()) {
            each->pollStep();
        }
        return !poll.identityRequested() && !other.identityRequested();
    }));
    m_view->scannerMenus().refreshConnectionAction()->trigger();
    QVERIFY(poll.identityRequested());
    QCOMPARE(poll.errorCount(), 0);
    QVERIFY(!other.identityRequested());
    // Refresh Serial Numbers asks every scanner.
    m_view->findChild<QAction*>("actionRefreshSerialNumbers")->trigger();
    QVERIFY(other.identityRequested());
}

void GrfCommViewMenusTest::commandsWithoutTheirWindowsAreGreyedAndSaySo() {
    FileEditorHost::setFactory({});
    FlameIcon::setDataWindowFactory({});
    openNetwork();
    FlameIcon& icon = *m_view->icons()[1];
    QMenu* menu = rightClick(icon, SCANNER_ROW, "menu144");
    QVERIFY(menu);
    auto* files = menu->findChild<QMenu*>("menuViewScannerFile");
    QVERIFY(files);
    QVERIFY(menu->toolTipsVisible());
    QVERIFY(files->toolTipsVisible());

    const struct {
        const char* name;
        bool built;
    } commands[] = {
        {"actionSetupProgram", false},  {"actionViewFileA", false},        {"actionViewFileB", false},
        {"actionViewFileC", false},     {"actionViewFileD", false},        {"actionFlameFrequency", false},
        {"actionCurrentStatus", false}, {"actionRefreshConnection", true}, {"actionSignalBarBottom", true},
    };
    for (const auto& command : commands) {
        const auto* action = m_view->findChild<QAction*>(command.name);
        QVERIFY2(action, command.name);
        QVERIFY2(action->isEnabled() == command.built, command.name);
        QVERIFY2((action->toolTip() == "Not available yet") != command.built, command.name);
    }

    // Hovering a greyed command shows why.
    QAction* currentStatus = m_view->findChild<QAction*>("actionCurrentStatus");
    const QPoint at = menu->actionGeometry(currentStatus).center();
    QHelpEvent hover(QEvent::ToolTip, at, menu->mapToGlobal(at));
    QCoreApplication::sendEvent(menu, &hover);
    QCOMPARE(QToolTip::text(), QString("Not available yet"));
    QToolTip::hideText();

    // Chosen anyway (a shortcut, a script), they do nothing.
    currentStatus->trigger();
    m_view->findChild<QAction*>("actionFlameFrequency")->trigger();
    QCOMPARE(icon.poll().viewedLetter(), '\0');
    QVERIFY(!icon.poll().windowWanted(core::network::DataWindow::Spectrum));
    menu->close();
}

void GrfCommViewMenusTest::messagesAndTemperatureMenus() {
    QVERIFY(m_line->bus.setFlame(1, false));
    QVERIFY(m_line->bus.setReason(1, 7));
    openNetwork();
    FlameIcon& icon = *m_view->icons()[0];
    QVERIFY(guitest::waitFor([&] { return icon.poll().flameState() == core::network::FlameState::Off; }));

    QMenu* firstOut = rightClick(icon, MESSAGES_ROW, "menu222");
    QVERIFY(firstOut);
    QCOMPARE(firstOut->title(), QString("Scanner Messages"));
    QCOMPARE(texts(*firstOut), (QStringList{"First Out - Reason for Flame Off:", "Signal Below Threshold"}));
    QCOMPARE(firstOut->pos(), icon.mapToGlobal(QPoint(0, 12)));
    firstOut->close();

    // A critical fault with a remote-file-select error.
    QVERIFY(m_line->bus.setFaultWord(1, 0x80 | 0x400000));
    QVERIFY(guitest::waitFor(
        [&] { return icon.poll().flameState() == core::network::FlameState::CriticalFault; }));
    QMenu* fault = rightClick(icon, MESSAGES_ROW, "menu223");
    QVERIFY(fault);
    QCOMPARE(texts(*fault),
             (QStringList{"Scanner Fault:", "Critical Scanner Fault: Remote File Select Error"}));
    fault->close();

    // With the flame on there is nothing to say.
    QVERIFY(m_line->bus.setFaultWord(1, 0));
    QVERIFY(m_line->bus.setFlame(1, true));
    QVERIFY(guitest::waitFor([&] { return icon.poll().flameState() == core::network::FlameState::On; }));
    QTest::mouseClick(&icon, Qt::RightButton, {}, QPoint(50, CAPTION + MESSAGES_ROW));
    QTest::qWait(100);
    QVERIFY(!icon.findChild<QMenu*>("menu222") && !icon.findChild<QMenu*>("menu223"));

    QMenu* temperature = rightClick(icon, TEMPERATURE_ROW, "menu224");
    QVERIFY(temperature);
    QCOMPARE(texts(*temperature), QStringList{"Internal Scanner Temperature (176F/80C Max)"});
    QCOMPARE(temperature->pos(), icon.mapToGlobal(QPoint(0, 12)));
    temperature->close();
}

void GrfCommViewMenusTest::setupProgramIsGreyedWhileTheFileEditorIsShown() {
    m_services.password = gui::services::PasswordVerifier::fromPassword("burner");
    openNetwork();
    FlameIcon& icon = *m_view->icons()[1];
    QMenu* menu = rightClick(icon, SCANNER_ROW, "menu144");
    QVERIFY(menu);
    QAction* setup = m_view->scannerMenus().setupProgramAction();
    setup->trigger();
    menu->close();
    QCOMPARE(m_editors.size(), std::size_t{1});
    StandInEditor& editor = *m_editors.front();
    QCOMPARE(m_view->fileEditorHost().editor(), static_cast<NetworkFileEditor*>(&editor));
    QVERIFY(editor.window.isVisible());
    QCOMPARE(editor.setup.address, 4);
    QCOMPARE(editor.setup.name, QString("Burner 4"));
    QCOMPARE(editor.setup.icon, &icon);
    QCOMPARE(editor.setup.network, m_view.get());
    QCOMPARE(editor.setup.model, 2);
    QCOMPARE(editor.setup.signalBottom, -66);
    QVERIFY(!editor.setup.password.isEmpty());
    QVERIFY2(!editor.setup.programmingEnabled, "a password guards programming");

    // While it is on the screen, Setup/Program is greyed and does nothing.
    menu = rightClick(icon, SCANNER_ROW, "menu144");
    QVERIFY(menu);
    QVERIFY(!menu->actions().front()->isEnabled());
    menu->close();
    m_view->setupProgram();
    QCOMPARE(m_editors.size(), std::size_t{1});

    // Hidden, it is replaced by a new one that keeps its programming state.
    editor.programming = true;
    editor.window.hide();
    menu = rightClick(*m_view->icons()[0], SCANNER_ROW, "menu144");
    QVERIFY(menu);
    QVERIFY(menu->actions().front()->isEnabled());
    menu->actions().front()->trigger();
    menu->close();
    QCOMPARE(m_editors.size(), std::size_t{2});
    QCOMPARE(m_view->fileEditorHost().editor(), static_cast<NetworkFileEditor*>(m_editors.back()));
    QCOMPARE(m_editors.back()->setup.address, 1);
    QCOMPARE(m_editors.back()->setup.model, 0);
    QCOMPARE(m_editors.back()->setup.signalBottom, -42);
    QVERIFY(m_editors.back()->setup.programmingEnabled);
}

void GrfCommViewMenusTest::setupProgramBookkeepingWithoutAFileEditor() {
    FileEditorHost::setFactory({});
    openNetwork();
    core::network::NetworkRecord& record = m_document->record();
    record.learn(4).setUnsavedLearning(true);
    record.learn(4).setThreshold(20);
    record.learn(1).setUnsavedLearning(true);
    QCOMPARE(record.signalBottom(4), -54);
    QVERIFY(
        guitest::waitFor([this] { return !m_view->findChild<QTimer*>("networkSettle")->isActive(); }, 3000));
    QVERIFY(!m_document->isModified());

    m_view->select(*m_view->icons()[1]);
    m_view->setupProgram();
    QVERIFY(m_view->fileEditorHost().editor() == nullptr);
    // The model 3+ scanner's code says -66 dB; the learning now belongs to its
    // File Editor, and stays as it was learned.
    QCOMPARE(record.signalBottom(4), -66);
    QVERIFY(m_document->isModified());
    QVERIFY(!record.learn(4).unsavedLearning());
    QCOMPARE(record.learn(4).threshold(), 20);
    QVERIFY(record.learn(1).unsavedLearning());

    // A bottom that agrees already is no change.
    m_document->setModified(false);
    m_view->select(*m_view->icons()[0]);
    record.setSignalBottom(1, -42);
    m_view->setupProgram();
    QVERIFY(!m_document->isModified());
    QVERIFY(!record.learn(1).unsavedLearning());
}

void GrfCommViewMenusTest::fileEditorIsRefreshedAndEndsProgrammingMode() {
    openNetwork();
    m_view->select(*m_view->icons()[0]);
    m_view->setupProgram();
    QCOMPARE(m_editors.size(), std::size_t{1});
    StandInEditor& editor = *m_editors.front();
    QVERIFY2(editor.setup.programmingEnabled, "no password, no lock");

    // Not painted yet: the tick leaves it alone.
    QTest::qWait(100);
    QCOMPARE(editor.refreshes, 0);
    editor.wasPainted = true;
    QVERIFY(guitest::waitFor([&] { return editor.refreshes >= 3; }));

    // The programming timer the editor starts ends programming mode, marked
    // as its doing.
    QCOMPARE(editor.setup.programming, &m_view->fileEditorHost().programming());
    editor.setup.programming->startTimer(std::chrono::milliseconds(30));
    QVERIFY(guitest::waitFor([&] { return editor.ends == 1; }));
    QVERIFY(editor.lockPendingWhenEnded);
    QVERIFY(!editor.setup.programming->lockPending());
    QVERIFY(!editor.programming);
    QTest::qWait(100);
    QCOMPARE(editor.ends, 1);

    // Deleting its scanner's icon closes the editor with it.
    m_view->destroyIcon(m_view->icons()[1]);
    QVERIFY(m_view->fileEditorHost().editor() != nullptr);
    m_view->destroyIcon(m_view->icons()[0]);
    QVERIFY(m_view->fileEditorHost().editor() == nullptr);
}

void GrfCommViewMenusTest::programmingTimeRunsOnWithoutAnEditor() {
    m_services.password = gui::services::PasswordVerifier::fromPassword("burner");
    openNetwork();
    FileEditorHost& host = m_view->fileEditorHost();
    const auto openOn = [this](FlameIcon& icon) -> StandInEditor& {
        m_view->select(icon);
        m_view->setupProgram();
        return *m_editors.back();
    };
    // Programming mode enabled with the password, timed; then the editor
    // goes with its scanner's icon.
    StandInEditor& unlocked = openOn(*m_view->icons()[1]);
    QVERIFY(!unlocked.setup.programmingEnabled);
    unlocked.programming = true;
    host.programming().startTimer(std::chrono::hours(2));
    m_view->destroyIcon(m_view->icons()[1]);
    QVERIFY(host.editor() == nullptr);
    auto* timer = host.findChild<QTimer*>("programmingModeEnd");
    QVERIFY(timer->isActive());
    // The time is not up: the next editor carries on, and so does the one
    // that replaces it.
    StandInEditor& next = openOn(*m_view->icons()[0]);
    QVERIFY(next.setup.programmingEnabled);
    next.window.hide();
    QVERIFY(openOn(*m_view->icons()[0]).setup.programmingEnabled);

    // The time runs out while no editor is open: the next one starts locked.
    host.close();
    host.programming().startTimer(std::chrono::milliseconds(1));
    QVERIFY(guitest::waitFor([&] { return !timer->isActive(); }));
    QVERIFY(!openOn(*m_view->icons()[0]).setup.programmingEnabled);
}

GUITEST_MAIN(GrfCommViewMenusTest)
#include "GrfCommViewMenusTest.moc"
