#pragma once
// What the replace procedure tells and asks the operator, with the exact
// captions and texts of its message boxes.
#include "core/Notice.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace core::network {

inline constexpr std::string_view REPLACE_SAVING_TEXT = "Attempting to save settings...";
inline constexpr std::string_view REPLACE_LOOKING_TEXT = "Looking for new scanner...";
inline constexpr std::string_view REPLACE_SETTING_UP_TEXT = "Setting up new scanner...";
inline constexpr std::string_view REPLACE_LOADING_TEXT = "Loading additional settings..";
inline constexpr std::string_view SERIAL_DIGITS_NOTE = "Serial numbers must have 6 digits.";

Notice replaceQuestion(std::string_view name, int address);
Notice cannotRecoverSettingsQuestion(std::string_view name);
// saved: the old scanner's settings were saved, which the text says first.
Notice replaceNowQuestion(bool saved);
Notice reuseSerialQuestion(std::string_view serial);
// The assignment's outcome when it is a message box; nothing for a scanner
// that was not found, which the dialog's note line reports (assignmentNote).
std::optional<Notice> assignmentFailureNotice(int32_t status, std::string_view serial);
std::string assignmentNote(std::string_view serial);
Notice invalidAddressNotice();
// No temporary settings file could be made: the procedure cannot start.
Notice temporaryFolderNotice();
Notice restoreFailedNotice(int address);
Notice replacedWithoutSettingsNotice(std::string_view name, int address);
Notice replacedNotice(int address);
Notice smoothingNotTransferredNotice(int oldSmoothing, int newSmoothing, int address);
// The procedure's last message with a closing sentence that names where the
// old scanner's saved settings are kept.
Notice withKeptSettings(Notice last, const std::filesystem::path& kept);
// That sentence on its own, for an end that has no message of its own.
Notice keptSettingsNotice(const std::filesystem::path& kept);

} // namespace core::network
