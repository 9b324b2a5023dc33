/*
 * Maps a click's height on an icon to a menu by fixed pixel bands, tested from the top down.
 */
#include "core/network/FlameIconClicks.h"

namespace core::network {

IconClick iconClickAt(int clientY) {
    if (clientY < 0) {
        return IconClick::None;
    }
    if (clientY < 9) {
        return IconClick::TemperatureMenu;
    }
    if (clientY >= 11 && clientY <= 24) {
        return IconClick::ScannerMessagesMenu;
    }
    if (clientY > 26) {
        return IconClick::ScannerMenu;
    }
    return IconClick::None;
}

} // namespace core::network
