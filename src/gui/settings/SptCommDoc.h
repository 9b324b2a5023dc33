#pragma once
// A scanner settings file (".spt") opened to be looked at: the 256 bytes as the
// file holds them, unchecked, so that a damaged backup can still be read.
// Settings files come only from scanners, so New is refused.
#include "core/settings/SettingsFile.h"
#include "gui/services/Document.h"
#include "gui/services/DocumentTemplate.h"

#include <optional>

namespace gui::settings {

class SptCommDoc : public services::Document {
    Q_OBJECT
public:
    using services::Document::Document;

    // "Scanner", "Scanner File", "Scanner Files (*.Spt)", ".Spt",
    // "SptComm.Document", "SptCom Document".
    static services::DocumentTemplate documentTemplate();

    // Refused with the "New Scanner File" notice.
    bool createNew() override;
    bool load(const QString& path) override;
    // Writes the bytes unchanged, atomically.
    bool store(const QString& path) override;
    QWidget* createView(QWidget* parent) override;

    // The file's content; nullopt until loaded.
    const std::optional<core::settings::SettingsDocument>& settings() const { return m_settings; }

private:
    std::optional<core::settings::SettingsDocument> m_settings;
};

} // namespace gui::settings
