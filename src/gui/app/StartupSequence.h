#pragma once
// The program's start-up in its fixed order: the splash window and the wait
// while it shows, the main window, the stored settings, the link (the
// simulated line of --simulate, else the configured port, else the first-run
// setup), the file of the command line or else the getting-started dialog,
// the simulated network, and the last network opened again.
#include "gui/app/StartOptions.h"
#include "gui/services/PasswordVerifier.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace gui::widgets {
class SplashWindow;
}

namespace gui::app {

class AppCommands;
class DemoNetwork;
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

    // Runs the start-up; false when the program must end (first-run setup not
    // completed, simulated line not started, main window closed during
    // start-up).
    bool start(const StartOptions& options);
    bool simulated() const { return m_options.simulate > 0; }
    // The file or getting-started step is over (auto-open may follow).
    bool complete() const { return m_complete; }

private:
    // Shows the splash window; returns how long start-up waits for it.
    int showSplash();
    bool afterSplash();
    bool startConfiguredLink();
    bool runFirstRunSetup();
    bool startSimulatedLine();
    void openSimulatedNetwork();
    void showGettingStarted(SptMainFrame& frame);
    void autoOpenLastNetwork();

    Parts m_parts;
    StartOptions m_options;
    // Deletes itself when it closes.
    QPointer<widgets::SplashWindow> m_splash;
    std::unique_ptr<DemoNetwork> m_demo;
    bool m_complete = false;
};

} // namespace gui::app
