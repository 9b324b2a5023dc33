/*
 * Converts between QColor and 0x00BBGGRR, with red in the low byte and blue in bits 16 to 23. For
 * example, 0x00223366 gives red 0x66, green 0x33 and blue 0x22. Alpha is dropped, and the top byte
 * is ignored.
 */
#include "gui/widgets/ColourRef.h"

namespace gui::widgets {

QColor colourFromRef(std::uint32_t colourRef) {
    return QColor(static_cast<int>(colourRef & 0xFFU), static_cast<int>((colourRef >> 8U) & 0xFFU),
                  static_cast<int>((colourRef >> 16U) & 0xFFU));
}

std::uint32_t colourRefOf(const QColor& colour) {
    return static_cast<std::uint32_t>(colour.red()) | static_cast<std::uint32_t>(colour.green()) << 8U |
           static_cast<std::uint32_t>(colour.blue()) << 16U;
}

} // namespace gui::widgets
