/*
 * Owns at most one CommPort at a time and replaces it on each open. Every close first emits
 * portClosing so that windows release the port, then closes and frees it. Registrations from
 * windows are queued onto the event loop and reach the port only if one exists when they run.
 * Statistics read the port's counters and queue.
 */
#include "gui/app/LinkService.h"

#include "gui/services/Notices.h"

#include <QRegularExpression>

#include <utility>

namespace gui::app {

namespace {

// The number the operator knows a port by: the trailing digits of its name
// ("/dev/ttyUSB0" is 0, "COM7" is 7), 0 when there are none.
int16_t portNumberOf(const QString& portName) {
    // The expression is built once and reused. The search takes the last one to four digits, so
    // "COM12" gives 12 and a name ending in a letter gives 0.
    static const QRegularExpression trailingDigits("(\\d{1,4})$");
    const QRegularExpressionMatch match = trailingDigits.match(portName);
    return match.hasMatch() ? static_cast<int16_t>(match.captured(1).toInt()) : 0;
}

} // namespace

LinkService::LinkService(std::function<void()> adapterSearch, QObject* parent)
    : services::LinkEvents(parent), m_adapterSearch(std::move(adapterSearch)) {}

LinkService::~LinkService() {
    closePort();
}

core::link::CommOpenResult LinkService::openPort(const QString& portName) {
    // Closing first makes the old port announce its end before the new one replaces it.
    closePort();
    core::link::CommSettings settings;
    settings.baudRate = 19200;
    settings.portNumber = portNumberOf(portName);
    settings.portName = portName.toStdString();
    settings.readIntervalTimeout = 50;
    m_portName = portName;
    // The port object is kept whatever the open result, so port() is non-null after any openPort,
    // and the caller learns the outcome only from the returned value.
    m_port = std::make_unique<core::link::CommPort>(settings);
    return m_port->openResult();
}

void LinkService::closePort() {
    if (m_port) {
        // Every window with a request on the port lets go of it first.
        emit portClosing(m_port.get());
        // A worker that does not stop in time frees what it uses itself once
        // it ends; the port object can go either way.
        m_port->Close();
        // After this, port() is null, so registrations that are still queued are dropped and
        // statisticsText reports zeros.
        m_port.reset();
    }
}

void LinkService::offerAdapterSearch() {
    if (services::ask("USB Adapter Not Found",
                      "Talvo Software could not connect to the USB Adapter. Would you like Talvo Software to "
                      "attempt to automatically find your USB Adapter now?",
                      core::NoticeButtons::YesNo, core::NoticeIcon::Information) == core::NoticeAnswer::Yes) {
        m_adapterSearch();
    }
}

void LinkService::startLink(const QString& portName) {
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

void LinkService::postRegister(core::link::CommMessage& message, bool priority) {
    // The message is captured by reference, so it must outlive the queued call. Using this as the
    // context drops the call if the service is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, &message, priority] { registerNow(message, priority); }, Qt::QueuedConnection);
}

void LinkService::postRegister(core::link::CommMessage& message, bool priority, QObject* owner) {
    QMetaObject::invokeMethod(
        owner, [this, &message, priority] { registerNow(message, priority); }, Qt::QueuedConnection);
}

void LinkService::registerNow(core::link::CommMessage& message, bool priority) {
    if (m_port) {
        m_port->Register(message, priority);
    }
}

QString LinkService::statisticsText() const {
    long messages = 0;
    long errors = 0;
    int scanners = 0;
    if (m_port) {
        messages = static_cast<long>(m_port->state().totalMessages.load());
        errors = static_cast<long>(m_port->state().totalErrors.load());
        scanners = m_port->queue().count();
    }
    return QString::asprintf("Total Messages = %ld \nTotal Errors = %ld \nTotal Scanners on network = %d ",
                             messages, errors, scanners);
}

} // namespace gui::app
