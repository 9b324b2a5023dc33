#pragma once
// What the File Editor hands its configuration commands: its command message
// (through a CommandExchange), the scanner's live status and settings as the
// window last saw them, its permission, and its way of running active-file
// edits, so that a command's edit is refused, queued and reported exactly like
// one from the window's own controls.
#include "core/protocol/StatusRecord.h"
#include "core/settings/ActiveFileBlock.h"
#include "core/settings/ActiveFileEdit.h"
#include "core/settings/SettingsImage.h"

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace gui::settings {

class CommandExchange;
class FileEditPermission;

// What the operator made of an active-file block held for him: let go
// unwritten, or written back with `edit` applied (none: unchanged).
struct HeldBlockChoice {
    bool write = false;
    std::optional<core::settings::ActiveFileEdit> edit;
};
using BlockChooser = std::function<HeldBlockChoice(const core::settings::ActiveFileBlock&)>;

struct ConfigCommandContext {
    QWidget* window = nullptr;
    CommandExchange* exchange = nullptr;
    uint8_t address = 0;
    FileEditPermission* permission = nullptr;
    // The editor's permission to change settings (programming mode, or
    // factory access on SB products); it tells the operator why not.
    std::function<bool()> permitted;
    // The port the editor's messages went to is still open; when it is not,
    // the operator has been told.
    std::function<bool()> linkUsable;
    std::function<const core::protocol::StatusRecord&()> status;
    // The settings image of the last settings refresh; none before the first.
    std::function<const std::optional<core::settings::SettingsImage>&()> settings;
    std::function<bool()> editBusy;
    // Queues an active-file edit as the window's controls do.
    std::function<void(const core::settings::ActiveFileEdit&)> startEdit;
    // Reads the active file's block and hands it to the chooser while it is
    // held; what the chooser returns is carried out.
    std::function<void(BlockChooser)> holdActiveBlock;
};

} // namespace gui::settings
