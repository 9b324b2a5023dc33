// The File Editor's Backup commands against simulated scanners on a real
// pseudo-terminal: what reaches the file and the scanner, and every question
// and notice on the way.
#include "gui/settings/FileEditBackup.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/settings/ActiveFileEditRun.h"
#include "core/settings/SettingsFile.h"
#include "support/AppTestSupport.h"
#include "support/PdfPage.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using gui::settings::FileEditBackup;
using namespace core::settings;

namespace {

// Expected as the second "File Copy Alert" whenever a restore goes to a scanner at a different
// address, whatever the operator answers.
const QString CAUTION = "Caution! - always test scanner for proper operation\n"
                        "and flame on/off discrimination after making changes\n"
                        "to the scanner's setpoints";

} // namespace

// Members used here but not declared in this class, such as line, prompts and notices, come from
// ScanFixture.
class FileEditBackupTest : public QObject, guitest::ScanFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void savedScannerRestoresIntoAnotherOfItsGeneration();
    void restoreRefusesAnotherGenerationBelowFour();
    void anotherAddressAnsweredNoWritesNothingButCautions();
    void saveGivesANameWithoutExtensionTheSettingsOne();
    void saveRefusesNamesWithAnotherExtension();
    void printPutsThePageOnTheChosenPrinter();

private:
    // A File Editor's Backup commands on the scanner at `address`.
    FileEditBackup& backupOf(uint8_t address);
    QString file(const QString& name) const { return line->folder() + "/" + name; }
    bool save(uint8_t address, const QString& name);
    // Sets file A's threshold of the scanner at `address` to `code`.
    void setThreshold(uint8_t address, uint8_t code);
    // File record 0 of the simulated scanner's settings, read straight from the bus rather than
    // through the protocol.
    FileRecord fileA(uint8_t address) const { return line->bus.settings(address)->fileRecord(0); }

    // Registered with the port in init and handed back with retire in cleanup; m_procedure
    // exchanges through it.
    std::unique_ptr<core::link::CommMessage> m_message;
    std::unique_ptr<core::protocol::ExchangeProcedure> m_procedure;
    std::unique_ptr<FileEditBackup> m_backup;
    // Read by the permission callback each time it is called, so a test can withdraw permission
    // after creating a backup.
    bool m_permitted = true;
};

void FileEditBackupTest::init() {
    m_permitted = true;
    QVERIFY(startScanFixture());
    // Four simulated scanners at addresses 2, 3, 5 and 6; each one's serial gives the name
    // proposed for its file, e.g. 512345.spt for address 2.
    for (const auto& setup : {sim::ScannerSetup{2, 512345, {6, 0}}, sim::ScannerSetup{3, 698765, {6, 0}},
                              sim::ScannerSetup{5, 212345, {6, 0}}, sim::ScannerSetup{6, 312345, {6, 0}}}) {
        QVERIFY(line->bus.add(setup));
    }
    m_message = std::make_unique<core::link::CommMessage>();
    // The message is registered with the port before the procedure is built on that port and
    // message.
    line->port().Register(*m_message, true);
    m_procedure = std::make_unique<core::protocol::ExchangeProcedure>(line->port(), *m_message);
}

void FileEditBackupTest::cleanup() {
    // Destroyed in reverse order of use: the backup holds the procedure, and the procedure uses
    // the message, which is retired last; the port must then hold nothing retired.
    m_backup.reset();
    m_procedure.reset();
    line->port().retire(std::move(m_message));
    QVERIFY(line->keepsNothingRetired());
    stopScanFixture();
}

FileEditBackup& FileEditBackupTest::backupOf(uint8_t address) {
    // Each call replaces, and so destroys, the previous backup; the returned reference stays valid
    // only until the next backupOf or cleanup.
    m_backup = std::make_unique<FileEditBackup>(FileEditBackup::Context{
        nullptr, m_procedure.get(), address, [this] { return m_permitted; },
        [this, address] { return QString::fromStdString(line->bus.settings(address)->serialText()); },
        [address] { return core::audit::writeAt(address, {}); }});
    return *m_backup;
}

bool FileEditBackupTest::save(uint8_t address, const QString& name) {
    FileEditBackup& backup = backupOf(address);
    QSignalSpy saved(&backup, &FileEditBackup::saveFinished);
    // Queues the path the file dialog will answer with.
    prompts->files.push_back(file(name));
    backup.save();
    // Waits up to ten seconds; the signal's argument is read only if the signal arrived, so a
    // timeout returns false.
    return saved.wait(10000) && saved.at(0).at(0).toBool();
}

void FileEditBackupTest::setThreshold(uint8_t address, uint8_t code) {
    // A precondition: the threshold must actually be written to the scanner before saving or
    // restoring.
    QCOMPARE(runEditToEnd(*m_procedure, address, ThresholdEdit{code}, std::nullopt).outcome,
             EditRunOutcome::Written);
}

void FileEditBackupTest::savedScannerRestoresIntoAnotherOfItsGeneration() {
    setThreshold(2, 200);
    QVERIFY(save(2, "512345.spt"));
    // The name proposed to the operator comes from scanner 2's serial text.
    QCOMPARE(prompts->proposedPaths, QStringList{"512345.spt"});
    QCOMPARE(notices->texts(), QStringList{"Scanner's files have been saved to  " + file("512345.spt")});
    SettingsImage saved;
    QVERIFY(readSettingsFile(file("512345.spt").toStdString(), saved).ok());
    QCOMPARE(saved.fileRecord(0).threshold(), uint8_t(200));

    // Models 5 and 6 share one layout; the file's address is another.
    notices->shown.clear();
    // Answers Yes to the question about restoring to a different address.
    notices->answers = {core::NoticeAnswer::Yes};
    FileEditBackup& backup = backupOf(3);
    QSignalSpy restored(&backup, &FileEditBackup::restoreFinished);
    prompts->files.push_back(file("512345.spt"));
    backup.restore();
    QVERIFY(restored.wait(10000));
    QVERIFY(restored.at(0).at(0).toBool());
    QCOMPARE(fileA(3).threshold(), uint8_t(200));
    // The threshold is copied, but scanner 3 keeps its own address rather than the file's address
    // 2.
    QCOMPARE(line->bus.settings(3)->address(), uint8_t(3));
    // The question, the caution and the success report, in that order.
    QCOMPARE(notices->captions(), (QStringList{"File Copy Alert", "File Copy Alert", "File Copy"}));
    QCOMPARE(notices->texts()[1], CAUTION);
    QCOMPARE(notices->texts()[2], file("512345.spt") + " was successfully copied to the scanner");
    QCOMPARE(notices->shown[2].icon, core::NoticeIcon::Information);
}

void FileEditBackupTest::restoreRefusesAnotherGenerationBelowFour() {
    QVERIFY(save(5, "212345.spt"));
    notices->shown.clear();
    // Snapshot used to show that the refused restore changed nothing.
    const FileRecord before = fileA(6);
    FileEditBackup& backup = backupOf(6);
    QSignalSpy restored(&backup, &FileEditBackup::restoreFinished);
    prompts->files.push_back(file("212345.spt"));
    backup.restore();
    QVERIFY(restored.wait(10000));
    QVERIFY(!restored.at(0).at(0).toBool());
    // Refused outright with one error notice and no question.
    QCOMPARE(notices->captions(), QStringList{"File upload Error"});
    QCOMPARE(notices->texts()[0], QString("Upload abandoned:\n\nScanner file models or product types do not "
                                          "match   \nIncompatible data   \n\nConsult factory   "));
    QCOMPARE(fileA(6), before);
}

void FileEditBackupTest::anotherAddressAnsweredNoWritesNothingButCautions() {
    setThreshold(2, 210);
    QVERIFY(save(2, "two.spt"));
    notices->shown.clear();
    // With No, the caution is still shown but nothing is written.
    notices->answers = {core::NoticeAnswer::No};
    const FileRecord before = fileA(3);
    FileEditBackup& backup = backupOf(3);
    QSignalSpy restored(&backup, &FileEditBackup::restoreFinished);
    prompts->files.push_back(file("two.spt"));
    backup.restore();
    QVERIFY(restored.wait(10000));
    QVERIFY(!restored.at(0).at(0).toBool());
    QCOMPARE(notices->captions(), (QStringList{"File Copy Alert", "File Copy Alert"}));
    QVERIFY(notices->texts()[0].startsWith("The setpoint data in the file you're coping may be different\n"));
    QVERIFY(notices->texts()[0].endsWith(file("two.spt") + "  to this scanner?\n\n"));
    QCOMPARE(notices->texts()[1], CAUTION);
    QCOMPARE(fileA(3), before);
}

void FileEditBackupTest::saveGivesANameWithoutExtensionTheSettingsOne() {
    // A name with no extension is saved as Bnr1.spt, and no file named Bnr1 is created.
    QVERIFY(save(2, "Bnr1"));
    QCOMPARE(notices->texts(), QStringList{"Scanner's files have been saved to  " + file("Bnr1.spt")});
    SettingsImage saved;
    QVERIFY(readSettingsFile(file("Bnr1.spt").toStdString(), saved).ok());
    QVERIFY(!QFileInfo::exists(file("Bnr1")));
}

void FileEditBackupTest::saveRefusesNamesWithAnotherExtension() {
    FileEditBackup& backup = backupOf(2);
    // A .txt name is refused with an error notice before any transfer starts, so the backup is not
    // left busy.
    prompts->files.push_back(file("scanner.txt"));
    backup.save();
    QCOMPARE(notices->captions(), QStringList{"File Name Error"});
    QCOMPARE(notices->shown[0].icon, core::NoticeIcon::Error);
    QVERIFY(!backup.busy());
    QVERIFY(!QFileInfo::exists(file("scanner.txt")));

    // Without permission nothing is asked at all.
    m_permitted = false;
    backup.save();
    // With permission withdrawn, save shows no file dialog: only the caption from the first save
    // is recorded.
    QCOMPARE(prompts->fileCaptions.size(), 1);
}

void FileEditBackupTest::printPutsThePageOnTheChosenPrinter() {
    // Printing is directed to this PDF so the page can be inspected.
    prompts->pdfPath = file("page.pdf");
    FileEditBackup::print();
    const std::optional<guitest::PdfPage> page = guitest::readPdfPage(file("page.pdf"));
    QVERIFY(page);
    QCOMPARE(page->title, QString("Printing Talvo Software Setup Window"));
    // The four lines and the rule below them, all on the page: laid out in
    // the printer's dots, not the screen's.
    QCOMPARE(page->textOrigins.size(), std::size_t{4});
    for (const QPointF& origin : page->textOrigins) {
        QVERIFY2(page->onPage(origin), qPrintable(QString("text at %1, %2").arg(origin.x()).arg(origin.y())));
    }
    QCOMPARE(page->lines.size(), std::size_t{1});
    const QLineF rule = page->lines.front();
    QVERIFY(page->onPage(rule.p1()));
    QCOMPARE(rule.p2().y(), rule.p1().y());
    // The first line's origin has the larger y, so a smaller y is lower on the page: the rule lies
    // below the last line of text.
    QVERIFY(rule.p1().y() < page->textOrigins.back().y());
    // From 300 dots to 300 dots short of 8.5 inches (a letter page's width):
    // in points, 8.5 x 72 less twice 300 dots.
    const double dotsToPoints = (page->textOrigins[0].y() - page->textOrigins[1].y()) / 300.0;
    // Allows one point of rounding.
    QVERIFY(qAbs(rule.length() - (8.5 * 72 - 600 * dotsToPoints)) < 1.0);
}

GUITEST_MAIN(FileEditBackupTest)
#include "FileEditBackupTest.moc"
