#pragma once
// The first-out report ("4. First Out Messages"): why the flame went out.
// Firmware 5.7 and later keep a ring of records in the settings image; older
// firmware only the reason code of the live status.
#include "core/protocol/FirstOutList.h"
#include "core/settings/SettingsImage.h"

#include <cstdint>
#include <optional>
#include <string>

namespace core::analysis {

// Older firmware: the "First Out" message box text for status byte 29.
std::string legacyFirstOutMessage(uint8_t reasonCode);

// Firmware 5.7 and later: the content of the dialog's edit box, "No First Out
// messages" when the pointer is 0, else the list from the newest record to the
// oldest. A pointer above 25 comes with its notice, to be shown before the
// dialog.
struct FirstOutsText {
    std::string text;
    std::optional<Notice> notice;
};

FirstOutsText firstOutsDialogText(const settings::SettingsImage& image);

} // namespace core::analysis
