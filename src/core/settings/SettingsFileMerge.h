#pragma once
// The merged restore of a scanner replacement: the new scanner takes the old
// one's setpoints from its backup file but keeps everything that belongs to the
// unit itself (address, serial number, product code, calibration, temperatures,
// fault code and the scanner's own bits of the shared bytes).
#include "core/settings/SettingsImage.h"

#include <cstdint>

namespace core::settings {

// Bits of the active-file byte (64) and of the output configuration byte (217)
// that stay as the scanner has them.
inline constexpr uint8_t MERGE_SCANNER_ACTIVE_FILE_BITS = 0x20;
inline constexpr uint8_t MERGE_SCANNER_OUTPUT_BITS = 0xD8;

// The scanner's image with, from the file: the four file records (bytes 6 to
// 57), remote file select (byte 63), the active file (byte 64, bit 5 from the
// scanner) and the output configuration (byte 217, bits 3, 4, 6 and 7 from the
// scanner). Every other byte, the CRC included, is the scanner's.
SettingsImage mergeIntoScanner(const SettingsImage& fileImage, const SettingsImage& scannerImage);

// The merged image with the WriteConfigPage header of the merged restore
// (selector SELECTOR_MERGED_RESTORE), ready to send. Whether to try again after
// a failed write is the caller's decision.
SettingsImage prepareMergedRestoreWrite(const SettingsImage& fileImage, const SettingsImage& scannerImage);

} // namespace core::settings
