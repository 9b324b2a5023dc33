#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace core::io {

// Outcome of a file operation: ok, or the reason in words for the operator.
struct FileResult {
    bool ok = false;
    std::string error;

    static FileResult success() { return {true, {}}; }
    static FileResult failure(std::string reason) { return {false, std::move(reason)}; }
};

// Replaces `path` with `bytes` so that a crash or a full disk never leaves a
// half-written file: the bytes go to a temporary file beside it, are flushed to
// the disk, and only then renamed over the old file.
// Writes every byte to `fd`, going on after signals and short writes;
// false with errno set when the write fails.
bool writeAll(int fd, const void* data, std::size_t size);

FileResult writeFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// A file written under a name no file had before, and that name.
struct NewFileResult {
    FileResult result;
    std::filesystem::path path; // set when result.ok
};

// Writes `bytes` into `folder` under the first of nameFor(1), nameFor(2), ...
// nameFor(maxNames) that no file there has, and never replaces a file: not
// even one that another window or program makes under the same name at the
// same moment, since each name is taken in one step that fails when it
// exists. The name appears only once the whole content is on the disk.
NewFileResult writeNewFile(const std::filesystem::path& folder,
                           const std::function<std::string(int)>& nameFor, int maxNames,
                           std::span<const uint8_t> bytes);

// Reads a whole file, refusing anything larger than `maxBytes` so that a wrong
// file chosen by mistake cannot exhaust memory.
FileResult readWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                         std::vector<uint8_t>& bytes);

// Reads the first `count` bytes of a file, or all of a shorter one; whatever
// follows them is left unread.
FileResult readFileStart(const std::filesystem::path& path, std::size_t count, std::vector<uint8_t>& bytes);

} // namespace core::io
