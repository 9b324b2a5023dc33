#pragma once
// Fixed-width columns of the plain-text reports and logs: a text shorter than
// its column is filled out with spaces, a longer one is kept whole.
#include <cstddef>
#include <string>
#include <string_view>

namespace core::io {

inline std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width) {
        out.append(width - out.size(), ' ');
    }
    return out;
}

} // namespace core::io
