/*
 * Builds the image sent to a replacement scanner. It starts from the scanner's own image and
 * overwrites only the setpoint bytes with the file's, mixing the two shared bytes bit by bit.
 * prepareMergedRestoreWrite then puts the write header on that result.
 */
#include "core/settings/SettingsFileMerge.h"

#include "core/settings/ConfigWrite.h"

namespace core::settings {

namespace {

// Each bit set in scannerBits comes from fromScanner and every other bit from fromFile; e.g. file
// 0x03, scanner 0x21 and mask 0x20 give 0x23.
uint8_t mergeBits(uint8_t fromFile, uint8_t fromScanner, uint8_t scannerBits) {
    return static_cast<uint8_t>((fromFile & ~scannerBits) | (fromScanner & scannerBits));
}

} // namespace

SettingsImage mergeIntoScanner(const SettingsImage& fileImage, const SettingsImage& scannerImage) {
    SettingsImage merged = scannerImage;
    for (std::size_t file = 0; file < SettingsImage::FILE_COUNT; ++file) {
        merged.setFileRecord(file, fileImage.fileRecord(file));
    }
    merged.setRemoteFileSelect(fileImage.remoteFileSelect());
    merged.setActiveFile(
        mergeBits(fileImage.activeFile(), scannerImage.activeFile(), MERGE_SCANNER_ACTIVE_FILE_BITS));
    merged.setOutputConfiguration(mergeBits(fileImage.outputConfiguration(),
                                            scannerImage.outputConfiguration(), MERGE_SCANNER_OUTPUT_BITS));
    return merged;
}

SettingsImage prepareMergedRestoreWrite(const SettingsImage& fileImage, const SettingsImage& scannerImage) {
    SettingsImage merged = mergeIntoScanner(fileImage, scannerImage);
    // The header is written after the merge, since the merge leaves the scanner's own header bytes
    // in place.
    prepareConfigWrite(merged, SELECTOR_MERGED_RESTORE);
    return merged;
}

} // namespace core::settings
