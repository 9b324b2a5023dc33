// The change record window on a record file of its own: the table, the
// filter by serial number or address, the chain's verdict, and Export.
#include "gui/analysis/ChangeRecordDia.h"

#include "core/audit/ChangeChain.h"
#include "core/audit/ChangeLogFile.h"
#include "support/AppTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "support/TestClasses.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using gui::analysis::ChangeRecordDia;

namespace {

// Builds a confirmed write with a single threshold change; only the address, serial and action
// differ between the three records.
core::audit::ChangeRecord record(int address, const char* serial, const char* action) {
    core::audit::ChangeRecord record;
    record.time = "2026-12-13T10:00:00.000Z";
    record.user = "op";
    record.host = "pc";
    record.program = "sptcomm 7.1";
    record.write = core::audit::writeAt(address, action);
    record.write.scanner.serial = serial;
    record.write.changes = {{"Threshold (File A)", "-20.0", "-10.0"}};
    record.write.outcome = core::audit::WriteOutcome::Confirmed;
    return record;
}

// Counts the rows currently shown, which drops as the filter hides records.
int rows(const ChangeRecordDia& dia) {
    return dia.findChild<QTableWidget*>("changeRecordTable")->rowCount();
}

QString verdict(const ChangeRecordDia& dia) {
    return dia.findChild<QLabel*>("changeRecordVerdict")->text();
}

} // namespace

class ChangeRecordDiaTest : public QObject {
    Q_OBJECT

private slots:
    // Removes the log and appends three records before every test, so each test starts with
    // exactly two records for address 4 and one for address 5.
    void init() {
        QFile::remove(QString::fromStdString(core::audit::changeLogPath().string()));
        for (auto each : {record(4, "712345", "edit"), record(5, "798765", "name"), record(4, "712345", "restore")}) {
            QVERIFY(core::audit::appendChangeRecord(core::audit::changeLogPath(), each).ok);
        }
    }

    void showsFiltersAndVerifies() {
        ChangeRecordDia dia;
        QCOMPARE(dia.windowTitle(), QString("Change Record"));
        QCOMPARE(rows(dia), 3);
        QCOMPARE(verdict(dia), QString("3 records, the chain is intact."));
        auto* table = dia.findChild<QTableWidget*>("changeRecordTable");
        QCOMPARE(table->horizontalHeaderItem(4)->text(), QString("Change"));
        QCOMPARE(table->item(1, 2)->text(), QString("5 (798765)"));
        QCOMPARE(table->item(0, 4)->text(), QString("Threshold (File A): -20.0 -> -10.0"));

        auto* filter = dia.findChild<QLineEdit*>("changeRecordFilter");
        // The filter matches the address or the whole serial: "5" shows one row even though both
        // serials contain a 5. Surrounding spaces are ignored, and an empty filter shows all three
        // records.
        const QList<QPair<QString, int>> cases{{"712345", 2}, {"5", 1}, {" 4 ", 2}, {"999999", 0}, {"", 3}};
        for (const auto& [text, count] : cases) {
            filter->setText(text);
            QCOMPARE(rows(dia), count);
        }

        QFile file(QString::fromStdString(core::audit::changeLogPath().string()));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Both serials have six digits, so the replacement keeps the file length and rewriting
        // from offset 0 leaves no stale tail. The chain check must then name the second line.
        bytes.replace("798765", "798766");
        file.seek(0);
        file.write(bytes);
        file.close();
        dia.reload();
        QVERIFY2(verdict(dia).startsWith("line 2: changed"), qPrintable(verdict(dia)));
    }

    void theFileEditorOpensItFiltered() {
        // open creates and shows the window with the serial as its filter; the test closes it
        // itself.
        ChangeRecordDia* dia = ChangeRecordDia::open("798765", nullptr);
        QVERIFY(dia->isVisible());
        QCOMPARE(rows(*dia), 1);
        dia->close();
    }

    void exportsTheShownRowsAsCsv() {
        guitest::ScriptedPrompts prompts;
        QTemporaryDir folder;
        const QString path = folder.filePath("changes.csv");
        // The first save prompt answers with the path and the second with nothing, which the
        // export treats as cancelled.
        prompts.files = {path, std::nullopt};
        // Filter "4" leaves the two records at address 4 for export.
        ChangeRecordDia dia("4");
        dia.findChild<QPushButton*>("changeRecordExport")->click();
        QCOMPARE(prompts.fileCaptions, QStringList{"Export Change Record"});
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = saved.readAll().split('\n');
        QCOMPARE(lines.size(), 4); // heading, two records, the empty end
        QVERIFY(lines[0].startsWith("Time,User,Host,Program,Port,Address,Serial"));
        // Exported records follow the dialog's filter, and the change column is written as the
        // table shows it.
        QVERIFY(lines[1].contains(",4,712345,,edit,Threshold (File A): -20.0 -> -10.0,confirmed,"));

        // Cancelled: nothing is written.
        QVERIFY(QFile::remove(path));
        // The file was removed first, so its absence proves the cancelled export wrote nothing.
        dia.exportCsv();
        QVERIFY(!QFile::exists(path));
    }
};

GUITEST_MAIN(ChangeRecordDiaTest)
#include "ChangeRecordDiaTest.moc"
