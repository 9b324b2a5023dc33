// Find USB Adapter over real pseudo-terminals served by the simulator: one
// line without scanners and one with a scanner at address 1. The port opener
// is a real CommPort, and the scanner search a real ReadStatus exchange.
#include "gui/app/AdapterSearch.h"
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/protocol/CommandSet.h"
#include "gui/services/AppSettings.h"
#include "sim/Bus.h"
#include "sim/PtyServer.h"
#include "support/AppTestSupport.h"
#include "support/TestClasses.h"

#include <QFile>
#include <QTest>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

using namespace gui::app;
using namespace gui::services;
using core::NoticeAnswer;
using core::NoticeButtons;
using core::NoticeIcon;
using core::link::CommOpenResult;

namespace {

// The exact text of the Port Error notice, which is shown when no candidate qualifies.
const QString PORT_ERROR_TEXT =
    "Could not locate USB Adapter on any recognized serial port. Please ensure that the USB Adapter is "
    "plugged "
    "in and that the system recognizes it. It should be listed in /dev/serial/by-id (the command `sptctl "
    "ports` "
    "lists the serial ports), and your user must be a member of the dialout group to open it. If you have "
    "just "
    "been added to the dialout group, please log out and log in again.  If all connected scanners have a "
    "scanner address higher than 20, you will need to configure your PC COM Port manually.";

} // namespace

class AdapterSearchTest : public QObject {
    Q_OBJECT

private slots:
    // Only the scanner bus gets a scanner, at address 1. Each server serves its own bus on a path
    // in the session's folder.
    void init() {
        session.emplace();
        QVERIFY(scannerBus.add({1, 123456, {6, 0}}));
        QVERIFY2(emptyServer.start(emptyLine().toStdString()), emptyServer.lastError().c_str());
        QVERIFY2(scannerServer.start(scannerLine().toStdString()), scannerServer.lastError().c_str());
    }
    // The port is closed before the servers stop, and the counters are reset for the next slot.
    void cleanup() {
        closePort();
        emptyServer.stop();
        scannerServer.stop();
        scannerBus.remove(1);
        opened.clear();
        mainWindowClosed = 0;
        session.reset();
    }

    void takesTheLineWhereScannersAnswer() {
        // Connected? Yes; Important: OK; TD light on the quiet line? No; Port Found: OK.
        session->notices.answers = {NoticeAnswer::Yes, NoticeAnswer::Ok, NoticeAnswer::No, NoticeAnswer::Ok};
        AdapterSearch search(link({emptyLine(), scannerLine()}));
        // The quiet line is opened first, and its TD light question is answered No, so the search
        // goes on to the scanner line.
        QCOMPARE(search.run(), AdapterSearch::Outcome::Found);

        QCOMPARE(opened, (QStringList{emptyLine(), scannerLine()}));
        QCOMPARE(session->notices.captions(),
                 (QStringList{"USB Adapter Connection", "Important", "TD Light", "Port Found"}));
        const auto& shown = session->notices.shown;
        QCOMPARE(QString::fromStdString(shown[0].text),
                 QString("Is the USB Adapter connected to both this computer and the flame scanner "
                         "network. The flame scanner(s) must be powered on."));
        QCOMPARE(shown[0].buttons, NoticeButtons::YesNo);
        QCOMPARE(shown[0].icon, NoticeIcon::Question);
        QCOMPARE(QString::fromStdString(shown[1].text),
                 QString("Please watch the TD light on your USB Adapter.  While searching for the "
                         "USB Adapter, you may be asked whether the TD light is flashing."));
        QCOMPARE(shown[1].icon, NoticeIcon::Information);
        QCOMPARE(QString::fromStdString(shown[2].text),
                 QString("Did the TD light on your USB Adapter flash?\n(If you are unsure, choose No)"));
        QCOMPARE(shown[2].buttons, NoticeButtons::YesNo);
        QCOMPARE(shown[2].icon, NoticeIcon::Question);
        QCOMPARE(QString::fromStdString(shown[3].text),
                 QString("Device located on %1.  Talvo Software has been configured to use that port.")
                     .arg(scannerLine()));
        QCOMPARE(shown[3].icon, NoticeIcon::Information);
        // No answers left over, so exactly the four notices were shown.
        QCOMPARE(session->notices.unanswered, 0);

        QCOMPARE(AppSettings::text(setting::PORT), scannerLine());
        QCOMPARE(search.lastPortTried(), scannerLine());
        // The port that was found is left open and running.
        QCOMPARE(port->openResult(), CommOpenResult::Running);
        QCOMPARE(QString::fromStdString(port->settings().portName), scannerLine());
        QCOMPARE(mainWindowClosed, 0);
    }

    void operatorSeeingTheTdLightFlashChoosesAQuietLine() {
        session->notices.answers = {NoticeAnswer::Yes, NoticeAnswer::Ok, NoticeAnswer::Yes, NoticeAnswer::Ok};
        AdapterSearch search(link({emptyLine(), scannerLine()}));
        QCOMPARE(search.run(), AdapterSearch::Outcome::Found);
        // A Yes to the TD light question takes the quiet line, and the scanner line is never
        // opened.
        QCOMPARE(opened, QStringList{emptyLine()});
        QCOMPARE(session->notices.captions(),
                 (QStringList{"USB Adapter Connection", "Important", "TD Light", "Port Found"}));
        QCOMPARE(session->notices.texts().back(),
                 QString("Device located on %1.  Talvo Software has been configured to use that port.")
                     .arg(emptyLine()));
        QCOMPARE(AppSettings::text(setting::PORT), emptyLine());
    }

    void adapterNotConnectedAsksToRestart() {
        // A No to the first question ends the search after the restart notice, before any port is
        // opened.
        session->notices.answers = {NoticeAnswer::No, NoticeAnswer::Ok};
        AdapterSearch search(link({emptyLine(), scannerLine()}));
        QCOMPARE(search.run(), AdapterSearch::Outcome::NotConnected);
        QCOMPARE(session->notices.captions(),
                 (QStringList{"USB Adapter Connection", "Connect USB and Restart Application"}));
        QCOMPARE(
            session->notices.texts()[1],
            QString("Please connect the USB Adapter to this computer and the flame scanner network. Once you "
                    "have the USB Adapter connected, you will need to exit and restart this application. "
                    "Press OK to exit the application."));
        // The main window is asked to close exactly once.
        QCOMPARE(mainWindowClosed, 1);
        QVERIFY(opened.isEmpty());
        QVERIFY(search.lastPortTried().isEmpty());
        QVERIFY(!AppSettings::contains(setting::PORT));
    }

    // A device that does not open is passed over without a question; when
    // nothing qualifies, the last port tried stays open and nothing is written.
    void nothingFoundLeavesTheLastPortCurrent() {
        const QString missing = session->file("no-such-adapter");
        session->notices.answers = {NoticeAnswer::Yes, NoticeAnswer::Ok, NoticeAnswer::No, NoticeAnswer::Ok};
        AdapterSearch search(link({missing, emptyLine()}));
        QCOMPARE(search.run(), AdapterSearch::Outcome::NotFound);
        // The missing device appears in opened, but only the quiet line brings a TD Light
        // question.
        QCOMPARE(opened, (QStringList{missing, emptyLine()}));
        QCOMPARE(session->notices.captions(),
                 (QStringList{"USB Adapter Connection", "Important", "TD Light", "Port Error"}));
        QCOMPARE(session->notices.texts().back(), PORT_ERROR_TEXT);
        QCOMPARE(session->notices.shown.back().icon, NoticeIcon::Warning);
        QCOMPARE(search.lastPortTried(), emptyLine());
        QCOMPARE(port->openResult(), CommOpenResult::Running);
        QCOMPARE(QString::fromStdString(port->settings().portName), emptyLine());
        QVERIFY(!AppSettings::contains(setting::PORT));
    }

    // Of 60 candidates, none of which can be opened, only the first 50 are tried, and no TD Light
    // question is asked.
    void triesAtMostFiftyDevices() {
        QStringList devices;
        for (int i = 0; i < 60; ++i) {
            devices << session->file(QString("missing-%1").arg(i));
        }
        session->notices.answers = {NoticeAnswer::Yes};
        AdapterSearch search(link(devices));
        QCOMPARE(search.run(), AdapterSearch::Outcome::NotFound);
        QCOMPARE(opened, devices.mid(0, 50));
        QCOMPARE(search.lastPortTried(), devices[49]);
        QCOMPARE(session->notices.captions(),
                 (QStringList{"USB Adapter Connection", "Important", "Port Error"}));
    }

    // Devices refused for lack of permission are named once, with the way
    // out, and the search goes on.
    void permissionDeniedIsToldOncePerSearch() {
        const QString first = session->file("ttyUSB0");
        const QString second = session->file("ttyUSB1");
        AdapterSearch::Link searchLink = link({first, second, scannerLine()});
        if (geteuid() == 0) {
            // root opens anything: let the opener report what the system
            // would say to an operator outside the dialout group.
            searchLink.openPort = [this, first, second](const QString& path) {
                if (path == first || path == second) {
                    opened << path;
                    // errno EACCES is what an operator outside the dialout group would get, while
                    // the scanner line still opens for real.
                    return AdapterSearch::PortOpening{CommOpenResult::NotOpened, EACCES};
                }
                return openPort(path);
            };
        } else {
            for (const QString& path : {first, second}) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                // Files with no permissions at all, so opening them fails for lack of permission.
                QVERIFY(file.setPermissions(QFileDevice::Permissions{}));
            }
        }
        session->notices.answers = {NoticeAnswer::Yes};
        AdapterSearch search(searchLink);
        QCOMPARE(search.run(), AdapterSearch::Outcome::Found);
        // Both refused devices are still tried, but the Port Access notice appears only once.
        QCOMPARE(opened, (QStringList{first, second, scannerLine()}));
        QCOMPARE(session->notices.captions(),
                 (QStringList{"USB Adapter Connection", "Important", "Port Access", "Port Found"}));
        // The notice names the first refused device.
        QCOMPARE(session->notices.shown[2].text, AdapterSearch::openFailureNotice(first, EACCES)->text);
        QCOMPARE(AppSettings::text(setting::PORT), scannerLine());
    }

    void onlyAMissingPermissionIsWorthANotice() {
        const auto notice = AdapterSearch::openFailureNotice("/dev/ttyUSB3", EACCES);
        QVERIFY(notice.has_value());
        QCOMPARE(QString::fromStdString(notice->caption), QString("Port Access"));
        QCOMPARE(
            QString::fromStdString(notice->text),
            QString("Talvo Software is not allowed to open /dev/ttyUSB3. To use serial ports, your user must "
                    "be a member of the dialout group: run \"sudo usermod -aG dialout $USER\", then log out "
                    "and log in again."));
        QCOMPARE(notice->icon, NoticeIcon::Warning);
        QVERIFY(AdapterSearch::openFailureNotice("/dev/ttyUSB3", EPERM).has_value());
        // Only EACCES and EPERM bring a notice; a success, a missing, busy or failing device, or a
        // non-terminal gives none.
        for (const int error : {0, ENOENT, EBUSY, EIO, ENOTTY}) {
            QVERIFY(!AdapterSearch::openFailureNotice("/dev/ttyUSB3", error).has_value());
        }
    }

private:
    // Paths in the session's folder, which the servers started in init() serve on.
    QString emptyLine() const { return session->file("line-without-scanners"); }
    QString scannerLine() const { return session->file("line-with-scanner"); }

    // Connects the search to this test: real openings, the status exchange, a close counter and a
    // fixed list of candidates, which the lambda copies.
    AdapterSearch::Link link(const QStringList& devices) {
        AdapterSearch::Link searchLink;
        searchLink.openPort = [this](const QString& path) { return openPort(path); };
        searchLink.findConnectedScanners = [this] { return scannersAnswering(); };
        searchLink.closeMainWindow = [this] { ++mainWindowClosed; };
        searchLink.candidates = [devices] { return devices; };
        return searchLink;
    }

    // Closes the previous port first, so only one CommPort exists at a time. The path is recorded
    // before the open, so failed opens are listed too.
    AdapterSearch::PortOpening openPort(const QString& path) {
        closePort();
        opened << path;
        core::link::CommSettings commSettings;
        commSettings.portName = path.toStdString();
        port = std::make_unique<core::link::CommPort>(commSettings);
        // Passes on the open result and error of the new port, as the search receives them.
        return {port->openResult(), port->openError()};
    }

    // The messages are cleared only after the port is gone, so its worker never holds a message
    // that has been freed.
    void closePort() {
        if (port) {
            QVERIFY(port->Close());
            port.reset();
        }
        messages.clear();
    }

    // Asks address 1 for its status, as the unattended scanner search would.
    int scannersAnswering() {
        // Kept in messages, so the message outlives the port's worker.
        auto& message = *messages.emplace_back(std::make_unique<core::link::CommMessage>());
        port->Register(message, true);
        core::protocol::fillMessage(message, commands.readStatus(1));
        port->submit(message);
        // Counts as an answer only if the status leaves COMM_NONE within waitFor and is then
        // COMM_DONE; a timeout or any other status gives 0.
        const bool finished =
            guitest::waitFor([&] { return message.status.load() != core::link::COMM_NONE; });
        const bool done = finished && message.status.load() == core::link::COMM_DONE;
        // After withdrawing, waits until nothing holds the message queued before returning.
        port->withdraw(message);
        guitest::waitFor([&] { return message.queued.load() == 0; });
        // Only address 1 is asked, so the result is 0 or 1.
        return done ? 1 : 0;
    }

    // The buses are declared before the servers that are built on them, so they are constructed
    // first and destroyed last.
    sim::Bus emptyBus;
    sim::Bus scannerBus;
    sim::PtyServer emptyServer{emptyBus};
    sim::PtyServer scannerServer{scannerBus};
    core::protocol::CommandSet commands;
    // Declared before the port, so that they outlive its worker.
    std::vector<std::unique_ptr<core::link::CommMessage>> messages;
    std::unique_ptr<core::link::CommPort> port;
    QStringList opened;
    // Counts closeMainWindow calls; cleanup() sets it back to 0.
    int mainWindowClosed = 0;

    std::optional<guitest::ScriptedSession> session;
};

GUITEST_MAIN(AdapterSearchTest)
#include "AdapterSearchTest.moc"
