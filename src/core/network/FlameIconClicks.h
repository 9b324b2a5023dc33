#pragma once
// Where on an icon the operator clicked (double-click or right-button release)
// and which of the network window's menus that asks for. Heights count from the
// top of the icon's client area; the rows between the bands do nothing, so a
// click on a border between two fields opens neither menu.
namespace core::network {

// The notifications an icon sends its network window, by their message numbers.
inline constexpr int ICON_SCANNER_MENU = 1124;          // WM_USER+100
inline constexpr int ICON_MOVED = 1125;                 // WM_USER+101
inline constexpr int ICON_SCANNER_MESSAGES_MENU = 1136; // WM_USER+112
inline constexpr int ICON_TEMPERATURE_MENU = 1137;      // WM_USER+113

enum class IconClick { None, ScannerMenu, ScannerMessagesMenu, TemperatureMenu };

// Rows 0-8: temperature menu; 11-24: scanner messages; 27 and below: the
// scanner menu; rows 9, 10, 25 and 26 (and anything above the client area):
// nothing.
IconClick iconClickAt(int clientY);

} // namespace core::network
