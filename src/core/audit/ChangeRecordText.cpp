/*
 * Writes a change record as one JSON line and reads such lines back. On the writing side,
 * jsonQuoted and canonicalText emit the keys in a fixed order, with every string escaped and every
 * non-UTF-8 byte replaced, so the same record always gives the same bytes to hash. On the reading
 * side, JsonParser, a small depth-limited parser that returns nullopt on anything malformed, runs
 * over the line. The member helpers then pull each field out, and the line is refused when a
 * required key is missing or has the wrong type. Both sides judge UTF-8 with the same utf8Length.
 */
#include "core/audit/ChangeRecordText.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace core::audit {

namespace {

// Written in place of each byte that cannot start a valid UTF-8 sequence.
constexpr const char* REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

// Length of the UTF-8 sequence that starts at `at`, 0 when it is not one.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t first = byte(at);
    std::size_t length = 0;
    uint32_t least = 0;
    // The lead byte fixes the length and the smallest code point that length may carry; a stray
    // continuation byte (10xxxxxx) or a byte of the form 11111xxx returns 0.
    if (first < 0x80) {
        return 1;
    } else if ((first & 0xE0) == 0xC0) {
        length = 2;
        least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    // 0x7F >> length keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    uint32_t code = first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Refuses overlong forms, values past U+10FFFF and surrogates: C0 80 decodes to 0, below the
    // 0x80 a two-byte form needs, and ED A0 80 decodes to 0xD800.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

void appendKey(std::string& out, const char* key) {
    // Every key but the first gets a comma; before the first key, the text holds just the opening
    // brace.
    if (out.size() > 1) {
        out += ',';
    }
    out += '"';
    out += key;
    out += "\":";
}

void appendOptional(std::string& out, const char* key, const std::optional<std::string>& value) {
    appendKey(out, key);
    // An absent value is written as JSON null, which optionalStringMember reads back as nullopt.
    out += value ? jsonQuoted(*value) : "null";
}

// A JSON value as far as the record needs one; objects keep their last value
// of a repeated key.
struct JsonValue;
using JsonObject = std::map<std::string, JsonValue, std::less<>>;
using JsonArray = std::vector<JsonValue>;
// Containers sit behind shared_ptr, so copying a JsonValue shares them rather than copying them;
// the map's std::less<> lets member look keys up by string_view.
struct JsonValue {
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<JsonArray>, std::shared_ptr<JsonObject>>
        value;
};

// A parser that refuses instead of throwing, and nests no deeper than a record
// does, so that no file, however made, can exhaust the stack.
class JsonParser {
public:
    explicit JsonParser(std::string_view text) : m_text(text) {}

    // Whitespace may follow the value, but nothing else may: a line with bytes after its closing
    // brace is refused.
    std::optional<JsonValue> document() {
        auto value = parse(0);
        skipSpace();
        if (!value || m_at != m_text.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    // parse refuses any value, container or not, deeper than 8; a record goes no deeper than 3,
    // the strings of a change inside the changes array.
    static constexpr int MAX_DEPTH = 8;

    void skipSpace() {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\r' || m_text[m_at] == '\n')) {
            ++m_at;
        }
    }

    bool take(char c) {
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool takeWord(std::string_view word) {
        if (m_text.substr(m_at, word.size()) == word) {
            m_at += word.size();
            return true;
        }
        return false;
    }

    std::optional<JsonValue> parse(int depth) {
        if (depth > MAX_DEPTH) {
            return std::nullopt;
        }
        skipSpace();
        if (m_at >= m_text.size()) {
            return std::nullopt;
        }
        const char c = m_text[m_at];
        if (c == '{') {
            return object(depth);
        }
        if (c == '[') {
            return array(depth);
        }
        if (c == '"') {
            auto text = string();
            return text ? std::optional(JsonValue{std::move(*text)}) : std::nullopt;
        }
        if (takeWord("null")) {
            return JsonValue{nullptr};
        }
        if (takeWord("true")) {
            return JsonValue{true};
        }
        if (takeWord("false")) {
            return JsonValue{false};
        }
        return number();
    }

    std::optional<JsonValue> number() {
        std::size_t end = m_at;
        // from_chars must read the whole run of number characters. It takes no leading '+' and
        // refuses values out of double range, and an empty run (any other character) is refused
        // too.
        while (end < m_text.size() && std::string_view("+-0123456789.eE").find(m_text[end]) != std::string_view::npos) {
            ++end;
        }
        double value = 0;
        const auto [stop, error] = std::from_chars(m_text.data() + m_at, m_text.data() + end, value);
        if (error != std::errc() || stop != m_text.data() + end || end == m_at) {
            return std::nullopt;
        }
        m_at = end;
        return JsonValue{value};
    }

    std::optional<JsonValue> array(int depth) {
        ++m_at;
        auto items = std::make_shared<JsonArray>();
        // An empty array is accepted; after a comma a value must follow, so a trailing comma fails
        // in parse.
        if (take(']')) {
            return JsonValue{items};
        }
        do {
            auto item = parse(depth + 1);
            if (!item) {
                return std::nullopt;
            }
            items->push_back(std::move(*item));
        } while (take(','));
        if (!take(']')) {
            return std::nullopt;
        }
        return JsonValue{items};
    }

    std::optional<JsonValue> object(int depth) {
        ++m_at;
        auto members = std::make_shared<JsonObject>();
        if (take('}')) {
            return JsonValue{members};
        }
        do {
            skipSpace();
            // Keys must be strings; an unquoted key or a missing colon refuses the whole object.
            auto key = m_at < m_text.size() && m_text[m_at] == '"' ? string() : std::nullopt;
            if (!key || !take(':')) {
                return std::nullopt;
            }
            auto value = parse(depth + 1);
            if (!value) {
                return std::nullopt;
            }
            (*members)[std::move(*key)] = std::move(*value);
        } while (take(','));
        if (!take('}')) {
            return std::nullopt;
        }
        return JsonValue{members};
    }

    std::optional<uint32_t> hexQuad() {
        if (m_at + 4 > m_text.size()) {
            return std::nullopt;
        }
        uint32_t value = 0;
        // Exactly four hex digits of either case are needed, and from_chars into an unsigned
        // target takes no sign.
        const auto [stop, error] = std::from_chars(m_text.data() + m_at, m_text.data() + m_at + 4, value, 16);
        if (error != std::errc() || stop != m_text.data() + m_at + 4) {
            return std::nullopt;
        }
        m_at += 4;
        return value;
    }

    // Standard UTF-8 encoding; callers pass at most U+10FFFF and never a lone surrogate, which
    // string replaces first.
    static void appendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::optional<std::string> string() {
        ++m_at;
        std::string out;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"') {
                return out;
            }
            // JSON forbids raw control bytes in strings and the writer escapes them, so one found
            // here refuses the line.
            if (static_cast<uint8_t>(c) < 0x20) {
                return std::nullopt;
            }
            if (c != '\\') {
                // The writer turns what is not UTF-8 into U+FFFD, so such
                // bytes in a line were never written by this program.
                const std::size_t length = utf8Length(m_text, m_at - 1);
                if (length == 0) {
                    return std::nullopt;
                }
                out.append(m_text.substr(m_at - 1, length));
                // m_at already passed the lead byte, so only the remaining length - 1 bytes are
                // skipped.
                m_at += length - 1;
                continue;
            }
            if (m_at >= m_text.size()) {
                return std::nullopt;
            }
            const char escaped = m_text[m_at++];
            switch (escaped) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                auto code = hexQuad();
                if (!code) {
                    return std::nullopt;
                }
                if (*code >= 0xD800 && *code <= 0xDBFF && takeWord("\\u")) {
                    const auto low = hexQuad();
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                        return std::nullopt;
                    }
                    *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                } else if (*code >= 0xD800 && *code <= 0xDFFF) {
                    *code = 0xFFFD;
                }
                appendUtf8(out, *code);
                break;
            }
            default: return std::nullopt;
            }
        }
        // The text ended before the closing quote.
        return std::nullopt;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

const JsonValue* member(const JsonObject& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &found->second;
}

std::optional<std::string> stringMember(const JsonObject& object, std::string_view key) {
    const JsonValue* value = member(object, key);
    if (value == nullptr || !std::holds_alternative<std::string>(value->value)) {
        return std::nullopt;
    }
    return std::get<std::string>(value->value);
}

// A key that may hold a string or null: false when it holds anything else.
bool optionalStringMember(const JsonObject& object, std::string_view key, std::optional<std::string>& out) {
    const JsonValue* value = member(object, key);
    // A null clears the value and succeeds, and a string sets it; a missing key or any other type
    // clears it and fails.
    if (value != nullptr && std::holds_alternative<std::nullptr_t>(value->value)) {
        out.reset();
        return true;
    }
    auto text = stringMember(object, key);
    out = text;
    return text.has_value();
}

bool readAddress(const JsonObject& object, std::optional<int>& address) {
    const JsonValue* value = member(object, "address");
    if (value != nullptr && std::holds_alternative<std::nullptr_t>(value->value)) {
        address.reset();
        return true;
    }
    if (value == nullptr || !std::holds_alternative<double>(value->value)) {
        return false;
    }
    const double number = std::get<double>(value->value);
    // The range test comes first because converting a double outside int's range is undefined, and
    // the negated form also fails for NaN. Only whole numbers from 0 to 255 pass, so 3.5 or 300
    // refuses the line.
    if (!(number >= 0 && number <= 255) || number != static_cast<int>(number)) {
        return false;
    }
    address = static_cast<int>(number);
    return true;
}

bool readChanges(const JsonObject& object, std::vector<FieldChange>& changes) {
    const JsonValue* value = member(object, "changes");
    if (value == nullptr || !std::holds_alternative<std::shared_ptr<JsonArray>>(value->value)) {
        return false;
    }
    // An empty array is accepted. Each item must be an object with string field, old and new
    // members, and any other keys are ignored.
    for (const JsonValue& item : *std::get<std::shared_ptr<JsonArray>>(value->value)) {
        if (!std::holds_alternative<std::shared_ptr<JsonObject>>(item.value)) {
            return false;
        }
        const JsonObject& change = *std::get<std::shared_ptr<JsonObject>>(item.value);
        auto field = stringMember(change, "field");
        auto before = stringMember(change, "old");
        auto after = stringMember(change, "new");
        if (!field || !before || !after) {
            return false;
        }
        changes.push_back({std::move(*field), std::move(*before), std::move(*after)});
    }
    return true;
}

} // namespace

std::string_view outcomeWord(WriteOutcome outcome) {
    switch (outcome) {
    case WriteOutcome::Confirmed: return "confirmed";
    case WriteOutcome::Failed: return "failed";
    case WriteOutcome::Unconfirmed: return "unconfirmed";
    }
    // Reached only for a value outside the three enumerators.
    return "failed";
}

std::optional<WriteOutcome> outcomeFromWord(std::string_view word) {
    // An exact, case-sensitive match against the words outcomeWord writes, so the two stay
    // inverse.
    for (const WriteOutcome outcome : {WriteOutcome::Confirmed, WriteOutcome::Failed, WriteOutcome::Unconfirmed}) {
        if (outcomeWord(outcome) == word) {
            return outcome;
        }
    }
    return std::nullopt;
}

std::string jsonQuoted(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<uint8_t>(text[at]);
        if (c >= 0x80) {
            const std::size_t length = utf8Length(text, at);
            // Only the one bad byte is replaced and skipped, and the next byte is tried as a new
            // start, so two bad bytes give two replacements.
            if (length == 0) {
                out += REPLACEMENT_CHARACTER;
                ++at;
            } else {
                out.append(text, at, length);
                at += length;
            }
            continue;
        }
        ++at;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\u00";
                out += HEX[c >> 4];
                out += HEX[c & 0x0F];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

std::string canonicalText(const ChangeRecord& record) {
    const WriteReport& write = record.write;
    // The key order and spelling are part of what is hashed: chainHash covers these exact bytes,
    // and splitSealed expects prev to be the last key, so moving prev breaks the reading of every
    // new line.
    std::string out = "{";
    appendKey(out, "time");
    out += jsonQuoted(record.time);
    appendKey(out, "user");
    out += jsonQuoted(record.user);
    appendKey(out, "host");
    out += jsonQuoted(record.host);
    appendKey(out, "program");
    out += jsonQuoted(record.program);
    appendKey(out, "port");
    out += jsonQuoted(write.port);
    appendKey(out, "address");
    // The address is written as a bare integer, which readAddress accepts back only as a whole
    // number from 0 to 255.
    out += write.scanner.address ? std::to_string(*write.scanner.address) : "null";
    appendOptional(out, "serial", write.scanner.serial);
    appendOptional(out, "firmware", write.scanner.firmware);
    appendKey(out, "action");
    out += jsonQuoted(write.action);
    appendKey(out, "changes");
    out += '[';
    for (std::size_t i = 0; i < write.changes.size(); ++i) {
        const FieldChange& change = write.changes[i];
        out += i == 0 ? "{" : ",{";
        out += "\"field\":" + jsonQuoted(change.field) + ",\"old\":" + jsonQuoted(change.before) +
               ",\"new\":" + jsonQuoted(change.after) + "}";
    }
    out += ']';
    appendKey(out, "outcome");
    out += jsonQuoted(outcomeWord(write.outcome));
    appendKey(out, "prev");
    out += jsonQuoted(record.prev);
    out += '}';
    return out;
}

std::string recordLine(const ChangeRecord& record) {
    std::string line = canonicalText(record);
    // Drops canonicalText's closing brace so the hash key follows prev, then closes the object
    // again; stripping that key gives back the canonical text.
    line.pop_back();
    line += ",\"hash\":" + jsonQuoted(record.hash) + "}";
    return line;
}

std::optional<ChangeRecord> parseRecordLine(std::string_view line) {
    auto document = JsonParser(line).document();
    if (!document || !std::holds_alternative<std::shared_ptr<JsonObject>>(document->value)) {
        return std::nullopt;
    }
    const JsonObject& object = *std::get<std::shared_ptr<JsonObject>>(document->value);
    ChangeRecord record;
    // All eight of these keys must be strings, and unknown keys in the line are ignored. The form
    // of prev and hash is not checked here; splitSealed and trailingHash check it.
    for (auto [key, target] : {std::pair{"time", &record.time}, {"user", &record.user}, {"host", &record.host},
                               {"program", &record.program}, {"port", &record.write.port},
                               {"action", &record.write.action}, {"prev", &record.prev}, {"hash", &record.hash}}) {
        auto text = stringMember(object, key);
        if (!text) {
            return std::nullopt;
        }
        *target = std::move(*text);
    }
    const auto outcomeText = stringMember(object, "outcome");
    const auto parsedOutcome = outcomeText ? outcomeFromWord(*outcomeText) : std::nullopt;
    // Address, serial and firmware may each be null, but the outcome must be one of the three
    // words.
    if (!parsedOutcome || !readAddress(object, record.write.scanner.address) ||
        !optionalStringMember(object, "serial", record.write.scanner.serial) ||
        !optionalStringMember(object, "firmware", record.write.scanner.firmware) ||
        !readChanges(object, record.write.changes)) {
        return std::nullopt;
    }
    record.write.outcome = *parsedOutcome;
    return record;
}

} // namespace core::audit
