#pragma once
// Reading and writing replay files (".fsr"). A replay file comes from
// outside: its size, frame count and marker are checked before anything in
// it is used, and a file that fails is refused with the reason in words.
#include "core/analysis/ReplayImage.h"
#include "core/io/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace core::analysis {

inline constexpr std::string_view REPLAY_FILE_FILTER = "FSR File (*.fsr)|*.fsr|";
inline constexpr std::string_view REPLAY_OPEN_DEFAULT_NAME = "*.fsr";

// Shown (error icon) when a replay file cannot be opened for reading or writing.
inline constexpr std::string_view REPLAY_ACCESS_ERROR_CAPTION = "File Error";
inline constexpr std::string_view REPLAY_ACCESS_ERROR_TEXT = "File Access Error";
// Shown (no caption) when a replay file's content is refused.
inline constexpr std::string_view REPLAY_REFUSED_TEXT = "Error reading flame signal recording file";

enum class ReplayReadStatus {
    Ok,
    AccessError, // the file could not be opened or read
    Refused,     // the file was read but is no replay file this program can play
};

struct ReplayReadResult {
    ReplayReadStatus status = ReplayReadStatus::Refused;
    std::string reason;               // empty when Ok
    std::optional<ReplayImage> image; // set when Ok

    bool ok() const { return status == ReplayReadStatus::Ok; }
};

// Accepts exactly REPLAY_IMAGE_SIZE bytes with 1 <= frame count <= 244 and
// 0 <= marker < frame count.
ReplayReadResult parseReplayImage(std::span<const uint8_t> bytes);

ReplayReadResult readReplayFile(const std::filesystem::path& path);

// Replaces the file as a whole: a failed write leaves an older file untouched.
core::io::FileResult writeReplayFile(const std::filesystem::path& path, const ReplayImage& image);

// How many numbered names a new recording tries before it gives up.
inline constexpr int REPLAY_NAME_NUMBERS = 999;

// Writes a recording nobody chose a name for (a trip capture) into `folder`
// as `fileName`, or, when that is taken, as the first free numbered name
// (numberedFileName): an existing recording is never replaced.
core::io::NewFileResult writeNewReplayFile(const std::filesystem::path& folder, std::string_view fileName,
                                           const ReplayImage& image);

} // namespace core::analysis
