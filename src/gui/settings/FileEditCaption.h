#pragma once
// The File Editor's caption: the scanner's name; the active file ("- File A")
// unless a link error takes its place; and, once the identity page has been
// read, the serial number and firmware.
#include "core/settings/SettingsImage.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace gui::settings {

// What a failed poll writes in place of the file.
inline const QString CAPTION_TIME_OUT = QStringLiteral("   TOUT");
inline const QString CAPTION_CRC = QStringLiteral("  CRC");
inline const QString CAPTION_ERROR = QStringLiteral("   ERR");

class FileEditCaption {
public:
    explicit FileEditCaption(QString name) : m_name(std::move(name)) {}

    void setFile(uint8_t file) { m_file = file; }
    // " - SN: 123456 - FW: 6.0" from the identity page's serial number (BCD,
    // bytes 67-69) and firmware (bytes 232, 233).
    void setIdentity(const core::settings::SettingsImage& image);

    // The caption, with `otherText` (a link error) where the file would go.
    QString text(const QString& otherText = {}) const;

private:
    QString m_name;
    uint8_t m_file = 255;
    QString m_identity;
};

} // namespace gui::settings
