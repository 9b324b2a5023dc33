#pragma once
// Why a scanner's flame is off, as the network window logs it and as its
// scanner-messages menu shows it: a critical fault outranks the reason code.
#include "core/protocol/StatusRecord.h"

#include <string>
#include <string_view>

namespace core::network {

// The reason text the network log gets: the icon's reason text for status
// byte 29, unless the fault word says critical fault (bit 7): then "Critical
// Scanner Fault", with ":  Remote File Select Error" (two spaces) when the
// remote-file-select bit is set too.
std::string loggedReasonText(const core::protocol::StatusRecord& status, std::string_view reasonText);

// The scanner-messages menu of an icon whose flame is off or critically
// faulted: its popup name, its heading line and the line appended below it.
struct ScannerMessagesMenu {
    // 222 (first out) or 223 (critical fault).
    int menuId = 222;
    std::string heading;
    std::string line;

    bool operator==(const ScannerMessagesMenu&) const = default;
};

inline constexpr std::string_view SCANNER_MESSAGES_TITLE = "Scanner Messages";
inline constexpr std::string_view TEMPERATURE_MENU_LINE = "Internal Scanner Temperature (176F/80C Max)";

// Menu 223 ("Scanner Fault:" / "Critical Scanner Fault", with ": Remote File
// Select Error" when that bit is set) when the reason code is 1 or the fault
// word has bit 7; otherwise menu 222 ("First Out - Reason for Flame Off:")
// with the icon's reason text.
ScannerMessagesMenu scannerMessagesMenu(const core::protocol::StatusRecord& status,
                                        std::string_view reasonText);

} // namespace core::network
