/*
 * Reads the remote-file-select byte into the mode a dialog checks, and writes a chosen mode back
 * into it before preparing the write under SELECTOR_COMMON_DATA.
 */
#include "core/settings/RemoteFileSelect.h"

#include "core/settings/ConfigWrite.h"

namespace core::settings {

namespace {
// Bit 0 switches remote file select on; bit 1 picks four inputs over two where the scanner offers
// inputs.
constexpr uint8_t ENABLED = 0x01;
constexpr uint8_t FOUR_INPUTS = 0x02;
} // namespace

bool remoteFileSelectOffersInputs(const SettingsImage& image) {
    return image.remoteFileSelectVariant() != 0;
}

std::optional<RemoteFileSelectMode> remoteFileSelectPreselection(const SettingsImage& image) {
    const bool enabled = image.remoteFileSelectEnabled();
    if (!remoteFileSelectOffersInputs(image)) {
        return enabled ? RemoteFileSelectMode::Enabled : RemoteFileSelectMode::Disabled;
    }
    const bool four = image.remoteFileSelectFourInputs();
    if (enabled) {
        return four ? RemoteFileSelectMode::FourInputs : RemoteFileSelectMode::TwoInputs;
    }
    return four ? std::nullopt : std::optional(RemoteFileSelectMode::Disabled);
}

void prepareRemoteFileSelectWrite(SettingsImage& image, RemoteFileSelectMode mode) {
    // Starting from the stored byte keeps the variant bits 4-7; e.g. 0x13 written as Disabled on a
    // scanner that offers inputs becomes 0x10.
    uint8_t value = image.remoteFileSelect();
    switch (mode) {
    case RemoteFileSelectMode::FourInputs:
        value |= ENABLED | FOUR_INPUTS;
        break;
    case RemoteFileSelectMode::TwoInputs:
        value = static_cast<uint8_t>((value | ENABLED) & ~FOUR_INPUTS);
        break;
    // Bit 1 stays as read.
    case RemoteFileSelectMode::Enabled:
        value |= ENABLED;
        break;
    case RemoteFileSelectMode::Disabled:
        // On a scanner without input modes only bit 0 is cleared and bit 1 stays as read.
        value = static_cast<uint8_t>(
            value & ~(remoteFileSelectOffersInputs(image) ? ENABLED | FOUR_INPUTS : ENABLED));
        break;
    }
    image.setRemoteFileSelect(value);
    prepareConfigWrite(image, SELECTOR_COMMON_DATA);
}

} // namespace core::settings
