/*
 * Builds the operator notices and window titles for a scanner icon from its name, its address and,
 * where read, its identity page. Each notice is a plain value of title, text, icon and buttons.
 * The two data-window titles share one identity suffix, which stays empty until an identity page
 * with a nonzero serial number is present.
 */
#include "core/network/FlameIconTexts.h"

namespace core::network {

namespace {

// An absent page, or one whose serial number is 0, adds nothing, so a title never shows identity
// fields that have not been read.
std::string identitySuffix(const std::optional<core::protocol::IdentityPage>& identity) {
    if (!identity || identity->serialNumber() == 0) {
        return {};
    }
    return "   S/N: " + identity->iconTitle() + "  FW: " + identity->firmware().text();
}

} // namespace

// Passes no button set, unlike the other two notices, which ask for Retry/Cancel and Yes/No.
Notice addressConflictNotice(std::string_view scannerName, int address) {
    std::string text(scannerName);
    text += " at ";
    text += "scanner address " + std::to_string(address);
    text +=
        " is trying to use another\nflame scanner's address. Each scanner on\nthe network must have its own "
        "address.\n";
    text += "Delete this icon and then add it with its own address\n";
    return {"Network Notification", text, NoticeIcon::Warning};
}

// `serialText` goes into the text unchanged, so the notice repeats the serial number exactly as
// the operator gave it.
Notice noResponseNotice(std::string_view scannerName, int address, std::string_view serialText) {
    std::string text(scannerName);
    text += " at ";
    text += "scanner address " + std::to_string(address) + ", ";
    text += "serial number ";
    text += serialText;
    text +=
        "\nhas failed to respond. Check the serial number and\nnetwork connections then retry or cancel this "
        "icon.\n";
    return {"Network Notification", text, NoticeIcon::Warning, NoticeButtons::RetryCancel};
}

// Takes no arguments: the title and text are fixed, and only the Yes/No answer matters to the
// caller.
Notice communicationDelayNotice() {
    return {
        "Communications Error",
        "SPTComm has detected a communication delay. If scanner icons are no longer updating, you need to "
        "restart the application. This can happen if the USB connection has been interrupted or the "
        "computer has fallen asleep. Do you wish to exit the application now (you will be prompted to save "
        "unsaved changes)?",
        NoticeIcon::None, NoticeButtons::YesNo};
}

std::string spectrumWindowTitle(std::string_view scannerName,
                                const std::optional<core::protocol::IdentityPage>& identity) {
    return "Flame Frequency - " + std::string(scannerName) + identitySuffix(identity);
}

std::string flameSignalWindowTitle(std::string_view scannerName,
                                   const std::optional<core::protocol::IdentityPage>& identity) {
    return "Flame Signal - " + std::string(scannerName) + identitySuffix(identity);
}

// Any letter other than 'E' gives the scanner-file title, e.g. 'B' with "Boiler 1" gives "View
// Scanner File - Boiler 1".
std::string detailedStatusTitle(std::string_view scannerName, char viewedLetter) {
    return (viewedLetter == 'E' ? "Detailed Status - " : "View Scanner File - ") + std::string(scannerName);
}

} // namespace core::network
