/*
 * Runs the adapter search as a series of notices and questions. It first confirms that the adapter
 * is connected. It then tries each candidate device through the Link callbacks, takes the first
 * one on which scanners answer or the operator confirms the TD light, and stores that path as the
 * port setting. Candidates come from the injected list or from listSerialPorts, cut to
 * SERIAL_PORT_LIST_LIMIT. A refused open gives one permission notice per search; other open
 * failures are passed over without a word.
 */
#include "gui/app/AdapterSearch.h"

#include "core/link/SerialPorts.h"
#include "gui/services/AppSettings.h"

#include <cerrno>
#include <utility>

namespace gui::app {

namespace {

// Where the adapter's own help sent the operator to Windows' Device Manager
// and to COM port numbers, it says what to look at on this system instead.
constexpr const char* NOT_FOUND_TEXT =
    "Could not locate USB Adapter on any recognized serial port. Please ensure that the USB Adapter is "
    "plugged "
    "in and that the system recognizes it. It should be listed in /dev/serial/by-id (the command `sptctl "
    "ports` lists the serial ports), and your user must be a member of the dialout group to open it. If you "
    "have just been added to the dialout group, please log out and log in again.  If all connected scanners "
    "have a scanner address higher than 20, you will need to configure your PC COM Port manually.";

} // namespace

AdapterSearch::AdapterSearch(Link link) : m_link(std::move(link)) {}

QStringList AdapterSearch::detectedPorts() {
    QStringList paths;
    for (const core::link::SerialPortInfo& port : core::link::listSerialPorts()) {
        // Paths keep the order in which listSerialPorts returns them.
        paths << QString::fromStdString(port.path);
    }
    return paths;
}

QStringList AdapterSearch::candidates() const {
    // A given candidates callback replaces detection entirely. If it returns an empty list, the
    // loop tries nothing and the not-found notice follows.
    const QStringList all = m_link.candidates ? m_link.candidates() : detectedPorts();
    // mid keeps the first entries up to the limit; a shorter list is returned whole.
    return all.mid(0, static_cast<qsizetype>(core::link::SERIAL_PORT_LIST_LIMIT));
}

std::optional<core::Notice> AdapterSearch::openFailureNotice(const QString& devicePath, int error) {
    // Only permission errors are something the operator can fix; for example ENOENT or EBUSY give
    // nullopt.
    if (error != EACCES && error != EPERM) {
        return std::nullopt;
    }
    return core::Notice{
        "Port Access",
        QString("Talvo Software is not allowed to open %1. To use serial ports, your user must be a "
                "member of the dialout group: run \"sudo usermod -aG dialout $USER\", then log out "
                "and log in again.")
            .arg(devicePath)
            .toStdString(),
        core::NoticeIcon::Warning, core::NoticeButtons::Ok};
}

AdapterSearch::Outcome AdapterSearch::run() {
    // Any answer other than Yes, including closing the notice, ends the search.
    if (services::ask(
            "USB Adapter Connection",
            "Is the USB Adapter connected to both this computer and the flame scanner network. The flame "
            "scanner(s) must be powered on.",
            core::NoticeButtons::YesNo) != core::NoticeAnswer::Yes) {
        services::tell(
            "Connect USB and Restart Application",
            "Please connect the USB Adapter to this computer and the flame scanner network. Once you have "
            "the "
            "USB Adapter connected, you will need to exit and restart this application. Press OK to exit the "
            "application.");
        // Without a closeMainWindow callback the search just returns NotConnected.
        if (m_link.closeMainWindow) {
            m_link.closeMainWindow();
        }
        return Outcome::NotConnected;
    }
    services::tell(
        "Important",
        "Please watch the TD light on your USB Adapter.  While searching for the USB Adapter, you may be "
        "asked "
        "whether the TD light is flashing.",
        core::NoticeIcon::Information);

    // One notice about permissions is enough: every device of the machine is
    // usually refused for the same reason.
    bool toldAboutAccess = false;
    for (const QString& path : candidates()) {
        // Recorded before the open, so a device that fails still counts as the last one tried.
        m_lastPortTried = path;
        const PortOpening opening = m_link.openPort(path);
        if (opening.result != core::link::CommOpenResult::Running) {
            if (!toldAboutAccess) {
                if (const auto notice = openFailureNotice(path, opening.error)) {
                    services::Notices::current().show(*notice);
                    toldAboutAccess = true;
                }
            }
            continue;
        }
        // The TD question is asked only when no scanner answered on this device.
        if (m_link.findConnectedScanners() > 0 ||
            services::ask("TD Light",
                          "Did the TD light on your USB Adapter flash?\n(If you are unsure, choose No)",
                          core::NoticeButtons::YesNo) == core::NoticeAnswer::Yes) {
            services::tell(
                "Port Found",
                QString("Device located on %1.  Talvo Software has been configured to use that port.")
                    .arg(path),
                core::NoticeIcon::Information);
            // The setting is written only on success; NotFound and NotConnected leave the stored
            // port as it was.
            services::AppSettings::setText(services::setting::PORT, path);
            return Outcome::Found;
        }
    }
    // Reached after every candidate was skipped or rejected, or when there were none.
    services::tell("Port Error", NOT_FOUND_TEXT, core::NoticeIcon::Warning);
    return Outcome::NotFound;
}

} // namespace gui::app
