#include "core/settings/SettingsFile.h"

#include "core/io/AtomicFile.h"

#include <algorithm>
#include <vector>

namespace core::settings {

namespace {

SettingsFileResult failed(SettingsFileFailure failure, std::string reason = {}) {
    return {failure, std::move(reason)};
}

Notice fileError(std::string_view text) {
    return {std::string(FILE_ERROR_CAPTION), std::string(text), NoticeIcon::Error};
}

} // namespace

std::optional<Notice> SettingsFileResult::notice() const {
    switch (failure) {
    case SettingsFileFailure::None:
        return std::nullopt;
    case SettingsFileFailure::Open:
        return fileError(FILE_OPEN_ERROR_TEXT);
    case SettingsFileFailure::WriteCrc:
        return fileError(FILE_WRITE_CRC_ERROR_TEXT);
    case SettingsFileFailure::ReadCrc:
        return fileError(FILE_READ_CRC_ERROR_TEXT);
    }
    return std::nullopt;
}

SettingsFileResult writeSettingsFile(const std::filesystem::path& path, const SettingsImage& image) {
    // Checked before the file is opened: an image that fails here must not cost
    // the operator the good backup that may already be on disk.
    if (!checkImage(image)) {
        return failed(SettingsFileFailure::WriteCrc);
    }
    return storeSettingsDocument(path, image);
}

SettingsFileResult readSettingsFile(const std::filesystem::path& path, SettingsImage& image) {
    std::vector<uint8_t> bytes;
    // Only the image is read: settings files written by other tools may carry
    // bytes after it, and the CRC alone decides whether the image is whole.
    const io::FileResult read = io::readFileStart(path, SettingsImage::SIZE, bytes);
    if (!read.ok) {
        return failed(SettingsFileFailure::Open, read.error);
    }
    const std::optional<SettingsImage> stored = SettingsImage::fromBytes(bytes);
    if (!stored || !checkImage(*stored)) {
        return failed(SettingsFileFailure::ReadCrc);
    }
    image = *stored;
    return {};
}

SettingsDocument settingsDocumentFromBytes(std::span<const uint8_t> bytes) {
    SettingsDocument document;
    document.bytesFromFile = std::min(bytes.size(), SettingsImage::SIZE);
    std::copy_n(bytes.begin(), document.bytesFromFile, document.image.bytes.begin());
    return document;
}

SettingsDocumentLoad loadSettingsDocument(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    const io::FileResult read = io::readFileStart(path, SettingsImage::SIZE, bytes);
    if (!read.ok) {
        return {read.error, std::nullopt};
    }
    return {{}, settingsDocumentFromBytes(bytes)};
}

SettingsFileResult storeSettingsDocument(const std::filesystem::path& path, const SettingsImage& image) {
    const io::FileResult written = io::writeFileAtomically(path, image.bytes);
    if (!written.ok) {
        return failed(SettingsFileFailure::Open, written.error);
    }
    return {};
}

} // namespace core::settings
