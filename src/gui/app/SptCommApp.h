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
#include "gui/app/PasswordVerifier.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

namespace gui::app {

class SptMainFrame;

// What the last Find Connected Scanners found at each address 0 to 127.
struct ScanResults {
    std::array<uint32_t, 128> serial{};
    std::array<QString, 128> name{};
    // The first address from 2 to 127 where nothing was found; 0 when none.
    int firstFreeAddress() const;
};

class SptCommApp : public QObject {
    Q_OBJECT
public:
    explicit SptCommApp(QObject* parent = nullptr);
    ~SptCommApp() override;
    static SptCommApp* instance();

    // Runs the start-up; false when the program must end (first-run setup not
    // completed, main window not created).
    bool start(const QStringList& arguments);
    SptMainFrame* mainFrame() const;

    // The link. openPort closes the current port and opens `portName` (a device
    // path) with the program's fixed line settings; no notice is shown.
    core::link::CommPort* port() const;
    core::link::CommOpenResult openPort(const QString& portName);
    void closePort();
    QString portName() const;

    // Registration as the windows ask for it: queued on the GUI thread, as a
    // posted thread message would be; or at once for the application's own
    // message.
    void postRegister(core::link::CommMessage& message, bool priority);
    void registerNow(core::link::CommMessage& message, bool priority);

    // The operator's password, as a verifier (never the text).
    const PasswordVerifier& password() const;
    void setPassword(const PasswordVerifier& verifier);

    bool startupComplete() const;
    bool logEnabledAtStart() const;
    ScanResults& scanResults();

    // Find Connected Scanners with the application's own message; returns the
    // number of scanners found.
    int findConnectedScanners(bool unattended, bool shortMode);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace gui::app
