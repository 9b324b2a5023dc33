/*
 * Builds each message box the network engine asks the window to show: a caption, a text with '\n'
 * line breaks, and an icon. Two of them put the file's path into the text.
 */
#include "core/network/NetworkNotice.h"

namespace core::network {

NetworkNotice notGraphicsFileNotice() {
    return {"File Error", "Not A Graphics file", NoticeIcon::None};
}

NetworkNotice unsavedLearningNotice() {
    // The adjacent literals join into one text broken into three lines.
    return {"Talvo Setup Wizard Notice",
            "Talvo Setup Wizard has learned\nand modified file data. Please consider\ncarefully wheather you "
            "want "
            "to save this data",
            NoticeIcon::Warning};
}

NetworkNotice addressInUseNotice() {
    return {"Add Scanner Notification", " Scanner not added.\nAddress is already in use!",
            NoticeIcon::Warning};
}

NetworkNotice tooManyScannersNotice() {
    return {"Add Scanner Notification", " Scanner not added.\nToo many scanners on network!",
            NoticeIcon::Warning};
}

NetworkNotice windowTooSmallNotice() {
    return {"Arrange Icons", "Window too small to arrange Icons", NoticeIcon::None};
}

NetworkNotice logOpenFailedNotice(const std::filesystem::path& logFile) {
    // The path is written through path::string(), followed by the line break and the advice.
    return {"Log File Notice", logFile.string() + " failed to open\nMake sure the file is not already opened",
            NoticeIcon::Warning};
}

NetworkNotice logNotEnabledNotice() {
    return {"Log File Notice", "The log file was not enabled", NoticeIcon::Warning};
}

NetworkNotice newLogRefusedNotice() {
    return {"New Log File", "A new Log file is created when\na new Graphics file is opened.",
            NoticeIcon::None};
}

NetworkNotice logInUseNotice(const std::filesystem::path& logFile) {
    // "\\" puts a single backslash into the menu name the text shows.
    return {"File Open", logFile.string() + " is currently opened and in use.\n\nSelect 'view\\Log File'",
            NoticeIcon::None};
}

} // namespace core::network
