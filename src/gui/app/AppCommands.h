#pragma once
// The application's commands, as the main window's menus run them: File New
// and Open, the demonstration scanner, Print Setup; Find USB
// Adapter, Manually Set USB Adapter COM Port, Set Password and the start-up
// flags of the Setup menu; Find Connected Scanners, Set Scanner Address and
// Communication Statistics on the application's own message. Also what the
// rest of the program shares of them: a new network, the scanner search and
// its results, and what the adapter search works with.
#include "core/network/ScanResults.h"
#include "gui/app/AdapterSearch.h"
#include "gui/services/PasswordVerifier.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace gui::services {
class Document;
}

namespace gui::app {

class DocumentManager;
class LinkService;
class StartSettings;

class AppCommands : public QObject {
    Q_OBJECT
public:
    // What the commands work on; all of it outlives them.
    struct Parts {
        DocumentManager& documents;
        LinkService& link;
        StartSettings& settings;
        // The operator's password, as a verifier (never the text).
        services::PasswordVerifier& password;
        // The main window, which the commands' windows open over; nullptr
        // while it is not there.
        std::function<QWidget*()> mainWindow;
    };

    explicit AppCommands(Parts parts, QObject* parent = nullptr);
    ~AppCommands() override;

    // A new network document titled `title`, keeping a log as the Setup menu
    // says; nullptr when none could be made.
    services::Document* newNetwork(const QString& title);

    // Find Connected Scanners with the application's own message; returns the
    // number of scanners found.
    int findConnectedScanners(bool unattended, bool shortMode);
    // What the last search found, address by address.
    core::network::ScanResults& scanResults() { return m_scanResults; }

    // The adapter search's hold on the program: each port it tries becomes
    // the current one, it finds scanners with findConnectedScanners, and it
    // may close the main window.
    AdapterSearch::Link adapterLink();

    bool logEnabledAtStart() const;
    bool autoOpenPrevious() const;

public slots:
    void fileNew();
    void fileOpen();
    void demoScanner();
    void printSetup();
    void findUsbAdapter();
    void manuallySetPort();
    void setPasswordCommand();
    void setLogEnabledAtStart(bool on);
    void setAutoOpenPrevious(bool on);
    void findConnectedScannersCommand();
    void setScannerAddress();
    void communicationStatistics();

private:
    // True when the port runs; otherwise tells the operator why `command`
    // cannot run.
    bool linkRunningFor(const QString& command);
    // The printer the framework's print setup chooses.
    QPrinter& printer();

    Parts m_parts;
    core::network::ScanResults m_scanResults;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace gui::app
