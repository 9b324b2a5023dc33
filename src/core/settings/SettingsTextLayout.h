#pragma once
// Where the settings text goes on the screen and on paper. The view turns these
// numbers into pixels or printer dots; the lines themselves come from
// renderSettingsText.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core::settings {

struct SettingsTextLayout {
    int lineHeight = 0;
    int leftMargin = 0;
    // Vertical position of the first line.
    int firstLine = 0;
    // Tab positions and the origin they count from. All zero on screen: the
    // screen rows carry an extra tab instead (see renderSettingsText).
    std::array<int, 5> tabStops{};
    int tabOrigin = 0;
};

// On screen: line height 20 x the vertical scale factor (1.0 on screen),
// truncated; left margin 20; first line at 10.
SettingsTextLayout screenLayout(double verticalScale = 1.0);

// On paper, from the printer's horizontal resolution R in dots per inch: line
// height R / 4, left margin R / 2, first line at R, tab stops 2R to 6R counted
// from R.
SettingsTextLayout printLayout(int horizontalDpi);

// A letter-size page in printer dots and where its page label ("1 of 2") goes:
// width trunc(8.5 R), height trunc(11 Ry), label at x = width / 2 - R / 2,
// y = trunc(height - 1.5 Ry).
struct SettingsPrintPage {
    int width = 0;
    int height = 0;
    int labelX = 0;
    int labelY = 0;
};

SettingsPrintPage printPage(int horizontalDpi, int verticalDpi);

// The label of each printed page. A settings file without faults prints on one
// page without a label; with faults, a second page follows and both pages are
// labelled ("1 of 2", "2 of 2").
std::vector<std::string> printPageLabels(uint32_t faultCode);

// The screen's look.
inline constexpr std::string_view SCREEN_FONT_FAMILY = "Times New Roman";
inline constexpr int SCREEN_FONT_HEIGHT = 13;
inline constexpr int SCREEN_BACKGROUND_GREY = 195;
inline constexpr int SCROLL_AREA_WIDTH = 500;
inline constexpr int SCROLL_AREA_HEIGHT = 650;

inline constexpr std::string_view PRINT_DOCUMENT_NAME = "Printing Talvo Software Files";
inline constexpr std::string_view PRINTER_ERROR_CAPTION = "Printer Error";
inline constexpr std::string_view PRINTER_ERROR_TEXT = "Printer Error Detected";

} // namespace core::settings
