#pragma once
// What the operator is told and asked around the two commands that change the
// scanner itself rather than its setpoints: its name on the device and its
// Bluetooth passcode. The entry checks and the success rule of a name write
// live here too, so that the dialogs and sptctl decide alike.
#include "core/Notice.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace core::settings {

inline constexpr const char* NAME_COMMAND_CAPTION = "Config Scanner Name on Device";
inline constexpr const char* NAME_CHECK_CAPTION = "Config Name on Device";
inline constexpr const char* PASSCODE_COMMAND_CAPTION = "Config Bluetooth Passcode";
inline constexpr std::size_t NAME_ENTRY_LIMIT = 128;
inline constexpr std::size_t PASSCODE_ENTRY_LIMIT = 6;
// Defaults of the two application settings that steer the passcode commands.
inline constexpr int BT_RESET_DELAY_DEFAULT_MS = 12000;
inline constexpr int BT_FLAME_OFF_ENFORCED_DEFAULT = 1;
enum class PasscodeChange { SetActive, RestoreDefault };

// The entry checks, in this order; nullopt when the entry passes.
// Entries are UTF-8; their lengths count characters, not bytes.
// Name: repetition differs -> "The two name values do not match."; fewer than 2
// characters -> "The name must have at least two characters." Caption
// NAME_CHECK_CAPTION, error icon.
std::optional<Notice> nameEntryProblem(std::string_view name, std::string_view repeat);
// Passcode: differ -> "The two Bluetooth Passcode values do not match."; length
// != 6 -> "The password must have exactly 6 digits."; not all digits -> "The
// password must consist of only 6 digits." Caption PASSCODE_COMMAND_CAPTION,
// error icon.
std::optional<Notice> passcodeEntryProblem(std::string_view passcode, std::string_view repeat);
// Refused while the flame is on when enforced (setting nonzero): caption
// "Configuration Error Notice", warning icon. nullopt when allowed.
std::optional<Notice> passcodeFlameRefusal(PasscodeChange change, bool flameOn, int flameOffEnforced);
// OK/Cancel question, warning icon, caption PASSCODE_COMMAND_CAPTION: the
// change restarts the scanner.
Notice passcodeRestartQuestion(PasscodeChange change);
// Read failures, error icon, caption PASSCODE_COMMAND_CAPTION.
Notice passcodeInvalidNotice();
Notice passcodeReadFailedNotice(PasscodeChange change);
// Outcome: information icon on success, error icon on failure, caption
// PASSCODE_COMMAND_CAPTION; a new active passcode is named in the success.
Notice passcodeOutcomeNotice(PasscodeChange change, bool succeeded, std::string_view passcode = {});
// Name command, caption NAME_COMMAND_CAPTION: the read failure (error) and the
// outcome (information on success, naming the new name; error on failure).
Notice nameReadFailedNotice();
Notice nameOutcomeNotice(bool succeeded, std::string_view name = {});
// The write succeeded only when the echoed name (deviceNameFromReply of the
// WriteName reply) equals exactly what the request carried of the sent name
// (protocol::deviceNameField).
bool nameWriteConfirmed(std::span<const uint8_t> reply, std::string_view sent);

} // namespace core::settings
