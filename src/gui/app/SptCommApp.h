#pragma once
// The application object: starts the program in its fixed order, owns the one
// serial port with its link worker, the operator's password verifier and the
// start-up settings, registers the windows' messages with the link, and
// answers the application-wide commands.
//
// Windows reach it through SptCommApp::instance(). Classes that can do their
// work without it (dialogs that need a port, a message or a verifier) take
// those as parameters, so that they can be tested on their own.
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/network/ScanResults.h"
#include "gui/app/StartOptions.h"
#include "gui/network/NetworkServices.h"
#include "gui/services/PasswordVerifier.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

namespace gui::services {
class Document;
}

namespace gui::app {

class AppCommands;
class DemoNetwork;
class DocumentManager;
class SptMainFrame;

class SptCommApp : public QObject {
    Q_OBJECT
public:
    explicit SptCommApp(QObject* parent = nullptr);
    // Closes the documents' windows, then the port (Close, then free).
    ~SptCommApp() override;
    static SptCommApp* instance();

    // Runs the start-up; false when the program must end (first-run setup not
    // completed, main window not created or closed during start-up).
    bool start(const QStringList& arguments);
    bool start(const StartOptions& options);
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

    bool startupComplete() const;
    bool logEnabledAtStart() const;
    bool autoOpenPrevious() const;
    // True while this run uses the embedded simulated line (--simulate).
    bool simulated() const;
    core::network::ScanResults& scanResults();

    // The commands' scanner search (AppCommands).
    int findConnectedScanners(bool unattended, bool shortMode);

signals:
    // The main window is on the screen (start-up step 4).
    void mainWindowShown();

private:
    struct Private;
    std::unique_ptr<Private> d;

    void registerDocumentTemplates();
    // What each network window gets of the application.
    network::NetworkServices networkServices();
    bool runFirstRunSetup();
    bool startSimulatedLine();
    void openSimulatedNetwork();
    void showGettingStarted();
    void autoOpenLastNetwork();
    void documentOpened(services::Document& document);
};

} // namespace gui::app
