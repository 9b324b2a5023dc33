#include "gui/app/StartupSequence.h"

#include "gui/app/AppCommands.h"
#include "gui/app/DemoNetwork.h"
#include "gui/app/DemoScenario.h"
#include "gui/app/DocumentManager.h"
#include "gui/app/DontShowAgainDia.h"
#include "gui/app/FirstRunSetup.h"
#include "gui/app/LinkService.h"
#include "gui/app/SptMainFrame.h"
#include "gui/app/StartSettings.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/services/AppSettings.h"
#include "gui/services/Intervals.h"
#include "gui/services/Notices.h"
#include "gui/services/PasswordDia.h"
#include "gui/services/Prompts.h"
#include "gui/widgets/SplashWindow.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace gui::app {

namespace {

constexpr int NORMAL_DPI = 96;

} // namespace

StartupSequence::StartupSequence(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts)), m_splashWait(new QTimer(this)) {
    m_splashWait->setObjectName("splashWait");
    m_splashWait->setSingleShot(true);
    connect(m_splashWait, &QTimer::timeout, this, &StartupSequence::afterSplash);
}

StartupSequence::~StartupSequence() {
    delete m_splash.data();
}

bool StartupSequence::start(const StartOptions& options) {
    m_options = options;
    if (options.splash) {
        // The program's event loop keeps the splash window painted meanwhile.
        m_splashWait->start(showSplash());
        return true;
    }
    return afterSplash();
}

int StartupSequence::showSplash() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInchX()) : NORMAL_DPI;
    const bool highDpi = dpi > NORMAL_DPI;
    auto* splash = new widgets::SplashWindow(highDpi);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->setAttribute(Qt::WA_QuitOnClose, false);
    m_splash = splash;
    splash->showFor(highDpi ? services::intervals().splashShownHighDpi : services::intervals().splashShown);
    return highDpi ? services::intervals().splashWaitHighDpi : services::intervals().splashWait;
}

bool StartupSequence::afterSplash() {
    const bool running = runSteps();
    emit finished(running);
    return running;
}

bool StartupSequence::runSteps() {
    SptMainFrame& frame = m_parts.showMainWindow();
    m_parts.settings.read(simulated());
    frame.updateSetupChecks();

    if (!(simulated() ? startSimulatedLine() : startConfiguredLink())) {
        return false;
    }

    if (!m_options.file.isEmpty()) {
        m_parts.documents.openDocument(m_options.file);
    } else if (!simulated() && !m_parts.settings.dontShowGettingStarted()) {
        showGettingStarted(frame);
    }
    if (simulated()) {
        openSimulatedNetwork();
    }

    m_complete = true;

    if (m_parts.settings.autoOpen() && !simulated()) {
        autoOpenLastNetwork();
    }
    // The operator may have chosen to leave during start-up (the adapter
    // search closes the main window when the adapter is not connected).
    return frame.isVisible();
}

bool StartupSequence::startConfiguredLink() {
    const QString port = services::AppSettings::text(services::setting::PORT);
    const QString baud = services::AppSettings::text(services::setting::BAUD);
    const bool portSet = !port.isEmpty() && port != services::DISABLED;
    // A stored password means the setup has run once: a port lost since then
    // is the adapter's to find again, never a reason to ask for a new
    // password over the operator's own.
    const bool setUp =
        !baud.isEmpty() && (portSet || !services::AppSettings::text(services::setting::PASSWORD).isEmpty());
    if (!setUp) {
        return runFirstRunSetup();
    }
    m_parts.password = services::PasswordDia::operatorPassword();
    if (portSet) {
        m_parts.link.startLink(port);
    } else {
        m_parts.link.offerAdapterSearch();
    }
    return true;
}

bool StartupSequence::runFirstRunSetup() {
    FirstRunSetup setup(m_parts.commands.adapterLink(),
                        [this](const services::PasswordVerifier& verifier) { m_parts.password = verifier; });
    if (!setup.run()) {
        return false;
    }
    // The search leaves the last port it tried open; the setup may end on
    // another one.
    const QString found = setup.portName();
    const core::link::CommPort* port = m_parts.link.port();
    if (!found.isEmpty() && (!port || QString::fromStdString(port->settings().portName) != found)) {
        m_parts.link.openPort(found);
    }
    return true;
}

bool StartupSequence::startSimulatedLine() {
    m_demo = std::make_unique<DemoNetwork>();
    if (!m_demo->start(m_options.simulate)) {
        services::tell("Port Error",
                       QString("The simulated line could not be started:\n%1").arg(m_demo->error()),
                       core::NoticeIcon::Warning);
        return false;
    }
    // The stored password still guards programming; without one, the
    // first-run default does, as it would on a new installation.
    const QString stored = services::AppSettings::text(services::setting::PASSWORD);
    m_parts.password =
        stored.isEmpty()
            ? services::PasswordDia::builtInCode(services::setting::FIRST_RUN_PASSWORD).toVerifier()
            : services::PasswordDia::Expected::fromStored(stored).toVerifier();
    m_parts.link.startLink(m_demo->linkPath());
    if (m_options.scenario) {
        m_scenario = std::make_unique<DemoScenario>(*m_demo, *m_options.scenario);
    }
    return true;
}

void StartupSequence::openSimulatedNetwork() {
    auto* network = qobject_cast<network::GrfCommDoc*>(m_parts.commands.newNetwork("Simulated.grf"));
    if (!network) {
        return;
    }
    const QWidget* view = m_parts.documents.viewOf(*network);
    // Every style fits in the cell of the largest.
    const QSize cell = network::FlameIcon::iconSize(core::network::ICON_BAR)
                           .expandedTo(network::FlameIcon::iconSize(core::network::ICON_PICTURE))
                           .expandedTo(network::FlameIcon::iconSize(core::network::ICON_STRIP));
    m_demo->addTo(network->record(), view ? view->size() : QSize(), cell);
    network->recordEdited();
}

void StartupSequence::showGettingStarted(SptMainFrame& frame) {
    const std::unique_ptr<DontShowAgainDia> dialog(DontShowAgainDia::gettingStarted(&frame));
    services::Prompts::current().exec(*dialog);
    if (dialog->dontShowAgain()) {
        m_parts.settings.setDontShowGettingStarted();
    }
}

void StartupSequence::autoOpenLastNetwork() {
    for (const QString& path : services::AppSettings::recentFiles()) {
        // A file that has gone since it was last used is passed over quietly.
        if (path.indexOf(network::NETWORK_EXTENSION, 1) < 1 || !QFileInfo::exists(path)) {
            continue;
        }
        if (m_parts.documents.openDocument(path)) {
            return;
        }
    }
}

} // namespace gui::app
