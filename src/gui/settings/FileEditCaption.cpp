/*
 * Builds the caption from three parts kept between calls: the name given at construction, the file
 * index from setFile and the identity suffix from setIdentity. text() joins them afresh on each
 * call.
 */
#include "gui/settings/FileEditCaption.h"

namespace gui::settings {

// The three serial bytes are packed high byte first. For example, 0x12, 0x34, 0x56 give 0x123456,
// which %06X prints as 123456; the firmware bytes print as decimals.
void FileEditCaption::setIdentity(const core::settings::SettingsImage& image) {
    using core::settings::SettingsImage;
    // The BCD digits read as they are when printed in hexadecimal.
    const unsigned serial = (unsigned{image.bytes[SettingsImage::SERIAL_NUMBER]} << 16) |
                            (unsigned{image.bytes[SettingsImage::SERIAL_NUMBER + 1]} << 8) |
                            unsigned{image.bytes[SettingsImage::SERIAL_NUMBER + 2]};
    m_identity =
        QString::asprintf(" - SN: %06X - FW: %d.%d", serial, image.bytes[SettingsImage::FIRMWARE_MAJOR],
                          image.bytes[SettingsImage::FIRMWARE_MINOR]);
}

QString FileEditCaption::text(const QString& otherText) const {
    QString caption = m_name;
    if (!otherText.isEmpty()) {
        caption += otherText;
    } else if (m_file <= 3) {
        caption += QStringLiteral(" - File ") + QChar('A' + m_file);
    }
    return caption + m_identity;
}

} // namespace gui::settings
