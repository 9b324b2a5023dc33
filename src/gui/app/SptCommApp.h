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
class DocumentManager;
class SptMainFrame;

class SptCommApp : public QObject {
    Q_OBJECT
public:
    explicit SptCommApp(QObject* parent = nullptr);
    // Closes the documents' windows, then the port (Close, then free), then
    // the simulated line if there is one.
    ~SptCommApp() override;
    static SptCommApp* instance();

    // Runs the start-up (StartupSequence::start); false when the program must
    // end (first-run setup not completed, main window closed during
    // start-up). Unparsable arguments end it too.
    bool start(const QStringList& arguments);
    bool start(const StartOptions& options);
    bool startupComplete() const;

    SptMainFrame* mainFrame() const;
    DocumentManager& documents() const;
    AppCommands& commands() const;

    // The link (LinkService).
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
    // The commands' scanner search (AppCommands).
    core::network::ScanResults& scanResults();
    int findConnectedScanners(bool unattended, bool shortMode);

signals:
    // The main window is on the screen.
    void mainWindowShown();

private:
    struct Private;
    std::unique_ptr<Private> d;

    SptMainFrame& showMainWindow();
    // What each network window gets of the application.
    network::NetworkServices networkServices();
    void documentOpened(services::Document& document);
};

} // namespace gui::app
