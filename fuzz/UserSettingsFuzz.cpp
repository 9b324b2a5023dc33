// The desktop program's settings file is read by sptctl for the service
// secret and other values; anyone may have edited it. Any bytes must give a
// value or none, and a value never longer than the text it came from.
#include "core/io/IniText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::string_view key :
         {"FactorySecret", "FactoryPassword", "PortToUseSection", "LogFileToUseSection"}) {
        const auto value = core::io::iniText(text, "Settings", key);
        // An escape gives at most three bytes of UTF-8 for its two or more
        // characters, so no value outgrows its text.
        if (value && value->size() > size) {
            std::abort();
        }
    }
    // Any line of it as one value, the way a settings line's right side is read.
    const auto value = core::io::unescapeIniValue(text);
    if (value && value->size() > size) {
        std::abort();
    }
    return 0;
}
