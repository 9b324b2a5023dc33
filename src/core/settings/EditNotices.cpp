/*
 * Supplies the notices the File Editor shows around live setpoint changes and the active file.
 * editFailureNotice maps each edit outcome to a "Setup Error" notice or to none. The remaining
 * functions each build one fixed notice, leaving anything they don't set at Notice's defaults.
 */
#include "core/settings/EditNotices.h"

namespace core::settings {

namespace {

constexpr const char* SETUP_ERROR_CAPTION = "Setup Error";
constexpr const char* APPLICATION_NOTICE_CAPTION = "Application Notice";

} // namespace

std::optional<Notice> editFailureNotice(EditRunOutcome outcome) {
    switch (outcome) {
    case EditRunOutcome::Written:
    case EditRunOutcome::Held:
    case EditRunOutcome::OutOfLimits:
        // A value outside its limits never leaves the window's controls.
        return std::nullopt;
    case EditRunOutcome::LogicError:
        // A logic error gets its own text. Every other failure is reported as a communications
        // failure.
        return Notice{SETUP_ERROR_CAPTION, "Logic Error", NoticeIcon::Error};
    case EditRunOutcome::ReadFailed:
    case EditRunOutcome::WriteFailed:
        break;
    }
    // ReadFailed, WriteFailed and any value outside the listed enumerators all end up here.
    return Notice{SETUP_ERROR_CAPTION, "Communications Failure", NoticeIcon::Error};
}

Notice multipleFuelsClearedNotice() {
    // Only the caption and text are given, so the icon and buttons are Notice's defaults.
    return {APPLICATION_NOTICE_CAPTION,
            "Multiple Fuels configuration has been disabled.\nYou will need to re-enable it if so desired."};
}

Notice remoteFileSelectRefusal() {
    return {
        APPLICATION_NOTICE_CAPTION,
        "Could not set actie file because Remote File Select is enabled.\nFiles may be changed only by the "
        "input lines.\nRefer to the User's manual.\n\nFrom the menu, select Edit|Remote File Select"};
}

// Yes/No with a warning icon. The caller changes the file only on Yes.
Notice changeActiveFileQuestion() {
    return {"Change Active File",
            "Caution: Changing the active file while the burner is on\nmay cause false flame indication or "
            "burner trip!\n\nDo you want to change the active file ?",
            NoticeIcon::Warning, NoticeButtons::YesNo};
}

Notice wizardRunningRefusal() {
    return {APPLICATION_NOTICE_CAPTION,
            "The Setup Wizard is changing the scanner's settings.\n\nPlease try again when it has finished.",
            NoticeIcon::Warning};
}

} // namespace core::settings
