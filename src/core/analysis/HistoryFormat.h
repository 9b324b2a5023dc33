#pragma once
// printf-style formatting for the history report texts, whose formats are the
// scanners' long-standing report layouts and are kept character for character.
#include <cstdio>
#include <string>

namespace core::analysis {

template <typename... Args> std::string historyFormat(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

} // namespace core::analysis
