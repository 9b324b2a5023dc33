/*
 * Builds the program's parts in one place and wires them together. The constructor creates the
 * link, the commands and the start-up sequence in that order, and each one gets references to the
 * document manager, settings and password verifier held in Private. It then registers the three
 * document templates and the two global window factories. The main frame is made later, when
 * StartupSequence calls back into showMainWindow, and networkServices packs lambdas over this
 * object for each network document. The destructor tears things down in a fixed order: frame,
 * documents, port, start-up, then the factories.
 */
#include "gui/app/SptCommApp.h"

#include "gui/app/AppCommands.h"
#include "gui/app/DocumentManager.h"
#include "gui/app/LinkService.h"
#include "gui/app/SptMainFrame.h"
#include "gui/app/StartSettings.h"
#include "gui/app/StartupSequence.h"
#include "gui/network/DataWindowFactory.h"
#include "gui/network/FileEditDiaEditor.h"
#include "gui/network/FileEditorHost.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/LogCommDoc.h"
#include "gui/services/RecordedWrites.h"
#include "gui/settings/SptCommDoc.h"

#include <QCoreApplication>

namespace gui::app {

namespace {

// The object instance() returns. The constructor sets it and the destructor clears it only while
// it still points here, so destroying an older instance cannot wipe a newer one's pointer.
SptCommApp* theApp = nullptr;

} // namespace

// Only documents exists from the start. link, commands and startup are filled in by the
// constructor, and frame stays empty until showMainWindow runs.
struct SptCommApp::Private {
    services::PasswordVerifier password;
    StartSettings settings;
    std::unique_ptr<DocumentManager> documents = std::make_unique<DocumentManager>();
    std::unique_ptr<LinkService> link;
    std::unique_ptr<AppCommands> commands;
    std::unique_ptr<StartupSequence> startup;
    std::unique_ptr<SptMainFrame> frame;
};

SptCommApp::SptCommApp(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {
    theApp = this;
    services::installRecordFailureNotices();
    // The lambda reads d->commands when it runs, not when it is made, which is why commands can be
    // created afterwards. The link must not run the callback before then.
    d->link = std::make_unique<LinkService>([this] { d->commands->findUsbAdapter(); });
    // Commands get a getter rather than the window itself, because the frame only exists after
    // showMainWindow. Until then the getter returns nullptr.
    d->commands = std::make_unique<AppCommands>(AppCommands::Parts{
        *d->documents, *d->link, d->settings, d->password, [this]() -> QWidget* { return mainFrame(); }});
    // Start-up needs the commands, so it is made after them, and it creates the main window only
    // through this callback.
    d->startup = std::make_unique<StartupSequence>(
        StartupSequence::Parts{*d->documents, *d->link, d->settings, d->password, *d->commands,
                               [this]() -> SptMainFrame& { return showMainWindow(); }});
    connect(d->startup.get(), &StartupSequence::finished, this, &SptCommApp::startupFinished);

    // Each network document asks for its services when it is made, so every document gets a fresh
    // set of lambdas bound to this object.
    d->documents->addTemplate(network::GrfCommDoc::documentTemplate([this] { return networkServices(); }),
                              ChildWindow::Maximised);
    d->documents->addTemplate(settings::SptCommDoc::documentTemplate());
    d->documents->addTemplate(network::LogCommDoc::documentTemplate());
    // Every opened document passes through documentOpened, whichever template made it.
    d->documents->setOpenedHook([this](services::Document& document) { documentOpened(document); });
    // Setup/Program on a scanner icon opens the File Editor.
    network::FileEditorHost::setFactory(network::fileEditDiaFactory());
    // The scanner menu's data windows (spectrum, ...) for every icon.
    network::FlameIcon::setDataWindowFactory(network::dataWindowFactory());
}

// frame and documents are reset explicitly before the port is closed, instead of leaving it to
// member destruction, whose reverse order would destroy startup before documents.
SptCommApp::~SptCommApp() {
    // The windows withdraw their messages while the port still runs; the port
    // then stops its worker before the simulated line (if any) goes away.
    d->frame.reset();
    d->documents.reset();
    d->link->closePort();
    d->startup.reset();
    // The factories are static and were set in the constructor. Clearing them keeps any later
    // file-editor or data-window request from reaching a destroyed application.
    network::FileEditorHost::setFactory({});
    network::FlameIcon::setDataWindowFactory({});
    if (theApp == this) {
        theApp = nullptr;
    }
}

SptCommApp* SptCommApp::instance() {
    return theApp;
}

// The parse error text is dropped here. Unparsable arguments give false, and startupFinished is
// never emitted for them.
bool SptCommApp::start(const QStringList& arguments) {
    QString error;
    const std::optional<StartOptions> options = StartOptions::parse(arguments, error);
    return options && start(*options);
}

bool SptCommApp::start(const StartOptions& options) {
    return d->startup->start(options);
}

// Before start-up has made the frame, the documents are closed directly. Either way the titles of
// the unsaved documents come back and are reported before the event loop exits with 0.
void SptCommApp::exitWithoutQuestions() {
    const QStringList unsaved =
        d->frame ? d->frame->closeWithoutQuestions() : d->documents->closeAllWithoutQuestions();
    for (const QString& title : unsaved) {
        qWarning("sptcomm: ended by a signal: the changes to %s were not saved", qPrintable(title));
    }
    QCoreApplication::exit(0);
}

bool SptCommApp::startupComplete() const {
    return d->startup->complete();
}

// Each call makes a new frame and replaces any earlier one. mainWindowShown is emitted only after
// showMaximized.
SptMainFrame& SptCommApp::showMainWindow() {
    d->frame = std::make_unique<SptMainFrame>(*d->commands, *d->documents, simulated());
    d->frame->showMaximized();
    emit mainWindowShown();
    return *d->frame;
}

// Every lambda captures this; the existing comment holds because the application outlives each
// document. Messages registered through these services are never given priority.
network::NetworkServices SptCommApp::networkServices() {
    network::NetworkServices services;
    // The application outlives every document and its window.
    services.link.registerMessage = [this](core::link::CommMessage& message) {
        d->link->registerNow(message, false);
    };
    services.link.port = [this] { return d->link->port(); };
    services.linkEvents = d->link.get();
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
    services.password = d->password;
    services.findScanners = [this] { return d->commands->findConnectedScanners(true, true); };
    services.scanResults = [this]() -> core::network::ScanResults& { return d->commands->scanResults(); };
    services.startupComplete = [this] { return startupComplete(); };
    return services;
}

// The log setting is read at each open, so a network opened later follows the value the settings
// hold at that moment.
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

LinkService& SptCommApp::link() const {
    return *d->link;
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

bool SptCommApp::logEnabledAtStart() const {
    return d->settings.logEnabled();
}

bool SptCommApp::autoOpenPrevious() const {
    return d->settings.autoOpen();
}

bool SptCommApp::simulated() const {
    return d->startup->simulated();
}

DemoNetwork* SptCommApp::demo() const {
    return d->startup->demo();
}

core::network::ScanResults& SptCommApp::scanResults() {
    return d->commands->scanResults();
}

int SptCommApp::findConnectedScanners(bool unattended, bool shortMode) {
    return d->commands->findConnectedScanners(unattended, shortMode);
}

} // namespace gui::app
