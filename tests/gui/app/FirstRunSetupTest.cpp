// The first-run setup: the notice, the adapter search, the two password
// prompts and what ends up in the settings. The search opens real ports: a
// pseudo-terminal served by the simulator with one scanner, or paths where no
// device exists.
#include "gui/app/FirstRunSetup.h"
#include "core/link/CommPort.h"
#include "gui/services/AppSettings.h"
#include "gui/services/PasswordDia.h"
#include "sim/Bus.h"
#include "sim/PtyServer.h"
#include "support/AppTestSupport.h"
#include "support/PasswordTestVerifier.h"
#include "support/TestClasses.h"

#include <QTest>

#include <memory>
#include <optional>
#include <vector>

using namespace gui::app;
using namespace gui::services;
using core::Notice;
using core::NoticeAnswer;
using core::NoticeButtons;
using core::NoticeIcon;

// Lets a data column hold an optional QString, where nullopt stands for a cancelled password
// prompt.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The first notice's exact expected text, double spaces included.
const QString SETUP_TEXT =
    "To initialize, Talvo Software will attempt to locate the USB Adapter.  Before "
    "continuing, please ensure that your USB Adapter is connected to your computer.\n\n"
    "You will also create a password to allow changes or programming of your flame "
    "scanner(s).\n\nDo not forget your password.";

} // namespace

// A simulated bus served on a pseudo-terminal at line() gives the search one place that answers.
// firstRun wires the setup to test callbacks, and givenPasswords and mainWindowClosed record what
// the setup handed back.
class FirstRunSetupTest : public QObject {
    Q_OBJECT

private slots:
    // Every verifier the setup hands over is kept in givenPasswords and cleared for each row.
    void init() {
        session.emplace();
        givenPasswords.clear();
        mainWindowClosed = 0;
        // The first-run default as a quick verifier: every verifier the
        // setup derives itself takes a noticeable moment.
        AppSettings::setText(setting::FIRST_RUN_PASSWORD, guitest::quickVerifier("Qorb").stored());
    }
    // Closes the port left open by the last openPort callback before stopping the server that
    // serves it.
    void cleanup() {
        if (port) {
            QVERIFY(port->Close());
            port.reset();
        }
        server.stop();
        session.reset();
    }

    // missing() fails to open and line() finds the one scanner, so the port stored is line() at
    // CBR_19200. The password is stored as a pbkdf2-sha256 verifier that does not contain the
    // plaintext.
    void matchingEntriesStorePortLineSpeedAndPassword() {
        // This once the default is the program's own.
        AppSettings::setText(setting::FIRST_RUN_PASSWORD, "");
        QVERIFY(bus.add({1, 123456, {6, 0}}));
        // On failure, QVERIFY2 prints the server's last error.
        QVERIFY2(server.start(line().toStdString()), server.lastError().c_str());
        // Setup notice: OK; connected: Yes; Important: OK; Port Found: OK.
        session->notices.answers = {NoticeAnswer::Ok, NoticeAnswer::Yes, NoticeAnswer::Ok, NoticeAnswer::Ok};
        session->prompts.passwords = {QString("Fl4me!"), QString("Fl4me!")};

        FirstRunSetup setup = firstRun({missing(), line()});
        QVERIFY(setup.run());

        QCOMPARE(session->notices.captions(),
                 (QStringList{"Setup Notice", "USB Adapter Connection", "Important", "Port Found"}));
        const Notice& first = session->notices.shown.front();
        QCOMPARE(QString::fromStdString(first.text), SETUP_TEXT);
        QCOMPARE(first.buttons, NoticeButtons::OkCancel);
        QCOMPARE(session->prompts.passwordPrompts, (QStringList{"Enter Password", "Enter Password Again"}));

        QCOMPARE(setup.portName(), line());
        QCOMPARE(AppSettings::text(setting::PORT), line());
        QCOMPARE(AppSettings::text(setting::BAUD), QString("CBR_19200"));
        const QString stored = AppSettings::text(setting::PASSWORD);
        QVERIFY(stored.startsWith("pbkdf2-sha256$"));
        QVERIFY(!stored.contains("Fl4me!"));

        // The application holds the first-run default while the setup runs,
        // then the operator's password, the one stored.
        QCOMPARE(givenPasswords.size(), std::size_t(2));
        // givenPasswords receives the first-run default first, then the operator's verifier, and
        // the latter equals what is stored.
        QVERIFY(givenPasswords[0].matches("Qorb"));
        QVERIFY(givenPasswords[1].matches("Fl4me!"));
        QCOMPARE(givenPasswords[1].stored(), stored);
        QCOMPARE(mainWindowClosed, 0);
    }

    void confirmation_data() {
        QTest::addColumn<std::optional<QString>>("second");
        QTest::addColumn<bool>("completes");
        QTest::addColumn<QStringList>("laterCaptions");
        QTest::newRow("different entry")
            << std::optional<QString>("Fl4me?") << false << QStringList{"Password Notice", "Setup Notice"};
        QTest::newRow("cancelled") << std::optional<QString>() << false << QStringList{"Setup Notice"};
        // The factory password confirms any first entry, and is then the
        // password kept.
        QTest::newRow("factory password") << std::optional<QString>("K&rop5831") << true << QStringList{};
    }

    // Only missing() is searched, so the search always ends in "Port Error". A different or
    // cancelled second entry gives "Setup Error - Inconsistant Password Entry!" and stores
    // nothing. The factory password completes the setup.
    void confirmation() {
        QFETCH(std::optional<QString>, second);
        QFETCH(bool, completes);
        QFETCH(QStringList, laterCaptions);
        session->notices.answers = {NoticeAnswer::Ok, NoticeAnswer::Yes};
        session->prompts.passwords = {QString("Fl4me!"), second};

        FirstRunSetup setup = firstRun({missing()});
        QCOMPARE(setup.run(), completes);

        const QStringList searchCaptions{"Setup Notice", "USB Adapter Connection", "Important", "Port Error"};
        QCOMPARE(session->notices.captions(), searchCaptions + laterCaptions);
        if (!completes) {
            const Notice& last = session->notices.shown.back();
            QCOMPARE(QString::fromStdString(last.text),
                     QString("Setup Error - Inconsistant Password Entry!"));
            QCOMPARE(last.icon, NoticeIcon::Error);
            QVERIFY(!AppSettings::contains(setting::PORT));
            QVERIFY(!AppSettings::contains(setting::BAUD));
            QVERIFY(!AppSettings::contains(setting::PASSWORD));
            // On failure only the first-run default was handed over, never an operator password.
            QCOMPARE(givenPasswords.size(), std::size_t(1));
            return;
        }
        QVERIFY(PasswordDia::operatorPassword().matches("K&rop5831"));
        QVERIFY(!AppSettings::text(setting::PASSWORD).contains("K&rop5831"));
        QCOMPARE(givenPasswords.back().stored(), AppSettings::text(setting::PASSWORD));
        // No port qualified: the one tried last is kept.
        QCOMPARE(AppSettings::text(setting::PORT), missing());
        QCOMPARE(AppSettings::text(setting::BAUD), QString("CBR_19200"));
    }

    // Cancel on the first notice ends the setup at once and closes the main window once. No
    // password prompt appears and no setting is written.
    void cancelledNoticeEndsTheSetup() {
        session->notices.answers = {NoticeAnswer::Cancel};
        FirstRunSetup setup = firstRun({missing()});
        QVERIFY(!setup.run());
        QCOMPARE(session->notices.captions(), QStringList{"Setup Notice"});
        QCOMPARE(mainWindowClosed, 1);
        QVERIFY(session->prompts.passwordPrompts.isEmpty());
        QVERIFY(givenPasswords.empty());
        QVERIFY(!AppSettings::contains(setting::PORT));
        QVERIFY(!AppSettings::contains(setting::PASSWORD));
    }

    // Cancelling the first password prompt ends the setup with no further notice and no second
    // prompt, after the site default has already been handed over.
    void cancelledFirstPromptEndsTheSetupQuietly() {
        AppSettings::setText(setting::FIRST_RUN_PASSWORD, guitest::quickVerifier("Site Default").stored());
        session->notices.answers = {NoticeAnswer::Ok, NoticeAnswer::Yes};
        session->prompts.passwords = {std::nullopt};
        FirstRunSetup setup = firstRun({missing()});
        QVERIFY(!setup.run());
        QCOMPARE(session->notices.captions(),
                 (QStringList{"Setup Notice", "USB Adapter Connection", "Important", "Port Error"}));
        QCOMPARE(session->prompts.passwordPrompts, QStringList{"Enter Password"});
        QCOMPARE(givenPasswords.size(), std::size_t(1));
        QVERIFY(givenPasswords[0].matches("Site Default"));
        QVERIFY(!AppSettings::contains(setting::PORT));
        QVERIFY(!AppSettings::contains(setting::PASSWORD));
    }

    // The operator says the adapter is not connected: the main window
    // closes, yet the passwords are still asked for and the first device
    // detected is kept.
    void adapterNotConnectedStillCreatesThePassword() {
        // Answering No skips the search notices and closes the main window. The port kept is
        // missing(), the first candidate, though other() follows it.
        session->notices.answers = {NoticeAnswer::Ok, NoticeAnswer::No};
        session->prompts.passwords = {QString("abc"), QString("abc")};
        const QString other = session->file("other");
        FirstRunSetup setup = firstRun({missing(), other});
        QVERIFY(setup.run());
        QCOMPARE(mainWindowClosed, 1);
        QCOMPARE(session->notices.captions(), (QStringList{"Setup Notice", "USB Adapter Connection",
                                                           "Connect USB and Restart Application"}));
        QCOMPARE(AppSettings::text(setting::PORT), missing());
        QCOMPARE(AppSettings::text(setting::PASSWORD), givenPasswords.back().stored());
    }

    // A machine without any serial device yet: the setup still completes
    // with a port, where an adapter plugged in later usually appears, so that
    // the next start looks for the adapter instead of running the setup again.
    void withoutAnySerialDeviceTheUsualAdapterPortIsKept_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("searched") << true
                                  << QStringList{"Setup Notice", "USB Adapter Connection", "Important",
                                                 "Port Error"};
        QTest::newRow("adapter not connected")
            << false
            << QStringList{"Setup Notice", "USB Adapter Connection", "Connect USB and Restart Application"};
    }

    // With no candidates at all, both paths still complete and store /dev/ttyUSB0 at CBR_19200.
    void withoutAnySerialDeviceTheUsualAdapterPortIsKept() {
        QFETCH(bool, connected);
        QFETCH(QStringList, captions);
        session->notices.answers = {NoticeAnswer::Ok, connected ? NoticeAnswer::Yes : NoticeAnswer::No};
        session->prompts.passwords = {QString("abc"), QString("abc")};

        FirstRunSetup setup = firstRun({});
        QVERIFY(setup.run());
        QCOMPARE(session->notices.captions(), captions);
        QCOMPARE(setup.portName(), QString("/dev/ttyUSB0"));
        QCOMPARE(AppSettings::text(setting::PORT), QString("/dev/ttyUSB0"));
        QCOMPARE(AppSettings::text(setting::BAUD), QString("CBR_19200"));
        QCOMPARE(AppSettings::text(setting::PASSWORD), givenPasswords.back().stored());
    }

private:
    // The pseudo-terminal path served by the simulator.
    QString line() const { return session->file("line"); }
    // A path that does not open.
    QString missing() const { return session->file("missing"); }

    // Builds a FirstRunSetup whose link opens real CommPorts and counts window closes. It also
    // returns the given candidate list and records every password verifier handed over.
    FirstRunSetup firstRun(const QStringList& devices) {
        AdapterSearch::Link link;
        link.openPort = [this](const QString& path) {
            // Only one port is held at a time; the previous one is closed before its pointer is
            // replaced.
            if (port) {
                port->Close();
            }
            core::link::CommSettings commSettings;
            commSettings.portName = path.toStdString();
            port = std::make_unique<core::link::CommPort>(commSettings);
            return AdapterSearch::PortOpening{port->openResult(), port->openError()};
        };
        // What a scanner search on the open line would find.
        link.findConnectedScanners = [this] {
            // The bus's scanner count is reported only when the open port is line(); any other
            // path finds 0.
            return port && QString::fromStdString(port->settings().portName) == line()
                       ? static_cast<int>(bus.scanners().size())
                       : 0;
        };
        link.closeMainWindow = [this] { ++mainWindowClosed; };
        // devices is captured by value, so the lambda keeps its own copy after firstRun returns.
        link.candidates = [devices] { return devices; };
        return FirstRunSetup(
            link, [this](const PasswordVerifier& verifier) { givenPasswords.push_back(verifier); });
    }

    sim::Bus bus;
    // bus is declared before server, so it is already constructed when server is initialised with
    // it.
    sim::PtyServer server{bus};
    std::unique_ptr<core::link::CommPort> port;
    std::vector<PasswordVerifier> givenPasswords;
    int mainWindowClosed = 0;

    std::optional<guitest::ScriptedSession> session;
};

GUITEST_MAIN(FirstRunSetupTest)
#include "FirstRunSetupTest.moc"
