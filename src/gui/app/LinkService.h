#pragma once
// The program's one serial port with its link worker: opened on a device path
// with the program's fixed line settings, closed, and the windows' messages
// registered with it. Whoever needs the line is handed this, or the part of
// it they need. Windows that hold exchanges on the port are handed it as its
// LinkEvents: it announces the port's end before the port goes.
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "gui/services/LinkEvents.h"

#include <QString>

#include <functional>
#include <memory>

namespace gui::app {

class LinkService : public services::LinkEvents {
    Q_OBJECT
public:
    // `adapterSearch` runs Find USB Adapter, which startLink offers when the
    // port does not open.
    explicit LinkService(std::function<void()> adapterSearch, QObject* parent = nullptr);
    // Closes the port (Close, then free).
    ~LinkService() override;

    core::link::CommPort* port() const { return m_port.get(); }
    // The device path of the current port; empty before the first open.
    QString portName() const { return m_portName; }

    // Closes the current port and opens `portName` (a device path) with the
    // program's fixed line settings; no notice is shown.
    core::link::CommOpenResult openPort(const QString& portName);
    // Announces the port's end (portClosing), then closes and frees it.
    void closePort();
    // Opens `portName` as the current port and tells the operator when that
    // fails (with the offer to search for the adapter).
    void startLink(const QString& portName);
    // "USB Adapter Not Found": Yes runs the adapter search.
    void offerAdapterSearch();

    // Registration as the windows ask for it: queued on the GUI thread, as a
    // posted thread message would be; or at once for the application's own
    // message.
    void postRegister(core::link::CommMessage& message, bool priority);
    // The same, dropped when `owner` is destroyed before it runs, so that an
    // owner that frees its message as it goes never leaves a registration of
    // freed memory behind.
    void postRegister(core::link::CommMessage& message, bool priority, QObject* owner);
    void registerNow(core::link::CommMessage& message, bool priority);

    // "Total Messages = %ld \nTotal Errors = %ld \nTotal Scanners on network = %d "
    QString statisticsText() const;

private:
    std::function<void()> m_adapterSearch;
    std::unique_ptr<core::link::CommPort> m_port;
    QString m_portName;
};

} // namespace gui::app
