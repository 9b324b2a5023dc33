/*
 * Puts icons on a grid: as many columns as fit across (but no more than there are icons), enough
 * rows for the rest, and equal gaps around every cell.
 */
#include "core/network/ArrangeIcons.h"

#include <algorithm>

namespace core::network {

Arrangement arrangeIcons(int icons, int clientWidth, int clientHeight, int iconWidth, int iconHeight) {
    Arrangement arrangement;
    if (icons <= 0 || iconWidth <= 0 || iconHeight <= 0) {
        return arrangement;
    }
    const int fitAcross = std::max(clientWidth, 0) / iconWidth;
    const int fitDown = std::max(clientHeight, 0) / iconHeight;
    // The product is taken in long long so that large counts cannot overflow. A negative client
    // size counts as 0, which marks the arrangement as too small whenever there are icons.
    if (static_cast<long long>(fitAcross) * fitDown < icons) {
        arrangement.tooSmall = true;
        return arrangement;
    }
    // fitAcross is at least 1 here, because the product above covers at least one icon, so the
    // divisions below are never by zero.
    const int columns = std::min(icons, fitAcross);
    const int rows = (icons + columns - 1) / columns;
    const int gapX = (clientWidth - iconWidth * columns) / (columns + 1);
    // Example: 5 icons of 50x40 in 300x200 give 5 columns, 1 row, gapX (300-250)/6 = 8 and gapY
    // (200-40)/2 = 80. The x positions are 8, 66, 124 and so on, at y = 80.
    const int gapY = (clientHeight - iconHeight * rows) / (rows + 1);
    for (int k = 0; k < icons; ++k) {
        const int row = k / columns;
        const int column = k % columns;
        arrangement.places.push_back(
            {gapX * (column + 1) + iconWidth * column, gapY * (row + 1) + iconHeight * row});
    }
    return arrangement;
}

} // namespace core::network
