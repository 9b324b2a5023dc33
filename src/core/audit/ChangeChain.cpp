/*
 * Seals change records into a hash chain and checks a whole record file against that chain.
 * sealRecord hashes the previous record's hash followed by the record's canonical text, and a
 * sealed line is that text with a trailing hash key. verifyChain splits the file into lines and
 * uses splitSealed to recover each line's prev, hash and canonical text straight from its bytes.
 * It then walks the lines in order, carrying forward the hash that the next line must link to.
 */
#include "core/audit/ChangeChain.h"

#include "core/audit/ChangeRecordText.h"
#include "core/io/HmacSha256.h"
#include "core/io/Sha256.h"

#include <algorithm>
#include <vector>

namespace core::audit {

namespace {

constexpr std::size_t HASH_LENGTH = 64;
constexpr std::string_view HASH_KEY = ",\"hash\":\"";
constexpr std::string_view PREV_KEY = ",\"prev\":\"";
// The line's end after the hash: its closing quote and brace.
constexpr std::string_view LINE_CLOSE = "\"}";

bool isLowerHex(std::string_view text) {
    return text.size() == HASH_LENGTH && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A line's parts as the chain needs them; empty views when it is not sealed.
struct SealedLine {
    std::string_view prev;
    std::string_view hash;
    // The canonical text: the line without its hash key.
    std::string canonical;
};

std::optional<SealedLine> splitSealed(std::string_view line) {
    const std::string_view hash = trailingHash(line);
    if (hash.empty()) {
        return std::nullopt;
    }
    // The body is the line without ,"hash":"<64 digits>"}, so it must end with ,"prev":"<64
    // digits>"; prevLength is 9 + 64 + 1 = 74 bytes.
    const std::string_view body = line.substr(0, line.size() - HASH_KEY.size() - HASH_LENGTH - LINE_CLOSE.size());
    const std::size_t prevLength = PREV_KEY.size() + HASH_LENGTH + 1;
    if (body.size() < prevLength || body.substr(body.size() - prevLength, PREV_KEY.size()) != PREV_KEY ||
        body.back() != '"') {
        return std::nullopt;
    }
    const std::string_view prev = body.substr(body.size() - HASH_LENGTH - 1, HASH_LENGTH);
    if (!isLowerHex(prev)) {
        return std::nullopt;
    }
    // Putting back the closing brace gives exactly what canonicalText produced when the line was
    // sealed, because recordLine drops that brace and adds the hash key after prev.
    return SealedLine{prev, hash, std::string(body) + "}"};
}

struct LineView {
    std::string_view text;
    bool ended = true;
};

// Each piece before a newline is a line with ended true. A text ending in a newline leaves no
// empty last line, while trailing bytes without one form a last line with ended false.
std::vector<LineView> splitLines(std::string_view text) {
    std::vector<LineView> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back({text, false});
            break;
        }
        lines.push_back({text.substr(0, end), true});
        text.remove_prefix(end + 1);
    }
    return lines;
}

ChainVerdict broken(std::size_t count, std::size_t line, std::string problem) {
    return ChainVerdict{false, count, line, std::move(problem)};
}

} // namespace

std::string chainHash(std::string_view prev, std::string_view canonical) {
    io::Sha256 hash;
    hash.update(prev);
    hash.update(canonical);
    const io::Sha256Digest digest = hash.finish();
    return io::toHex(digest);
}

void sealRecord(ChangeRecord& record, std::string_view prev) {
    record.prev = std::string(prev);
    record.hash = chainHash(prev, canonicalText(record));
}

std::string_view trailingHash(std::string_view line) {
    // The tail is 9 + 64 + 2 = 75 bytes; the returned view points into `line` and is valid only as
    // long as `line` is.
    const std::size_t length = HASH_KEY.size() + HASH_LENGTH + LINE_CLOSE.size();
    if (line.size() < length || line.substr(line.size() - LINE_CLOSE.size()) != LINE_CLOSE ||
        line.substr(line.size() - length, HASH_KEY.size()) != HASH_KEY) {
        return {};
    }
    const std::string_view hash = line.substr(line.size() - LINE_CLOSE.size() - HASH_LENGTH, HASH_LENGTH);
    return isLowerHex(hash) ? hash : std::string_view{};
}

ChainVerdict verifyChain(std::string_view fileText) {
    const std::vector<LineView> lines = splitLines(fileText);
    std::vector<std::string> hashes;
    std::string expected(CHAIN_START);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t number = i + 1;
        if (!lines[i].ended) {
            return broken(i, number, "the last record is cut off (no line end)");
        }
        const auto sealed = splitSealed(lines[i].text);
        // Both checks are needed: splitSealed reads the parts by position only, while
        // parseRecordLine requires the whole line to be a well-formed record.
        if (!sealed || !parseRecordLine(lines[i].text)) {
            return broken(i, number, "not a change record (changed or foreign)");
        }
        if (chainHash(sealed->prev, sealed->canonical) != sealed->hash) {
            return broken(i, number, "changed (its hash does not match its text)");
        }
        if (sealed->prev != expected) {
            // This line was put in when the next one links to the line before
            // it; the line before was, when this one links past it.
            const auto next = i + 1 < lines.size() ? splitSealed(lines[i + 1].text) : std::nullopt;
            if (next && next->prev == expected) {
                return broken(i, number, "inserted (the record after it links past it)");
            }
            // Example: lines A, B, X, C, with X put in after B and sealed on B. X passes, but C
            // links to B rather than to X, and beforeLast is B's hash, so the blame moves back one
            // line to X.
            const std::string_view beforeLast = hashes.size() >= 2 ? std::string_view(hashes[hashes.size() - 2])
                                                                   : CHAIN_START;
            if (!hashes.empty() && sealed->prev == beforeLast) {
                return broken(i - 1, number - 1, "inserted (the record after it links past it)");
            }
            // Example: A, then C, with B gone. C links to B, whose hash is neither A's nor the one
            // before it, so C's line is named.
            return broken(i, number, "a record before this line was removed (it does not link to the line before)");
        }
        expected = std::string(sealed->hash);
        hashes.push_back(expected);
    }
    // An empty text gives an intact chain of 0 records.
    return ChainVerdict{true, lines.size(), 0, {}};
}

std::string verdictText(const ChainVerdict& verdict) {
    if (verdict.intact) {
        return std::to_string(verdict.count) + (verdict.count == 1 ? " record" : " records") +
               ", the chain is intact.";
    }
    return "line " + std::to_string(verdict.line) + ": " + verdict.problem;
}

} // namespace core::audit
