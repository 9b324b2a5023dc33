#pragma once
// Colours as network files and the plot's callers write them: 0x00BBGGRR.
#include <QColor>

#include <cstdint>

namespace gui::widgets {

QColor colourFromRef(std::uint32_t colourRef);
std::uint32_t colourRefOf(const QColor& colour);

} // namespace gui::widgets
