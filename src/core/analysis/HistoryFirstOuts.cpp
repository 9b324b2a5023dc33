/*
 * Produces the first-out texts: a single message box for older firmware, or the dialog's list
 * parsed from the settings image for firmware 5.7 and later.
 */
#include "core/analysis/HistoryFirstOuts.h"

#include "core/analysis/HistoryNotices.h"
#include "core/protocol/FirstOutText.h"

namespace core::analysis {

std::string legacyFirstOutMessage(uint8_t reasonCode) {
    return "First Out Message:  Reason for last Flame-out\n\n" + protocol::legacyFirstOutText(reasonCode);
}

FirstOutsText firstOutsDialogText(const settings::SettingsImage& image) {
    protocol::FirstOutList list = protocol::firstOutList(image.bytes);
    // An empty ring returns the fixed text and never a notice.
    if (list.pointer == 0) {
        return {std::string(NO_FIRST_OUTS_TEXT), std::nullopt};
    }
    // The parsed text is moved out, and any notice about the pointer goes with it for the caller
    // to show first.
    return {std::move(list.text), list.notice};
}

} // namespace core::analysis
