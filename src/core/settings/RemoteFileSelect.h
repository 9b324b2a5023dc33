#pragma once
// Remote file select (byte 63): files chosen by relay closures on the
// scanner's input lines. Older scanners know only on and off; those whose
// variant (bits 4-7) is nonzero offer two inputs (files B, C) or four (A to D).
// Written with SELECTOR_COMMON_DATA.
#include "core/settings/SettingsImage.h"

#include <optional>

namespace core::settings {

enum class RemoteFileSelectMode { Disabled, Enabled, TwoInputs, FourInputs };

// True when the scanner offers the two- and four-input modes.
bool remoteFileSelectOffersInputs(const SettingsImage& image);

// The mode to show checked. Older scanners: enabled or disabled by bit 0.
// Newer: disabled, two or four inputs; nothing for the bit pattern "four
// inputs without enabled", which no mode describes.
std::optional<RemoteFileSelectMode> remoteFileSelectPreselection(const SettingsImage& image);

// Four inputs sets bits 0 and 1; two inputs sets bit 0 and clears bit 1;
// enabled sets bit 0; disabled clears bit 0, and bit 1 too where the scanner
// offers input modes. Then the write header.
void prepareRemoteFileSelectWrite(SettingsImage& image, RemoteFileSelectMode mode);

} // namespace core::settings
