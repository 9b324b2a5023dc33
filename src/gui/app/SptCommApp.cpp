#include "gui/app/SptCommApp.h"

#include "gui/app/AdapterSearch.h"
#include "gui/app/DemoNetwork.h"
#include "gui/app/DocumentManager.h"
#include "gui/app/DontShowAgainDia.h"
#include "gui/app/FirstRunSetup.h"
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
#include <QRegularExpression>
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

// The number the operator knows a port by: the trailing digits of its name
// ("/dev/ttyUSB0" is 0, "COM7" is 7), 0 when there are none.
int16_t portNumberOf(const QString& portName) {
    static const QRegularExpression trailingDigits("(\\d{1,4})$");
    const QRegularExpressionMatch match = trailingDigits.match(portName);
    return match.hasMatch() ? static_cast<int16_t>(match.captured(1).toInt()) : 0;
}

// Why a command that talks to the scanners through the application's own
// message cannot run: without a running link its message would never be
// queued, and the command would end without a word.
QString noLinkText(const QString& command, const QString& portName) {
    const QString why = portName.isEmpty()
                            ? QString("no USB Adapter port has been chosen.\n\nPlease choose")
                            : QString("the USB Adapter port %1 is not open.\n\nPlease check that the USB "
                                      "Adapter is connected, then choose")
                                  .arg(portName);
    return QString("%1 cannot run: %2 the USB Adapter's port with Setup > Find USB Adapter COM Port or "
                   "Setup > Manually Set USB Adapter COM Port.")
        .arg(command, why);
}

} // namespace

struct SptCommApp::Private {
    StartOptions options;
    std::unique_ptr<DocumentManager> documents = std::make_unique<DocumentManager>();
    std::unique_ptr<SptMainFrame> frame;
    std::unique_ptr<core::link::CommPort> port;
    QString portName;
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
    d->documents->setOpenedHook([this](services::Document& document) { documentOpened(document); });
}

SptCommApp::~SptCommApp() {
    // The windows withdraw their messages while the port still runs; the port
    // then stops its worker before the simulated line (if any) goes away.
    delete d->splash.data();
    d->frame.reset();
    d->documents.reset();
    closePort();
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
        const bool portSet = !port.isEmpty() && port != services::DISABLED;
        // A stored password means the setup has run once: a port lost since
        // then is the adapter's to find again, never a reason to ask for a
        // new password over the operator's own.
        const bool setUp = !baud.isEmpty() && (portSet || !services::AppSettings::text(services::setting::PASSWORD).isEmpty());
        if (setUp) {
            d->password = services::PasswordDia::operatorPassword();
            if (portSet) {
                startLink(port);
            } else {
                offerAdapterSearch();
            }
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
    // While the save questions of a closing main window are open, the icons
    // must not poll on, nor ask whether to exit.
    services.link.mainWindowClosing = [this] {
        const SptMainFrame* frame = mainFrame();
        return frame != nullptr && frame->closing();
    };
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

namespace {

AdapterSearch::Link adapterLink(SptCommApp& app) {
    AdapterSearch::Link link;
    link.openPort = [&app](const QString& devicePath) {
        AdapterSearch::PortOpening opening;
        opening.result = app.openPort(devicePath);
        opening.error = app.port() ? app.port()->openError() : 0;
        return opening;
    };
    link.findConnectedScanners = [&app] { return app.findConnectedScanners(true, false); };
    link.closeMainWindow = [&app] {
        if (app.mainFrame()) {
            app.mainFrame()->close();
        }
    };
    return link;
}

} // namespace

bool SptCommApp::runFirstRunSetup() {
    FirstRunSetup setup(adapterLink(*this),
                        [this](const services::PasswordVerifier& verifier) { setPassword(verifier); });
    if (!setup.run()) {
        return false;
    }
    d->portName = setup.portName();
    if (!d->portName.isEmpty() &&
        (!d->port || QString::fromStdString(d->port->settings().portName) != d->portName)) {
        openPort(d->portName);
    }
    return true;
}

void SptCommApp::runAdapterSearch() {
    // Each port the search tries becomes the current one through openPort.
    AdapterSearch(adapterLink(*this)).run();
}

bool SptCommApp::startSimulatedLine() {
    d->demo = std::make_unique<DemoNetwork>();
    if (!d->demo->start(d->options.simulate)) {
        services::tell("Port Error",
                       QString("The simulated line could not be started:\n%1").arg(d->demo->error()),
                       core::NoticeIcon::Warning);
        return false;
    }
    // The stored password still guards programming; without one, the
    // first-run default does, as it would on a new installation.
    const QString stored = services::AppSettings::text(services::setting::PASSWORD);
    d->password = stored.isEmpty()
                      ? services::PasswordDia::builtInCode(services::setting::FIRST_RUN_PASSWORD).toVerifier()
                      : services::PasswordDia::Expected::fromStored(stored).toVerifier();
    startLink(d->demo->linkPath());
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
    return d->port.get();
}

core::link::CommOpenResult SptCommApp::openPort(const QString& portName) {
    closePort();
    core::link::CommSettings settings;
    settings.baudRate = 19200;
    settings.portNumber = portNumberOf(portName);
    settings.portName = portName.toStdString();
    settings.readIntervalTimeout = 50;
    d->portName = portName;
    d->port = std::make_unique<core::link::CommPort>(settings);
    return d->port->openResult();
}

void SptCommApp::closePort() {
    if (d->port) {
        // A worker that does not stop in time frees what it uses itself once
        // it ends; the port object can go either way.
        d->port->Close();
        d->port.reset();
    }
}

QString SptCommApp::portName() const {
    return d->portName;
}

void SptCommApp::startLink(const QString& portName) {
    switch (openPort(portName)) {
    case core::link::CommOpenResult::NotOpened:
        offerAdapterSearch();
        break;
    case core::link::CommOpenResult::OpenedWithoutWorker:
        services::tell(
            "Port Error",
            "Communications Thread Error!\n\nErrorType:ThreadHandle = NULL \n\nClose this application and "
            "seek "
            "technical assistance",
            core::NoticeIcon::Warning);
        break;
    case core::link::CommOpenResult::Running:
        break;
    }
}

void SptCommApp::offerAdapterSearch() {
    if (services::ask("USB Adapter Not Found",
            "Talvo Software could not connect to the USB Adapter. Would you like Talvo Software to "
            "attempt to automatically find your USB Adapter now?",
            core::NoticeButtons::YesNo, core::NoticeIcon::Information) == core::NoticeAnswer::Yes) {
        runAdapterSearch();
    }
}

void SptCommApp::postRegister(core::link::CommMessage& message, bool priority) {
    QMetaObject::invokeMethod(
        this, [this, &message, priority] { registerNow(message, priority); }, Qt::QueuedConnection);
}

void SptCommApp::postRegister(core::link::CommMessage& message, bool priority, QObject* owner) {
    QMetaObject::invokeMethod(
        owner, [this, &message, priority] { registerNow(message, priority); }, Qt::QueuedConnection);
}

void SptCommApp::registerNow(core::link::CommMessage& message, bool priority) {
    if (d->port) {
        d->port->Register(message, priority);
    }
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

QString SptCommApp::communicationStatisticsText() const {
    long messages = 0;
    long errors = 0;
    int scanners = 0;
    if (d->port) {
        messages = static_cast<long>(d->port->state().totalMessages.load());
        errors = static_cast<long>(d->port->state().totalErrors.load());
        scanners = d->port->queue().count();
    }
    return QString::asprintf("Total Messages = %ld \nTotal Errors = %ld \nTotal Scanners on network = %d ",
                             messages, errors, scanners);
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
        d->portName, [this] { closePort(); }, [this](const QString& devicePath) { startLink(devicePath); });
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
    services::tell("Communication Statistics", communicationStatisticsText());
}

int SptCommApp::findConnectedScanners(bool unattended, bool shortMode) {
    if (!d->port) {
        d->scanResults = {};
        return 0;
    }
    std::vector<const core::network::NetworkRecord*> networks;
    for (const services::Document* document : d->documents->documents()) {
        if (const auto* network = qobject_cast<const network::GrfCommDoc*>(document)) {
            networks.push_back(&network->record());
        }
    }
    return network::runFindConnectedScanners(*d->port, networks, unattended, shortMode, d->scanResults,
                                             d->frame.get());
}

bool SptCommApp::linkRunningFor(const QString& command) {
    if (d->port && d->port->openResult() == core::link::CommOpenResult::Running) {
        return true;
    }
    services::tell("Comm Notice", noLinkText(command, d->portName), core::NoticeIcon::Warning);
    return false;
}

void SptCommApp::findConnectedScannersCommand() {
    if (linkRunningFor("Find Connected Scanners")) {
        findConnectedScanners(false, false);
    }
}

void SptCommApp::setScannerAddress() {
    if (linkRunningFor("Set Scanner Address")) {
        network::runSetScannerAddress(*d->port, d->frame.get());
    }
}

} // namespace gui::app
