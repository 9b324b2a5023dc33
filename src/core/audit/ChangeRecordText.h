#pragma once
// The record's one text: a JSON object with its keys always in the same order
// and every string escaped one way, so that the same record always gives the
// same bytes and the chain's hashes can be computed again by anyone.
#include "core/audit/ChangeRecord.h"

#include <optional>
#include <string>
#include <string_view>

namespace core::audit {

// The record as one line of JSON without its "hash" key (and without a line
// end): the text the hash is computed over.
std::string canonicalText(const ChangeRecord& record);

// The whole line as the file keeps it: the canonical text with "hash" last,
// without the line end.
std::string recordLine(const ChangeRecord& record);

// A JSON string literal of `text`, quotes included. Bytes that are not UTF-8
// become U+FFFD, so the line stays valid JSON whatever a scanner's name holds.
std::string jsonQuoted(std::string_view text);

// Reads one line back; nothing when it is not a change record.
std::optional<ChangeRecord> parseRecordLine(std::string_view line);

} // namespace core::audit
