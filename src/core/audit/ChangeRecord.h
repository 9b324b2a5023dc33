#pragma once
// One write to a scanner as the change record keeps it: who sent it from where,
// to which scanner, what it changed and whether the scanner took it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core::audit {

// Stands for a secret (a passcode) wherever a change of it is recorded.
inline constexpr const char* HIDDEN_VALUE = "******";
// An old value the program could not read before it wrote.
inline constexpr const char* UNKNOWN_VALUE = "(not read)";

enum class WriteOutcome {
    // The scanner's echo or a read-back matched what was sent.
    Confirmed,
    // No reply, or the scanner refused.
    Failed,
    // Sent to a request the scanner never answers.
    Unconfirmed,
};

std::string_view outcomeWord(WriteOutcome outcome);
std::optional<WriteOutcome> outcomeFromWord(std::string_view word);

struct FieldChange {
    std::string field;
    std::string before;
    std::string after;

    bool operator==(const FieldChange&) const = default;
};

// The scanner as the program knew it when it wrote; nothing where it did not.
struct ScannerRef {
    std::optional<int> address;
    std::optional<std::string> serial;
    std::optional<std::string> firmware;

    bool operator==(const ScannerRef&) const = default;
};

// What a write path knows when its write is over.
struct WriteReport {
    std::string port;
    ScannerRef scanner;
    // A stable word per kind of write: "edit", "restore", "name", ...
    std::string action;
    std::vector<FieldChange> changes;
    WriteOutcome outcome = WriteOutcome::Failed;

    bool operator==(const WriteReport&) const = default;
};

// A write to the scanner at `address`, for `action`, the rest to be filled in.
inline WriteReport writeAt(int address, std::string action) {
    WriteReport report;
    report.scanner.address = address;
    report.action = std::move(action);
    return report;
}

struct ChangeRecord {
    // UTC, ISO 8601 with milliseconds.
    std::string time;
    std::string user;
    std::string host;
    std::string program;
    WriteReport write;
    // SHA-256 (lowercase hex) of the record before, and of this one.
    std::string prev;
    std::string hash;
};

} // namespace core::audit
