/*
 * Builds the fixed captions, texts and icons of the network's file, log and editing notices. Each
 * function keeps no state and returns a new Notice by value, so a caller can build one whenever a
 * decision calls for it and hand it to the window that shows it.
 */
#include "core/network/NoticeTexts.h"

namespace core::network {

Notice notGraphicsFileNotice() {
    return {"File Error", "Not A Graphics file", NoticeIcon::None};
}

Notice unsavedLearningNotice() {
    return {"Talvo Setup Wizard Notice",
            "Talvo Setup Wizard has learned\nand modified file data. Please consider\ncarefully wheather you "
            "want "
            "to save this data",
            NoticeIcon::Warning};
}

// Shares its caption and leading space with tooManyScannersNotice, so only the second line of the
// text tells the two refusals apart.
Notice addressInUseNotice() {
    return {"Add Scanner Notification", " Scanner not added.\nAddress is already in use!",
            NoticeIcon::Warning};
}

Notice tooManyScannersNotice() {
    return {"Add Scanner Notification", " Scanner not added.\nToo many scanners on network!",
            NoticeIcon::Warning};
}

Notice windowTooSmallNotice() {
    return {"Arrange Icons", "Window too small to arrange Icons", NoticeIcon::None};
}

// The path is written first, in its native string form, so the operator sees which file failed.
Notice logOpenFailedNotice(const std::filesystem::path& logFile) {
    return {"Log File Notice", logFile.string() + " failed to open\nMake sure the file is not already opened",
            NoticeIcon::Warning};
}

Notice logNotEnabledNotice() {
    return {"Log File Notice", "The log file was not enabled", NoticeIcon::Warning};
}

Notice newLogRefusedNotice() {
    return {"New Log File", "A new Log file is created when\na new Graphics file is opened.",
            NoticeIcon::None};
}

// The doubled backslash puts one backslash into the text, giving the menu path as 'view\Log File'.
Notice logInUseNotice(const std::filesystem::path& logFile) {
    return {"File Open", logFile.string() + " is currently opened and in use.\n\nSelect 'view\\Log File'",
            NoticeIcon::None};
}

} // namespace core::network
