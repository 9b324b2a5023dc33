#include "core/io/IniText.h"

#include <cstdint>

namespace core::io {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

void appendUtf8(std::string& text, uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | ((code >> 12) & 0x0F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

int digitValue(char c, int base) {
    int value = base;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// Reads the digits of a numeric escape from `at` on; QSettings writes
// "\x" with as many hex digits as the character needs and ends the run
// itself where a digit follows.
uint32_t numericEscape(std::string_view raw, std::size_t& at, int base) {
    uint32_t code = 0;
    while (at < raw.size() && digitValue(raw[at], base) >= 0) {
        code =
            (code * static_cast<uint32_t>(base) + static_cast<uint32_t>(digitValue(raw[at], base))) & 0xFFFF;
        ++at;
    }
    return code;
}

char simpleEscape(char c) {
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return c;
    default:
        return 0;
    }
}

// The text of an INI value: quotes and escapes undone, a comma outside quotes
// making it a list, a semicolon outside them starting a comment.
std::optional<std::string> unquoted(std::string_view raw) {
    std::string text;
    bool inQuotes = false;
    // Spaces at the end of an unquoted stretch do not belong to the value.
    std::size_t keep = 0;
    for (std::size_t at = 0; at < raw.size();) {
        const char c = raw[at++];
        if (c == '"') {
            inQuotes = !inQuotes;
            keep = text.size();
        } else if (c == ',' && !inQuotes) {
            return std::nullopt;
        } else if (c == ';' && !inQuotes) {
            // The rest of the line is a comment.
            break;
        } else if (c == '\\' && at < raw.size()) {
            const char code = raw[at++];
            if (code == 'x') {
                appendUtf8(text, numericEscape(raw, at, 16));
            } else if (code >= '0' && code <= '7') {
                --at;
                appendUtf8(text, numericEscape(raw, at, 8));
            } else if (const char plain = simpleEscape(code)) {
                text += plain;
            }
            keep = text.size();
        } else {
            text += c;
            if (inQuotes || (c != ' ' && c != '\t')) {
                keep = text.size();
            }
        }
    }
    text.resize(keep);
    return text;
}

} // namespace

std::optional<std::string> unescapeIniValue(std::string_view raw) {
    std::optional<std::string> text = unquoted(trimmed(raw));
    if (!text || text->empty() || (*text)[0] != '@') {
        return text;
    }
    if (text->starts_with("@@")) {
        return text->substr(1);
    }
    const std::string_view bytes = "@ByteArray(";
    if (text->starts_with(bytes) && text->ends_with(")")) {
        return text->substr(bytes.size(), text->size() - bytes.size() - 1);
    }
    return std::nullopt;
}

std::optional<std::string> iniText(std::string_view ini, std::string_view group, std::string_view key) {
    std::string section;
    std::optional<std::string> found;
    std::size_t start = 0;
    while (start < ini.size()) {
        std::size_t end = ini.find('\n', start);
        // A backslash at the end of a line carries the value on to the next.
        while (end != std::string_view::npos && end > start && ini[end - 1] == '\\') {
            end = ini.find('\n', end + 1);
        }
        const std::string_view line =
            trimmed(ini.substr(start, end == std::string_view::npos ? ini.npos : end - start));
        start = end == std::string_view::npos ? ini.size() : end + 1;
        if (line.empty() || line[0] == ';') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            section = trimmed(line.substr(1, line.size() - 2));
            continue;
        }
        const auto equals = line.find('=');
        if (section == group && equals != std::string_view::npos && trimmed(line.substr(0, equals)) == key) {
            // The last of repeated keys wins, as it does for QSettings.
            found = unescapeIniValue(line.substr(equals + 1));
        }
    }
    return found;
}

} // namespace core::io
