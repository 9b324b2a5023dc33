// The File Editor opened by Setup/Program on a network window, talking to the
// simulator through a real pseudo-terminal: its caption, its edits as the
// scanner receives them, programming mode and its refusals, Set Active File,
// and how it behaves when the scanner falls silent.
#include "gui/settings/FileEditDia.h"
#include "core/protocol/CommandSet.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/settings/ActiveFileEditRun.h"
#include "core/settings/ConfigWrite.h"
#include "core/settings/SettingsFile.h"
#include "gui/network/FileEditDiaEditor.h"
#include "gui/network/FileEditorHost.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/GrfCommView.h"
#include "gui/services/Intervals.h"
#include "gui/settings/FileEditMenus.h"
#include "gui/settings/FileEditStatusView.h"
#include "sim/ScannerSetup.h"
#include "support/AppTestSupport.h"
#include "support/GrfCommViewSupport.h"
#include "support/PasswordTestVerifier.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <optional>

using gui::network::FileEditorHost;
using gui::network::GrfCommDoc;
using gui::network::GrfCommView;
using gui::settings::FileEditDia;

namespace {

// Bus address of the one simulated scanner. The bus, the network record, the hand-built contexts
// and `activeRecord` all use it.
constexpr int ADDRESS = 1;
// WriteFile frames to the scanner at ADDRESS, as the trace writes them.
const QString FILE_WRITE_FRAME = "01 43 01";

// Reads the simulator's stored settings directly rather than over the line, so checks see what the
// scanner actually kept. The result of `bus.settings` is dereferenced without a check, so a
// scanner must be on the bus at ADDRESS. The returned record is that of whichever file is active,
// which `setActiveFile` can change.
core::settings::FileRecord activeRecord(const sim::Bus& bus) {
    const core::settings::SettingsImage image = *bus.settings(ADDRESS);
    return image.fileRecord(image.activeFile());
}

} // namespace

// Each slot starts from a fresh scripted session, pseudo-terminal line and scanner built by
// `init`, and `cleanup` takes them down again.
class FileEditDiaTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithTheFileAndThenTheScannersIdentity();
    void statusDisplayFollowsTheScanner();
    void lowThresholdIsWarnedOnce();
    void gainConfigurationIsWrittenOnlyWhenItChanges_data();
    void gainConfigurationIsWrittenOnlyWhenItChanges();
    void buttonsOpenTheNetworksDataWindows();
    void sliderReleaseWritesItsCode_data();
    void sliderReleaseWritesItsCode();
    void swappedScannerClosesTheEditor();
    void portClosedUnderTheEditorIsLeftAlone();
    void quickFrequencyClicksAreWrittenOnce();
    void bandwidthClickKeepsTheBandInsideTheRange_data();
    void bandwidthClickKeepsTheBandInsideTheRange();
    void editWithProgrammingOffIsRefused();
    void setActiveFile_data();
    void setActiveFile();
    void silentScannerEndsProgrammingMode();
    void windowStaysResponsiveWhileAnEditRetries();
    void sbScannerChangesOnlyWithFactoryAccess();
    void keyOnTheThresholdSliderWritesItsPosition();
    void backupMenuSavesTheScanner();

private:
    // Runs `edit` on the scanner with a message of the test's own, as another
    // program on the line would.
    bool editOnScanner(const core::settings::ActiveFileEdit& edit);
    void openEditor();
    FileEditDia& editor() const;
    void dragThresholdTo(int position) { dragTo("thresholdSlider", position); }
    void dragTo(const char* slider, int position);
    bool identityShown() const;

    // Scripted notices and prompts. It is held in an optional so that `init` can emplace a new one
    // and `cleanup` can end it after the line.
    std::optional<guitest::ScriptedSession> m_session;
    // The pseudo-terminal with its port and the simulator bus. Frame counts and stored settings
    // are read from here.
    std::unique_ptr<guitest::ScanLine> m_line;
    // The password verifier and the port handed to the view. Tests change the password before
    // calling `openEditor`.
    guitest::TestServices m_services;
    // Made by `openEditor`. The view is built on the document, so `cleanup` resets the view before
    // the document.
    std::unique_ptr<GrfCommDoc> m_document;
    std::unique_ptr<GrfCommView> m_view;
};

// Order matters here. The session and line come first, then the scanner is added with serial
// 123456 and firmware 5.7, which the captions check. The factory makes `setupProgram` open a
// FileEditDia.
void FileEditDiaTest::init() {
    m_session.emplace();
    m_line = std::make_unique<guitest::ScanLine>();
    QVERIFY(m_line->ready());
    QVERIFY(m_line->bus.add({ADDRESS, 123456, {5, 7}}));
    // Keeps the polls, retries and timeouts short enough for the waits below. `cleanup` puts the
    // defaults back.
    guitest::shortenNetworkIntervals();
    // No password, so the editor opens with programming enabled. `editWithProgrammingOffIsRefused`
    // sets one before opening.
    m_services.password = {};
    FileEditorHost::setFactory(gui::network::fileEditDiaFactory());
}

// The view and document go first, since they hold the port. The factories and intervals are
// restored so nothing carries into the next slot. The line is checked for retired messages before
// it is destroyed.
void FileEditDiaTest::cleanup() {
    m_view.reset();
    m_document.reset();
    FileEditorHost::setFactory({});
    gui::network::FlameIcon::setDataWindowFactory({});
    gui::services::intervals() = gui::services::Intervals{};
    if (m_line) {
        QVERIFY(m_line->keepsNothingRetired());
    }
    m_line.reset();
    m_session.reset();
}

// Registers a priority message and runs the whole edit through `runEditToEnd`. The message is then
// passed back to the port through `retire`. The result is true only for a Written outcome. Tests
// use it to put a state on the scanner before the editor opens, so the editor first meets that
// state in a status.
bool FileEditDiaTest::editOnScanner(const core::settings::ActiveFileEdit& edit) {
    auto message = std::make_unique<core::link::CommMessage>();
    m_line->port().Register(*message, true);
    core::protocol::ExchangeProcedure procedure(m_line->port(), *message);
    const core::settings::EditRunResult result = core::settings::runEditToEnd(procedure, ADDRESS, edit, {});
    m_line->port().retire(std::move(message));
    return result.outcome == core::settings::EditRunOutcome::Written;
}

// Builds a network of one icon named "Burner 1" at ADDRESS and shows its view. It then selects the
// icon and runs Setup/Program, ending once the editor's window is exposed.
void FileEditDiaTest::openEditor() {
    m_document = std::make_unique<GrfCommDoc>();
    QVERIFY(m_document->createNew());
    m_document->record() = guitest::networkRecord({{ADDRESS, "Burner 1", core::network::ICON_BAR, {10, 10}}});
    m_view = std::make_unique<GrfCommView>(*m_document, m_services.on(&m_line->port()));
    QVERIFY(guitest::showNetwork(*m_view));
    // Waits for the first poll to give a status before selecting, so the editor is made from a
    // scanner already known.
    QVERIFY(guitest::waitFor(
        [this] { return m_view->initialised() && m_view->icons()[0]->poll().statusKnown(); }));
    m_view->select(*m_view->icons()[0]);
    m_view->setupProgram();
    QVERIFY(m_view->fileEditorHost().editor() != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&editor()));
}

// Only valid after `openEditor` has made an editor; otherwise the pointer chain has nothing behind
// it.
FileEditDia& FileEditDiaTest::editor() const {
    return *qobject_cast<FileEditDia*>(m_view->fileEditorHost().editor()->widget());
}

// The caption gains its serial part only once the scanner's identity has been read. A full example
// is checked in the first test.
bool FileEditDiaTest::identityShown() const {
    return editor().windowTitle().contains(" - SN: ");
}

// Press, move, then release, the way a mouse drag would. Moving while held down is what lets the
// release be the step that starts a write.
void FileEditDiaTest::dragTo(const char* name, int position) {
    auto* slider = editor().findChild<QSlider*>(name);
    QVERIFY(slider);
    slider->setSliderDown(true);
    slider->setSliderPosition(position);
    slider->setSliderDown(false);
}

void FileEditDiaTest::opensWithTheFileAndThenTheScannersIdentity() {
    openEditor();
    FileEditDia& dia = editor();
    // The file part comes from the first status and the identity part comes later, so each is
    // waited for separately.
    QVERIFY(guitest::waitFor([&] { return dia.windowTitle().startsWith("Burner 1 - File A"); }));
    QVERIFY(guitest::waitFor([&] { return identityShown(); }));
    // Name, file letter (A for file 0), serial 123456, and firmware 5.7 from the setup given to
    // the bus in `init`.
    QCOMPARE(dia.windowTitle(), QString("Burner 1 - File A - SN: 123456 - FW: 5.7"));

    // Without a password programming mode starts enabled.
    QVERIFY(dia.programmingEnabled());
    QCOMPARE(dia.findChild<QPushButton*>("enableProgramming")->text(), QString("Lock Settings"));
    QVERIFY(!dia.findChild<QCheckBox*>("settingsLocked")->isChecked());

    // The live status is shown: a model 1 scanner's scale, the flame group.
    QCOMPARE(dia.statusView().bars().labels().front(), QString(" 12"));
    QCOMPARE(dia.statusView().bars().labels().back(), QString("-42"));
    QVERIFY(dia.findChild<QGroupBox*>("flameGroup")->title().startsWith("Flame O"));

    // Every menu's commands are there, Learn with the network's learn record.
    QVERIFY(dia.menus().saveScannerFile()->isEnabled());
    QVERIFY(dia.menus().restoreScannerFile()->isEnabled());
    QVERIFY(dia.menus().command(gui::settings::ConfigCommand::RemoteFileSelect)->isEnabled());
    // Looked up by object name. QVERIFY2 names whichever action is missing or disabled.
    for (const char* name : {"actionViewIdentity", "actionViewDetailedStatus"}) {
        const auto* action = dia.findChild<QAction*>(name);
        QVERIFY2(action && action->isEnabled(), name);
    }
    const auto* learn = dia.findChild<QAction*>("actionLearnGain");
    QVERIFY(learn->isEnabled());
    // The fourth file's entry, counting from 0.
    QVERIFY(dia.menus().setActiveFile(3)->isEnabled());
    QVERIFY(dia.findChild<QMenu*>("menuBackup")->toolTipsVisible());
}

// The scanner's state is set before opening, so the very first status the editor shows already
// carries flame off, 50 C and a fault.
void FileEditDiaTest::statusDisplayFollowsTheScanner() {
    QVERIFY(m_line->bus.setFlame(ADDRESS, false));
    QVERIFY(m_line->bus.setTemperature(ADDRESS, 50));
    // Any nonzero fault word here ticks the fault box, and setting it back to 0 later clears the
    // box.
    QVERIFY(m_line->bus.setFaultWord(ADDRESS, 0x0100));
    openEditor();
    FileEditDia& dia = editor();
    const auto* flameGroup = dia.findChild<QGroupBox*>("flameGroup");
    QVERIFY(guitest::waitFor([&] { return flameGroup->title() == "Flame Off"; }));
    QCOMPARE(dia.statusView().bars().flickerColour(), gui::settings::FLICKER_FLAME_OFF);
    QCOMPARE(dia.statusView().picture().shown(), gui::settings::FlamePicture::Shown::FlameOff);
    // 50 C shown with its Fahrenheit value, 50 × 9/5 + 32 = 122.
    QCOMPARE(dia.findChild<QLabel*>("temperature")->text(), QString("Temperature: 50 C  (122 F)"));
    QVERIFY(dia.findChild<QCheckBox*>("fault")->isChecked());
    // A model 1 scanner has no maximum automatic gain.
    QVERIFY(dia.findChild<QWidget*>("maxAutoGainBox")->isHidden());

    // The threshold shown is the scanner's, with one decimal.
    const double threshold = (activeRecord(m_line->bus).threshold() - 232) * 0.25;
    QCOMPARE(dia.findChild<QLabel*>("thresholdValue")->text(), QString::asprintf("%5.1f", threshold));

    QVERIFY(m_line->bus.setFlame(ADDRESS, true));
    QVERIFY(m_line->bus.setFaultWord(ADDRESS, 0));
    QVERIFY(guitest::waitFor([&] { return flameGroup->title() == "Flame On"; }));
    QCOMPARE(dia.statusView().bars().flickerColour(), gui::settings::FLICKER_FLAME_ON);
    QCOMPARE(dia.statusView().picture().shown(), gui::settings::FlamePicture::Shown::Flame);
    QVERIFY(guitest::waitFor([&] { return !dia.findChild<QCheckBox*>("fault")->isChecked(); }));
    // Across the whole test, neither status change nor the stored threshold raised a notice.
    QCOMPARE(m_session->notices.shown.size(), std::size_t{0});
}

void FileEditDiaTest::lowThresholdIsWarnedOnce() {
    // -40 dB: within 3 dB of a model 1 scanner's -42 dB axis.
    QVERIFY(editOnScanner(core::settings::ThresholdEdit{72}));
    openEditor();
    QVERIFY(guitest::waitFor([&] { return !m_session->notices.shown.empty(); }));
    QCOMPARE(m_session->notices.captions(), QStringList{"Threshold Warning"});
    QCOMPARE(m_session->notices.texts(), QStringList{"Low thresholds values not recomended"});
    QCOMPARE(m_session->notices.shown.front().icon, core::NoticeIcon::Warning);

    // Every status after shows the same threshold; the warning stays given.
    const int polls = m_line->framesReceived("01 41 00 00");
    QVERIFY(guitest::waitFor([&] { return m_line->framesReceived("01 41 00 00") > polls + 10; }));
    QCOMPARE(m_session->notices.shown.size(), std::size_t{1});
}

void FileEditDiaTest::gainConfigurationIsWrittenOnlyWhenItChanges_data() {
    QTest::addColumn<bool>("clickTheStateInForce");
    QTest::newRow("the other state") << false;
    QTest::newRow("the state in force") << true;
}

// Clicking the box already in force must start no write. Clicking the other box must write exactly
// once and flip the scanner's gain configuration.
void FileEditDiaTest::gainConfigurationIsWrittenOnlyWhenItChanges() {
    QFETCH(bool, clickTheStateInForce);
    const bool automatic = activeRecord(m_line->bus).automaticGain();
    openEditor();
    QVERIFY(guitest::waitFor([&] { return identityShown() && editor().fileNumber() == 0; }));
    // If automatic gain is on, "automatic" is in force and "manual" is the other box; if it is
    // off, the reverse.
    const char* box = (automatic == clickTheStateInForce) ? "automatic" : "manual";
    auto* check = editor().findChild<QCheckBox*>(box);
    // The box is clicked only once it shows the scanner's state, or the click could race the first
    // status.
    QVERIFY(guitest::waitFor([&] { return check->isChecked() == clickTheStateInForce; }));
    check->click();
    // The 300 ms wait gives any write time to reach the scanner. The box must also stay checked
    // after the click.
    if (clickTheStateInForce) {
        QVERIFY(!editor().editBusy());
        QVERIFY(check->isChecked());
        QTest::qWait(300);
        QCOMPARE(m_line->framesReceived(FILE_WRITE_FRAME), 0);
        QCOMPARE(activeRecord(m_line->bus).automaticGain(), automatic);
    } else {
        // One write frame, with the editor no longer busy, marks the end of the edit; only then is
        // the stored record compared.
        QVERIFY(guitest::waitFor(
            [&] { return m_line->framesReceived(FILE_WRITE_FRAME) == 1 && !editor().editBusy(); }));
        QCOMPARE(activeRecord(m_line->bus).automaticGain(), !automatic);
        QVERIFY(guitest::waitFor([&] { return check->isChecked(); }));
    }
}

void FileEditDiaTest::buttonsOpenTheNetworksDataWindows() {
    // A plain QWidget stands in for every data window, so only the poll's wanted flags are
    // checked. Each control sets the flag of its own window and leaves the others as they were.
    gui::network::FlameIcon::setDataWindowFactory(
        [](gui::network::FlameIcon&, gui::network::FlameIcon::DataWindow) { return new QWidget; });
    openEditor();
    const core::network::IconPoll& poll = m_view->icons()[0]->poll();
    QVERIFY(!poll.windowWanted(core::network::DataWindow::Spectrum));
    editor().findChild<QPushButton*>("flameFrequencyResponse")->click();
    QVERIFY(poll.windowWanted(core::network::DataWindow::Spectrum));
    QVERIFY(!poll.windowWanted(core::network::DataWindow::DetailedStatus));
    editor().findChild<QPushButton*>("detailedStatus")->click();
    QVERIFY(poll.windowWanted(core::network::DataWindow::DetailedStatus));
    // The View menu asks for the flame signal window the same way.
    QVERIFY(!poll.windowWanted(core::network::DataWindow::FlameSignal));
    editor().findChild<QAction*>("actionViewFlameSignal")->trigger();
    QVERIFY(poll.windowWanted(core::network::DataWindow::FlameSignal));
}

void FileEditDiaTest::sliderReleaseWritesItsCode_data() {
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("code");
    // +12 dB at the top is above the highest code: clamped.
    QTest::newRow("threshold at the top") << "thresholdSlider" << 0 << 255;
    // 100 - 30 from the bottom of a -42 dB scale (k = 100 / 54):
    // (70 - 77.8) / 1.85 = -4.2 dB, trunc(-16.8 + 232).
    QTest::newRow("threshold inside the scale") << "thresholdSlider" << 30 << 215;
    // trunc(250 - (100 - 50) x 2.2445)
    QTest::newRow("manual gain") << "gainSlider" << 50 << 137;
}

// The gain slider is enabled only once it can be used. For the gain row, the scanner is first
// switched to manual gain, and the wait includes the slider becoming enabled.
void FileEditDiaTest::sliderReleaseWritesItsCode() {
    QFETCH(QString, slider);
    QFETCH(int, position);
    QFETCH(int, code);
    const bool gain = slider == "gainSlider";
    if (gain) {
        QVERIFY(
            editOnScanner(core::settings::GainConfigurationEdit{core::settings::GainConfiguration::Manual}));
    }
    openEditor();
    QVERIFY(guitest::waitFor([&] {
        return identityShown() && editor().fileNumber() == 0 &&
               editor().findChild<QSlider*>(qPrintable(slider))->isEnabled();
    }));
    // Counted just before the drag, so exactly one more write frame proves a single write.
    const int writes = m_line->framesReceived(FILE_WRITE_FRAME);
    dragTo(qPrintable(slider), position);
    QVERIFY(guitest::waitFor(
        [&] { return m_line->framesReceived(FILE_WRITE_FRAME) == writes + 1 && !editor().editBusy(); }));
    const core::settings::FileRecord record = activeRecord(m_line->bus);
    // Both codes are uint8_t, widened with int{} so QCOMPARE matches the table's int column.
    QCOMPARE(int{gain ? record.manualGain() : record.threshold()}, code);
}

// There is no network view here: the dialog gets a hand-built context, and the test calls
// `refreshStatus` itself on every check of the waits.
void FileEditDiaTest::swappedScannerClosesTheEditor() {
    // Made as a network window would, but with a status copy from a scanner of
    // another generation than the one that answers.
    gui::settings::FileEditContext context;
    context.address = ADDRESS;
    context.name = "Burner 1";
    context.status.bytes[core::protocol::STATUS_ADDRESS] = ADDRESS;
    // The status copy the dialog starts from carries this hardware byte. The scanner that answers
    // reports a different generation, so the dialog must close itself.
    context.status.bytes[core::protocol::STATUS_HARDWARE] = 0x20;
    context.port = &m_line->port();
    context.registerMessage = [this](core::link::CommMessage& message, bool priority) {
        m_line->port().Register(message, priority);
    };
    FileEditDia dia(context);
    dia.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dia));
    QVERIFY(guitest::waitFor([&] {
        dia.refreshStatus();
        return dia.isHidden();
    }));
    // Closing on a generation change ends the dialog as Accepted.
    QCOMPARE(dia.result(), int{QDialog::Accepted});
    // Shown again it stays: the generation it now knows is the scanner's.
    dia.show();
    // More than three fresh polls while shown again prove the dialog stays open with the
    // generation it learned.
    const int polls = m_line->framesReceived("01 41 00 00");
    QVERIFY(guitest::waitFor([&] {
        dia.refreshStatus();
        return m_line->framesReceived("01 41 00 00") > polls + 3;
    }));
    QVERIFY(dia.isVisible());
}

void FileEditDiaTest::portClosedUnderTheEditorIsLeftAlone() {
    // A port of the test's own, so that it can go as the application's does
    // when the operator picks another adapter.
    QVERIFY(m_line->port().Close());
    auto port = std::make_unique<core::link::CommPort>(m_line->port().settings());
    QCOMPARE(port->openResult(), core::link::CommOpenResult::Running);
    gui::settings::FileEditContext context;
    context.address = ADDRESS;
    context.name = "Burner 1";
    context.programmingEnabled = true;
    context.port = port.get();
    // Carries `portClosing`, the signal the test emits before the port goes.
    gui::services::LinkEvents linkEvents;
    context.linkEvents = &linkEvents;
    context.registerMessage = [&port](core::link::CommMessage& message, bool priority) {
        port->Register(message, priority);
    };
    auto dia = std::make_unique<FileEditDia>(context);
    dia->show();
    QVERIFY(guitest::waitFor([&] {
        dia->refreshStatus();
        return dia->fileNumber() == 0 && dia->windowTitle().contains(" - SN: ");
    }));

    // Told first, as the application's link tells its windows.
    emit linkEvents.portClosing(port.get());
    QVERIFY(port->Close());
    port.reset();
    // Whatever the editor does now must not reach the port that is gone (the
    // address sanitizer would say so).
    auto* slider = dia->findChild<QSlider*>("thresholdSlider");
    slider->setSliderDown(true);
    slider->setSliderPosition(0);
    slider->setSliderDown(false);
    // With no port, the drag to the top must still end: the editor stops being busy and reports
    // "Communications Failure" under "Setup Error", and no write frame ever reaches the scanner.
    QVERIFY(guitest::waitFor([&] {
        dia->refreshStatus();
        return !dia->editBusy();
    }));
    QCOMPARE(m_session->notices.captions(), QStringList{"Setup Error"});
    QCOMPARE(m_session->notices.texts(), QStringList{"Communications Failure"});
    QCOMPARE(m_line->framesReceived(FILE_WRITE_FRAME), 0);
    dia.reset();
}

// Three quick Up clicks raise the frequency by 2 each, so it ends 6 above. The "frequencyWrite"
// timer gathers them into one write, and it must be stopped once that write is done.
void FileEditDiaTest::quickFrequencyClicksAreWrittenOnce() {
    openEditor();
    QVERIFY(guitest::waitFor([&] { return identityShown() && editor().fileNumber() == 0; }));
    const int before = activeRecord(m_line->bus).flickerFrequency();
    auto* up = editor().findChild<QToolButton*>("frequencyUp");
    for (int click = 0; click < 3; ++click) {
        up->click();
    }
    // Up to ten seconds for the gathered write to go out and finish.
    QVERIFY(guitest::waitFor([&] { return m_line->framesReceived(FILE_WRITE_FRAME) >= 1 && !editor().editBusy(); },
                             10000));
    QVERIFY(!editor().findChild<QTimer*>("frequencyWrite")->isActive());
    QCOMPARE(m_line->framesReceived(FILE_WRITE_FRAME), 1);
    QCOMPARE(int{activeRecord(m_line->bus).flickerFrequency()}, before + 6);
}

// In the last two rows a click moves the bandwidth by 2: 20 becomes 22 or 18. In the first row, Up
// on 32 at 20 Hz writes 28, less than it started with, which the row name ties to the band
// reaching below 6 Hz.
void FileEditDiaTest::bandwidthClickKeepsTheBandInsideTheRange_data() {
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("bandwidth");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("written");
    QTest::newRow("band would reach below 6 Hz") << 20 << 32 << "bandwidthUp" << 28;
    QTest::newRow("room to widen") << 100 << 20 << "bandwidthUp" << 22;
    QTest::newRow("narrowing") << 100 << 20 << "bandwidthDown" << 18;
}

void FileEditDiaTest::bandwidthClickKeepsTheBandInsideTheRange() {
    QFETCH(int, frequency);
    QFETCH(int, bandwidth);
    QFETCH(QString, button);
    QFETCH(int, written);
    const core::settings::FileRecord record = activeRecord(m_line->bus);
    // The four logic flags are copied from the stored record, so the learned-setpoints edit writes
    // them back unchanged.
    const core::settings::SignalLogicSettings logic{record.mainsLogicDisabled(), record.railLogicDisabled(),
                                                    record.solarLogicDisabled(), record.flameLogicDisabled()};
    // The threshold is kept as stored; only frequency and bandwidth take the row's values.
    QVERIFY(editOnScanner(core::settings::LearnedSetpointsEdit{
        record.threshold(), static_cast<uint8_t>(frequency), static_cast<uint8_t>(bandwidth), logic}));
    const int writesBefore = m_line->framesReceived(FILE_WRITE_FRAME);

    openEditor();
    // "%3d" pads to three columns, so a bandwidth of 20 is shown as " 20".
    QVERIFY(guitest::waitFor([&] {
        return identityShown() &&
               editor().findChild<QLabel*>("bandwidthValue")->text() == QString::asprintf("%3d", bandwidth);
    }));
    editor().findChild<QToolButton*>(button)->click();
    QVERIFY(guitest::waitFor(
        [&] { return m_line->framesReceived(FILE_WRITE_FRAME) == writesBefore + 1 && !editor().editBusy(); },
        10000));
    // Only the bandwidth may change: the frequency must still be the row's value.
    QCOMPARE(int{activeRecord(m_line->bus).flickerBandwidth()}, written);
    QCOMPARE(int{activeRecord(m_line->bus).flickerFrequency()}, frequency);
}

void FileEditDiaTest::editWithProgrammingOffIsRefused() {
    // With a password set, the editor opens locked.
    m_services.password = guitest::quickVerifier("burner");
    openEditor();
    QVERIFY(guitest::waitFor([&] { return identityShown() && editor().fileNumber() == 0; }));
    FileEditDia& dia = editor();
    QVERIFY(!dia.programmingEnabled());
    QCOMPARE(dia.findChild<QPushButton*>("enableProgramming")->text(), QString("Unlock Settings"));
    QVERIFY(dia.findChild<QCheckBox*>("settingsLocked")->isChecked());
    // Kept so the end of the refused part can show the scanner's threshold untouched.
    const uint8_t threshold = activeRecord(m_line->bus).threshold();

    dragThresholdTo(0);
    QCOMPARE(m_session->notices.captions(), QStringList{"Security Notice"});
    QCOMPARE(m_session->notices.texts(),
             QStringList{"Programming mode needs to be enabled to change this setting"});
    QCOMPARE(m_session->notices.shown.front().icon, core::NoticeIcon::Warning);
    QVERIFY(!dia.editBusy());
    // Of a control's calls only every other one tells the operator; all are
    // refused.
    dragThresholdTo(0);
    QCOMPARE(m_session->notices.shown.size(), std::size_t{1});
    dragThresholdTo(0);
    QCOMPARE(m_session->notices.shown.size(), std::size_t{2});
    QVERIFY(!dia.editBusy());
    // Long enough for a write to have reached the scanner had one started.
    QTest::qWait(300);
    QCOMPARE(m_line->framesReceived(FILE_WRITE_FRAME), 0);
    QCOMPARE(activeRecord(m_line->bus).threshold(), threshold);

    // The password unlocks, and starts the programming timer.
    m_session->prompts.passwords.push_back(QString("burner"));
    dia.findChild<QPushButton*>("enableProgramming")->click();
    QVERIFY(dia.programmingEnabled());
    QCOMPARE(dia.findChild<QPushButton*>("enableProgramming")->text(), QString("Lock Settings"));
    // The programming timer belongs to the network view, not to the dialog.
    QVERIFY(m_view->findChild<QTimer*>("programmingModeEnd")->isActive());
    // Locking by hand stops it.
    dia.findChild<QCheckBox*>("settingsLocked")->click();
    QVERIFY(!dia.programmingEnabled());
    QVERIFY(!m_view->findChild<QTimer*>("programmingModeEnd")->isActive());
}

void FileEditDiaTest::setActiveFile_data() {
    QTest::addColumn<bool>("remoteFileSelect");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("activeFile");
    // Answers are kept as ints in the table and cast back to NoticeAnswer when queued.
    const int yes = static_cast<int>(core::NoticeAnswer::Yes);
    const int no = static_cast<int>(core::NoticeAnswer::No);
    // With Remote File Select on, the editor refuses with "Application Notice" and never asks.
    // Answering No leaves file 0 active; answering Yes makes file 1 active.
    QTest::newRow("remote file select on") << true << QList<int>{} << QStringList{"Application Notice"} << 0;
    QTest::newRow("answered no") << false << QList<int>{no} << QStringList{"Change Active File"} << 0;
    QTest::newRow("answered yes") << false << QList<int>{yes} << QStringList{"Change Active File"} << 1;
}

void FileEditDiaTest::setActiveFile() {
    QFETCH(bool, remoteFileSelect);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, captions);
    QFETCH(int, activeFile);
    // Sets bit 0 of the Remote File Select byte on the scanner itself. It copies the image,
    // prepares it for the common-data page, writes that page over the line, then checks that the
    // stored byte has the bit.
    if (remoteFileSelect) {
        core::settings::SettingsImage image = *m_line->bus.settings(ADDRESS);
        image.bytes[core::settings::SettingsImage::REMOTE_FILE_SELECT] |= 0x01;
        core::settings::prepareConfigWrite(image, core::settings::SELECTOR_COMMON_DATA);
        auto message = std::make_unique<core::link::CommMessage>();
        m_line->port().Register(*message, true);
        core::protocol::ExchangeProcedure procedure(m_line->port(), *message);
        core::protocol::runToEnd(procedure, core::protocol::CommandSet{}.writeConfigPage(
                                                ADDRESS, image.bytes, core::settings::SELECTOR_COMMON_DATA));
        m_line->port().retire(std::move(message));
        QCOMPARE(m_line->bus.settings(ADDRESS)->bytes[core::settings::SettingsImage::REMOTE_FILE_SELECT] &
                     0x01,
                 0x01);
    }
    // Queued before opening, so the "Change Active File" question finds its answer.
    for (int answer : answers) {
        m_session->notices.answers.push_back(static_cast<core::NoticeAnswer>(answer));
    }
    openEditor();
    QVERIFY(guitest::waitFor([&] { return identityShown() && editor().fileNumber() == 0; }));

    // Index 1 is the second file, which the caption shows as "File B".
    editor().menus().setActiveFile(1)->trigger();
    QVERIFY(guitest::waitFor([&] { return !m_session->notices.shown.empty(); }));
    QCOMPARE(m_session->notices.captions(), captions);
    if (remoteFileSelect) {
        // The text is compared exactly as the editor writes it.
        QVERIFY(m_session->notices.texts().front().startsWith(
            "Could not set actie file because Remote File Select is enabled."));
    }
    QVERIFY(guitest::waitFor([&] { return !editor().editBusy(); }));
    // Read from the simulator, not the editor, so the test sees what the scanner actually switched
    // to.
    QCOMPARE(int{m_line->bus.settings(ADDRESS)->activeFile()}, activeFile);
    if (activeFile == 1) {
        QVERIFY(guitest::waitFor([&] { return editor().windowTitle().startsWith("Burner 1 - File B"); }));
    }
}

// Once the scanner falls silent, failed polls count up to POLL_ERROR_LIMIT, and then programming
// mode ends. The caption switches to TOUT, the file number to 255 and the button back to "Unlock
// Settings". When answers return, the file caption comes back and the count returns to 0.
void FileEditDiaTest::silentScannerEndsProgrammingMode() {
    openEditor();
    QVERIFY(guitest::waitFor([&] { return identityShown() && editor().fileNumber() == 0; }));
    FileEditDia& dia = editor();
    QVERIFY(dia.programmingEnabled());

    QVERIFY(m_line->bus.setSilent(ADDRESS, true));
    // Up to a minute for every failed poll to add up.
    QVERIFY(guitest::waitFor([&] { return !dia.programmingEnabled(); }, 60000));
    QCOMPARE(dia.pollErrorCount(), gui::settings::POLL_ERROR_LIMIT);
    QVERIFY(dia.windowTitle().startsWith("Burner 1   TOUT"));
    QCOMPARE(dia.fileNumber(), uint8_t{255});
    QCOMPARE(dia.findChild<QGroupBox*>("flameGroup")->title(), QString("TOUT"));
    QCOMPARE(dia.statusView().picture().shown(), gui::settings::FlamePicture::Shown::NoCommunication);
    QCOMPARE(dia.findChild<QPushButton*>("enableProgramming")->text(), QString("Unlock Settings"));

    // Answering again, it shows its file once more.
    QVERIFY(m_line->bus.setSilent(ADDRESS, false));
    QVERIFY(guitest::waitFor([&] { return dia.windowTitle().startsWith("Burner 1 - File A"); }, 20000));
    QCOMPARE(dia.pollErrorCount(), 0);
}

// With the scanner silent, a drag starts an edit that keeps retrying. A 10 ms timer must tick more
// than 20 times before "Setup Error" appears, and no write frame may reach the scanner.
void FileEditDiaTest::windowStaysResponsiveWhileAnEditRetries() {
    openEditor();
    QVERIFY(guitest::waitFor([&] { return identityShown() && editor().fileNumber() == 0; }));
    QVERIFY(m_line->bus.setSilent(ADDRESS, true));

    // Another timer of the program keeps firing while the edit's attempts go
    // on: nothing blocks the event loop.
    QTimer other;
    int ticks = 0;
    connect(&other, &QTimer::timeout, [&] { ++ticks; });
    other.start(10);
    dragThresholdTo(0);
    // The edit is busy straight after the release, before any attempt has failed.
    QVERIFY(editor().editBusy());
    QVERIFY(guitest::waitFor([&] { return m_session->notices.captions().contains("Setup Error"); }, 60000));
    // Found by its caption rather than assumed to be the first notice.
    const int index = static_cast<int>(m_session->notices.captions().indexOf("Setup Error"));
    QCOMPARE(m_session->notices.texts()[index], QString("Communications Failure"));
    QCOMPARE(m_session->notices.shown[static_cast<std::size_t>(index)].icon, core::NoticeIcon::Error);
    QVERIFY(!editor().editBusy());
    QVERIFY2(ticks > 20, qPrintable(QString("%1 ticks").arg(ticks)));
    QCOMPARE(m_line->framesReceived(FILE_WRITE_FRAME), 0);
}

void FileEditDiaTest::sbScannerChangesOnlyWithFactoryAccess() {
    // The scanner is replaced with an SB scanner keeping the same address, serial and firmware.
    QVERIFY(m_line->bus.remove(ADDRESS));
    QVERIFY(m_line->bus.add(*sim::parseScannerSetup("1:123456:5.7:SB")));
    openEditor();
    QVERIFY(guitest::waitFor([&] { return identityShown() && editor().fileNumber() == 0; }));
    // Programming mode (no password here) is no key to an SB scanner.
    QVERIFY(editor().programmingEnabled());
    const uint8_t threshold = activeRecord(m_line->bus).threshold();

    // Makes a dialog handler that types `entry` into the password field, presses OK and returns
    // the dialog's result. The entry is captured by value so each queued handler keeps its own
    // text.
    const auto typeAndOk = [](const QString& entry) {
        return [entry](QDialog& dialog) {
            QTest::keyClicks(dialog.findChild<QLineEdit*>("passwordEntry"), entry);
            dialog.findChild<QPushButton*>("okButton")->click();
            return dialog.result();
        };
    };
    m_session->prompts.dialogs.push_back(typeAndOk("guess"));
    // A wrong entry gives "Password Notice" and no edit.
    dragThresholdTo(0);
    QCOMPARE(m_session->prompts.dialogNames, QStringList{"FactoryPasswordDia"});
    QCOMPARE(m_session->notices.captions(), QStringList{"Password Notice"});
    QVERIFY(!editor().editBusy());
    // A control's every other call is refused without asking again.
    dragThresholdTo(0);
    // Still only the first dialog: the second refusal does not ask.
    QCOMPARE(m_session->prompts.dialogNames.size(), 1);
    QVERIFY(!editor().editBusy());

    // The fixed factory password opens it, and the change reaches the scanner.
    m_session->prompts.dialogs.push_back(typeAndOk("K&rop5831"));
    dragThresholdTo(0);
    // Dragging to position 0 writes code 255. The stored threshold started elsewhere, so reaching
    // 255 proves the write.
    QVERIFY(guitest::waitFor([&] { return activeRecord(m_line->bus).threshold() == 255; }));
    QVERIFY(threshold != 255);
    // Access lasts: neither of the next two changes (the second of which
    // would run the check again) asks, and both are written.
    for (int change = 0; change < 2; ++change) {
        QVERIFY(guitest::waitFor([&] { return !editor().editBusy(); }));
        const int writes = m_line->framesReceived(FILE_WRITE_FRAME);
        dragThresholdTo(50 + change * 10);
        QVERIFY(guitest::waitFor(
            [&] { return m_line->framesReceived(FILE_WRITE_FRAME) == writes + 1 && !editor().editBusy(); }));
    }
    // Only the wrong guess and the correct entry opened the password dialog, and the threshold has
    // moved on from 255.
    QCOMPARE(m_session->prompts.dialogNames.size(), 2);
    QVERIFY(activeRecord(m_line->bus).threshold() != 255);
}

void FileEditDiaTest::backupMenuSavesTheScanner() {
    openEditor();
    QVERIFY(guitest::waitFor([&] { return identityShown(); }));
    // Queued as the chosen save path, inside the line's folder.
    const QString path = m_line->folder() + "/123456.spt";
    m_session->prompts.files.push_back(path);
    editor().menus().saveScannerFile()->trigger();
    // The name proposed is the serial with ".spt".
    QCOMPARE(m_session->prompts.proposedPaths, QStringList{"123456.spt"});
    QVERIFY(guitest::waitFor([&] { return !m_session->notices.shown.empty(); }));
    // The notice text, including its double space before the path, is compared exactly.
    QCOMPARE(m_session->notices.texts(), QStringList{"Scanner's files have been saved to  " + path});
    core::settings::SettingsImage saved;
    // Read back from disk, the saved file must carry the scanner's serial.
    QVERIFY(core::settings::readSettingsFile(path.toStdString(), saved).ok());
    QCOMPARE(saved.serialNumber(), 123456u);
}

void FileEditDiaTest::keyOnTheThresholdSliderWritesItsPosition() {
    openEditor();
    QVERIFY(guitest::waitFor([&] { return identityShown() && editor().fileNumber() == 0; }));
    auto* slider = editor().findChild<QSlider*>("thresholdSlider");
    QVERIFY(slider);
    // Kept to prove the key really moved the slider.
    const int before = slider->value();
    slider->setFocus();
    // Position 0 is the top: Home takes the threshold to +12 dB, written as
    // the highest code.
    QTest::keyClick(slider, Qt::Key_Home);
    QVERIFY(slider->value() != before);
    QVERIFY(guitest::waitFor([&] { return activeRecord(m_line->bus).threshold() == 255; }));
    // A single write frame in all: the key press is written without a press-and-release.
    QCOMPARE(m_line->framesReceived(FILE_WRITE_FRAME), 1);
}

GUITEST_MAIN(FileEditDiaTest)
#include "FileEditDiaTest.moc"
