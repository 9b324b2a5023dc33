/*
 * Checks the pixel positions for drawing the settings text on screen and on paper, plus the page
 * size, label position and page labels used when printing.
 */
#include "core/settings/SettingsTextLayout.h"

#include <gtest/gtest.h>

using namespace core::settings;

TEST(SettingsTextLayout, ScreenAndPaperPositions) {
    struct Case {
        const char* name;
        SettingsTextLayout layout;
        int lineHeight, leftMargin, firstLine;
        std::array<int, 5> tabStops;
        int tabOrigin;
    };
    const Case cases[] = {
        {"screen", screenLayout(), 20, 20, 10, {0, 0, 0, 0, 0}, 0},
        {"screen scaled", screenLayout(1.5), 30, 20, 10, {0, 0, 0, 0, 0}, 0},
        {"600 dpi", printLayout(600), 150, 300, 600, {1200, 1800, 2400, 3000, 3600}, 600},
        {"301 dpi", printLayout(301), 75, 150, 301, {602, 903, 1204, 1505, 1806}, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.layout.lineHeight, c.lineHeight);
        EXPECT_EQ(c.layout.leftMargin, c.leftMargin);
        EXPECT_EQ(c.layout.firstLine, c.firstLine);
        EXPECT_EQ(c.layout.tabStops, c.tabStops);
        EXPECT_EQ(c.layout.tabOrigin, c.tabOrigin);
    }
}

TEST(SettingsTextLayout, PrintedPagesAndTheirLabels) {
    // The page is 8.5 × 11 inches, which is 5100 × 6600 dots at 600 dpi; at 301 dpi, 2558.5
    // becomes 2558.
    const SettingsPrintPage even = printPage(600, 600);
    EXPECT_EQ(even.width, 5100);
    EXPECT_EQ(even.height, 6600);
    EXPECT_EQ(even.labelX, 2250);
    EXPECT_EQ(even.labelY, 5700);

    const SettingsPrintPage odd = printPage(301, 301);
    EXPECT_EQ(odd.width, 2558);
    EXPECT_EQ(odd.height, 3311);
    EXPECT_EQ(odd.labelX, 1129);
    EXPECT_EQ(odd.labelY, 2859);

    EXPECT_TRUE(printPageLabels(0).empty());
    // 0 gives no labels, while 0x81 gives two.
    EXPECT_EQ(printPageLabels(0x81), (std::vector<std::string>{"1 of 2", "2 of 2"}));
}
