// The network document on real files in a temporary folder: the network mark,
// short files, repairs, the unsaved-learning warning before the save question,
// and the log that follows the network file from load to close.
#include "gui/network/GrfCommDoc.h"
#include "core/network/NetworkEditing.h"
#include "core/network/NetworkFile.h"
#include "gui/app/DocumentManager.h"
#include "gui/network/GrfCommView.h"
#include "gui/network/LogEditBoxDia.h"
#include "support/AppTestSupport.h"
#include "support/FileBytes.h"
#include "support/TestClasses.h"

#include <QFile>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

using core::NoticeAnswer;
using core::NoticeIcon;
using gui::network::GrfCommDoc;
using guitest::readFile;
using guitest::writeFile;
namespace cn = core::network;

namespace {

// Copies the record's raw bytes one for one, so files can be written from a record and compared
// with one byte for byte.
QByteArray recordBytes(const cn::NetworkRecord& record) {
    QByteArray bytes(static_cast<qsizetype>(record.bytes.size()), '\0');
    std::copy(record.bytes.begin(), record.bytes.end(), bytes.begin());
    return bytes;
}

// A network with Burner 1 at address 12 and Kiln at address 5.
cn::NetworkRecord boilerNetwork() {
    // Starts from the default record, the same one that a new network saves.
    cn::NetworkRecord record = cn::NetworkRecord::createNew();
    cn::addScanner(record, 12, "Burner 1", "", "123456");
    cn::addScanner(record, 5, "Kiln", "East", "400001");
    // Puts Burner 1's icon at (40, 60), the area that viewPaintsTheRecordsBackground searches for
    // its drawn name.
    record.setIconPosition(12, 40, 60);
    return record;
}

} // namespace

// Each test gets a scripted session, which gives a temporary folder and notices and prompts
// answered from prepared lists, so the document's dialogs never wait for input.
class GrfCommDocTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newNetworkSavesTheDefaultRecord();
    void fileWithoutTheNetworkMarkOpensEmptyAfterTheNoticeAndIsLogged_data();
    void fileWithoutTheNetworkMarkOpensEmptyAfterTheNoticeAndIsLogged();
    void fileShorterThanARecordIsRefused_data();
    void fileShorterThanARecordIsRefused();
    void repairedFileOpensModified();
    void unsavedLearningIsWarnedAboutBeforeTheSaveQuestion();
    void logStartsBesideTheNetworkAndMovesWithSaveAs();
    void closingWithoutLogSaveAsStillWritesTheClosingLines();
    void closingWithLogSaveAsMovesTheFinishedLog();
    void closingWithoutQuestionsFinishesTheLogWhereItIs();
    void logThatCannotBeOpenedSwitchesLoggingOff();
    void viewPaintsTheRecordsBackground();

private:
    // Gives the path of a file with that name inside the session's temporary folder.
    QString file(const QString& name) const { return m_session->file(name); }
    QString writeBoiler();

    std::optional<guitest::ScriptedSession> m_session;
};

void GrfCommDocTest::init() {
    m_session.emplace();
    // Without a usable temporary folder, every file check would be meaningless, so the test stops
    // here.
    QVERIFY(m_session->folder.isValid());
}

void GrfCommDocTest::cleanup() {
    m_session.reset();
}

// Writes the two-scanner network as Boiler.grf, so its log is expected as Boiler.log beside it.
QString GrfCommDocTest::writeBoiler() {
    const QString path = file("Boiler.grf");
    writeFile(path, recordBytes(boilerNetwork()));
    return path;
}

void GrfCommDocTest::newNetworkSavesTheDefaultRecord() {
    GrfCommDoc document;
    document.setLogEnabled(true);
    QVERIFY(document.createNew());
    QVERIFY(document.isValid());
    QVERIFY(!document.isModified());
    QCOMPARE(document.record().count(), 0);
    // startLog runs before the first save, while the document has no path yet, so no log file may
    // appear.
    document.startLog();
    QVERIFY2(!QFile::exists(file("temp.log")), "a network that was never saved has no log");

    QVERIFY(document.store(file("temp.grf")));
    // The saved file must equal the default record byte for byte.
    QCOMPARE(readFile(file("temp.grf")), recordBytes(cn::NetworkRecord::createNew()));
    QCOMPARE(document.path(), file("temp.grf"));
    // Saving gives the document a path, and the log then starts beside temp.grf.
    QVERIFY(readFile(file("temp.log")).startsWith("Scanner Log file created: "));
    QVERIFY(m_session->notices.shown.empty());
}

void GrfCommDocTest::fileWithoutTheNetworkMarkOpensEmptyAfterTheNoticeAndIsLogged_data() {
    QTest::addColumn<QByteArray>("mark");
    // Each row holds four bytes that replace the record's network mark, and every one of them must
    // be taken as no mark.
    QTest::newRow("zero") << QByteArray(4, '\0');
    QTest::newRow("low byte") << QByteArray("\xAB\xAA\x00\x00", 4);
    QTest::newRow("high byte") << QByteArray("\xAA\xAA\x00\x01", 4);
    QTest::newRow("byte order") << QByteArray("\x00\x00\xAA\xAA", 4);
}

void GrfCommDocTest::fileWithoutTheNetworkMarkOpensEmptyAfterTheNoticeAndIsLogged() {
    QFETCH(QByteArray, mark);
    QByteArray bytes = recordBytes(boilerNetwork());
    // The mark lies at offset MAGIC within the record.
    bytes.replace(static_cast<qsizetype>(cn::NetworkRecord::MAGIC), 4, mark);
    writeFile(file("Other.grf"), bytes);
    writeFile(file("Other.log"), "an unrelated log\n");

    GrfCommDoc document;
    // Loading still returns true, but after one notice the document is invalid and holds an empty
    // record.
    QVERIFY(document.load(file("Other.grf")));
    QCOMPARE(m_session->notices.captions(), QStringList{"File Error"});
    QCOMPARE(m_session->notices.texts(), QStringList{"Not A Graphics file"});
    QVERIFY(!document.isValid());
    QCOMPARE(document.record().count(), 0);

    // As the application does after opening with logging on: the log beside
    // it starts afresh, as for any file opened.
    document.setLogEnabled(true);
    // startLog overwrites the unrelated log with a fresh one instead of adding to it.
    document.startLog();
    const QByteArray log = readFile(file("Other.log"));
    QVERIFY2(log.startsWith("Scanner Log file created: "), log.constData());
    QVERIFY(!log.contains("an unrelated log"));
    QCOMPARE(m_session->notices.shown.size(), std::size_t(1));

    // Nothing of it is saved over the file.
    QVERIFY(!document.store(file("Other.grf")));
    QCOMPARE(readFile(file("Other.grf")), bytes);
}

void GrfCommDocTest::fileShorterThanARecordIsRefused_data() {
    QTest::addColumn<int>("size");
    // The rows cover an empty file and a file exactly one byte short of a full record, which is
    // the shortest size that still fails.
    QTest::newRow("empty") << 0;
    QTest::newRow("one byte short") << int(cn::NetworkRecord::SIZE) - 1;
}

void GrfCommDocTest::fileShorterThanARecordIsRefused() {
    QFETCH(int, size);
    writeFile(file("Short.grf"), recordBytes(boilerNetwork()).left(size));

    GrfCommDoc document;
    QVERIFY(!document.load(file("Short.grf")));
    QCOMPARE(m_session->notices.captions(), QStringList{"File Open Error"});
    QVERIFY(m_session->notices.texts().front().contains("Short.grf"));
    // A refused load leaves the document without a path.
    QVERIFY(document.path().isEmpty());
}

void GrfCommDocTest::repairedFileOpensModified() {
    // A longer file is read up to the record; the rest does not count.
    QByteArray clean = recordBytes(boilerNetwork()) + QByteArray(328, 'x');
    writeFile(file("Clean.grf"), clean);
    GrfCommDoc cleanDocument;
    QVERIFY(cleanDocument.load(file("Clean.grf")));
    QVERIFY(!cleanDocument.isModified());
    QVERIFY(cleanDocument.repairs().isEmpty());
    QCOMPARE(cleanDocument.record(), boilerNetwork());

    cn::NetworkRecord damaged = boilerNetwork();
    // The count is set to 7 while only two scanners exist; the load repairs it back to 2 and marks
    // the document modified.
    damaged.setCount(7);
    writeFile(file("Damaged.grf"), recordBytes(damaged));
    GrfCommDoc document;
    QVERIFY(document.load(file("Damaged.grf")));
    QVERIFY(document.isValid());
    QVERIFY(document.isModified());
    QVERIFY(!document.repairs().isEmpty());
    QCOMPARE(document.record().count(), 2);
}

void GrfCommDocTest::unsavedLearningIsWarnedAboutBeforeTheSaveQuestion() {
    const QString path = writeBoiler();
    gui::app::DocumentManager manager;
    manager.addTemplate(GrfCommDoc::documentTemplate());
    auto* document = qobject_cast<GrfCommDoc*>(manager.openDocument(path));
    QVERIFY(document);

    // recordEdited marks the document modified, so closing asks about saving as well as warning
    // about the learning.
    document->record().learn(5).setUnsavedLearning(true);
    document->recordEdited();
    // The answers are used in order: Ok for the learning warning, then Yes for the save question.
    m_session->notices.answers = {NoticeAnswer::Ok, NoticeAnswer::Yes};
    QVERIFY(manager.close(*document));

    QCOMPARE(m_session->notices.shown.size(), std::size_t{2});
    QCOMPARE(m_session->notices.captions()[0], QString("Talvo Setup Wizard Notice"));
    QCOMPARE(m_session->notices.texts()[0],
             QString("Talvo Setup Wizard has learned\nand modified file data. Please "
                     "consider\ncarefully wheather you want to save this data"));
    QCOMPARE(m_session->notices.shown[0].icon, NoticeIcon::Warning);
    QCOMPARE(m_session->notices.shown[0].buttons, core::NoticeButtons::Ok);
    QVERIFY(m_session->notices.texts()[1].contains("Save changes"));

    // Saved as 0, so the warning stays silent until the next learning run,
    // also for a document without changes.
    const cn::LoadResult saved = cn::loadNetworkFile(path.toStdString());
    QVERIFY(!saved.record.learn(5).unsavedLearning());
    GrfCommDoc reopened;
    QVERIFY(reopened.load(path));
    // A document without changes and without the flag closes without any notice, so the count
    // stays at 2.
    QVERIFY(reopened.canClose());
    QCOMPARE(m_session->notices.shown.size(), std::size_t{2});
    // Setting the flag alone, with no edit, is enough to bring the warning back, which makes a
    // third notice.
    reopened.record().learn(9).setUnsavedLearning(true);
    QVERIFY(reopened.canClose());
    QCOMPARE(m_session->notices.shown.size(), std::size_t{3});
}

void GrfCommDocTest::logStartsBesideTheNetworkAndMovesWithSaveAs() {
    const QString path = writeBoiler();
    writeFile(file("Boiler.log"), "yesterday's log\n");

    GrfCommDoc document;
    QVERIFY(document.load(path));
    // Loading alone leaves an existing log untouched; only startLog replaces it.
    QCOMPARE(readFile(file("Boiler.log")), QByteArray("yesterday's log\n"));

    // As the application does after opening with the log setting on.
    document.setLogEnabled(true);
    document.startLog();
    const QByteArray created = readFile(file("Boiler.log"));
    QVERIFY(created.startsWith("Scanner Log file created: "));
    // A new log holds just its one header line, ending in a newline.
    QCOMPARE(created.count('\n'), 1);
    QVERIFY(created.endsWith('\n'));
    // The last log line and the log window both hold the header without its trailing newline.
    QCOMPARE(QString::fromStdString(document.lastLogLine()), QString::fromLatin1(created.chopped(1)));
    QCOMPARE(document.logWindow()->lines(), QStringList{QString::fromLatin1(created.chopped(1))});
    QCOMPARE(document.logWindow()->windowTitle(), file("Boiler.log"));

    document.network().log().statusEntry(12, "Burner 1", 2, "Flame Off", "Signal Below Threshold");
    // Saving under a new name moves logging to Boiler2.log. The entry made before the save stays
    // in Boiler.log, and the entry made after it goes only into the new log.
    QVERIFY(document.store(file("Boiler2.grf")));
    document.network().log().statusEntry(5, "Kiln", 1, "Flame On", "");

    const QByteArray old = readFile(file("Boiler.log"));
    QVERIFY(old.contains("Signal Below Threshold"));
    QVERIFY2(!old.contains("Kiln") && !old.contains("closed"), "the old log is left as it stood");
    const QByteArray moved = readFile(file("Boiler2.log"));
    QVERIFY(moved.startsWith("Scanner Log file created: "));
    QVERIFY(moved.contains("  5    "));
    QVERIFY(moved.contains("Kiln"));
    // After the move, the window shows two lines and takes the new log's path as its title.
    QCOMPARE(document.logWindow()->lines().size(), 2);
    QCOMPARE(document.logWindow()->windowTitle(), file("Boiler2.log"));
    QVERIFY(m_session->notices.shown.empty());
}

void GrfCommDocTest::closingWithoutLogSaveAsStillWritesTheClosingLines() {
    GrfCommDoc document;
    QVERIFY(document.load(writeBoiler()));
    document.setLogEnabled(true);
    document.startLog();
    document.network().log().statusEntry(12, "Burner 1", 2, "Flame Off", "Signal Below Threshold");

    // A nullopt answer is the operator cancelling the Save Log As prompt; the closing lines are
    // still written to the log where it is.
    m_session->prompts.files = {std::nullopt};
    document.closed();
    QCOMPARE(m_session->prompts.fileCaptions, QStringList{"Save Log File As ..."});
    QCOMPARE(m_session->prompts.proposedPaths, QStringList{file("Boiler.log")});
    const QByteArray log = readFile(file("Boiler.log"));
    // A blank line separates the last entry from the closing line.
    QVERIFY(log.contains("Signal Below Threshold\n\nScanner Log file closed: "));
    QVERIFY(log.endsWith("\nEnd of Log File"));
    QCOMPARE(document.logWindow()->lines().size(), 2);
    QVERIFY(m_session->notices.shown.empty());
}

void GrfCommDocTest::closingWithLogSaveAsMovesTheFinishedLog() {
    GrfCommDoc document;
    QVERIFY(document.load(writeBoiler()));
    document.setLogEnabled(true);
    document.startLog();

    // Answering Monday moves the finished log to Monday.log and removes Boiler.log.
    m_session->prompts.files = {file("Monday")};
    document.closed();
    QVERIFY(!QFile::exists(file("Boiler.log")));
    QVERIFY(readFile(file("Monday.log")).endsWith("End of Log File"));

    // A network that does not log is closed without the offer.
    GrfCommDoc quiet;
    // This document never enabled its log, so closing it makes no new prompt and the caption count
    // stays at 1.
    QVERIFY(quiet.load(file("Boiler.grf")));
    quiet.closed();
    QCOMPARE(m_session->prompts.fileCaptions.size(), 1);
}

void GrfCommDocTest::closingWithoutQuestionsFinishesTheLogWhereItIs() {
    GrfCommDoc document;
    QVERIFY(document.load(writeBoiler()));
    document.setLogEnabled(true);
    document.startLog();
    document.network().log().statusEntry(12, "Burner 1", 2, "Flame Off", "Signal Below Threshold");

    // Closing without questions finishes the log in place, with no prompt and no notice.
    document.closedWithoutQuestions();
    QVERIFY(m_session->prompts.fileCaptions.isEmpty());
    QVERIFY(m_session->notices.shown.empty());
    const QByteArray log = readFile(file("Boiler.log"));
    QVERIFY(log.contains("Signal Below Threshold\n\nScanner Log file closed: "));
    QVERIFY(log.endsWith("\nEnd of Log File"));
}

void GrfCommDocTest::logThatCannotBeOpenedSwitchesLoggingOff() {
    const QString path = writeBoiler();
    // A folder named Boiler.log stands where the log file would go, so the log cannot be opened.
    QVERIFY(QDir(m_session->folder.path()).mkdir("Boiler.log"));

    GrfCommDoc document;
    QVERIFY(document.load(path));
    document.setLogEnabled(true);
    document.startLog();
    QCOMPARE(m_session->notices.captions(), QStringList{"Log File Notice"});
    QCOMPARE(m_session->notices.texts(),
             QStringList{file("Boiler.log") + " failed to open\nMake sure the file is not already opened"});
    QCOMPARE(m_session->notices.shown.front().icon, NoticeIcon::Warning);
    // The failure switches logging off after a single warning.
    QVERIFY(!document.logEnabled());

    // Log File then says so.
    document.logFileAction()->trigger();
    QCOMPARE(m_session->notices.texts().last(), QString("The log file was not enabled"));
    QVERIFY(!document.logWindow()->isVisible());
}

void GrfCommDocTest::viewPaintsTheRecordsBackground() {
    GrfCommDoc document;
    QVERIFY(document.load(writeBoiler()));
    // The colour is given as 0x00BBGGRR, so 0x00336699 paints as red 0x99, green 0x66 and blue
    // 0x33.
    document.record().setBackgroundColour(0x00336699);
    document.recordEdited();
    QVERIFY(document.isModified());

    std::unique_ptr<QWidget> view(document.createView(nullptr));
    view->resize(200, 150);
    const QImage image = view->grab().toImage();
    // Pixel (190, 140) lies away from the icons, so only the background colour shows there.
    QCOMPARE(QColor(image.pixel(190, 140)), QColor(0x99, 0x66, 0x33));
    // Burner 1's name is drawn where its icon goes.
    bool drawn = false;
    // The area to the right of and below Burner 1's icon position (40, 60) is searched for any
    // pixel that is not background.
    for (int y = 60; y < 80 && !drawn; ++y) {
        for (int x = 40; x < 100 && !drawn; ++x) {
            drawn = QColor(image.pixel(x, y)) != QColor(0x99, 0x66, 0x33);
        }
    }
    QVERIFY(drawn);
}

GUITEST_MAIN(GrfCommDocTest)
#include "GrfCommDocTest.moc"
