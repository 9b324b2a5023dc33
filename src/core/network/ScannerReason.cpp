/*
 * Picks the flame-off reason for the log and for the scanner-messages menu from a StatusRecord,
 * swapping in a critical-fault line when the status calls for it.
 */
#include "core/network/ScannerReason.h"

namespace core::network {

namespace {

constexpr std::string_view CRITICAL = "Critical Scanner Fault";
constexpr uint8_t REASON_CRITICAL_FAULT = 1;

} // namespace

std::string loggedReasonText(const core::protocol::StatusRecord& status, std::string_view reasonText) {
    // Only the fault word decides here, so a reason code of 1 on its own still logs the given
    // reason text, unlike the menu below.
    if (!status.criticalFault()) {
        return std::string(reasonText);
    }
    std::string text(CRITICAL);
    if (status.remoteFileSelectError()) {
        text += ":  Remote File Select Error";
    }
    return text;
}

ScannerMessagesMenu scannerMessagesMenu(const core::protocol::StatusRecord& status,
                                        std::string_view reasonText) {
    // Either test selects menu 223. Its ": " suffix has one space, where the logged text has two.
    if (status.reasonCode() == REASON_CRITICAL_FAULT || status.criticalFault()) {
        std::string line(CRITICAL);
        if (status.remoteFileSelectError()) {
            line += ": Remote File Select Error";
        }
        return {223, "Scanner Fault:", line};
    }
    return {222, "First Out - Reason for Flame Off:", std::string(reasonText)};
}

} // namespace core::network
