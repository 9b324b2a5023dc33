/*
 * Turns replay files into checked images, and images back into files. Reading goes from a size
 * check to a whole-file read to parseReplayImage. That function tests the length, the frame count
 * and the marker in that order and returns the first failure as Refused with a sentence; only an
 * open or read failure is AccessError. Writing hands the image bytes to the atomic or new-file
 * writers, and the new-file writer gets its candidate names from numberedFileName.
 */
#include "core/analysis/ReplayFile.h"

#include "core/analysis/RecordingPaths.h"

#include <system_error>
#include <vector>

namespace core::analysis {

namespace {

ReplayReadResult refused(std::string reason) {
    return {ReplayReadStatus::Refused, std::move(reason), {}};
}

std::string wrongSize(std::uintmax_t size) {
    return "the file is " + std::to_string(size) + " bytes long; a replay file is always " +
           std::to_string(REPLAY_IMAGE_SIZE) + " bytes";
}

} // namespace

ReplayReadResult parseReplayImage(std::span<const uint8_t> bytes) {
    if (bytes.size() != REPLAY_IMAGE_SIZE) {
        return refused(wrongSize(bytes.size()));
    }
    // first<REPLAY_IMAGE_SIZE>() needs the length check above to have passed.
    ReplayImage image = ReplayImage::fromBytes(bytes.first<REPLAY_IMAGE_SIZE>());
    const int32_t count = image.frameCount();
    if (count < 1 || count > REPLAY_MAX_FRAMES) {
        return refused("the frame count " + std::to_string(count) + " is outside 1 to " +
                       std::to_string(REPLAY_MAX_FRAMES));
    }
    // A marker equal to the count would name the frame after the last one.
    const int32_t marker = image.marker();
    // With a count of 244, markers 0 through 243 pass and 244 is refused.
    if (marker < 0 || marker >= count) {
        return refused("the marker frame " + std::to_string(marker) + " is not one of the " +
                       std::to_string(count) + " frames of the recording");
    }
    return {ReplayReadStatus::Ok, {}, std::move(image)};
}

ReplayReadResult readReplayFile(const std::filesystem::path& path) {
    // Look at the size first so that a large wrong file is refused for what it
    // is rather than read in.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // When the size cannot be read, this check is skipped and the read below reports the failure
    // as an access error.
    if (!error && size != REPLAY_IMAGE_SIZE) {
        return refused(wrongSize(size));
    }
    std::vector<uint8_t> bytes;
    const core::io::FileResult read = core::io::readWholeFile(path, REPLAY_IMAGE_SIZE, bytes);
    if (!read.ok) {
        return {ReplayReadStatus::AccessError, read.error, {}};
    }
    // The size is tested again here, so a file that changed length between the two steps is still
    // refused.
    return parseReplayImage(bytes);
}

core::io::FileResult writeReplayFile(const std::filesystem::path& path, const ReplayImage& image) {
    return core::io::writeFileAtomically(path, image.bytes());
}

core::io::NewFileResult writeNewReplayFile(const std::filesystem::path& folder, std::string_view fileName,
                                           const ReplayImage& image) {
    return core::io::writeNewFile(
        folder, [fileName](int number) { return numberedFileName(fileName, number); }, REPLAY_NAME_NUMBERS,
        image.bytes());
}

} // namespace core::analysis
