#pragma once
// The scanner settings file (.spt): exactly the 256-byte settings image as the
// scanner sent it, CRC included. The program never recomputes that CRC; it only
// checks it, so a file always holds what the scanner itself vouched for.
//
// Two ways in: the backup restore, which refuses anything that does not start
// with a whole, intact image, and the settings-file document, which shows
// whatever is there.
#include "core/Notice.h"
#include "core/settings/SettingsImage.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace core::settings {

inline constexpr std::string_view SETTINGS_FILE_EXTENSION = "spt";

// Every backup-file notice is an error message box with this caption.
inline constexpr std::string_view FILE_ERROR_CAPTION = "File Error Notice";
inline constexpr std::string_view FILE_OPEN_ERROR_TEXT = "File Open Error!";
inline constexpr std::string_view FILE_WRITE_CRC_ERROR_TEXT = "File CRC Error. Could not write file to disk.";
inline constexpr std::string_view FILE_READ_CRC_ERROR_TEXT = "File CRC Error. Could not read file from disk.";

// Settings files come only from scanners, so File > New is refused with this
// notice (OK button) and no document is created.
inline constexpr std::string_view NEW_SETTINGS_FILE_CAPTION = "New Scanner File";
inline constexpr std::string_view NEW_SETTINGS_FILE_TEXT =
    "A new scanner file is created when\na new scanner is added to a Graphics Window.";

enum class SettingsFileFailure {
    None,
    // The file could not be opened, created or (for a save) written and put in
    // place.
    Open,
    // A save was asked for an image whose CRC does not check; nothing was written.
    WriteCrc,
    // The file holds fewer than 256 bytes, or the CRC of its first 256 does
    // not check.
    ReadCrc,
};

struct SettingsFileResult {
    SettingsFileFailure failure = SettingsFileFailure::None;
    // The system's words for an open failure, for diagnostics; never shown in
    // place of the notice.
    std::string reason;

    bool ok() const { return failure == SettingsFileFailure::None; }
    // The error notice to show, if any.
    std::optional<Notice> notice() const;
};

// True when the image may be stored or restored: its CRC over all 256 bytes is 0.
inline bool checkImage(const SettingsImage& image) {
    return image.crcChecks();
}

// Saves a backup. The CRC is checked before the file is touched, and the file
// is replaced atomically, so a refused or failed save leaves an existing backup
// exactly as it was.
SettingsFileResult writeSettingsFile(const std::filesystem::path& path, const SettingsImage& image);

// Reads a backup for restoring: the first 256 bytes of the file, which must
// all be there and whose CRC must check; anything after them is ignored. On
// failure `image` is left unchanged.
SettingsFileResult readSettingsFile(const std::filesystem::path& path, SettingsImage& image);

// A settings file opened as a document: whatever the file holds, unchecked, so
// that a damaged backup can still be looked at. A file shorter than 256 bytes
// fills the image from the start and leaves the rest zero; bytes past 256 are
// ignored.
struct SettingsDocument {
    SettingsImage image;
    // How many of the image's bytes came from the file (at most 256).
    std::size_t bytesFromFile = 0;

    bool complete() const { return bytesFromFile == SettingsImage::SIZE; }
};

struct SettingsDocumentLoad {
    // The system's words when the file could not be read; empty on success.
    std::string error;
    std::optional<SettingsDocument> document;
};

SettingsDocument settingsDocumentFromBytes(std::span<const uint8_t> bytes);
SettingsDocumentLoad loadSettingsDocument(const std::filesystem::path& path);

// The document's store: the 256 bytes unchanged, replaced atomically.
SettingsFileResult storeSettingsDocument(const std::filesystem::path& path, const SettingsImage& image);

} // namespace core::settings
