/*
 * Carries out the application's menu commands using the Parts it is given: the document manager,
 * the link service, the settings, the password and the main window. Commands that talk to scanners
 * first check through linkRunningFor that the port is open and running, and tell the operator why
 * not if it isn't. adapterLink turns the link service into AdapterSearch callbacks, so each device
 * the search tries replaces the application's port. The printer is created on first use and kept
 * for later print setup.
 */
#include "gui/app/AppCommands.h"

#include "gui/app/DocumentManager.h"
#include "gui/app/DontShowAgainDia.h"
#include "gui/app/LinkService.h"
#include "gui/app/ManualPortDia.h"
#include "gui/app/SetPasswordCommand.h"
#include "gui/app/StartSettings.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/SetCommAddress.h"
#include "gui/network/WhosDia.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"

#include <QPrinter>

#include <utility>

namespace gui::app {

namespace {

// Why a command that talks to the scanners through the application's own
// message cannot run: without a running link its message would never be
// queued, and the command would end without a word.
QString noLinkText(const QString& command, const QString& portName) {
    // With an empty port name the text reads "…no USB Adapter port has been chosen.\n\nPlease
    // choose the USB Adapter's port…". With a name it reads "…the USB Adapter port NAME is not
    // open…".
    const QString why = portName.isEmpty()
                            ? QString("no USB Adapter port has been chosen.\n\nPlease choose")
                            : QString("the USB Adapter port %1 is not open.\n\nPlease check that the USB "
                                      "Adapter is connected, then choose")
                                  .arg(portName);
    // The two-argument arg fills %1 and %2 in one pass, so a '%' inside the command or the port
    // name is not substituted again.
    return QString("%1 cannot run: %2 the USB Adapter's port with Setup > Find USB Adapter COM Port or "
                   "Setup > Manually Set USB Adapter COM Port.")
        .arg(command, why);
}

} // namespace

AppCommands::AppCommands(Parts parts, QObject* parent) : QObject(parent), m_parts(std::move(parts)) {}

AppCommands::~AppCommands() = default;

services::Document* AppCommands::newNetwork(const QString& title) {
    // When no template is registered for the network extension, the result is nullptr; fileNew
    // then shows no notice and demoScanner does nothing.
    const services::DocumentTemplate* type = m_parts.documents.templateFor(network::NETWORK_EXTENSION);
    services::Document* document = type ? m_parts.documents.newDocument(*type, title) : nullptr;
    // Only network documents take the log setting; other document types are returned unchanged.
    if (auto* network = qobject_cast<network::GrfCommDoc*>(document)) {
        network->setLogEnabled(m_parts.settings.logEnabled());
    }
    return document;
}

int AppCommands::findConnectedScanners(bool unattended, bool shortMode) {
    core::link::CommPort* port = m_parts.link.port();
    // Without a port the previous scan results are cleared, so stale results are not kept, and 0
    // scanners are reported.
    if (!port) {
        m_scanResults = {};
        return 0;
    }
    std::vector<const core::network::NetworkRecord*> networks;
    for (const services::Document* document : m_parts.documents.documents()) {
        // Only open network documents are passed to the scan; other document types are skipped.
        if (const auto* network = qobject_cast<const network::GrfCommDoc*>(document)) {
            networks.push_back(&network->record());
        }
    }
    return network::runFindConnectedScanners(*port, networks, unattended, shortMode, m_scanResults,
                                             m_parts.mainWindow());
}

AdapterSearch::Link AppCommands::adapterLink() {
    AdapterSearch::Link link;
    link.openPort = [this](const QString& devicePath) {
        AdapterSearch::PortOpening opening;
        opening.result = m_parts.link.openPort(devicePath);
        // The error is read from the port object that openPort left behind; there is no code when
        // there is no port object.
        opening.error = m_parts.link.port() ? m_parts.link.port()->openError() : 0;
        return opening;
    };
    // Runs unattended and not in short mode, since the search asks its own questions.
    link.findConnectedScanners = [this] { return findConnectedScanners(true, false); };
    link.closeMainWindow = [this] {
        if (QWidget* window = m_parts.mainWindow()) {
            // With no main window there is nothing to close, and the search still returns
            // NotConnected.
            window->close();
        }
    };
    return link;
}

bool AppCommands::logEnabledAtStart() const {
    return m_parts.settings.logEnabled();
}

bool AppCommands::autoOpenPrevious() const {
    return m_parts.settings.autoOpen();
}

QPrinter& AppCommands::printer() {
    // Made when first needed: looking for printers takes time that start-up
    // should not spend.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>();
    }
    return *m_printer;
}

void AppCommands::fileNew() {
    // The new-file notice is skipped when no document was made or the operator asked not to see it
    // again.
    if (!newNetwork("temp.grf") || m_parts.settings.dontShowNewFile()) {
        return;
    }
    // The unique_ptr owns the notice dialog and deletes it when fileNew returns.
    const std::unique_ptr<DontShowAgainDia> notice(DontShowAgainDia::newFileNotice(m_parts.mainWindow()));
    services::Prompts::current().exec(*notice);
    if (notice->dontShowAgain()) {
        m_parts.settings.setDontShowNewFile();
    }
}

void AppCommands::fileOpen() {
    m_parts.documents.openWithPrompt();
}

void AppCommands::demoScanner() {
    // qobject_cast yields null when creation failed or the document is not a network document, so
    // setDemo is skipped.
    if (auto* network = qobject_cast<network::GrfCommDoc*>(newNetwork("Demo1.grf"))) {
        network->setDemo(true);
    }
}

void AppCommands::printSetup() {
    services::Prompts::current().choosePrinter(printer());
}

void AppCommands::findUsbAdapter() {
    // Each port the search tries becomes the current one through openPort.
    AdapterSearch(adapterLink()).run();
}

void AppCommands::manuallySetPort() {
    LinkService& link = m_parts.link;
    // The dialog gets the current port name plus two callbacks: one closes the port and one starts
    // the link on the chosen device.
    ManualPortDia::run(
        link.portName(), [&link] { link.closePort(); },
        [&link](const QString& devicePath) { link.startLink(devicePath); });
}

void AppCommands::setPasswordCommand() {
    // The password is replaced only when run returns a value; an empty result keeps the current
    // verifier.
    if (const std::optional<services::PasswordVerifier> changed = SetPasswordCommand::run(m_parts.password)) {
        m_parts.password = *changed;
    }
}

void AppCommands::setLogEnabledAtStart(bool on) {
    m_parts.settings.setLogEnabled(on);
}

void AppCommands::setAutoOpenPrevious(bool on) {
    m_parts.settings.setAutoOpen(on);
}

bool AppCommands::linkRunningFor(const QString& command) {
    const core::link::CommPort* port = m_parts.link.port();
    // A port that exists but is not Running counts as no link.
    if (port && port->openResult() == core::link::CommOpenResult::Running) {
        return true;
    }
    services::tell("Comm Notice", noLinkText(command, m_parts.link.portName()), core::NoticeIcon::Warning);
    return false;
}

void AppCommands::findConnectedScannersCommand() {
    if (linkRunningFor("Find Connected Scanners")) {
        findConnectedScanners(false, false);
    }
}

void AppCommands::setScannerAddress() {
    if (linkRunningFor("Set Scanner Address")) {
        // linkRunningFor has just established that port() is non-null.
        network::runSetScannerAddress(*m_parts.link.port(), m_parts.mainWindow());
    }
}

void AppCommands::communicationStatistics() {
    // Shown whatever the link state, including when no port is open.
    services::tell("Communication Statistics", m_parts.link.statisticsText());
}

} // namespace gui::app
