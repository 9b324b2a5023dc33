#include "gui/app/SptCommApp.h"

#include "gui/app/AppCommands.h"
#include "gui/app/DemoNetwork.h"
#include "gui/app/DocumentManager.h"
#include "gui/app/DontShowAgainDia.h"
#include "gui/app/FirstRunSetup.h"
#include "gui/app/LinkService.h"
#include "gui/app/SptMainFrame.h"
#include "gui/app/StartSettings.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/LogCommDoc.h"
#include "gui/services/AppSettings.h"
#include "gui/services/Intervals.h"
#include "gui/services/Notices.h"
#include "gui/services/PasswordDia.h"
#include "gui/services/Prompts.h"
#include "gui/settings/SptCommDoc.h"
#include "gui/widgets/SplashWindow.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace gui::app {

namespace {

SptCommApp* theApp = nullptr;

constexpr int NORMAL_DPI = 96;
constexpr const char* NETWORK_EXTENSION = ".grf";

// Lets the event loop run for `milliseconds`, so that what is on the screen
// stays painted while start-up waits.
void waitServingEvents(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

struct SptCommApp::Private {
    StartOptions options;
    std::unique_ptr<DocumentManager> documents = std::make_unique<DocumentManager>();
    std::unique_ptr<SptMainFrame> frame;
    std::unique_ptr<LinkService> link;
    services::PasswordVerifier password;
    StartSettings settings;
    std::unique_ptr<AppCommands> commands;
    bool startupComplete = false;
    std::unique_ptr<DemoNetwork> demo;
    // Deletes itself when it closes; the application only removes one that
    // is still up when it ends first.
    QPointer<widgets::SplashWindow> splash;
};

SptCommApp::SptCommApp(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {
    theApp = this;
    d->link = std::make_unique<LinkService>([this] { d->commands->findUsbAdapter(); });
    d->commands = std::make_unique<AppCommands>(AppCommands::Parts{
        *d->documents, *d->link, d->settings, d->password, [this]() -> QWidget* { return mainFrame(); }});
    d->documents->setOpenedHook([this](services::Document& document) { documentOpened(document); });
}

SptCommApp::~SptCommApp() {
    // The windows withdraw their messages while the port still runs; the port
    // then stops its worker before the simulated line (if any) goes away.
    delete d->splash.data();
    d->frame.reset();
    d->documents.reset();
    d->commands.reset();
    d->link.reset();
    d->demo.reset();
    if (theApp == this) {
        theApp = nullptr;
    }
}

SptCommApp* SptCommApp::instance() {
    return theApp;
}

bool SptCommApp::start(const QStringList& arguments) {
    QString error;
    const std::optional<StartOptions> options = StartOptions::parse(arguments, error);
    return options && start(*options);
}

bool SptCommApp::start(const StartOptions& options) {
    d->options = options;

    if (options.splash) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int dpi = screen ? qRound(screen->logicalDotsPerInchX()) : NORMAL_DPI;
        const bool highDpi = dpi > NORMAL_DPI;
        auto* splash = new widgets::SplashWindow(highDpi);
        splash->setAttribute(Qt::WA_DeleteOnClose);
        splash->setAttribute(Qt::WA_QuitOnClose, false);
        d->splash = splash;
        splash->showFor(highDpi ? services::intervals().splashShownHighDpi
                                : services::intervals().splashShown);
        waitServingEvents(highDpi ? services::intervals().splashWaitHighDpi
                                  : services::intervals().splashWait);
    }

    registerDocumentTemplates();

    d->frame = std::make_unique<SptMainFrame>(*d->commands, *d->documents, simulated());
    d->frame->showMaximized();
    emit mainWindowShown();

    d->settings.read(simulated());
    d->frame->updateSetupChecks();

    if (simulated()) {
        if (!startSimulatedLine()) {
            return false;
        }
    } else {
        const QString port = services::AppSettings::text(services::setting::PORT);
        const QString baud = services::AppSettings::text(services::setting::BAUD);
        if (!port.isEmpty() && port != services::DISABLED && !baud.isEmpty()) {
            d->password = services::PasswordDia::operatorPassword();
            d->link->startLink(port);
        } else if (!runFirstRunSetup()) {
            return false;
        }
    }

    if (!options.file.isEmpty()) {
        d->documents->openDocument(options.file);
    } else if (!simulated() && !d->settings.dontShowGettingStarted()) {
        showGettingStarted();
    }
    if (simulated()) {
        openSimulatedNetwork();
    }

    d->startupComplete = true;

    if (d->settings.autoOpen() && !simulated()) {
        autoOpenLastNetwork();
    }
    // The operator may have chosen to leave during start-up (the adapter
    // search closes the main window when the adapter is not connected).
    return d->frame->isVisible();
}

void SptCommApp::registerDocumentTemplates() {
    d->documents->addTemplate(network::GrfCommDoc::documentTemplate([this] { return networkServices(); }),
                              ChildWindow::Maximised);
    d->documents->addTemplate(settings::SptCommDoc::documentTemplate());
    d->documents->addTemplate(network::LogCommDoc::documentTemplate());
}

network::NetworkServices SptCommApp::networkServices() {
    network::NetworkServices services;
    // The application outlives every document and its window.
    services.link.registerMessage = [this](core::link::CommMessage& message) { registerNow(message, false); };
    services.link.port = [this] { return port(); };
    services.link.closeMainWindow = [this] {
        if (QWidget* frame = mainFrame()) {
            frame->close();
        }
    };
    services.password = password();
    services.findScanners = [this] { return d->commands->findConnectedScanners(true, true); };
    services.scanResults = [this]() -> core::network::ScanResults& { return d->commands->scanResults(); };
    return services;
}

bool SptCommApp::runFirstRunSetup() {
    FirstRunSetup setup(d->commands->adapterLink(),
                        [this](const services::PasswordVerifier& verifier) { d->password = verifier; });
    if (!setup.run()) {
        return false;
    }
    const QString found = setup.portName();
    if (!found.isEmpty() && (!port() || QString::fromStdString(port()->settings().portName) != found)) {
        d->link->openPort(found);
    }
    return true;
}

bool SptCommApp::startSimulatedLine() {
    d->demo = std::make_unique<DemoNetwork>();
    if (!d->demo->start(d->options.simulate)) {
        services::tell("Port Error",
                       QString("The simulated line could not be started:\n%1").arg(d->demo->error()),
                       services::NoticeIcon::Warning);
        return false;
    }
    // The stored password still guards programming; without one, the
    // first-run default does, as it would on a new installation.
    const QString stored = services::AppSettings::text(services::setting::PASSWORD);
    d->password = stored.isEmpty()
                      ? services::PasswordDia::builtInCode(services::setting::FIRST_RUN_PASSWORD).toVerifier()
                      : services::PasswordDia::Expected::fromStored(stored).toVerifier();
    d->link->startLink(d->demo->linkPath());
    return true;
}

void SptCommApp::openSimulatedNetwork() {
    auto* network = qobject_cast<network::GrfCommDoc*>(d->commands->newNetwork("Simulated.grf"));
    if (!network) {
        return;
    }
    const QWidget* view = d->documents->viewOf(*network);
    // Every style fits in the cell of the largest.
    const QSize cell = network::FlameIcon::iconSize(core::network::ICON_BAR)
                           .expandedTo(network::FlameIcon::iconSize(core::network::ICON_PICTURE))
                           .expandedTo(network::FlameIcon::iconSize(core::network::ICON_STRIP));
    d->demo->addTo(network->record(), view ? view->size() : QSize(), cell);
    network->recordEdited();
}

void SptCommApp::showGettingStarted() {
    const std::unique_ptr<DontShowAgainDia> dialog(DontShowAgainDia::gettingStarted(d->frame.get()));
    services::Prompts::current().exec(*dialog);
    if (dialog->dontShowAgain()) {
        d->settings.setDontShowGettingStarted();
    }
}

void SptCommApp::autoOpenLastNetwork() {
    for (const QString& path : services::AppSettings::recentFiles()) {
        // A file that has gone since it was last used is passed over quietly.
        if (path.indexOf(NETWORK_EXTENSION, 1) < 1 || !QFileInfo::exists(path)) {
            continue;
        }
        if (d->documents->openDocument(path)) {
            return;
        }
    }
}

void SptCommApp::documentOpened(services::Document& document) {
    // Of the three types only a network keeps a log.
    if (auto* network = qobject_cast<network::GrfCommDoc*>(&document)) {
        network->setLogEnabled(d->settings.logEnabled());
        if (d->settings.logEnabled()) {
            network->startLog();
        }
    }
}

SptMainFrame* SptCommApp::mainFrame() const {
    return d->frame.get();
}

DocumentManager& SptCommApp::documents() const {
    return *d->documents;
}

AppCommands& SptCommApp::commands() const {
    return *d->commands;
}

core::link::CommPort* SptCommApp::port() const {
    return d->link->port();
}

void SptCommApp::closePort() {
    d->link->closePort();
}

QString SptCommApp::portName() const {
    return d->link->portName();
}

void SptCommApp::postRegister(core::link::CommMessage& message, bool priority) {
    d->link->postRegister(message, priority);
}

void SptCommApp::postRegister(core::link::CommMessage& message, bool priority, QObject* owner) {
    d->link->postRegister(message, priority, owner);
}

void SptCommApp::registerNow(core::link::CommMessage& message, bool priority) {
    d->link->registerNow(message, priority);
}

const services::PasswordVerifier& SptCommApp::password() const {
    return d->password;
}

bool SptCommApp::startupComplete() const {
    return d->startupComplete;
}

bool SptCommApp::logEnabledAtStart() const {
    return d->settings.logEnabled();
}

bool SptCommApp::autoOpenPrevious() const {
    return d->settings.autoOpen();
}

bool SptCommApp::simulated() const {
    return d->options.simulate > 0;
}

core::network::ScanResults& SptCommApp::scanResults() {
    return d->commands->scanResults();
}

int SptCommApp::findConnectedScanners(bool unattended, bool shortMode) {
    return d->commands->findConnectedScanners(unattended, shortMode);
}

} // namespace gui::app
