#pragma once
// Captions and texts of the history reports' message boxes and dialogs.
#include <string_view>

namespace core::analysis {

// A failed ReadIdentity in the identity, temperature, faults and first-out
// reports (the identity report stays quiet in the File Editor's silent mode).
inline constexpr std::string_view COMM_NOTICE_CAPTION = "Comm Notice";
inline constexpr std::string_view COMMUNICATIONS_ERROR_TEXT = "Communications Error";

inline constexpr std::string_view IDENTITY_CAPTION = "Scanner Identity";
inline constexpr std::string_view TEMPERATURE_CAPTION = "Scanner Temperature Info";

// The faults dialog; a fault word of 0 gives the settings file's "No Faults
// Detected" / "Faults" notice instead (core/settings/SettingsText.h).
inline constexpr std::string_view FAULTS_DIALOG_CAPTION = "Scanner Faults";

inline constexpr std::string_view FIRST_OUT_CAPTION = "First Out";
inline constexpr std::string_view FIRST_OUTS_DIALOG_CAPTION = "First Out Messages";
inline constexpr std::string_view FIRST_OUTS_HEADING =
    "First Out Messages:  Reasons for previous Flame-outs\n Ordered from most recent to oldest";
inline constexpr std::string_view NO_FIRST_OUTS_TEXT = "No First Out messages";
inline constexpr std::string_view CLEAR_FIRST_OUTS_CAPTION = "Clear First Outs";
inline constexpr std::string_view CLEAR_FIRST_OUTS_QUESTION =
    "Are you sure you would like to clear all First Out messages?";
// Shown without a caption when the pointer is still set after the last round.
inline constexpr std::string_view CLEAR_FIRST_OUTS_FAILED_TEXT =
    "Error wile trying to reset First Out Messages";

inline constexpr std::string_view SIGNAL_LOGIC_COUNTS_CAPTION = "Process Signal Logic Counts";

// Service-information file.
inline constexpr std::string_view SERVICE_INFO_COMM_ERROR_TEXT =
    "Scanner Communications Error. Scanner Service Information not saved. Please try again.";
inline constexpr std::string_view SERVICE_INFO_FILE_ERROR_CAPTION = "File Error";
inline constexpr std::string_view SERVICE_INFO_FILE_ERROR_TEXT = "File Access Error";
inline constexpr std::string_view SERVICE_INFO_WRITE_ERROR_CAPTION = "Write Error";
inline constexpr std::string_view SERVICE_INFO_WRITE_ERROR_TEXT =
    "File Write Error. Scanner Service Information not saved. Please try again.";
inline constexpr std::string_view SERVICE_INFO_EXTENSION = "txt";
inline constexpr std::string_view SERVICE_INFO_FILTER = "Text File (*.txt)|*.txt|";

} // namespace core::analysis
