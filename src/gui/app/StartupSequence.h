#pragma once
// The program's start-up in its fixed order: the splash window and the wait
// while it shows, the main window, the stored settings, the link (the
// simulated line of --simulate, else the configured port, else the first-run
// setup), the file of the command line or else the getting-started dialog,
// the simulated network, and the last network opened again.
//
// The wait for the splash window is a single-shot timer, never an event loop
// of its own: start() returns once the splash window is up, and the steps
// after it run when the timer fires in the program's event loop. Without a
// splash window there is nothing to wait for, and start() runs every step
// before it returns. Either way finished() tells how start-up ended.
#include "gui/app/StartOptions.h"
#include "gui/services/PasswordVerifier.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QTimer;

namespace gui::widgets {
class SplashWindow;
}

namespace gui::app {

class AppCommands;
class DemoNetwork;
class DemoScenario;
class DocumentManager;
class LinkService;
class SptMainFrame;
class StartSettings;

class StartupSequence : public QObject {
    Q_OBJECT
public:
    // What start-up works with; all of it outlives the sequence.
    struct Parts {
        DocumentManager& documents;
        LinkService& link;
        StartSettings& settings;
        services::PasswordVerifier& password;
        AppCommands& commands;
        // Makes the main window and shows it, maximised.
        std::function<SptMainFrame&()> showMainWindow;
    };

    explicit StartupSequence(Parts parts, QObject* parent = nullptr);
    // Removes a splash window that is still up, and ends the simulated line:
    // the port on it must have been closed before.
    ~StartupSequence() override;

    // Starts the program. False when start-up has already ended it (first-run
    // setup not completed, simulated line not started, main window closed
    // during start-up); true when it runs, or when start-up goes on once the
    // splash window has been shown.
    bool start(const StartOptions& options);
    bool simulated() const { return m_options.simulate > 0; }
    // The simulated line of a --simulate run; nullptr otherwise.
    DemoNetwork* demo() const { return m_demo.get(); }
    // The file or getting-started step is over (auto-open may follow).
    bool complete() const { return m_complete; }

signals:
    // Start-up is over, within start() or after it: the program runs on, or
    // must end.
    void finished(bool running);

private:
    // Shows the splash window; returns how long start-up waits for it.
    int showSplash();
    // The steps after the splash window; tells finished().
    bool afterSplash();
    bool runSteps();
    bool startConfiguredLink();
    bool runFirstRunSetup();
    bool startSimulatedLine();
    void openSimulatedNetwork();
    void showGettingStarted(SptMainFrame& frame);
    void autoOpenLastNetwork();

    Parts m_parts;
    StartOptions m_options;
    QTimer* m_splashWait;
    // Deletes itself when it closes.
    QPointer<widgets::SplashWindow> m_splash;
    std::unique_ptr<DemoNetwork> m_demo;
    // Steers m_demo, so goes before it.
    std::unique_ptr<DemoScenario> m_scenario;
    bool m_complete = false;
};

} // namespace gui::app
