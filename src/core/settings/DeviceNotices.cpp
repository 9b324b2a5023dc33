/*
 * Holds the dialog texts and entry checks for the two device-level commands, the scanner name and
 * the Bluetooth passcode. Each check returns the first problem it finds, or nothing when the entry
 * passes. The notice builders pick their wording from PasscodeChange: SetActive gets the "Active"
 * text and RestoreDefault the "Default" text. nameWriteConfirmed decides whether a name write took
 * effect by comparing the scanner's echo with what the request actually carried.
 */
#include "core/settings/DeviceNotices.h"

#include "core/io/Utf8Text.h"
#include "core/settings/ConfigNotices.h"
#include "core/protocol/DeviceReplies.h"

#include <algorithm>
#include <string>

namespace core::settings {

namespace {

constexpr std::size_t NAME_ENTRY_MINIMUM = 2;

Notice passcodeNotice(std::string text, NoticeIcon icon) {
    return {PASSCODE_COMMAND_CAPTION, std::move(text), icon};
}

bool isSetActive(PasscodeChange change) {
    return change == PasscodeChange::SetActive;
}

} // namespace

std::optional<Notice> nameEntryProblem(std::string_view name, std::string_view repeat) {
    // The mismatch check comes first, so a mismatched pair is reported as a mismatch even when
    // both entries are too short.
    if (name != repeat) {
        return Notice{NAME_CHECK_CAPTION, "The two name values do not match.", NoticeIcon::Error};
    }
    // The count is taken in characters, not bytes, so a two-character name made of multi-byte
    // characters passes.
    if (io::characterCount(name) < NAME_ENTRY_MINIMUM) {
        return Notice{NAME_CHECK_CAPTION, "The name must have at least two characters.", NoticeIcon::Error};
    }
    return std::nullopt;
}

std::optional<Notice> passcodeEntryProblem(std::string_view passcode, std::string_view repeat) {
    if (passcode != repeat) {
        return passcodeNotice("The two Bluetooth Passcode values do not match.", NoticeIcon::Error);
    }
    // This check counts characters, while the digit check below tests each byte. Six characters
    // that include multi-byte ones pass this check and fail the digit check.
    if (io::characterCount(passcode) != PASSCODE_ENTRY_LIMIT) {
        return passcodeNotice("The password must have exactly 6 digits.", NoticeIcon::Error);
    }
    if (!std::ranges::all_of(passcode, [](char c) { return c >= '0' && c <= '9'; })) {
        return passcodeNotice("The password must consist of only 6 digits.", NoticeIcon::Error);
    }
    return std::nullopt;
}

std::optional<Notice> passcodeFlameRefusal(PasscodeChange change, bool flameOn, int flameOffEnforced) {
    // A flame-off setting of 0 turns the refusal off entirely. When the flame is off, the change
    // is always allowed.
    if (!flameOn || flameOffEnforced == 0) {
        return std::nullopt;
    }
    return Notice{CONFIGURATION_ERROR_CAPTION,
                  isSetActive(change)
                      ? "Notice: The flame scanner must be in a Flame-off mode to change the "
                        "Active Bluetooth Passcode"
                      : "Notice: The flame scanner must be in a Flame-off mode to Restore the "
                        "Default Bluetooth Passcode",
                  NoticeIcon::Warning};
}

Notice passcodeRestartQuestion(PasscodeChange change) {
    Notice question = passcodeNotice(
        isSetActive(change) ? "Changing the Active Bluetooth Passcode will restart the Scanner.  Proceed?"
                            : "Restoring the Default Bluetooth Passcode will restart the Scanner.  Proceed?",
        NoticeIcon::Warning);
    // Buttons are set after the shared builder runs, because passcodeNotice only fills in the
    // caption, text and icon.
    question.buttons = NoticeButtons::OkCancel;
    return question;
}

Notice passcodeInvalidNotice() {
    return passcodeNotice("Invalid Bluetooth Passcode read from Scanner", NoticeIcon::Error);
}

Notice passcodeReadFailedNotice(PasscodeChange change) {
    return passcodeNotice(isSetActive(change) ? "Failed to read current Active Bluetooth Passcode"
                                              : "Failed to read current Default Bluetooth Passcode",
                          NoticeIcon::Error);
}

Notice passcodeOutcomeNotice(PasscodeChange change, bool succeeded, std::string_view passcode) {
    const NoticeIcon icon = succeeded ? NoticeIcon::Information : NoticeIcon::Error;
    if (!isSetActive(change)) {
        return passcodeNotice(succeeded ? "Restore Default Bluetooth Passcode succeeded."
                                        : "Restore Default Bluetooth Passcode failed.",
                              icon);
    }
    // Only a successful SetActive names the passcode. A restore never names it, whether it
    // succeeds or fails.
    return passcodeNotice(succeeded ? "Update of Active Bluetooth Passcode to '" + std::string(passcode) +
                                          "' succeeded."
                                    : std::string("Update of Active Bluetooth Passcode failed."),
                          icon);
}

Notice nameReadFailedNotice() {
    return {NAME_COMMAND_CAPTION, "Failed to read current Scanner Name from Device", NoticeIcon::Error};
}

Notice nameOutcomeNotice(bool succeeded, std::string_view name) {
    if (!succeeded) {
        return {NAME_COMMAND_CAPTION, "Update of Scanner Name on Device failed.", NoticeIcon::Error};
    }
    return {NAME_COMMAND_CAPTION,
            "Update of Scanner Name on Device to '" + std::string(name) + "' succeeded.",
            NoticeIcon::Information};
}

bool nameWriteConfirmed(std::span<const uint8_t> reply, std::string_view sent) {
    const std::optional<std::string> echoed = core::protocol::deviceNameFromReply(reply);
    // A reply with no readable name fails the check. The echo is compared with
    // deviceNameField(sent) rather than the raw entry, so the name as trimmed or shaped for the
    // request is what must come back.
    return echoed && *echoed == protocol::deviceNameField(sent);
}

} // namespace core::settings
