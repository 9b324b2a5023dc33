#pragma once
// Find USB Adapter: opens the serial devices of this machine one after another
// and takes the first one on which scanners answer, or whose adapter the
// operator saw flashing its TD light. Also run by the first-run setup and
// offered when the configured port cannot be opened.
//
// The search replaces the application's port through `openPort` and finds
// scanners through `findConnectedScanners`, so it runs without the
// application object:
//
//     AdapterSearch search({.openPort = ..., .findConnectedScanners = ...,
//                           .closeMainWindow = ...});
//     search.run();
#include "core/link/CommPort.h"
#include "gui/services/Notices.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace gui::app {

class AdapterSearch {
public:
    struct PortOpening {
        core::link::CommOpenResult result = core::link::CommOpenResult::NotOpened;
        // errno of a failed open (CommPort::openError()); 0 otherwise.
        int error = 0;
    };

    struct Link {
        // Closes the current port and opens `devicePath` with the program's
        // line settings (19200 baud, 50 ms read interval), as the new current
        // port; shows nothing.
        std::function<PortOpening(const QString& devicePath)> openPort;
        // Find Connected Scanners, unattended, on the current port: how many
        // scanners answered.
        std::function<int()> findConnectedScanners;
        // Closes the main window; the program ends once start-up is over.
        std::function<void()> closeMainWindow;
        // The devices to try, in order; the detected ports when not given.
        std::function<QStringList()> candidates;
    };

    enum class Outcome {
        Found,        // written to "PortToUseSection"
        NotFound,     // every device tried; the last one stays the current port
        NotConnected, // the operator said the adapter is not connected
    };

    explicit AdapterSearch(Link link);

    Outcome run();
    // The port found, or else the last port tried: the current port after the
    // search. Empty when none was tried.
    const QString& lastPortTried() const { return m_lastPortTried; }
    // The devices this search tries.
    QStringList candidates() const;

    // The serial devices of this machine, /dev/serial/by-id links first, at
    // most 50.
    static QStringList detectedPorts();
    // What to tell the operator about a device that did not open with
    // `error`, when the operator can do something about it (no permission);
    // nullopt otherwise.
    static std::optional<core::Notice> openFailureNotice(const QString& devicePath, int error);

private:
    Link m_link;
    QString m_lastPortTried;
};

} // namespace gui::app
