// The log's list window following a real log file in a temporary folder.
#include "gui/network/LogEditBoxDia.h"
#include "core/network/NetworkLog.h"
#include "support/AppTestSupport.h"
#include "support/FileBytes.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QtTest>

#include <memory>
#include <optional>

using gui::network::LogEditBoxDia;
using guitest::readFile;
namespace cn = core::network;

namespace {

// Turns the log's own list into a QStringList so that the window's lines can be compared with it
// directly.
QStringList listedLines(const cn::NetworkLog& log) {
    QStringList lines;
    for (const std::string& line : log.list().lines()) {
        lines << QString::fromStdString(line);
    }
    return lines;
}

} // namespace

class LogEditBoxDiaTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listKeepsTheLatest511LinesWhileTheFileKeepsAll();
    void clearingTheListLeavesTheFile();
    void movedLogStartsAFreshListUnderItsName();
    void menuAndHeadings();
    void closingOnlyHides();
    void logThatIsOffIsNotShown();
    void logOutlivesItsWindow();

private:
    QString file(const QString& name) const { return m_session->file(name); }
    std::string network(const QString& name) const { return file(name).toStdString(); }

    std::optional<guitest::ScriptedSession> m_session;
    // Created enabled in init for every case. cleanup destroys it before the session, so the log
    // is gone before the folder it writes into.
    std::unique_ptr<cn::NetworkLog> m_log;
};

void LogEditBoxDiaTest::init() {
    m_session.emplace();
    QVERIFY(m_session->folder.isValid());
    m_log = std::make_unique<cn::NetworkLog>();
    m_log->setEnabled(true);
}

void LogEditBoxDiaTest::cleanup() {
    m_log.reset();
    m_session.reset();
}

void LogEditBoxDiaTest::listKeepsTheLatest511LinesWhileTheFileKeepsAll() {
    LogEditBoxDia window(*m_log);
    // Before any log has started, the title is the plain Log File.
    QCOMPARE(window.windowTitle(), QString("Log File"));
    // Starting the log for Boiler.grf writes Boiler.log beside it and puts its created line first
    // in the list.
    QCOMPARE(m_log->startOrMove(network("Boiler.grf")).outcome, cn::LogStart::Started);

    for (int entry = 1; entry <= 600; ++entry) {
        m_log->statusEntry(12, "Scanner " + std::to_string(entry), 2, "Flame Off", "Lockout");
    }
    const QStringList lines = window.lines();
    // The 600 entries plus the created line make 601 lines. Keeping 511 drops the 90 oldest.
    QCOMPARE(lines.size(), 511);
    QCOMPARE(lines, listedLines(*m_log));
    // The created line and entries 1 to 89 made room.
    QVERIFY(lines.front().contains("Scanner 90 "));
    QVERIFY(lines.back().contains("Scanner 600 "));

    const QByteArray written = readFile(file("Boiler.log"));
    QVERIFY(written.startsWith("Scanner Log file created: "));
    // The file keeps every entry: there is one double newline per entry, 600 in all.
    QCOMPARE(written.count("\n\n"), 600);
    // The trailing space keeps Scanner 1 from matching Scanner 10 to 19 or 100 and up, so this
    // shows the first entry is still in the file.
    QVERIFY(written.contains("Scanner 1 "));
}

void LogEditBoxDiaTest::clearingTheListLeavesTheFile() {
    LogEditBoxDia window(*m_log);
    m_log->startOrMove(network("Boiler.grf"));
    m_log->statusEntry(12, "Burner 1", 2, "Flame Off", "Lockout");
    const QByteArray before = readFile(file("Boiler.log"));
    // There are two lines: the created line and the one entry.
    QCOMPARE(window.lines().size(), 2);

    // Clearing empties both the window and the log's list but leaves the file exactly as it was.
    window.clearAction()->trigger();
    QVERIFY(window.lines().isEmpty());
    QVERIFY(m_log->list().lines().empty());
    QCOMPARE(readFile(file("Boiler.log")), before);

    // After clearing, the next entry starts the list again with one line.
    m_log->fileChangeEntry(12, "Burner 1", 'A', 'C');
    QCOMPARE(window.lines().size(), 1);
    QVERIFY(window.lines().front().contains("Config File changed from A to C"));
}

void LogEditBoxDiaTest::movedLogStartsAFreshListUnderItsName() {
    LogEditBoxDia window(*m_log);
    m_log->startOrMove(network("Boiler.grf"));
    for (int entry = 0; entry < 3; ++entry) {
        m_log->statusEntry(12, "Burner 1", 2, "Flame Off", "Lockout");
    }
    // Once the log has started, the title is the log file's path instead of Log File.
    QCOMPARE(window.windowTitle(), file("Boiler.log"));

    // Moving to another network's name starts a new log whose list holds only its created line.
    // The three earlier entries leave the list, and the title follows the new path.
    QCOMPARE(m_log->startOrMove(network("Boiler2.grf")).outcome, cn::LogStart::Started);
    QCOMPARE(window.lines().size(), 1);
    QVERIFY(window.lines().front().startsWith("Scanner Log file created: "));
    QCOMPARE(window.windowTitle(), file("Boiler2.log"));
}

void LogEditBoxDiaTest::menuAndHeadings() {
    LogEditBoxDia window(*m_log);
    QCOMPARE(window.objectName(), QString("LogEditBoxDia"));
    auto* menuBar = window.findChild<QMenuBar*>();
    QVERIFY(menuBar);
    // There is one menu, Edit, holding three items in this order.
    QCOMPARE(menuBar->actions().size(), 1);
    QCOMPARE(menuBar->actions().front()->text(), QString("Edit"));
    QStringList items;
    for (const QAction* action : menuBar->actions().front()->menu()->actions()) {
        items << action->text();
    }
    QCOMPARE(items, (QStringList{"&Clear Log List", "&Log Comm Errors", "&Disable Log File"}));

    QVERIFY(!window.logCommErrors());
    // Log Comm Errors is a checkable toggle: each trigger flips both the window's flag and the
    // action's check mark.
    window.logCommErrorsAction()->trigger();
    QVERIFY(window.logCommErrors());
    QVERIFY(window.logCommErrorsAction()->isChecked());
    window.logCommErrorsAction()->trigger();
    QVERIFY(!window.logCommErrors());

    // The headings stand over the entry columns: name at 27, time text at 52,
    // state at 80, reason at 102.
    const QString headings = window.findChild<QLabel*>("columnHeadings")->text();
    // Address heads column 0 and is followed by at least one space.
    QCOMPARE(headings.indexOf("Address "), 0);
    QCOMPARE(headings.indexOf("Name"), 27);
    // Date starts the time-text column at 52, and Time begins 12 characters later at 64.
    QCOMPARE(headings.indexOf("Date"), 52);
    QCOMPARE(headings.indexOf("Time"), 64);
    QCOMPARE(headings.indexOf("Status"), 80);
    QCOMPARE(headings.indexOf("First out - (reason for scanner trip)"), 102);
}

void LogEditBoxDiaTest::closingOnlyHides() {
    LogEditBoxDia window(*m_log);
    m_log->startOrMove(network("Boiler.grf"));
    window.showLog();
    QVERIFY(window.isVisible());
    // close hides the window without destroying it.
    window.close();
    QVERIFY(!window.isVisible());

    // Hidden, it keeps following the log.
    m_log->statusEntry(12, "Burner 1", 2, "Flame Off", "Lockout");
    // The entry reaches the hidden window's list, giving two lines with the created one.
    QCOMPARE(window.lines().size(), 2);
    window.showMinimized();
    // showLog brings the window back from minimised to a normal, visible state.
    window.showLog();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QVERIFY(m_session->notices.shown.empty());
}

void LogEditBoxDiaTest::logThatIsOffIsNotShown() {
    // The log is disabled before the window is built.
    m_log->setEnabled(false);
    LogEditBoxDia window(*m_log);
    // Asking to show a disabled log raises a warning notice instead, and the window stays hidden.
    window.showLog();
    QVERIFY(!window.isVisible());
    QCOMPARE(m_session->notices.captions(), QStringList{"Log File Notice"});
    QCOMPARE(m_session->notices.texts(), QStringList{"The log file was not enabled"});
    QCOMPARE(m_session->notices.shown.front().icon, core::NoticeIcon::Warning);
}

void LogEditBoxDiaTest::logOutlivesItsWindow() {
    m_log->startOrMove(network("Boiler.grf"));
    {
        // The window lives only inside this block.
        LogEditBoxDia window(*m_log);
        QCOMPARE(window.lines().size(), 1);
    }
    // After the window is destroyed, the log keeps accepting entries, and its list grows to two
    // lines.
    m_log->statusEntry(12, "Burner 1", 2, "Flame Off", "Lockout");
    QCOMPARE(m_log->list().lines().size(), std::size_t{2});
}

GUITEST_MAIN(LogEditBoxDiaTest)
#include "LogEditBoxDiaTest.moc"
