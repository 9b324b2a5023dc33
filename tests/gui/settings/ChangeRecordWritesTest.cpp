// Writes of the File Editor's commands against a simulated scanner leave one
// change record each, with the scanner as the editor knows it; a record that
// cannot be written is a notice of its own beside the write's true outcome.
#include "core/audit/ChangeLogFile.h"
#include "gui/services/AppSettings.h"
#include "gui/settings/DeviceConfigDia.h"
#include "support/AppTestSupport.h"
#include "support/EditorLine.h"
#include "support/TestClasses.h"

#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <filesystem>

using core::NoticeAnswer;
using core::audit::WriteOutcome;
using gui::settings::ConfigCommand;
using gui::settings::DeviceConfigDia;

namespace {


// Reads the whole change log at its standard path and parses it into the records that the tests
// count and inspect.
std::vector<core::audit::ChangeRecord> records() {
    std::string text;
    core::audit::readChangeLog(core::audit::changeLogPath(), text);
    return core::audit::parseChangeLog(text);
}

} // namespace

// Runs File Editor commands against the fixture's simulated model 4 scanner and checks the change
// log each write leaves behind.
class ChangeRecordWritesTest : public QObject, guitest::EditorFixture {
    Q_OBJECT
private slots:
    // The log is removed before each test so that a count of one is this test's record alone.
    void init() { std::filesystem::remove_all(core::audit::changeLogPath()); }
    void cleanup() { stopEditorFixture(); }

    void eachCommandLeavesOneRecord_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("outcome");
        // The name row records the device name set in open() as before and the typed entry as
        // after, with a confirmed outcome.
        QTest::newRow("name") << int(ConfigCommand::UpdateName) << "Kiln 7"
                              << "name"
                              << "Name"
                              << "Boiler 3"
                              << "Kiln 7" << int(WriteOutcome::Confirmed);
        // A passcode is masked both before and after, and its write is recorded as unconfirmed.
        QTest::newRow("passcode") << int(ConfigCommand::UpdatePasscode) << "111111"
                                  << "passcode"
                                  << "Bluetooth Passcode"
                                  << "******"
                                  << "******" << int(WriteOutcome::Unconfirmed);
    }

    void eachCommandLeavesOneRecord() {
        QFETCH(int, command);
        QFETCH(QString, entry);
        // The dialog's answer must be queued before runCommand opens the dialog.
        open();
        answer(entry);
        QVERIFY(runCommand(static_cast<ConfigCommand>(command)));
        const auto written = records();
        QCOMPARE(written.size(), std::size_t{1});
        const auto& write = written.front().write;
        QFETCH(QString, action);
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, outcome);
        QCOMPARE(QString::fromStdString(write.action), action);
        QCOMPARE(write.changes.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(write.changes[0].field), field);
        QCOMPARE(QString::fromStdString(write.changes[0].before), before);
        QCOMPARE(QString::fromStdString(write.changes[0].after), after);
        QCOMPARE(int(write.outcome), outcome);
        // The record names the scanner as the editor knows it: the fixture's address and the
        // simulated scanner's serial and firmware.
        QCOMPARE(write.scanner.address, std::optional<int>(address));
        QCOMPARE(write.scanner.serial, std::optional<std::string>("712345"));
        QCOMPARE(write.scanner.firmware, std::optional<std::string>("6.0"));
        // The second word of the program field must be the build's SPT_VERSION.
        QCOMPARE(QString::fromStdString(written.front().program).section(' ', 1), QString(SPT_VERSION));
        QVERIFY(!write.port.empty());
    }

    void aRecordNotWrittenIsANoticeBesideTheOutcome() {
        // A directory at the log's path makes writing the record fail.
        std::filesystem::create_directories(core::audit::changeLogPath());
        open();
        answer("Kiln 7");
        QVERIFY(runCommand(ConfigCommand::UpdateName));
        // The "Change Record" notice comes first, then the command's own notice, which still
        // reports success, and the device name really changed.
        QCOMPARE(notices->captions(), (QStringList{"Change Record", "Config Scanner Name on Device"}));
        QCOMPARE(notices->texts().back(), QString("Update of Scanner Name on Device to 'Kiln 7' succeeded."));
        QCOMPARE(*line->bus.name(address), guitest::deviceName("Kiln 7"));
        // The blocking directory is removed so it is not left on disk.
        std::filesystem::remove_all(core::audit::changeLogPath());
    }

private:
    // Starts the editor on a model 4 scanner named "Boiler 3" with the flame off, and queues three
    // OK answers for the notices a command shows.
    void open() {
        QVERIFY(startEditorFixture(MODEL_4));
        QVERIFY(line->bus.setName(address, guitest::deviceName("Boiler 3")));
        QVERIFY(setFlame(false));
        gui::services::AppSettings::setInteger(gui::services::setting::BT_RESET_DELAY, 300);
        notices->answers = {NoticeAnswer::Ok, NoticeAnswer::Ok, NoticeAnswer::Ok};
    }
    // Fills whichever field pair is visible, name or passcode, with the same text in both the
    // entry and its verify field, then presses OK.
    void answer(const QString& entry) {
        answerDialog<DeviceConfigDia>([entry](DeviceConfigDia& dia) {
            const bool name = dia.findChild<QLineEdit*>("nameEntry")->isVisible();
            fill(dia, name ? "nameEntry" : "passcodeEntry", entry);
            fill(dia, name ? "nameVerify" : "passcodeVerify", entry);
            return guitest::pressOk(dia);
        });
    }
};

GUITEST_MAIN(ChangeRecordWritesTest)
#include "ChangeRecordWritesTest.moc"
