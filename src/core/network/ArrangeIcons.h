#pragma once
// Arrange Icons: the icons of a network in a grid of equal gaps over the
// window's client area, in icon order, row by row.
#include <vector>

namespace core::network {

struct IconPlace {
    int x;
    int y;

    bool operator==(const IconPlace&) const = default;
};

struct Arrangement {
    // One place per icon; empty when there was nothing to arrange or no room.
    std::vector<IconPlace> places;
    // windowTooSmallNotice() is due: the icons do not fit, nothing moves.
    bool tooSmall = false;
};

// `icons` icons of iconWidth x iconHeight (the first icon's size) in a client
// area of clientWidth x clientHeight. No icons, or an icon without size,
// arranges nothing and says nothing.
Arrangement arrangeIcons(int icons, int clientWidth, int clientHeight, int iconWidth, int iconHeight);

} // namespace core::network
