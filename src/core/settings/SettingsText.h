#pragma once
// A settings file shown as text: the same lines on the screen and on paper,
// which differ only in the height of one gap and in how the table rows are
// tabbed.
#include "core/settings/SettingsImage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core::settings {

enum class SettingsTextTarget { Screen, Printer };

struct SettingsText {
    // One entry per line height, in drawing order. An empty entry is a blank
    // line: the view draws nothing and still advances by one line height, so
    // the gaps are simply runs of empty lines (two under the file name on
    // screen, three on paper; one before the file data).
    //
    // Table rows contain tabs, to be expanded by the view: on paper against
    // the layout's tab stops; on screen, where there are no tab stops, a label
    // shorter than 18 characters is followed by a second tab so that the
    // values of short and long labels start at the same place.
    std::vector<std::string> lines;
    // The image's fault code (bytes 59-62), which View > Faults lists.
    uint32_t faultCode = 0;
};

// The settings of `image` under the heading "File:  <path>". Firmware 5.6 or
// later (image bytes 232-233) adds the minimum temperature and the smoothing
// value and takes the maximum temperature from byte 214 instead of byte 58.
SettingsText renderSettingsText(const SettingsImage& image, std::string_view path, SettingsTextTarget target);

// View > Faults, shown in a message box with this caption.
inline constexpr std::string_view FAULTS_CAPTION = "Faults";
inline constexpr std::string_view NO_FAULTS_TEXT = "No Faults Detected";

// "No Faults Detected" for 0; otherwise "Fault Code = %0X  (hex) \n", then
// "Critical Error(s) Detected\n" when bit 7 is set and one detailed-status line
// per set bit 1 to 31.
std::string settingsFaultsText(uint32_t faultCode);

} // namespace core::settings
