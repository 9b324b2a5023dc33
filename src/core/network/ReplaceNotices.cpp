/*
 * Builds the replace procedure's message boxes: caption, text, icon and button set, with scanner
 * names quoted and addresses and smoothing values written in decimal. The questions carry Yes/No,
 * Yes/No/Cancel or OK/Cancel buttons, and the run waits for their answers; every other notice
 * carries OK alone. withKeptSettings and keptSettingsNotice share one sentence naming the kept
 * settings path, so the path reads the same whether it closes the last message or stands alone.
 */
#include "core/network/ReplaceNotices.h"

#include "core/link/CommMessage.h"

#include <optional>

namespace core::network {

namespace {

// Wraps the name in single quotes: Boiler 1 becomes 'Boiler 1'.
std::string quoted(std::string_view name) {
    return "'" + std::string(name) + "'";
}

// The path is given in its native string form, so the operator can find the file as written.
std::string keptSentence(const std::filesystem::path& kept) {
    return "The original scanner's settings are kept in " + kept.string() + ".";
}

} // namespace

// The address is written in decimal: address 12 gives "located at address 12."
Notice replaceQuestion(std::string_view name, int address) {
    return {"Replace Scanner?",
            "You are about to replace an existing scanner " + quoted(name) + " located at address " +
                std::to_string(address) + ". Do you wish to continue?",
            NoticeIcon::None, NoticeButtons::YesNo};
}

// Three answers: Yes leads on to choosing a saved file, per the run's file step.
Notice cannotRecoverSettingsQuestion(std::string_view name) {
    return {"Cannot Recover Settings",
            "Settings from the Scanner being replaced, " + quoted(name) +
                ", cannot be recovered.\n\nWould you like to use a previously saved .spt configuration file "
                "to configure the new scanner?",
            NoticeIcon::Warning, NoticeButtons::YesNoCancel};
}

// When nothing was saved, the text opens directly with the swap instructions.
Notice replaceNowQuestion(bool saved) {
    std::string text = saved ? "Original scanner's settings have been successfully saved.\n\n" : "";
    text += "Disconnect the original scanner and replace with new scanner. Power the new scanner ON. You "
            "will need the new scanner's serial number for the next step.\n\nPress OK when complete.";
    return {"Replace Scanner Now", text, NoticeIcon::None, NoticeButtons::OkCancel};
}

// The serial appears twice, once in the statement and once in the question.
Notice reuseSerialQuestion(std::string_view serial) {
    const std::string s(serial);
    return {"Confirm Scanner Re-use",
            "Serial number " + s +
                " was already in the scanner network when the replace process began.\n\nAre you sure you "
                "want to replace the old scanner with scanner " +
                s + "?",
            NoticeIcon::Warning, NoticeButtons::YesNo};
}

// Only a short reply (timeout) and a CRC error map to a message box. Every other status gives
// nothing, and the dialog's note line reports a scanner that was not found.
std::optional<Notice> assignmentFailureNotice(int32_t status, std::string_view serial) {
    const std::string s(serial);
    if (status == core::link::COMM_SHORT_REPLY) {
        return Notice{"Error", "Scanner " + s + " is not responding. Timeout error. Please try again.",
                      NoticeIcon::None, NoticeButtons::Ok};
    }
    if (status == core::link::COMM_CRC_ERROR) {
        return Notice{"Error", "Unable to properly communicate with Scanner " + s + ". CRC error",
                      NoticeIcon::None, NoticeButtons::Ok};
    }
    return std::nullopt;
}

// Shown on the serial dialog's note line rather than in a box.
std::string assignmentNote(std::string_view serial) {
    return "Scanner with serial number " + std::string(serial) +
           " was not found.  Verify serial number, connection, power and try again.";
}

// The only notice in this file that carries the Error icon with a plain OK.
Notice invalidAddressNotice() {
    return {"Address Notice", "Invalid or Reserved Address", NoticeIcon::Error, NoticeButtons::Ok};
}

Notice temporaryFolderNotice() {
    return {"Replacing Scanner", "Could not get system temp path", NoticeIcon::Error, NoticeButtons::Ok};
}

// The address in the text is the one the new scanner was given.
Notice restoreFailedNotice(int address) {
    return {"Error Loading Settings",
            "Error loading settings file onto new scanner at Address " + std::to_string(address) + ".",
            NoticeIcon::None, NoticeButtons::Ok};
}

// Name and address appear in parentheses, e.g. "(Main) and Address (12)".
Notice replacedWithoutSettingsNotice(std::string_view name, int address) {
    return {
        "Replace Scanner Complete without Settings",
        "Scanner replaced without transfering the settings from the old scanner. The new scanner has the "
        "same name (" +
            std::string(name) + ") and Address (" + std::to_string(address) +
            ") as the old scanner, but is otherwise left with its previous settings.\n\nYou will need to "
            "manually configure the new scanner.\n\nRefer to the 'Scanner Configuration for Optimal Flame "
            "Discrimination' section of the Talvo Software manual.",
        NoticeIcon::None, NoticeButtons::Ok};
}

// The plain success report; withKeptSettings may append the kept-file sentence to it.
Notice replacedNotice(int address) {
    return {"Replace Scanner Complete",
            "Replace Scanner successful.\n\nNew scanner at address " + std::to_string(address) + " is ready.",
            NoticeIcon::None, NoticeButtons::Ok};
}

// Both smoothing values are written as plain integers, the old one first.
Notice smoothingNotTransferredNotice(int oldSmoothing, int newSmoothing, int address) {
    return {"Replace Scanner Complete",
            "Replace Scanner successful, but the 4-20 mA smoothing setting failed to transfer. The old "
            "scanner's setting was " +
                std::to_string(oldSmoothing) + ", and the new scanner's setting is " +
                std::to_string(newSmoothing) +
                ".\n\n All other settings transfered succesfully. New scanner at "
                "address " +
                std::to_string(address) + " is ready.",
            NoticeIcon::None, NoticeButtons::Ok};
}

// Taken by value; only the text grows, by a blank line and the sentence, while the caption, icon
// and buttons stay as they were.
Notice withKeptSettings(Notice last, const std::filesystem::path& kept) {
    last.text += "\n\n" + keptSentence(kept);
    return last;
}

// Uses the Information icon and the replacing caption for an end that brings no message of its
// own.
Notice keptSettingsNotice(const std::filesystem::path& kept) {
    return {"Replacing Scanner", keptSentence(kept), NoticeIcon::Information, NoticeButtons::Ok};
}

} // namespace core::network
