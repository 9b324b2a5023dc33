// Replace Scanner in a network window against a simulated line: the operator
// swaps the unit (the bus loses the old scanner and gains a new one at the
// factory address) while the procedure's "Replace Scanner Now" question is
// up, and gives the new serial number in its window. Every end leaves the
// main window enabled, no File Editor, and no temporary settings file; the
// settings saved from the old unit are kept in a data folder of the test's
// own.
#include "gui/network/ReplaceScanner.h"
#include "core/network/ReplaceNotices.h"
#include "core/settings/RestoreCheck.h"
#include "gui/network/FileEditDiaEditor.h"
#include "gui/network/FileEditorHost.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/GrfCommView.h"
#include "gui/network/ReplaceScannerDialog.h"
#include "gui/network/ScannerMenus.h"
#include "gui/network/SetReplaceScannerSerialNumberDlg.h"
#include "gui/services/Intervals.h"
#include "sim/ScannerSetup.h"
#include "support/AppTestSupport.h"
#include "support/GrfCommViewSupport.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using core::NoticeAnswer;
using gui::network::GrfCommDoc;
using gui::network::GrfCommView;

namespace {

// The old scanner's address, which the replacement must carry over to the new unit.
constexpr uint8_t OLD_ADDRESS = 4;
// A second scanner on the network; its serial is the one re-used in the confirm test.
constexpr uint8_t OTHER_ADDRESS = 5;
// The address at which the new unit appears on the bus when it is swapped in.
constexpr uint8_t FACTORY_ADDRESS = 100;
constexpr uint32_t OLD_SERIAL = 354321;
constexpr uint32_t OTHER_SERIAL = 612345;
// The same model as the old unit (3).
constexpr uint32_t NEW_SERIAL = 365432;
// A model 3+ unit, which may not take a model 3 scanner's setpoints.
constexpr uint32_t OTHER_MODEL_SERIAL = 765432;
// Frame byte strings passed to framesReceived to count how many such frames the line received.
const QString ASSIGN_ADDRESS = "00 41 09";
const QString READ_IDENTITY = "04 41 EE";

// Notice texts are std::string, while the tests compare QStrings.
QString text(const core::Notice& notice) {
    return QString::fromStdString(notice.text);
}

} // namespace

// Registered so that FirmwareVersion can be a QTest data column read by QFETCH.
Q_DECLARE_METATYPE(core::protocol::FirmwareVersion)

class ReplaceScannerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void carriesAddressAndSettingsOver_data();
    void carriesAddressAndSettingsOver();
    void unsavedSettingsAnsweredNoLeaveTheNewScannerItsOwn();
    void aSerialOfTheNetworkIsAskedAboutAndNoKeepsTheWindowOpen();
    void aRestoreFailingFiveTimesEndsWithoutSettings();
    void aUnitOfAnotherModelIsLeftWithItsOwnSettings();
    void aSerialNobodyHasIsANoteInTheWindow();
    void theWindowGoingAwayUnderANoticeEndsTheReplacementWhole();

private:
    // Builds a new document holding the two boilers and waits for the window to be ready.
    void openNetwork();
    // Starts Replace Scanner from the scanner menu of the old scanner's icon.
    void startReplacement();
    // While "Replace Scanner Now" is up, the operator swaps the unit.
    void swapAtTheQuestion(core::protocol::FirmwareVersion firmware, bool smoothingFixed = false,
                           uint32_t newSerial = NEW_SERIAL);
    // Every reply on the line arrives with a bad CRC until the notice with
    // `caption` is up: exchanges fail at once rather than by time-outs.
    void corruptRepliesUntil(const QString& caption);
    // The serial-number window: `serial` typed and OK pressed, then `after`
    // while the window is still the operator's.
    using SerialWindow = gui::network::SetReplaceScannerSerialNumberDlg;
    void enterSerial(const QString& serial, std::function<void(SerialWindow&)> after = {});
    // Marked nodiscard so every caller must check the combined end-state result.
    [[nodiscard]] bool ended();
    // Temporary settings files left in the test's TMPDIR folder.
    QStringList temporaryFiles() const;
    // The settings files kept in the data folder.
    QStringList keptFiles() const;
    // The sentence the last message ends with, naming the one kept file.
    QString keptSentence() const;

    std::optional<guitest::ScriptedSession> m_session;
    // Owns the folder that TMPDIR and XDG_DATA_HOME point at during a test; it is removed last in
    // cleanup.
    std::unique_ptr<QTemporaryDir> m_temp;
    // The environment values from before the test, restored in cleanup.
    QByteArray m_savedTemp;
    QByteArray m_savedDataHome;
    std::unique_ptr<guitest::ScanLine> m_line;
    guitest::TestServices m_services;
    std::unique_ptr<GrfCommDoc> m_document;
    std::unique_ptr<GrfCommView> m_view;
    // The caption of the notice at which injected faults are cleared, set by corruptRepliesUntil.
    QString m_faultsUntil;
};

void ReplaceScannerTest::init() {
    // The temporary settings file goes to a folder of the test's own.
    m_temp = std::make_unique<QTemporaryDir>();
    m_savedTemp = qgetenv("TMPDIR");
    // TMPDIR and XDG_DATA_HOME are set before anything else is created, so the temporary file and
    // the kept settings both land under m_temp.
    qputenv("TMPDIR", m_temp->path().toLocal8Bit());
    m_savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (m_temp->path() + "/data").toLocal8Bit());
    m_session.emplace();
    m_line = std::make_unique<guitest::ScanLine>();
    QVERIFY(m_line->ready());
    // Both scanners run firmware 6.0, at addresses 4 and 5.
    QVERIFY(m_line->bus.add({OLD_ADDRESS, OLD_SERIAL, {6, 0}}));
    QVERIFY(m_line->bus.add({OTHER_ADDRESS, OTHER_SERIAL, {6, 0}}));
    guitest::shortenNetworkIntervals();
    gui::services::Intervals& intervals = gui::services::intervals();
    // Short retry intervals keep repeated failures quick.
    intervals.replaceSaveRetry = 20;
    intervals.replaceRestoreRetry = 20;
    intervals.replaceSmoothingRetry = 20;
    // The File Editor host gets its factory here; cleanup clears it again.
    gui::network::FileEditorHost::setFactory(gui::network::fileEditDiaFactory());
    openNetwork();
}

void ReplaceScannerTest::cleanup() {
    // The view and document go first, while the factory, intervals and line they use still exist.
    m_view.reset();
    m_document.reset();
    gui::network::FileEditorHost::setFactory({});
    // Default intervals are put back for whatever runs next.
    gui::services::intervals() = gui::services::Intervals{};
    if (m_line) {
        // The line is checked only if it was made.
        QVERIFY(m_line->keepsNothingRetired());
    }
    m_line.reset();
    m_session.reset();
    qputenv("TMPDIR", m_savedTemp);
    // A null saved value means the variable was unset, so it is removed rather than set empty.
    if (m_savedDataHome.isNull()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", m_savedDataHome);
    }
    // The folder goes last, once nothing writes into it any more.
    m_temp.reset();
}

void ReplaceScannerTest::openNetwork() {
    m_document = std::make_unique<GrfCommDoc>();
    // A new document rather than a file, so the record is assigned directly.
    QVERIFY(m_document->createNew());
    m_document->record() =
        guitest::networkRecord({{OLD_ADDRESS, "Boiler 4", core::network::ICON_BAR, {10, 10}},
                                {OTHER_ADDRESS, "Boiler 5", core::network::ICON_BAR, {200, 10}}});
    m_view = std::make_unique<GrfCommView>(*m_document, m_services.on(&m_line->port()));
    QVERIFY(guitest::showNetwork(*m_view));
    // Ready means initialised, with both icons showing a serial that does not begin with '0'; the
    // wait takes that as both serials having been read from the line.
    QVERIFY(guitest::waitFor([this] {
        return m_view->initialised() && !m_view->icons()[0]->serialText().startsWith('0') &&
               !m_view->icons()[1]->serialText().startsWith('0');
    }));
}

void ReplaceScannerTest::startReplacement() {
    // Selecting the icon makes the menu's replace action work on address 4.
    m_view->select(*m_view->iconFor(OLD_ADDRESS));
    m_view->scannerMenus().replaceScannerAction()->trigger();
}

void ReplaceScannerTest::swapAtTheQuestion(core::protocol::FirmwareVersion firmware, bool smoothingFixed,
                                           uint32_t newSerial) {
    // The handler runs for every notice while it is up. Faults stop at the caption set by
    // corruptRepliesUntil. At Replace Scanner Now the window must be disabled with its progress
    // window shown, and the old unit is swapped for one at the factory address with the given
    // serial, firmware and smoothing flag.
    m_session->notices.whileShown = [this, firmware, smoothingFixed, newSerial](const core::Notice& notice) {
        if (QString::fromStdString(notice.caption) == m_faultsUntil) {
            m_line->server.setFaults({});
        }
        if (notice.caption == "Replace Scanner Now") {
            // Meanwhile the program is the operator's to watch, not to use.
            QVERIFY(!m_view->isEnabled());
            QVERIFY(m_view->replaceScanner().progressWindow()->isVisible());
            QVERIFY(m_line->bus.remove(OLD_ADDRESS));
            QVERIFY(m_line->bus.add({FACTORY_ADDRESS, newSerial, firmware}));
            m_line->bus.setSmoothingFixed(FACTORY_ADDRESS, smoothingFixed);
        }
    };
}

void ReplaceScannerTest::corruptRepliesUntil(const QString& caption) {
    m_faultsUntil = caption;
    sim::FaultSettings faults;
    // Setting corruptEvery to 1 spoils every reply.
    faults.corruptEvery = 1;
    m_line->server.setFaults(faults);
}

void ReplaceScannerTest::enterSerial(const QString& serial, std::function<void(SerialWindow&)> after) {
    // The serial and the after step are captured by copy, because the handler runs later.
    m_session->prompts.dialogs.push_back([serial, after](QDialog& shown) {
        auto& window = dynamic_cast<SerialWindow&>(shown);
        // The window is shown as it would be to an operator, then typed into, and OK is pressed.
        window.show();
        window.findChild<QLineEdit*>("serialEdit")->setText(serial);
        window.findChild<QPushButton*>("okButton")->click();
        if (after) {
            after(window);
        }
        // The window closes itself once the procedure is done with it. Up to 15 s is allowed, and
        // its result goes back as the dialog's outcome.
        guitest::waitFor([&window] { return !window.isVisible(); }, 15000);
        return window.result();
    });
}

bool ReplaceScannerTest::ended() {
    // Waits up to 30 s for the procedure to stop, then checks every ending condition: window
    // enabled, progress window gone, no File Editor and no temporary file.
    return guitest::waitFor([this] { return !m_view->replaceScanner().running(); }, 30000) &&
           m_view->isEnabled() && m_view->replaceScanner().progressWindow() == nullptr &&
           m_view->fileEditorHost().editor() == nullptr && temporaryFiles().isEmpty();
}

QStringList ReplaceScannerTest::temporaryFiles() const {
    // Files are matched by name prefix in the TMPDIR folder.
    return QDir(m_temp->path()).entryList({"SptCommReplaceScannerTemp*"}, QDir::Files);
}

QStringList ReplaceScannerTest::keptFiles() const {
    // The folder under XDG_DATA_HOME where the saved settings are kept.
    return QDir(m_temp->path() + "/data/Talvo/SptComm/Replaced").entryList(QDir::Files);
}

QString ReplaceScannerTest::keptSentence() const {
    const QStringList kept = keptFiles();
    // Anything other than exactly one kept file gives a sentence that cannot match, so the count
    // shows up in the failure.
    if (kept.size() != 1) {
        return "one kept file, not " + QString::number(kept.size());
    }
    return "The original scanner's settings are kept in " + m_temp->path() + "/data/Talvo/SptComm/Replaced/" +
           kept.first() + ".";
}

void ReplaceScannerTest::carriesAddressAndSettingsOver_data() {
    QTest::addColumn<core::protocol::FirmwareVersion>("firmware");
    QTest::addColumn<bool>("smoothingFixed");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("smoothingAfter");
    // Firmware 6.0 carries smoothing 3 over and reports plain success.
    QTest::newRow("firmware 6.0") << core::protocol::FirmwareVersion{6, 0} << false
                                  << text(core::network::replacedNotice(OLD_ADDRESS)) << 3;
    // Firmware 5.5 has no smoothing, so it reads as 0 afterwards, with the same report.
    QTest::newRow("firmware 5.5 has no smoothing") << core::protocol::FirmwareVersion{5, 5} << false
                                                   << text(core::network::replacedNotice(OLD_ADDRESS)) << 0;
    // A unit whose smoothing is fixed keeps 0, and the report says that 3 was not transferred.
    QTest::newRow("smoothing stays 0")
        << core::protocol::FirmwareVersion{6, 0} << true
        << text(core::network::smoothingNotTransferredNotice(3, 0, OLD_ADDRESS)) << 0;
}

void ReplaceScannerTest::carriesAddressAndSettingsOver() {
    QFETCH(core::protocol::FirmwareVersion, firmware);
    QFETCH(bool, smoothingFixed);
    QFETCH(QString, report);
    QFETCH(int, smoothingAfter);
    // The old scanner's settings get a flicker frequency of 72 and smoothing 3, values the new
    // unit can only have through the transfer.
    core::settings::SettingsImage old = *m_line->bus.settings(OLD_ADDRESS);
    core::settings::FileRecord record = old.fileRecord(0);
    record.setFlickerFrequency(72);
    old.setFileRecord(0, record);
    QVERIFY(old.setSmoothing(3));
    // The CRC is resealed after the edits, before the settings are written to address 4.
    old.sealCrc();
    QVERIFY(m_line->writeSettings(OLD_ADDRESS, old));

    // Yes to the Replace Scanner? question and Ok to the notice that follows.
    m_session->notices.answers = {NoticeAnswer::Yes, NoticeAnswer::Ok};
    swapAtTheQuestion(firmware, smoothingFixed);
    enterSerial(QString::number(NEW_SERIAL));
    startReplacement();
    QVERIFY(ended());

    const QStringList texts = m_session->notices.texts();
    QCOMPARE(texts.first(),
             QString("You are about to replace an existing scanner 'Boiler 4' located at address 4. "
                     "Do you wish to continue?"));
    QVERIFY(texts[1].startsWith("Original scanner's settings have been successfully saved.\n\n"));
    // The final text is the row's report followed by the kept sentence.
    QCOMPARE(texts.last(), report + "\n\n" + keptSentence());
    // The kept file is named after the old serial followed by a dash.
    QVERIFY(keptFiles().first().startsWith(QString::number(OLD_SERIAL) + "-"));
    QCOMPARE(m_session->notices.captions().last(), QString("Replace Scanner Complete"));
    // Address 4 now holds the new serial, so the address was carried over along with flicker and
    // smoothing.
    const auto now = m_line->bus.settings(OLD_ADDRESS);
    QVERIFY(now.has_value());
    QCOMPARE(now->serialNumber(), NEW_SERIAL);
    QCOMPARE(now->fileRecord(0).flickerFrequency(), uint8_t{72});
    QCOMPARE(int(now->smoothing().value_or(0)), smoothingAfter);
}

void ReplaceScannerTest::unsavedSettingsAnsweredNoLeaveTheNewScannerItsOwn() {
    // The old scanner's replies are spoilt: four saves fail.
    m_session->notices.answers = {NoticeAnswer::Yes, NoticeAnswer::No, NoticeAnswer::Ok};
    swapAtTheQuestion({6, 0});
    enterSerial(QString::number(NEW_SERIAL));
    // Faults stop when Cannot Recover Settings appears, so the swap and the new unit then work
    // normally.
    corruptRepliesUntil("Cannot Recover Settings");
    startReplacement();
    QVERIFY(ended());

    QCOMPARE(m_session->notices.captions(),
             QStringList({"Replace Scanner?", "Cannot Recover Settings", "Replace Scanner Now",
                          "Replace Scanner Complete without Settings"}));
    QVERIFY(m_session->notices.texts()[2].startsWith("Disconnect the original scanner"));
    QVERIFY(
        m_session->notices.texts().last().startsWith("Scanner replaced without transfering the settings from "
                                                     "the old scanner. The new scanner has the same "
                                                     "name (Boiler 4) and Address (4) as the old scanner"));
    // Four saves, each trying twice to read the settings.
    QVERIFY(m_line->framesReceived(READ_IDENTITY) >= 8);
    // Nothing was saved, so nothing is kept.
    QVERIFY(keptFiles().isEmpty());
    // With nothing saved, the last text has no kept sentence.
    QVERIFY(!m_session->notices.texts().last().contains("kept in"));
    const auto now = m_line->bus.settings(OLD_ADDRESS);
    QVERIFY(now.has_value());
    // The new unit still takes address 4.
    QCOMPARE(now->serialNumber(), NEW_SERIAL);
}

void ReplaceScannerTest::aSerialOfTheNetworkIsAskedAboutAndNoKeepsTheWindowOpen() {
    // Yes to start, Ok at Replace Scanner Now, No at Confirm Scanner Re-use, then Ok at the end.
    m_session->notices.answers = {NoticeAnswer::Yes, NoticeAnswer::Ok, NoticeAnswer::No, NoticeAnswer::Ok};
    swapAtTheQuestion({6, 0});
    QString note;
    // OTHER_SERIAL belongs to the scanner already at address 5, which raises the re-use question.
    enterSerial(QString::number(OTHER_SERIAL), [this, &note](SerialWindow& window) {
        // The third notice is the re-use question. After the No, the serial window must still be
        // open and no address must have been assigned.
        QVERIFY(guitest::waitFor([this] { return m_session->notices.shown.size() == 3; }));
        QVERIFY(window.isVisible());
        QCOMPARE(m_line->framesReceived(ASSIGN_ADDRESS), 0);
        // Five digits: the note line says why nothing happens.
        window.findChild<QLineEdit*>("serialEdit")->setText("76543");
        window.findChild<QPushButton*>("okButton")->click();
        QVERIFY(guitest::waitFor([&window] { return !window.note().isEmpty(); }));
        note = window.note();
        guitest::savePicture(window, "replace-serial.png");
        // Cancel ends the procedure with a Replacing Scanner notice that holds only the kept
        // sentence.
        window.findChild<QPushButton*>("cancelButton")->click();
    });
    startReplacement();
    QVERIFY(ended());
    // A Cancel has no report, but the saved settings are not lost without a word.
    QCOMPARE(m_session->notices.captions().mid(2),
             QStringList({"Confirm Scanner Re-use", "Replacing Scanner"}));
    QCOMPARE(m_session->notices.texts().last(), keptSentence());
    QCOMPARE(m_session->notices.texts()[2],
             QString("Serial number 612345 was already in the scanner network when the replace process "
                     "began.\n\nAre you sure you want to replace the old scanner with scanner 612345?"));
    QCOMPARE(note, QString("Serial numbers must have 6 digits."));
    QCOMPARE(m_line->framesReceived(ASSIGN_ADDRESS), 0);
}

void ReplaceScannerTest::aRestoreFailingFiveTimesEndsWithoutSettings() {
    // Yes to start and Ok to every later notice.
    m_session->notices.answers = {NoticeAnswer::Yes, NoticeAnswer::Ok, NoticeAnswer::Ok, NoticeAnswer::Ok};
    swapAtTheQuestion({6, 0});
    // The new scanner takes its address, then its replies are spoilt.
    enterSerial(QString::number(NEW_SERIAL), [this](SerialWindow&) {
        // Corruption starts only once a scanner answers at address 4, so the address assignment
        // succeeds and only the restore fails; faults end at Error Loading Settings.
        QVERIFY(guitest::waitFor([this] { return m_line->bus.settings(OLD_ADDRESS).has_value(); }));
        corruptRepliesUntil("Error Loading Settings");
    });
    startReplacement();
    QVERIFY(guitest::waitFor(
        [this] {
            return m_view->replaceScanner().progressWindow() &&
                   m_view->replaceScanner().progressWindow()->status() == "Setting up new scanner...";
        },
        15000));
    guitest::savePicture(*m_view->replaceScanner().progressWindow(), "replace-progress.png");
    QVERIFY(ended());
    QCOMPARE(m_session->notices.captions().mid(2),
             QStringList({"Error Loading Settings", "Replace Scanner Complete without Settings"}));
    // The error text names address 4.
    QCOMPARE(m_session->notices.texts()[2],
             QString("Error loading settings file onto new scanner at Address 4."));
    QVERIFY(m_session->notices.texts().last().endsWith("\n\n" + keptSentence()));
}

void ReplaceScannerTest::aUnitOfAnotherModelIsLeftWithItsOwnSettings() {
    m_session->notices.answers = {NoticeAnswer::Yes, NoticeAnswer::Ok, NoticeAnswer::Ok, NoticeAnswer::Ok};
    // The new unit has OTHER_MODEL_SERIAL, of a model that may not take the old scanner's
    // setpoints.
    swapAtTheQuestion({6, 0}, false, OTHER_MODEL_SERIAL);
    enterSerial(QString::number(OTHER_MODEL_SERIAL));
    startReplacement();
    QVERIFY(ended());
    QCOMPARE(m_session->notices.captions(),
             QStringList({"Replace Scanner?", "Replace Scanner Now", "File upload Error",
                          "Replace Scanner Complete without Settings"}));
    // The third notice is exactly the incompatible-file notice.
    QCOMPARE(m_session->notices.shown[2], core::settings::incompatibleFileNotice());
    QCOMPARE(m_session->notices.texts().last(),
             text(core::network::replacedWithoutSettingsNotice("Boiler 4", OLD_ADDRESS)) + "\n\n" +
                 keptSentence());
    QCOMPARE(m_line->framesReceived("04 47"), 0);
    const auto now = m_line->bus.settings(OLD_ADDRESS);
    QVERIFY(now.has_value());
    // Address 4 still goes to the other-model unit.
    QCOMPARE(now->serialNumber(), OTHER_MODEL_SERIAL);
}

void ReplaceScannerTest::aSerialNobodyHasIsANoteInTheWindow() {
    // Answers for Replace Scanner?, Replace Scanner Now and Replacing Scanner.
    m_session->notices.answers = {NoticeAnswer::Yes, NoticeAnswer::Ok, NoticeAnswer::Ok};
    swapAtTheQuestion({6, 0});
    QString note;
    // 111111 has six digits but no unit has it. The window shows a note within 5 s instead of a
    // notice, and stays open until Cancel.
    enterSerial("111111", [this, &note](SerialWindow& window) {
        QVERIFY(guitest::waitFor([&window] { return !window.note().isEmpty(); }, 5000));
        note = window.note();
        QVERIFY(window.isVisible());
        QCOMPARE(m_session->notices.shown.size(), std::size_t{2});
        window.findChild<QPushButton*>("cancelButton")->click();
    });
    startReplacement();
    QVERIFY(ended());
    QCOMPARE(note, QString("Scanner with serial number 111111 was not found.  Verify serial number, "
                           "connection, power and try again."));
    QCOMPARE(m_session->notices.captions(),
             QStringList({"Replace Scanner?", "Replace Scanner Now", "Replacing Scanner"}));
    QCOMPARE(m_session->notices.texts().last(), keptSentence());
    // The unit swapped in stays at the factory address with its own serial, since no address was
    // assigned to it.
    QCOMPARE(m_line->bus.settings(FACTORY_ADDRESS)->serialNumber(), NEW_SERIAL);
}

// The program ending (a logout's SIGTERM ends it without questions) or the
// network window closing while one of the replacement's notices waits for
// the operator: the replacement ends there, the old scanner's settings kept
// and nothing left behind.
void ReplaceScannerTest::theWindowGoingAwayUnderANoticeEndsTheReplacementWhole() {
    // Only two answers are given, because the window goes away during the second notice.
    m_session->notices.answers = {NoticeAnswer::Yes, NoticeAnswer::Ok};
    bool closed = false;
    // This handler replaces the swapping one, so no unit is swapped. While the Disconnect notice
    // is up, the view and document are destroyed underneath it.
    m_session->notices.whileShown = [this, &closed](const core::Notice& notice) {
        if (QString::fromStdString(notice.text).contains("Disconnect the original scanner")) {
            m_view.reset();
            m_document.reset();
            closed = true;
        }
    };
    startReplacement();
    // ended() cannot be used here, because m_view is gone.
    QVERIFY(guitest::waitFor([&closed] { return closed; }, 30000));
    // Whatever the gone replacement still had running has had its turn.
    QTest::qWait(200);
    // No further notice appears after the window went, one file is kept, and no temporary file is
    // left.
    QCOMPARE(m_session->notices.shown.size(), std::size_t{2});
    QCOMPARE(keptFiles().size(), qsizetype{1});
    QVERIFY(temporaryFiles().isEmpty());
}

GUITEST_MAIN(ReplaceScannerTest)
#include "ReplaceScannerTest.moc"
