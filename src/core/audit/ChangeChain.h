#pragma once
// The chain that makes the record tamper-evident: each line carries the hash of
// the line before it, and its own hash covers that and its whole text, so a
// line changed, removed or inserted breaks the chain at the first such line.
#include "core/audit/ChangeRecord.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace core::audit {

// Where the first record chains from.
inline constexpr std::string_view CHAIN_START = "0000000000000000000000000000000000000000000000000000000000000000";

// SHA-256, as lowercase hex, of `prev` followed by `canonical`.
std::string chainHash(std::string_view prev, std::string_view canonical);

// Chains `record` on `prev`: sets its prev and hash.
void sealRecord(ChangeRecord& record, std::string_view prev);

// The hash a record line ends with, read off its last bytes; empty when the
// line does not end the way a sealed record does.
std::string_view trailingHash(std::string_view line);

struct ChainVerdict {
    bool intact = true;
    // Records read.
    std::size_t count = 0;
    // The first bad line (1-based) and what is wrong with it.
    std::size_t line = 0;
    std::string problem;
};

// Checks every line of a change record file: its own hash and its link to the
// line before. Any bytes at all give a verdict.
ChainVerdict verifyChain(std::string_view fileText);

// The verdict in words: "N records, the chain is intact." or "line N: ...".
std::string verdictText(const ChainVerdict& verdict);

} // namespace core::audit
