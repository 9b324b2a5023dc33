#pragma once
// The file the change record lives in, and the one way a record is added to it:
// under an exclusive lock, as one whole line chained on the last one, flushed to
// the disk before the append returns. The desktop program and any number of
// sptctl runs may append to the same file at once.
#include "core/audit/ChangeRecord.h"
#include "core/io/AtomicFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace core::audit {

inline constexpr const char* CHANGE_LOG_VARIABLE = "SPTCOMM_CHANGE_LOG";

// $SPTCOMM_CHANGE_LOG when set; else changes.jsonl under Talvo/SptComm in the
// user's data folder ($XDG_DATA_HOME, by default ~/.local/share).
std::filesystem::path changeLogPath();

// Seals `record` on the last record of `path` (creating the file and its
// folders when needed) and appends it. The record holds its prev and hash
// afterwards.
io::FileResult appendChangeRecord(const std::filesystem::path& path, ChangeRecord& record);

// The whole file as text; an empty text when it does not exist yet.
io::FileResult readChangeLog(const std::filesystem::path& path, std::string& text);

// Every line of the text that reads as a record, in the file's order.
std::vector<ChangeRecord> parseChangeLog(const std::string& text);

} // namespace core::audit
