/*
 * Document type for scanner settings files. The template supplies the file filter and a factory
 * for empty documents. load keeps the parsed document or shows the loader's error, store writes
 * the loaded image back, and createView shows the document in an SptCommView.
 */
#include "gui/settings/SptCommDoc.h"

#include "gui/services/Notices.h"
#include "gui/services/QtText.h"
#include "gui/settings/SptCommView.h"

namespace gui::settings {

services::DocumentTemplate SptCommDoc::documentTemplate() {
    return {"Scanner",
            "Scanner File",
            "Scanner Files (*.Spt)",
            ".Spt",
            "SptComm.Document",
            "SptCom Document",
            [] { return std::make_unique<SptCommDoc>(); }};
}

bool SptCommDoc::createNew() {
    services::tell(services::qtText(core::settings::NEW_SETTINGS_FILE_CAPTION),
                   services::qtText(core::settings::NEW_SETTINGS_FILE_TEXT));
    // Returning false after the notice leaves no new document open.
    return false;
}

bool SptCommDoc::load(const QString& path) {
    core::settings::SettingsDocumentLoad loaded = core::settings::loadSettingsDocument(path.toStdString());
    // On failure the earlier content and path stay as they were.
    if (!loaded.document) {
        services::tell("File Open Error", QString::fromStdString(loaded.error), core::NoticeIcon::Error);
        return false;
    }
    m_settings = std::move(loaded.document);
    setPath(path);
    return true;
}

bool SptCommDoc::store(const QString& path) {
    // With nothing loaded there is nothing to write, and this returns false without a notice.
    if (!m_settings) {
        return false;
    }
    const core::settings::SettingsFileResult stored =
        core::settings::storeSettingsDocument(path.toStdString(), m_settings->image);
    // A notice in the result means the write failed; the document's path then stays at the old
    // file.
    if (const auto notice = stored.notice()) {
        services::Notices::current().show(*notice);
        return false;
    }
    setPath(path);
    return true;
}

QWidget* SptCommDoc::createView(QWidget* parent) {
    return new SptCommView(*this, parent);
}

} // namespace gui::settings
