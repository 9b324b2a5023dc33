#include "gui/app/SptCommApp.h"

#include "gui/app/AdapterSearch.h"
#include "gui/app/DemoNetwork.h"
#include "gui/app/DocumentManager.h"
#include "gui/app/DontShowAgainDia.h"
#include "gui/app/FirstRunSetup.h"
#include "gui/app/LinkService.h"
#include "gui/app/ManualPortDia.h"
#include "gui/app/SetPasswordCommand.h"
#include "gui/app/SptMainFrame.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/LogCommDoc.h"
#include "gui/network/SetCommAddress.h"
#include "gui/network/WhosDia.h"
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
#include <QPrinter>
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
    bool logEnabled = false;
    bool autoOpen = true;
    bool dontShowNewFile = false;
    bool dontShowGettingStarted = false;
    bool startupComplete = false;
    core::network::ScanResults scanResults;
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<DemoNetwork> demo;
    // Deletes itself when it closes; the application only removes one that
    // is still up when it ends first.
    QPointer<widgets::SplashWindow> splash;
};

SptCommApp::SptCommApp(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {
    theApp = this;
    d->link = std::make_unique<LinkService>([this] { runAdapterSearch(); });
    d->documents->setOpenedHook([this](services::Document& document) { documentOpened(document); });
}

SptCommApp::~SptCommApp() {
    // The windows withdraw their messages while the port still runs; the port
    // then stops its worker before the simulated line (if any) goes away.
    delete d->splash.data();
    d->frame.reset();
    d->documents.reset();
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

    d->frame = std::make_unique<SptMainFrame>(*this, *d->documents);
    d->frame->showMaximized();
    emit mainWindowShown();

    readSettings();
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
    } else if (!simulated() && !d->dontShowGettingStarted) {
        showGettingStarted();
    }
    if (simulated()) {
        openSimulatedNetwork();
    }

    d->startupComplete = true;

    if (d->autoOpen && !simulated()) {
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
    services.findScanners = [this] { return findConnectedScanners(true, true); };
    services.scanResults = [this]() -> core::network::ScanResults& { return scanResults(); };
    return services;
}

void SptCommApp::readSettings() {
    // A simulated run leaves the operator's settings exactly as they are.
    const bool write = !simulated();
    const QString log = services::AppSettings::text(services::setting::LOG_FILE);
    if (log.isEmpty() && write) {
        services::AppSettings::setText(services::setting::LOG_FILE, services::DISABLED);
    }
    d->logEnabled = log == services::ENABLED;
    const QString autoOpen = services::AppSettings::text(services::setting::AUTO_OPEN);
    if (autoOpen.isEmpty() && write) {
        services::AppSettings::setText(services::setting::AUTO_OPEN, services::ENABLED);
    }
    d->autoOpen = autoOpen.isEmpty() || autoOpen == services::ENABLED;
    d->dontShowNewFile = services::AppSettings::integer(services::setting::DONT_SHOW_NEW_FILE) == 1;
    d->dontShowGettingStarted =
        services::AppSettings::integer(services::setting::DONT_SHOW_GETTING_STARTED) == 1;
}

AdapterSearch::Link SptCommApp::adapterLink() {
    AdapterSearch::Link link;
    link.openPort = [this](const QString& devicePath) {
        AdapterSearch::PortOpening opening;
        opening.result = d->link->openPort(devicePath);
        opening.error = port() ? port()->openError() : 0;
        return opening;
    };
    link.findConnectedScanners = [this] { return findConnectedScanners(true, false); };
    link.closeMainWindow = [this] {
        if (mainFrame()) {
            mainFrame()->close();
        }
    };
    return link;
}

bool SptCommApp::runFirstRunSetup() {
    FirstRunSetup setup(adapterLink(),
                        [this](const services::PasswordVerifier& verifier) { setPassword(verifier); });
    if (!setup.run()) {
        return false;
    }
    const QString found = setup.portName();
    if (!found.isEmpty() && (!port() || QString::fromStdString(port()->settings().portName) != found)) {
        d->link->openPort(found);
    }
    return true;
}

void SptCommApp::runAdapterSearch() {
    // Each port the search tries becomes the current one through openPort.
    AdapterSearch(adapterLink()).run();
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
    auto* network = qobject_cast<network::GrfCommDoc*>(newNetwork("Simulated.grf"));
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
        services::AppSettings::setInteger(services::setting::DONT_SHOW_GETTING_STARTED, 1);
        d->dontShowGettingStarted = true;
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
        network->setLogEnabled(d->logEnabled);
        if (d->logEnabled) {
            network->startLog();
        }
    }
}

services::Document* SptCommApp::newNetwork(const QString& title) {
    const services::DocumentTemplate* type = d->documents->templateFor(NETWORK_EXTENSION);
    services::Document* document = type ? d->documents->newDocument(*type, title) : nullptr;
    if (auto* network = qobject_cast<network::GrfCommDoc*>(document)) {
        network->setLogEnabled(d->logEnabled);
    }
    return document;
}

SptMainFrame* SptCommApp::mainFrame() const {
    return d->frame.get();
}

DocumentManager& SptCommApp::documents() const {
    return *d->documents;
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

void SptCommApp::setPassword(const services::PasswordVerifier& verifier) {
    d->password = verifier;
}

bool SptCommApp::startupComplete() const {
    return d->startupComplete;
}

bool SptCommApp::logEnabledAtStart() const {
    return d->logEnabled;
}

bool SptCommApp::autoOpenPrevious() const {
    return d->autoOpen;
}

bool SptCommApp::simulated() const {
    return d->options.simulate > 0;
}

core::network::ScanResults& SptCommApp::scanResults() {
    return d->scanResults;
}

QPrinter& SptCommApp::printer() {
    // Made when first needed: looking for printers takes time that start-up
    // should not spend.
    if (!d->printer) {
        d->printer = std::make_unique<QPrinter>();
    }
    return *d->printer;
}

void SptCommApp::fileNew() {
    if (!newNetwork("temp.grf") || d->dontShowNewFile) {
        return;
    }
    const std::unique_ptr<DontShowAgainDia> notice(DontShowAgainDia::newFileNotice(d->frame.get()));
    services::Prompts::current().exec(*notice);
    if (notice->dontShowAgain()) {
        services::AppSettings::setInteger(services::setting::DONT_SHOW_NEW_FILE, 1);
        d->dontShowNewFile = true;
    }
}

void SptCommApp::fileOpen() {
    d->documents->openWithPrompt();
}

void SptCommApp::demoScanner() {
    if (auto* network = qobject_cast<network::GrfCommDoc*>(newNetwork("Demo1.grf"))) {
        network->setDemo(true);
    }
}

void SptCommApp::printSetup() {
    services::Prompts::current().choosePrinter(printer());
}

void SptCommApp::findUsbAdapter() {
    runAdapterSearch();
}

void SptCommApp::manuallySetPort() {
    ManualPortDia::run(
        d->link->portName(), [this] { closePort(); },
        [this](const QString& devicePath) { d->link->startLink(devicePath); });
}

void SptCommApp::setPasswordCommand() {
    if (const std::optional<services::PasswordVerifier> changed = SetPasswordCommand::run(d->password)) {
        setPassword(*changed);
    }
}

void SptCommApp::setLogEnabledAtStart(bool on) {
    d->logEnabled = on;
    services::AppSettings::setText(services::setting::LOG_FILE, on ? services::ENABLED : services::DISABLED);
}

void SptCommApp::setAutoOpenPrevious(bool on) {
    d->autoOpen = on;
    services::AppSettings::setText(services::setting::AUTO_OPEN, on ? services::ENABLED : services::DISABLED);
}

void SptCommApp::communicationStatistics() {
    services::tell("Communication Statistics", d->link->statisticsText());
}

int SptCommApp::findConnectedScanners(bool unattended, bool shortMode) {
    if (!port()) {
        d->scanResults = {};
        return 0;
    }
    std::vector<const core::network::NetworkRecord*> networks;
    for (const services::Document* document : d->documents->documents()) {
        if (const auto* network = qobject_cast<const network::GrfCommDoc*>(document)) {
            networks.push_back(&network->record());
        }
    }
    return network::runFindConnectedScanners(*port(), networks, unattended, shortMode, d->scanResults,
                                             d->frame.get());
}

void SptCommApp::findConnectedScannersCommand() {
    findConnectedScanners(false, false);
}

void SptCommApp::setScannerAddress() {
    if (port()) {
        network::runSetScannerAddress(*port(), d->frame.get());
    }
}

void SptCommApp::replayFile() {
    runReplayFileDialog();
}

void SptCommApp::runReplayFileDialog() {}

} // namespace gui::app
