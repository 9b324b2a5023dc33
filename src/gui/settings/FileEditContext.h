#pragma once
// What the File Editor is handed by the network window that opens it. The
// editor lives below the network windows, so everything it needs of them (the
// link, the programming timer, the data windows, the icon pictures) comes in
// here as values, pointers and callbacks rather than as the windows
// themselves.
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/network/LearnRecord.h"
#include "core/protocol/StatusRecord.h"
#include "core/settings/ProgrammingMode.h"
#include "gui/services/LinkEvents.h"
#include "gui/services/PasswordVerifier.h"

#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace gui::settings {

// The data windows a File Editor asks its network window for.
enum class FileEditDataWindow { FlameFrequency, FlameSignal, DetailedStatus };

struct FileEditContext {
    int address = 0;
    QString name;
    // The icon's last status record, as it was when the editor opened: its
    // hardware byte tells whether the scanner is swapped while the editor is up.
    core::protocol::StatusRecord status;
    // The bottom of the bars' dB scale: -42, -54 or -66.
    int lowerAxisDb = -42;
    services::PasswordVerifier password;
    // Programming mode as the previous editor left it.
    bool programmingEnabled = false;
    // The network window's programming timer; may be null (then nothing times
    // programming mode out).
    core::settings::ProgrammingMode* programming = nullptr;

    // Registers a message with the port (priority or normal), at once.
    std::function<void(core::link::CommMessage&, bool priority)> registerMessage;
    // The open port; the editor is only made while one is open.
    core::link::CommPort* port = nullptr;
    // Announces the end of `port` before it is freed (none: `port` outlives
    // the editor). From then on the editor asks nothing of it.
    services::LinkEvents* linkEvents = nullptr;

    // The network window ends programming mode (as its timer would).
    std::function<void()> endProgrammingMode;
    // The network window opens one of its data windows for this scanner.
    std::function<void(FileEditDataWindow)> openDataWindow;
    // The network log's lines for this scanner, each ending in "\n"; nothing
    // while logging is off (unset: logging counts as off).
    std::function<std::optional<std::string>()> scannerLog;

    // The scanner's learn record in the network file, which the setup wizard
    // works on in place; none greys the Learn menu.
    std::optional<core::network::LearnRecord> learn;
    // The editor closes after the wizard changed the learn record: the
    // network file has changes to save.
    std::function<void()> learningChanged;

    // The program has finished starting; unset counts as not yet.
    std::function<bool()> startupComplete;

    QPixmap flameOffPicture;
    QPixmap noCommunicationPicture;
};

} // namespace gui::settings
