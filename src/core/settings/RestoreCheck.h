#pragma once
// Copying a backup file into a scanner (Backup > Restore Scanner File): which
// files a scanner may take, and the image that is then written.
#include "core/Notice.h"
#include "core/settings/SettingsImage.h"

namespace core::settings {

// The first significant digit of the serial number, the scanner generation
// the settings were made for (0 when no serial number is known).
int serialLeadingDigit(const SettingsImage& image);

// A file fits a scanner when both have the same product code and either the
// same generation digit or both digits at least 4 (those generations share
// one layout).
bool restoreCompatible(const SettingsImage& fileImage, const SettingsImage& scannerImage);

// Why a file that does not fit is not copied ("File upload Error").
Notice incompatibleFileNotice();

// The file image as it is written: the scanner's current fault code replaces
// the file's, so that a restore neither clears nor invents faults, then the
// header with SELECTOR_COMMON_DATA. The address byte is the caller's to set
// (only a file for this address is ever written).
void prepareRestoreWrite(SettingsImage& fileImage, const SettingsImage& scannerImage);

} // namespace core::settings
