// The File Editor's Backup > Compare with Scanner File against a simulated
// scanner on a real pseudo-terminal: the file chosen, the scanner read through
// the editor's exchange, and the lines that differ shown file beside scanner,
// or the notice that nothing does.
#include "core/settings/SettingsFile.h"
#include "gui/settings/FileEditCompare.h"
#include "support/AppTestSupport.h"
#include "support/EditorLine.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableWidget>

using core::settings::SettingsImage;

class CompareScannerFileTest : public QObject, guitest::EditorFixture {
    Q_OBJECT
private slots:
    void cleanup() { stopEditorFixture(); }

    void anUnchangedBackupAgrees();
    void changedSetpointsAreShownFileBesideScanner();
    void aDamagedFileIsRefused();

private:
    // Saves what the scanner holds now as `name` in the test's folder; empty
    // when it could not.
    QString backup(const QString& name);
    // Chooses `path` for Compare with Scanner File and waits for its answer.
    bool compare(const QString& path);
};

QString CompareScannerFileTest::backup(const QString& name) {
    const QString path = line->folder() + "/" + name;
    return core::settings::writeSettingsFile(path.toStdString(), scannerSettings()).ok() ? path : QString();
}

bool CompareScannerFileTest::compare(const QString& path) {
    auto* compare = editor().findChild<gui::settings::FileEditCompare*>("fileEditCompare");
    QAction* action = editor().findChild<QAction*>("actionCompareScannerFile");
    if (!compare || !action || !action->isEnabled() || !settled()) {
        return false;
    }
    QSignalSpy finished(compare, &gui::settings::FileEditCompare::compareFinished);
    prompts->files.push_back(path);
    action->trigger();
    return finished.wait(10000);
}

void CompareScannerFileTest::anUnchangedBackupAgrees() {
    QVERIFY(startEditorFixture({1, 712345, {6, 0}}));
    const QString path = backup("boiler.spt");
    QVERIFY(!path.isEmpty());
    // A scanner that has run warmer since holds the same setpoints.
    QVERIFY(line->bus.setTemperature(address, 77));
    QVERIFY(compare(path));
    QCOMPARE(prompts->fileCaptions, QStringList{"Compare with Scanner File"});
    QCOMPARE(notices->captions(), QStringList{"Compare with Scanner File"});
    QCOMPARE(notices->texts(), QStringList{"The scanner's setpoints agree with " + path});
    QVERIFY(prompts->dialogNames.isEmpty());
}

void CompareScannerFileTest::changedSetpointsAreShownFileBesideScanner() {
    QVERIFY(startEditorFixture({1, 712345, {6, 0}}));
    const QString path = backup("boiler.spt");
    QVERIFY(!path.isEmpty());
    SettingsImage changed = scannerSettings();
    core::settings::FileRecord fileB = changed.fileRecord(1);
    fileB.setThreshold(236);
    changed.setFileRecord(1, fileB);
    core::settings::FileRecord fileD = changed.fileRecord(3);
    fileD.setFort(5);
    changed.setFileRecord(3, fileD);
    QVERIFY(writeScanner(changed));

    QStringList fileSide;
    QStringList scannerSide;
    QStringList headings;
    answerDialog<QDialog>([&](QDialog& dialog) {
        const auto* table = dialog.findChild<QTableWidget*>("differenceTable");
        if (table) {
            for (int column = 0; column < 2; ++column) {
                headings << table->horizontalHeaderItem(column)->text();
            }
            for (int row = 0; row < table->rowCount(); ++row) {
                fileSide << table->item(row, 0)->text();
                scannerSide << table->item(row, 1)->text();
            }
        }
        guitest::savePicture(dialog, "compare-scanner-file.png");
        return guitest::pressOk(dialog);
    });
    QVERIFY(compare(path));
    QCOMPARE(prompts->dialogNames, QStringList{"CompareScannerFileDia"});
    QVERIFY(notices->shown.empty());
    QCOMPARE(headings, (QStringList{"File", "Scanner"}));
    // The settings text's lines, tabs laid out as columns; file B's
    // threshold went from the factory's -20 dB to +1 dB, file D's flame-on
    // time from 1 s to 5 s.
    QCOMPARE(fileSide, (QStringList{"Threshold =           -20.0   -20.0   -20.0   -20.0",
                                    "Flame-On Time =       1       1       1       1"}));
    QCOMPARE(scannerSide, (QStringList{"Threshold =           -20.0   1.0     -20.0   -20.0",
                                       "Flame-On Time =       1       1       1       5"}));
}

void CompareScannerFileTest::aDamagedFileIsRefused() {
    QVERIFY(startEditorFixture({1, 712345, {6, 0}}));
    const QString path = backup("boiler.spt");
    QVERIFY(!path.isEmpty());
    QFile file(path);
    QVERIFY(file.resize(255));
    QAction* action = editor().findChild<QAction*>("actionCompareScannerFile");
    prompts->files.push_back(path);
    action->trigger();
    QCOMPARE(notices->texts(), QStringList{"File CRC Error. Could not read file from disk."});
    QCOMPARE(notices->captions(), QStringList{"File Error Notice"});
    QVERIFY(prompts->dialogNames.isEmpty());
}

GUITEST_MAIN(CompareScannerFileTest)
#include "CompareScannerFileTest.moc"
