// The setup wizard in the File Editor against a simulated scanner on a real
// pseudo-terminal, with the learning timer's own periods shortened: the
// dialog sequence, whole runs ending in the scanner's active file, a cancel
// and a file change during a run, and the checks before flame-off.
#include "core/analysis/LearnRun.h"
#include "core/settings/SetpointConversions.h"
#include "gui/analysis/LearnOn2.h"
#include "gui/analysis/LearnPages.h"
#include "gui/services/Intervals.h"
#include "gui/settings/LearnCommands.h"
#include "support/AppTestSupport.h"
#include "support/EditorLine.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

using core::NoticeAnswer;
using gui::analysis::LEARN_BACK;
using gui::analysis::LEARN_NEXT;
using gui::settings::LearnCommand;

namespace {

const sim::ScannerSetup SCANNER{1, 123456, {6, 0}};
constexpr int RUN_LIMIT_MS = 60000;

int pressButton(QDialog& dialog, const char* name) {
    if (auto* button = dialog.findChild<QPushButton*>(name)) {
        button->click();
    }
    return dialog.result();
}

} // namespace

class LearnWizardTest : public QObject, guitest::EditorFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { stopEditorFixture(); }

    void flameOnThenFlameOffSavesTheRecommendation();
    void cancelDuringGainLearningWritesTheSavedBlockBack();
    void aFileChangeWhileLearningAbortsTheRun();
    void flameOffNeedsTheLearnedFileAndGain();
    void flameOnStopsAtAFileInputError();
    void aHeldSettingIsRefusedWhileLearning();
    void aResponseTimeOutOfRangeIsShownAndRefusesNext();

private:
    gui::settings::LearnCommands& learning() const { return *editor().learning(); }
    void trigger(LearnCommand command) const { editor().menus().learn(command)->trigger(); }
    // Waits for the progress window to offer OK, then presses it.
    [[nodiscard]] bool finishRun(const QString& picture = {});
    [[nodiscard]] bool runEnded() {
        return guitest::waitFor([this] { return !learning().active(); }, RUN_LIMIT_MS) && settled();
    }
};

void LearnWizardTest::init() {
    gui::services::Intervals shortened;
    shortened.learnFirst = 5;
    shortened.learnGainSettle = 50;
    shortened.learnGainSample = 5;
    shortened.learnStep = 5;
    shortened.learnProgress = 10;
    intervals = shortened;
    QVERIFY(startEditorFixture(SCANNER));
}

bool LearnWizardTest::finishRun(const QString& picture) {
    const auto okOffered = [this] {
        const auto* window = learning().progressWindow();
        const auto* ok = window ? window->findChild<QPushButton*>("okButton") : nullptr;
        return ok && ok->isEnabled();
    };
    if (!guitest::waitFor(okOffered, RUN_LIMIT_MS)) {
        return false;
    }
    if (!picture.isEmpty()) {
        guitest::savePicture(*learning().progressWindow(), picture);
    }
    learning().progressWindow()->findChild<QPushButton*>("okButton")->click();
    return runEnded();
}

// Whole wizard run on the fixture's simulated scanner: the dialog pages, flame-on learning,
// flame-off learning, the saved results, and the report made when the editor closes.
void LearnWizardTest::flameOnThenFlameOffSavesTheRecommendation() {
    // Gives the simulated scanner at the fixture's address a burner to see; the frequency range
    // checked near the end depends on it.
    QVERIFY(line->bus.setBurner(address, sim::Burner{60, 24.0}));
    QVERIFY(setFlame(true));
    // One Yes is queued for the yes/no notice raised during the flame-on part; the flame-off part
    // queues its own answers later.
    notices->answers = {NoticeAnswer::Yes};
    // Forward to step 1, back to the introduction, then on through the steps
    // with a flame-on response time of 3 s.
    answerDialog<gui::analysis::Learn1>([](QDialog& page) {
        guitest::savePicture(page, "learn1.png");
        return pressButton(page, "nextButton");
    });
    answerDialog<gui::analysis::Learn3>([](QDialog& page) { return pressButton(page, "backButton"); });
    answerDialog<gui::analysis::Learn1>([](QDialog& page) { return pressButton(page, "nextButton"); });
    answerDialog<gui::analysis::Learn3>([](QDialog& page) {
        // The 3 s set here is what the active file's fort holds after the run.
        page.findChild<QSpinBox*>("responseTimeSpin")->setValue(3);
        guitest::savePicture(page, "learn3.png");
        return pressButton(page, "nextButton");
    });
    answerDialog<gui::analysis::Learn4>([](QDialog& page) { return pressButton(page, "nextButton"); });
    answerDialog<gui::analysis::Learn5>([](QDialog& page) { return pressButton(page, "nextButton"); });
    answerDialog<gui::analysis::LearnOn>([](QDialog& page) {
        guitest::savePicture(page, "learnOn.png");
        return pressButton(page, "nextButton");
    });
    // Starts flame-on learning; the queued handlers then answer each wizard page as it opens.
    trigger(LearnCommand::FlameOn);
    QVERIFY(guitest::waitFor([this] { return learning().progressWindow() != nullptr; }));
    QCOMPARE(learning().progressWindow()->windowTitle(), QString("Talvo Setup Wizard"));
    // Waits for spectrum sampling so the picture shows the progress window part way through a run
    // rather than at its end.
    QVERIFY(guitest::waitFor(
        [this] { return learning().run().step() == core::analysis::LearnStep::SpectrumSampling; },
        RUN_LIMIT_MS));
    guitest::savePicture(*learning().progressWindow(), "learnOn2-sampling.png");
    QVERIFY(finishRun("learnOn2-finished.png"));
    // Every queued page handler has been used, so no page was skipped or added.
    QVERIFY(prompts->dialogs.empty());

    QCOMPARE(activeRecord().fort(), uint8_t{3});
    // The record is read again after flame-off and is expected to show flame-off learned, so it
    // follows the network's live learn state rather than holding a snapshot.
    const core::network::ConstLearnRecord learned = network.learn(address);
    QVERIFY(learned.flameOnLearned());
    QVERIFY(!learned.flameOffLearned());
    // Flame-on alone leaves learning unsaved; that is what closing the editor reports at the end.
    QVERIFY(learned.unsavedLearning());
    QVERIFY(notices->texts().last().startsWith("To complete the setup of your scanner"));

    // The flame goes out; flame-off learning, and the results saved.
    QVERIFY(setFlame(false));
    // Cleared so the captions compared after the run hold only the flame-off notices.
    notices->shown.clear();
    // One Yes for each of the two notices whose captions are compared after the run.
    notices->answers = {NoticeAnswer::Yes, NoticeAnswer::Yes};
    // The hook runs while a notice is up; only the results notice is rebuilt as a real message
    // box, for its picture. It is reset to null after the run so later notices build no boxes.
    notices->whileShown = [](const core::Notice& notice) {
        if (notice.caption == "Setup Wizard Results") {
            // The message box as the operator reads it.
            QMessageBox box(QMessageBox::Question, QString::fromStdString(notice.caption),
                            QString::fromStdString(notice.text), QMessageBox::Yes | QMessageBox::No);
            box.show();
            guitest::savePicture(box, "learn-results.png");
        }
    };
    trigger(LearnCommand::FlameOff);
    QVERIFY(guitest::waitFor([this] { return learning().progressWindow() != nullptr; }));
    QCOMPARE(learning().progressWindow()->windowTitle(), QString("Talvo Setup Wizard  - Learn Flame Off"));
    // No picture is passed, so finishRun only waits for OK and presses it.
    QVERIFY(finishRun());
    notices->whileShown = nullptr;

    QCOMPARE(notices->captions(), QStringList({"Talvo Setup Notice", "Setup Wizard Results"}));
    QVERIFY(notices->texts().last().endsWith("\nDo you want to save these results to the scanner?\n"));
    QVERIFY(learned.flameOffLearned());
    QVERIFY(learned.discrimination() >= 10);
    const core::settings::FileRecord record = activeRecord();
    QCOMPARE(record.flickerFrequency(), learned.frequency());
    QCOMPARE(record.flickerBandwidth(), learned.bandwidth());
    // The file's threshold byte is the learned threshold times 4 plus 232; for example, a learned
    // threshold of 2 is stored as 240.
    QCOMPARE(int(record.threshold()), learned.threshold() * 4 + 232);
    // The burner flickers around 60 Hz.
    QVERIFY(learned.frequency() >= 50 && learned.frequency() <= 70);

    // Display Learn Results shows the same without the question.
    notices->shown.clear();
    // The shown list was cleared just before, so the first text is the results notice of this
    // command.
    trigger(LearnCommand::Results);
    QVERIFY(notices->texts().first().startsWith("Talvo Setup Wizard\nResults of last setup:\n\n"));

    // Closing the editor tells the network that it has learning to save.
    editor().done(0);
    QCOMPARE(learningChanges, 1);
}

// A gain-learning run is cancelled after it has switched the file to automatic gain; the file must
// be written back as it was before the run.
void LearnWizardTest::cancelDuringGainLearningWritesTheSavedBlockBack() {
    // A file on manual gain, which the run switches to automatic.
    core::settings::SettingsImage image = scannerSettings();
    // Masking to the low two bits gives one of the four files, 0 to 3.
    const int file = image.activeFile() & 0x03;
    core::settings::FileRecord record = image.fileRecord(file);
    record.setFlag(core::settings::FLAG_AUTOMATIC_GAIN, false);
    // Manual gain with code 100, so the run's switch to automatic gain can be seen.
    record.setManualGain(100);
    image.setFileRecord(file, record);
    QVERIFY(writeScanner(image));
    // Captured after the write, so it holds exactly the state the cancel must restore.
    const core::settings::FileRecord before = activeRecord();
    trigger(LearnCommand::Gain);
    // Waits until the run is sampling gain and has already written automatic gain, so the cancel
    // has a change to undo.
    QVERIFY(guitest::waitFor(
        [this] {
            return learning().run().step() == core::analysis::LearnStep::GainSampling &&
                   activeRecord().automaticGain();
        },
        RUN_LIMIT_MS));
    QCOMPARE(learning().progressWindow()->windowTitle(), QString("Talvo Setup Wizard"));
    learning().progressWindow()->findChild<QPushButton*>("cancelButton")->click();
    QVERIFY(runEnded());
    QVERIFY(learning().progressWindow() == nullptr);
    // The whole byte block is compared, not only the gain fields.
    QCOMPARE(activeRecord().bytes, before.bytes);
    // A cancel is the operator's own: nothing to tell him.
    QVERIFY(notices->shown.empty());
}

void LearnWizardTest::aFileChangeWhileLearningAbortsTheRun() {
    // Gain learning is started, then the scanner's active file is changed beneath the running
    // wizard.
    trigger(LearnCommand::Gain);
    QVERIFY(guitest::waitFor(
        [this] { return learning().run().step() == core::analysis::LearnStep::GainSampling; }, RUN_LIMIT_MS));
    core::settings::SettingsImage image = scannerSettings();
    // Next file, wrapped by the mask: file 3 becomes 0.
    image.setActiveFile(uint8_t((image.activeFile() + 1) & 0x03));
    QVERIFY(writeScanner(image));
    // Nothing is pressed; the run ends on its own once the scanner's file changes.
    QVERIFY(runEnded());
    QCOMPARE(notices->texts(),
             QStringList({"Aborting Setup Wizard!\n\nReason: File Changed While Learning."}));
    QCOMPARE(notices->captions(), QStringList({"Wizard Notice"}));
}

// The checks made before flame-off learning starts, walked through from nothing learned to a
// matching gain.
void LearnWizardTest::flameOffNeedsTheLearnedFileAndGain() {
    // The fixture is fresh, so nothing has been learned yet and the first trigger is refused.
    const core::network::LearnRecord learned = network.learn(address);
    const core::settings::FileRecord record = activeRecord();
    const int activeFile = scannerSettings().activeFile() & 0x03;

    trigger(LearnCommand::FlameOff);
    QVERIFY(settled());
    QVERIFY(notices->texts().last().startsWith("You have not learned flame-on conditions yet."));

    // Learned on another file.
    learned.setFlameOnLearned(true);
    learned.setLearnedFile((activeFile + 1) & 0x03);
    trigger(LearnCommand::FlameOff);
    QVERIFY(settled());
    QVERIFY(notices->texts().last().endsWith(
        QString("set the scanner back to file %1.").arg(QChar('A' + ((activeFile + 1) & 0x03)))));

    // Learned on this file at twice today's gain: Yes sets it back.
    learned.setLearnedFile(activeFile);
    // The learned gain channel matches the file's, so only the amplification differs.
    learned.setGainChannel(record.highGainChannel() ? 1 : 0);
    const float gain =
        float(core::settings::manualGainAmplification(record.manualGain(), record.highGainChannel()));
    // Twice today's amplification is well outside the 10 % tolerance.
    learned.setGain(gain * 2);
    notices->answers = {NoticeAnswer::Yes};
    trigger(LearnCommand::FlameOff);
    // The Yes makes the editor write the learned gain back as manual gain; runEnded waits for that
    // write to settle.
    QVERIFY(runEnded());
    QVERIFY(
        notices->texts().last().startsWith("The gain has changed since flame-on conditions were learned."));
    const core::settings::FileRecord reset = activeRecord();
    QVERIFY(!reset.automaticGain());
    QCOMPARE(reset.manualGain(),
             core::settings::gainCodeFromAmplification(gain * 2, record.highGainChannel()));
    // Setting the gain back does not itself learn flame-off.
    QVERIFY(!learned.flameOffLearned());

    // A gain within 10 % of the learned one lets flame-off start.
    learned.setGain(
        float(core::settings::manualGainAmplification(reset.manualGain(), reset.highGainChannel())) * 1.09F);
    trigger(LearnCommand::FlameOff);
    QVERIFY(settled());
    QCOMPARE(notices->captions().last(), QString("Talvo Setup Notice"));
    QVERIFY(notices->texts().last().startsWith("Talvo Setup Wizard is ready to learn flame-off conditions."));
}

// A file value the wizard's input checks reject stops flame-on before any page opens.
void LearnWizardTest::flameOnStopsAtAFileInputError() {
    core::settings::SettingsImage image = scannerSettings();
    const int file = image.activeFile() & 0x03;
    core::settings::FileRecord record = image.fileRecord(file);
    record.setTffrt(5);
    image.setFileRecord(file, record);
    QVERIFY(writeScanner(image));
    notices->answers = {NoticeAnswer::Yes};
    trigger(LearnCommand::FlameOn);
    QVERIFY(settled());
    QCOMPARE(notices->texts().last(), QString("Aborting Setup Wizard!\n\nReason: File Input Errors"));
    // No wizard page was opened before the abort.
    QCOMPARE(prompts->dialogNames.size(), 0);
    // The operator agreed to erase what was learned before.
    QCOMPARE(network.learn(address).learnedFile(), -1);
}

// While a run is writing the scanner, a settings dialog over the same block is refused with a
// notice.
void LearnWizardTest::aHeldSettingIsRefusedWhileLearning() {
    trigger(LearnCommand::Gain);
    QVERIFY(guitest::waitFor(
        [this] { return learning().run().step() == core::analysis::LearnStep::GainSampling; }, RUN_LIMIT_MS));
    // The run writes the block the dialog would hold, so no dialog opens.
    editor().menus().command(gui::settings::ConfigCommand::ResponseTimes)->trigger();
    QCOMPARE(notices->captions(), QStringList{"Application Notice"});
    QCOMPARE(notices->texts(), QStringList{"The Setup Wizard is changing the scanner's settings.\n\nPlease "
                                           "try again when it has finished."});
    // The refusal leaves the editor free for other edits.
    QVERIFY(!editor().editBusy());
    // Gives a late dialog time to appear before asserting that none did.
    QTest::qWait(200);
    QVERIFY(prompts->dialogNames.isEmpty());
    // Cancelled so the test ends with no run active.
    learning().progressWindow()->findChild<QPushButton*>("cancelButton")->click();
    QVERIFY(runEnded());
}

// A fort of 6 is outside the page's range of 1 to 4: the page shows it unchanged but will not go
// on until it is changed.
void LearnWizardTest::aResponseTimeOutOfRangeIsShownAndRefusesNext() {
    core::settings::SettingsImage image = scannerSettings();
    const int file = image.activeFile() & 0x03;
    core::settings::FileRecord record = image.fileRecord(file);
    record.setFort(6);
    image.setFileRecord(file, record);
    QVERIFY(writeScanner(image));
    notices->answers = {NoticeAnswer::Yes};
    answerDialog<gui::analysis::Learn1>([](QDialog& page) { return pressButton(page, "nextButton"); });
    QString shown;
    // The -1 start tells a press that never happened apart from a result of 0.
    int refused = -1;
    answerDialog<gui::analysis::Learn3>([&](QDialog& page) {
        auto* spin = page.findChild<QSpinBox*>("responseTimeSpin");
        shown = spin->text();
        // With 6 in the box, Next is refused and the dialog's result stays 0; setting 2 then lets
        // the page go on.
        refused = pressButton(page, "nextButton");
        spin->setValue(2);
        return pressButton(page, "nextButton");
    });
    // Cancel on the following page ends the wizard before anything is written, so the 2 never
    // reaches the scanner.
    answerDialog<gui::analysis::Learn4>([](QDialog& page) { return pressButton(page, "cancelButton"); });
    trigger(LearnCommand::FlameOn);
    QVERIFY(settled());
    QVERIFY(prompts->dialogs.empty());
    // The scanner's 6 s as it is, and no way on with it.
    QCOMPARE(shown, QString("6"));
    QCOMPARE(refused, 0);
    QCOMPARE(notices->texts().last(), QString("Enter an integer between 1 and 4."));
    // Cancelled: the scanner keeps what it had.
    QCOMPARE(activeRecord().fort(), uint8_t{6});
}

GUITEST_MAIN(LearnWizardTest)
#include "LearnWizardTest.moc"
