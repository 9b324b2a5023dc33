#pragma once
// Where recordings go and what they are called. The time text is
// "%Y-%m-%d %H%M%S" (digits, '-' and a space only), so it needs no cleaning to
// be part of a file name; the first-out text in a sample's name does.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace core::analysis {

inline constexpr std::string_view RECORDINGS_FOLDER_NAME = "SptComm Flame Signal Recordings";

// "%Y-%m-%d %H%M%S" of a local time, for example "2024-05-01 093005".
std::string recordingTimeText(const std::tm& localTime);

// "FlameOffTrip %s.fsr" with the trip time.
std::string tripFileName(std::string_view tripTime);

// The name a recording takes when `fileName` is taken already: number 1 is
// the name itself, 2 and on add " (2)", " (3)" ... before the extension, so
// "FlameOffTrip 2024-05-01 093005.fsr" becomes
// "FlameOffTrip 2024-05-01 093005 (2).fsr". Two burners that trip in the same
// second (a boiler trip) then keep a recording each.
std::string numberedFileName(std::string_view fileName, int number);

// "FlameRecording%dsec %s %s.fsr" with the seconds, the time text and the
// first-out text. The first-out text is made fit for a file name: '/' becomes
// '-', control characters (its line breaks and tabs) are dropped, and it is
// shortened so that the whole name stays within 200 bytes (a file
// name may have 255, and saving needs room for a temporary name beside it).
std::string sampleFileName(int seconds, std::string_view timeText, std::string_view firstOutText);

// The recordings folder inside the user's documents folder, created when
// missing (a failure to create it shows later, when a file is written there).
// No folder when the documents folder is unknown (empty).
std::optional<std::filesystem::path> recordingsFolder(const std::filesystem::path& documentsFolder);

} // namespace core::analysis
