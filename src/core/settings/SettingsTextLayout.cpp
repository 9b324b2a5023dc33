/*
 * Builds the numbers that place the settings text: a screen layout scaled only in line height, a
 * printer layout and letter page derived from the printer's resolution, and the page labels that
 * depend on whether a fault page follows.
 */
#include "core/settings/SettingsTextLayout.h"

namespace core::settings {

SettingsTextLayout screenLayout(double verticalScale) {
    SettingsTextLayout layout;
    // With a vertical scale of 1.5 the line height is trunc(30.0) = 30; the margins and first line
    // do not scale.
    layout.lineHeight = static_cast<int>(20 * verticalScale);
    layout.leftMargin = 20;
    layout.firstLine = 10;
    return layout;
}

SettingsTextLayout printLayout(int horizontalDpi) {
    SettingsTextLayout layout;
    layout.lineHeight = horizontalDpi / 4;
    layout.leftMargin = horizontalDpi / 2;
    layout.firstLine = horizontalDpi;
    for (std::size_t i = 0; i < layout.tabStops.size(); ++i) {
        // Stop i lies at (i + 2) R, so at R = 600 the five stops are 1200, 1800, 2400, 3000 and
        // 3600, counted from the origin at 600.
        layout.tabStops[i] = static_cast<int>(i + 2) * horizontalDpi;
    }
    layout.tabOrigin = horizontalDpi;
    return layout;
}

SettingsPrintPage printPage(int horizontalDpi, int verticalDpi) {
    SettingsPrintPage page;
    page.width = static_cast<int>(horizontalDpi * 8.5);
    page.height = verticalDpi * 11;
    // At 600 x 600 dpi: width 5100, height 6600, label at x = 2550 - 300 = 2250, y = 6600 - 900 =
    // 5700.
    page.labelX = page.width / 2 - horizontalDpi / 2;
    page.labelY = static_cast<int>(page.height - 1.5 * verticalDpi);
    return page;
}

std::vector<std::string> printPageLabels(uint32_t faultCode) {
    if (faultCode == 0) {
        return {};
    }
    return {"1 of 2", "2 of 2"};
}

} // namespace core::settings
