/*
 * Maps the reason code to its check name through a fixed table indexed by the code. Code 0 hits
 * the empty first entry, and codes 9 and up fall past the table into the fallback text.
 */
#include "core/protocol/ReasonText.h"

#include <array>
#include <string_view>

namespace core::protocol {

std::string reasonText(uint8_t code) {
    static constexpr std::array<std::string_view, 9> texts{
        "",
        "Critical Scanner Fault",
        "Signal Below Minimum",
        "Rail Signal Logic Violation",
        "Mains Signal Logic Violation",
        "Flame Signal Logic Violation",
        "Solar Signal Logic Violation",
        "Signal Below Threshold",
        "Noise Filter Violation",
    };
    if (code >= texts.size()) {
        return "Undefined Comm Error";
    }
    return std::string(texts[code]);
}

} // namespace core::protocol
