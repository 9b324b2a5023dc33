// A log file opened as a document: refused while its network writes it,
// shown once the network has finished it.
#include "gui/network/LogCommDoc.h"
#include "gui/network/GrfCommDoc.h"
#include "support/AppTestSupport.h"
#include "support/FileBytes.h"
#include "support/TestClasses.h"

#include <QPlainTextEdit>
#include <QtTest>

#include <memory>
#include <optional>

using gui::network::LogCommDoc;
using guitest::readFile;
using guitest::writeFile;

// Each case gets a fresh session in init, and every notice the document raises is recorded there
// to be compared.
class LogCommDocTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newLogIsRefused();
    void logOfAnOpenNetworkIsRefusedUntilItIsFinished();
    void unreadableLogIsReported();
    void saveAsCopiesTheLog();
    void longLogShowsItsLatestLines();

private:
    QString file(const QString& name) const { return m_session->file(name); }

    std::optional<guitest::ScriptedSession> m_session;
};

void LogCommDocTest::init() {
    m_session.emplace();
    QVERIFY(m_session->folder.isValid());
}

void LogCommDocTest::cleanup() {
    m_session.reset();
}

void LogCommDocTest::newLogIsRefused() {
    LogCommDoc document;
    // A log cannot be made new. Asking for one only raises a notice pointing to the network.
    QVERIFY(!document.createNew());
    QCOMPARE(m_session->notices.captions(), QStringList{"New Log File"});
    QCOMPARE(m_session->notices.texts(),
             QStringList{"A new Log file is created when\na new Graphics file is opened."});
}

void LogCommDocTest::logOfAnOpenNetworkIsRefusedUntilItIsFinished() {
    gui::network::GrfCommDoc network;
    // The log is enabled before createNew so that the network starts its log. Storing as
    // Boiler.grf puts the log at Boiler.log beside it.
    network.setLogEnabled(true);
    QVERIFY(network.createNew());
    QVERIFY(network.store(file("Boiler.grf")));
    // One entry gives the finished file a line between its created line and its end line.
    network.network().log().statusEntry(12, "Burner 1", 2, "Flame Off", "Lockout");

    LogCommDoc refused;
    // While the network holds the log, loading is refused with a File Open notice naming the path.
    // The doubled backslash in the expected text is a single backslash.
    QVERIFY(!refused.load(file("Boiler.log")));
    QCOMPARE(m_session->notices.captions(), QStringList{"File Open"});
    QCOMPARE(m_session->notices.texts(),
             QStringList{file("Boiler.log") + " is currently opened and in use.\n\nSelect 'view\\Log File'"});

    // Closing the network finishes the log with its End of Log File line, and only then does the
    // log load.
    network.closed();
    LogCommDoc document;
    QVERIFY(document.load(file("Boiler.log")));
    QCOMPARE(document.path(), file("Boiler.log"));
    std::unique_ptr<QWidget> view(document.createView(nullptr));
    auto* text = qobject_cast<QPlainTextEdit*>(view.get());
    QVERIFY(text);
    QVERIFY(text->isReadOnly());
    QVERIFY(text->toPlainText().startsWith("Scanner Log file created: "));
    QVERIFY(text->toPlainText().contains("Burner 1"));
    QVERIFY(text->toPlainText().endsWith("End of Log File"));
    // The only notice is the earlier refusal.
    QCOMPARE(m_session->notices.shown.size(), std::size_t{1});
}

void LogCommDocTest::unreadableLogIsReported() {
    LogCommDoc document;
    // A missing file gives a File Open Error notice whose text starts with the path.
    QVERIFY(!document.load(file("Missing.log")));
    QCOMPARE(m_session->notices.captions(), QStringList{"File Open Error"});
    QVERIFY(m_session->notices.texts().front().startsWith(file("Missing.log")));
}

void LogCommDocTest::saveAsCopiesTheLog() {
    // The non-ASCII bytes are read as Latin-1 and must be written back byte for byte.
    const QByteArray content = "Scanner Log file created: 03-05-24  02:00:00 PM\n\xE9t\xE9\n";
    writeFile(file("Old.log"), content);
    LogCommDoc document;
    QVERIFY(document.load(file("Old.log")));
    QVERIFY(document.text().endsWith(QString::fromLatin1("\xE9t\xE9\n")));
    // Storing copies the log to the new path, leaves the old file untouched and moves path() to
    // the copy.
    QVERIFY(document.store(file("Copy.log")));
    QCOMPARE(readFile(file("Copy.log")), content);
    QCOMPARE(readFile(file("Old.log")), content);
    QCOMPARE(document.path(), file("Copy.log"));
    // Storing again to the same path leaves its content unchanged.
    QVERIFY(document.store(file("Copy.log")));
    QCOMPARE(readFile(file("Copy.log")), content);
    QVERIFY(m_session->notices.shown.empty());
}

void LogCommDocTest::longLogShowsItsLatestLines() {
    const QByteArray line = QByteArray(99, '-') + '\n';
    QByteArray content;
    // Lines of 100 bytes (99 dashes and a newline) are appended until the total passes
    // MAX_SHOWN_BYTES. Adding the unterminated last line means the file is too long to show whole.
    for (qint64 written = 0; written <= LogCommDoc::MAX_SHOWN_BYTES; written += line.size()) {
        content += line;
    }
    writeFile(file("Long.log"), content + "last line");
    LogCommDoc document;
    QVERIFY(document.load(file("Long.log")));
    const QString text = document.text();
    // The shown tail fits the limit and falls short of it by less than one line, and it starts at
    // the beginning of a line rather than mid-line.
    QVERIFY(text.size() <= LogCommDoc::MAX_SHOWN_BYTES);
    QVERIFY(text.size() > LogCommDoc::MAX_SHOWN_BYTES - line.size());
    QVERIFY2(text.startsWith(QString::fromLatin1(line)), "shown from the start of a line");
    QVERIFY(text.endsWith("\nlast line"));
}

GUITEST_MAIN(LogCommDocTest)
#include "LogCommDocTest.moc"
