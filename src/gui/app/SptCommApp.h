#pragma once
// The application object, the program's composition root: it makes the
// program's parts and hands each what it needs. LinkService holds the one
// port, AppCommands answers the application's commands, StartupSequence
// starts the program, DocumentManager and SptMainFrame hold the documents and
// the main window; and each network window opened gets its NetworkServices
// from here.
//
// Tests and tools reach the parts through it (the calls below that pass on to
// a part keep them short); windows never do, they are handed what they need
// when they are made.
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/network/ScanResults.h"
#include "gui/app/StartOptions.h"
#include "gui/network/NetworkServices.h"
#include "gui/services/PasswordVerifier.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace gui::services {
class Document;
}

namespace gui::app {

class AppCommands;
class DemoNetwork;
class DocumentManager;
class LinkService;
class SptMainFrame;

class SptCommApp : public QObject {
    Q_OBJECT
public:
    explicit SptCommApp(QObject* parent = nullptr);
    // Closes the documents' windows, then the port (Close, then free), then
    // the simulated line if there is one.
    ~SptCommApp() override;
    static SptCommApp* instance();

    // Starts the program (StartupSequence::start). False when start-up has
    // already ended it (first-run setup not completed, main window closed
    // during start-up; unparsable arguments too). True when the program runs,
    // or, with a splash window, when start-up goes on in the event loop once
    // the splash has shown: startupFinished() tells the outcome in every case
    // but unparsable arguments, before start() returns when there is no
    // splash window.
    bool start(const QStringList& arguments);
    bool start(const StartOptions& options);
    bool startupComplete() const;
    // Ends the program as File > Exit does, without questions (on SIGTERM or
    // SIGINT, see QuietExit): every network's log gets its closing lines where
    // it is, no document is saved (the changes not saved are named on
    // standard error), and the event loop ends with 0.
    void exitWithoutQuestions();

    SptMainFrame* mainFrame() const;
    DocumentManager& documents() const;
    AppCommands& commands() const;

    // The link (LinkService).
    LinkService& link() const;
    core::link::CommPort* port() const;
    void closePort();
    QString portName() const;
    void postRegister(core::link::CommMessage& message, bool priority);
    void postRegister(core::link::CommMessage& message, bool priority, QObject* owner);
    void registerNow(core::link::CommMessage& message, bool priority);

    // The operator's password, as a verifier (never the text).
    const services::PasswordVerifier& password() const;
    // The start-up flags (StartSettings).
    bool logEnabledAtStart() const;
    bool autoOpenPrevious() const;
    // True while this run uses the embedded simulated line (--simulate).
    bool simulated() const;
    // Its simulated line, to steer its scanners; nullptr without --simulate.
    DemoNetwork* demo() const;
    // The commands' scanner search (AppCommands).
    core::network::ScanResults& scanResults();
    int findConnectedScanners(bool unattended, bool shortMode);

signals:
    // The main window is on the screen.
    void mainWindowShown();
    // Start-up is over: the program runs on, or must end.
    void startupFinished(bool running);

private:
    struct Private;
    std::unique_ptr<Private> d;

    SptMainFrame& showMainWindow();
    // What each network window gets of the application.
    network::NetworkServices networkServices();
    void documentOpened(services::Document& document);
};

} // namespace gui::app
