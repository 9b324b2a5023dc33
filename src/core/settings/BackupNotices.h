/*
 * Fixed operator texts for saving a scanner's settings to a file and copying them back, kept as
 * string_view constants so every window and sptctl show identical words. The START and END pairs
 * frame text the caller puts between them, and trailing or leading spaces are part of the wording.
 */
#pragma once
// The texts of the File Editor's Backup commands (save a scanner's settings to
// a file, restore them from one), shared by the program's windows and sptctl.
#include <string_view>

namespace core::settings {

inline constexpr std::string_view INVALID_FILE_NAME_TEXT =
    "Invalid File Name\nScanner file names must have \"spt\" extention\nExample: Bnr1.spt";
inline constexpr std::string_view SAVE_COMM_ERROR_TEXT =
    "There was a communications error!\n\nThe scanner's files were not saved!";
inline constexpr std::string_view SAVE_FILE_ERROR_TEXT =
    "There was a file error!\n\nThe scanner's files were not saved!";
// The two trailing spaces stay in the text, so whatever is joined after them follows those spaces
// directly.
inline constexpr std::string_view SAVED_TEXT = "Scanner's files have been saved to  ";
inline constexpr std::string_view INCOMPATIBLE_TEXT = "Upload abandoned:\n\n"
                                                      "Scanner file models or product types do not match   \n"
                                                      "Incompatible data   \n\n"
                                                      "Consult factory   ";
// Joined with a name and OTHER_ADDRESS_QUESTION_END to form one question.
inline constexpr std::string_view OTHER_ADDRESS_QUESTION_START =
    "The setpoint data in the file you're coping may be different\n"
    "from the setpoint data in your scanner.\n\n"
    "Caution - Do you want to copy file ";
inline constexpr std::string_view OTHER_ADDRESS_QUESTION_END = "  to this scanner?\n\n";
inline constexpr std::string_view TEST_AFTER_COPY_TEXT =
    "Caution! - always test scanner for proper operation\n"
    "and flame on/off discrimination after making changes\n"
    "to the scanner's setpoints";
// Begins with a space, so it reads correctly joined straight after a file name.
inline constexpr std::string_view COPIED_TEXT = " was successfully copied to the scanner";
// NOT_COPIED_START and NOT_COPIED_END frame a name the same way the question pair does.
inline constexpr std::string_view NOT_COPIED_START = "Communications Failure!\n\n";
inline constexpr std::string_view NOT_COPIED_END = " was NOT copied to the scanner\n\n";

} // namespace core::settings
