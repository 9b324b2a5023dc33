/*
 * Reads one JSON text into a tree of JsonValue by recursive descent. parseJson wraps the text in a
 * JsonParser whose document() parses one value, then rejects anything but white space after it.
 * parseValue chooses by the first non-space character: objects fill members_, arrays fill items_,
 * strings go through parseString, then come the words true, false and null, and anything else is
 * read as a number. Every failure, in parsing or in the accessors, throws std::runtime_error with
 * "JSON: " in front. The parser only refers to the text, which parseJson's argument outlives.
 */
#include "JsonReader.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace cmdtest {

namespace {

[[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error("JSON: " + why);
}

} // namespace

class JsonParser {
public:
    explicit JsonParser(const std::string& text) : text_(text) {}

    JsonValue document() {
        JsonValue value = parseValue();
        skipSpace();
        // at_ equal to the size means the value used the whole text. For example, "1 2" parses 1,
        // skips the space and fails at offset 2.
        if (at_ != text_.size()) {
            fail("text after the value at " + std::to_string(at_));
        }
        return value;
    }

private:
    void skipSpace() {
        // Only the four JSON white-space characters are skipped.
        while (at_ < text_.size() && std::string(" \t\r\n").find(text_[at_]) != std::string::npos) {
            ++at_;
        }
    }

    // Every token read starts here, so white space before any token is skipped, and running out of
    // text fails instead of reading past the end.
    char peek() {
        skipSpace();
        if (at_ >= text_.size()) {
            fail("unexpected end");
        }
        return text_[at_];
    }

    void expect(char c) {
        if (peek() != c) {
            fail(std::string("expected '") + c + "' at " + std::to_string(at_));
        }
        ++at_;
    }

    // Skips no white space, so callers peek first. A prefix match is enough: "nullx" takes null
    // and leaves x for the next step to refuse.
    bool takeWord(const std::string& word) {
        if (text_.compare(at_, word.size(), word) == 0) {
            at_ += word.size();
            return true;
        }
        return false;
    }

    JsonValue parseValue() {
        JsonValue value;
        const char c = peek();
        if (c == '{') {
            value.kind_ = JsonValue::Kind::Object;
            ++at_;
            if (peek() == '}') {
                ++at_;
                return value;
            }
            for (;;) {
                if (peek() != '"') {
                    fail("expected a key at " + std::to_string(at_));
                }
                std::string key = parseString();
                expect(':');
                // Assigning through operator[] means a repeated key keeps its last value.
                value.members_[key] = parseValue();
                if (peek() == ',') {
                    ++at_;
                    continue;
                }
                expect('}');
                return value;
            }
        }
        if (c == '[') {
            value.kind_ = JsonValue::Kind::Array;
            ++at_;
            if (peek() == ']') {
                ++at_;
                return value;
            }
            for (;;) {
                value.items_.push_back(parseValue());
                if (peek() == ',') {
                    ++at_;
                    continue;
                }
                expect(']');
                return value;
            }
        }
        if (c == '"') {
            value.kind_ = JsonValue::Kind::String;
            value.text_ = parseString();
            return value;
        }
        if (takeWord("true") || takeWord("false")) {
            value.kind_ = JsonValue::Kind::Boolean;
            // After "true" the character four back is 't'. After "false" it is 'a' (f, a, l, s,
            // e), which gives false.
            value.boolean_ = text_[at_ - 4] == 't';
            return value;
        }
        // Returns the default JsonValue, whose kind is Null.
        if (takeWord("null")) {
            return value;
        }
        const char* start = text_.c_str() + at_;
        char* end = nullptr;
        // strtod reads as long a number as it can from here. If nothing is read there is no value,
        // and an out-of-range number such as 1e999 comes back infinite and is refused.
        value.number_ = std::strtod(start, &end);
        if (end == start || !std::isfinite(value.number_)) {
            fail("no value at " + std::to_string(at_));
        }
        value.kind_ = JsonValue::Kind::Number;
        at_ += static_cast<std::size_t>(end - start);
        return value;
    }

    // The UTF-8 bytes of one code point.
    static void appendUtf8(std::string& out, unsigned code) {
        // Four hex digits give at most 0xFFFF, so three bytes always suffice. For example, 0xF6
        // becomes 0xC3 0xB6: 0xC0|3, then 0x80|0x36.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::string parseString() {
        expect('"');
        std::string out;
        while (at_ < text_.size() && text_[at_] != '"') {
            const char c = text_[at_++];
            // Raw bytes below 0x20 are refused. Bytes of 0x80 and up pass through unchanged, so
            // UTF-8 in the text stays UTF-8.
            if (static_cast<unsigned char>(c) < 0x20) {
                fail("control character in a string");
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character leaves the loop and is reported below as an
            // unterminated string.
            if (at_ >= text_.size()) {
                break;
            }
            const char escaped = text_[at_++];
            // Only n, t, r, quote, backslash, slash and u are read; any other escaped character
            // fails.
            switch (escaped) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '"':
            case '\\':
            case '/':
                out += escaped;
                break;
            case 'u': {
                if (at_ + 4 > text_.size()) {
                    fail("short \\u escape");
                }
                appendUtf8(out, static_cast<unsigned>(std::stoul(text_.substr(at_, 4), nullptr, 16)));
                at_ += 4;
                break;
            }
            default:
                fail(std::string("unknown escape \\") + escaped);
            }
        }
        if (at_ >= text_.size()) {
            fail("unterminated string");
        }
        // Steps over the closing quote.
        ++at_;
        return out;
    }

    // The caller's string is read in place through this reference, never copied.
    const std::string& text_;
    std::size_t at_ = 0;
};

bool JsonValue::has(const std::string& key) const {
    // A non-object has no keys, so operator[] with a key on an array or a number reports a missing
    // member.
    return kind_ == Kind::Object && members_.count(key) != 0;
}

bool JsonValue::boolean() const {
    if (kind_ != Kind::Boolean) {
        fail("not a boolean");
    }
    return boolean_;
}

double JsonValue::number() const {
    if (kind_ != Kind::Number) {
        fail("not a number");
    }
    return number_;
}

long long JsonValue::integer() const {
    const double value = number();
    // Fractions are refused rather than cut off. For example, 2.5 fails with "not a whole number:
    // 2.500000".
    if (value != std::floor(value)) {
        fail("not a whole number: " + std::to_string(value));
    }
    return static_cast<long long>(value);
}

const std::string& JsonValue::text() const {
    if (kind_ != Kind::String) {
        fail("not a string");
    }
    return text_;
}

const std::vector<JsonValue>& JsonValue::items() const {
    if (kind_ != Kind::Array) {
        fail("not an array");
    }
    return items_;
}

const JsonValue& JsonValue::operator[](const std::string& key) const {
    if (!has(key)) {
        fail("no member \"" + key + "\"");
    }
    return members_.at(key);
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
    // items() checks the kind first, so indexing a non-array fails as "not an array" before the
    // bounds check.
    if (index >= items().size()) {
        fail("no item " + std::to_string(index));
    }
    return items_[index];
}

std::vector<std::string> JsonValue::texts() const {
    std::vector<std::string> out;
    // Every item must be a string; the first one that is not throws.
    for (const JsonValue& item : items()) {
        out.push_back(item.text());
    }
    return out;
}

JsonValue parseJson(const std::string& text) {
    return JsonParser(text).document();
}

} // namespace cmdtest
