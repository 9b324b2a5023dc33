/*
 * Builds the names and the folder of recordings. A local time becomes fixed-width text, which goes
 * into trip and sample names. A name that is taken gets a number before its extension. First-out
 * text is cleaned and cut so that a sample's whole name fits MAX_FILE_NAME_BYTES.
 */
#include "core/analysis/RecordingPaths.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace core::analysis {

namespace {

// Linux file systems take names of up to 255 bytes, but a save first writes a
// temporary file beside the target under a longer name; leave it room.
constexpr std::size_t MAX_FILE_NAME_BYTES = 200;

// Keeps every byte from 0x20 up except 0x7F, so bytes of 0x80 and above pass unchanged. '/' turns
// into '-' and the other bytes are dropped, so "A/B\n" gives "A-B".
std::string fileNameFriendly(std::string_view text) {
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/') {
            result += '-';
        } else if (byte >= 0x20 && byte != 0x7F) {
            result += c;
        }
    }
    return result;
}

} // namespace

std::string recordingTimeText(const std::tm& localTime) {
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so tm_year 124 and tm_mon 4 print as 2024-05.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d%02d%02d", localTime.tm_year + 1900,
                  localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min,
                  localTime.tm_sec);
    return text;
}

std::string tripFileName(std::string_view tripTime) {
    return "FlameOffTrip " + std::string(tripTime) + ".fsr";
}

std::string numberedFileName(std::string_view fileName, int number) {
    if (number <= 1) {
        return std::string(fileName);
    }
    const std::string suffix = " (" + std::to_string(number) + ")";
    // The extension is what follows the last dot, unless that dot opens the name.
    const std::size_t dot = fileName.rfind('.');
    // A name like ".fsr" or one with no dot gets the number at its end, so ".fsr" with number 2
    // gives ".fsr (2)".
    if (dot == std::string_view::npos || dot == 0) {
        return std::string(fileName) + suffix;
    }
    return std::string(fileName.substr(0, dot)) + suffix + std::string(fileName.substr(dot));
}

std::string sampleFileName(int seconds, std::string_view timeText, std::string_view firstOutText) {
    const std::string head =
        "FlameRecording" + std::to_string(seconds) + "sec " + std::string(timeText) + " ";
    const std::string tail = ".fsr";
    std::string firstOut = fileNameFriendly(firstOutText);
    // Taking the smaller value keeps the subtraction from wrapping when head and tail alone pass
    // 200 bytes. Room is then 0 and the first-out text is left out entirely.
    const std::size_t room = MAX_FILE_NAME_BYTES - std::min(MAX_FILE_NAME_BYTES, head.size() + tail.size());
    if (firstOut.size() > room) {
        firstOut.resize(room);
    }
    return head + firstOut + tail;
}

std::optional<std::filesystem::path> recordingsFolder(const std::filesystem::path& documentsFolder) {
    if (documentsFolder.empty()) {
        return std::nullopt;
    }
    std::filesystem::path folder = documentsFolder / RECORDINGS_FOLDER_NAME;
    std::error_code ignored;
    // Any error is discarded and the path is returned regardless, also when the folder already
    // exists.
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

} // namespace core::analysis
