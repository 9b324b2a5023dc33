#pragma once
// The engine's texts are UTF-8 bytes in standard strings; the widgets take
// QString.
#include <QString>

#include <string_view>

namespace gui::services {

inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace gui::services
