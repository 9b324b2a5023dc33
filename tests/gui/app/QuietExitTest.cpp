// The program ended by SIGTERM or SIGINT, as a logout, a shutdown or Ctrl-C
// ends it: the real sptcomm in a process of its own. With a network open on a
// simulated line it exits with 0, the log finished with its closing lines in
// place and the network file untouched; with a question on the screen the
// question is closed unanswered and it exits with 0 all the same.
#include "sim/Bus.h"
#include "sim/PtyServer.h"
#include "sim/ScannerSetup.h"
#include "support/GrfCommViewSupport.h"
#include "support/TestClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

class QuietExitTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void signalFinishesTheLogAndTouchesNoFile_data();
    void signalFinishesTheLogAndTouchesNoFile();
    void signalClosesAnOpenQuestionUnanswered();

private:
    // sptcomm with the settings of this test, started with `arguments`.
    void start(const QStringList& arguments, const QByteArray& settings);
    QByteArray contentOf(const QString& name) const;
    void write(const QString& name, const QByteArray& content) const;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QProcess> m_sptcomm;
};

void QuietExitTest::init() {
    m_sptcomm.reset();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

QByteArray QuietExitTest::contentOf(const QString& name) const {
    QFile file(QDir(m_folder->path()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void QuietExitTest::write(const QString& name, const QByteArray& content) const {
    const QString path = QDir(m_folder->path()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void QuietExitTest::start(const QStringList& arguments, const QByteArray& settings) {
    write("config/Talvo/SptComm.conf", "[Settings]\n" + settings);
    m_sptcomm = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", QDir(m_folder->path()).filePath("config"));
    m_sptcomm->setProcessEnvironment(environment);
    m_sptcomm->setWorkingDirectory(m_folder->path());
    m_sptcomm->start(SPT_BINARY_DIR "/src/cmd/sptcomm", arguments);
    QVERIFY(m_sptcomm->waitForStarted());
}

void QuietExitTest::signalFinishesTheLogAndTouchesNoFile_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void QuietExitTest::signalFinishesTheLogAndTouchesNoFile() {
    QFETCH(int, signal);
    sim::Bus bus;
    for (const char* setup : {"1:123456:5.7", "2:712345:6.0"}) {
        QVERIFY(bus.add(*sim::parseScannerSetup(setup)));
    }
    sim::PtyServer server(bus);
    const QString link = QDir(m_folder->path()).filePath("line");
    QVERIFY(server.start(link.toStdString()));
    const QString network = QDir(m_folder->path()).filePath("Plant.grf");
    QVERIFY(guitest::writeNetwork(network, guitest::networkRecord({{1, "Burner 1"}, {2, "Burner 2"}})));
    const QByteArray networkBytes = contentOf("Plant.grf");

    start({"--no-splash", network}, "PortToUseSection=" + link.toUtf8() +
                                        "\nBaudToUseSection=CBR_19200\nLogFileToUseSection=ENABLED\n"
                                        "AutoOpenPrevious=DISABLED\nDontShowGettingStartedMessage=1\n");
    QTRY_VERIFY_WITH_TIMEOUT(contentOf("Plant.log").contains("Burner 2"), 30000);
    ::kill(static_cast<pid_t>(m_sptcomm->processId()), signal);
    QVERIFY(m_sptcomm->waitForFinished(30000));
    QCOMPARE(m_sptcomm->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_sptcomm->exitCode(), 0);

    const QList<QByteArray> lines = contentOf("Plant.log").split('\n');
    QVERIFY(lines.size() >= 3);
    QVERIFY2(lines.first().startsWith("Scanner Log file created: "), lines.first());
    QVERIFY2(lines[lines.size() - 2].startsWith("Scanner Log file closed: "), lines[lines.size() - 2]);
    QCOMPARE(lines.last(), QByteArray("End of Log File"));
    QCOMPARE(contentOf("Plant.grf"), networkBytes);
}

void QuietExitTest::signalClosesAnOpenQuestionUnanswered() {
    // A file that is no network: its "File Open Error" notice stays on the
    // screen, in its own event loop inside start-up's, until it is answered.
    write("Broken.grf", QByteArray(100, 'x'));
    start({"Broken.grf"}, "PortToUseSection=DISABLED\nBaudToUseSection=CBR_19200\nPasswordToUseSection=x\n"
                          "AutoOpenPrevious=DISABLED\nDontShowGettingStartedMessage=1\n");
    QTest::qWait(5000);
    QCOMPARE(m_sptcomm->state(), QProcess::Running);
    ::kill(static_cast<pid_t>(m_sptcomm->processId()), SIGTERM);
    QVERIFY(m_sptcomm->waitForFinished(30000));
    QCOMPARE(m_sptcomm->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_sptcomm->exitCode(), 0);
}

GUITEST_MAIN(QuietExitTest)
#include "QuietExitTest.moc"
