#include "Json.h"

#include <cmath>
#include <cstdio>

namespace sptctl {

namespace {

// Length of the UTF-8 sequence that starts at `at`, or 0 when the bytes there
// are not one (texts from network files are 8-bit Windows texts, and JSON must
// be UTF-8).
std::size_t utf8Length(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // Lead bytes C2 to DF start two-byte sequences, E0 to EF three and F0 to F4 four. 80 to C1
    // (continuation bytes and overlong two-byte leads) and F5 and above give 0. So C3 A9 gives 2.
    const std::size_t length = lead > 0xF4 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // A sequence cut off by the end of the text is refused rather than read past it.
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    // Each following byte must have the form 10xxxxxx.
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    const unsigned char second = byte(at + 1);
    // For example E0 9F BF is refused, since after E0 the second byte must be at least A0.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
        return 0;
    }
    return length;
}

} // namespace

std::string jsonString(const std::string& value) {
    std::string out = "\"";
    for (std::size_t at = 0; at < value.size(); ++at) {
        const char c = value[at];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // Valid UTF-8 goes through; any other byte is read as Latin-1.
            if (const std::size_t length = utf8Length(value, at)) {
                out.append(value, at, length);
                // Moves to the sequence's last byte, so the loop's own ++at lands on the next
                // character.
                at += length - 1;
            } else {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// A comma goes before every pair but the first. The key is escaped, while `json` must already be
// valid JSON text. Keys are not checked for duplicates.
JsonObject& JsonObject::addRaw(const std::string& key, const std::string& json) {
    if (!m_body.empty()) {
        m_body += ",";
    }
    m_body += jsonString(key) + ":" + json;
    return *this;
}

JsonObject& JsonObject::add(const std::string& key, const std::string& value) {
    return addRaw(key, jsonString(value));
}

JsonObject& JsonObject::add(const std::string& key, bool value) {
    return addRaw(key, value ? "true" : "false");
}

JsonObject& JsonObject::add(const std::string& key, int64_t value) {
    return addRaw(key, std::to_string(value));
}

// JSON has no NaN or infinity, so those become null. %.6g keeps six significant digits, so
// 0.123456789 gives 0.123457 and 1e7 gives 1e+07.
JsonObject& JsonObject::add(const std::string& key, double value) {
    if (!std::isfinite(value)) {
        return addRaw(key, "null");
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return addRaw(key, text);
}

// Strings are escaped one by one and joined with commas; an empty vector gives [].
JsonObject& JsonObject::add(const std::string& key, const std::vector<std::string>& values) {
    std::string list = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        list += (i ? "," : "") + jsonString(values[i]);
    }
    return addRaw(key, list + "]");
}

JsonObject& JsonObject::add(const std::string& key, const JsonObject& value) {
    return addRaw(key, value.text());
}

// Each object's current text is copied in; later adds to those objects do not reach this list.
JsonObject& JsonObject::add(const std::string& key, const std::vector<JsonObject>& values) {
    std::string list = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        list += (i ? "," : "") + values[i].text();
    }
    return addRaw(key, list + "]");
}

} // namespace sptctl
