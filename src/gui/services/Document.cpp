/*
 * Keeps a document's path, title and modified flag. The setters emit their signals only when the
 * value really changes, and setPath() derives the title from the path.
 */
#include "gui/services/Document.h"

#include <QFileInfo>

namespace gui::services {

void Document::setPath(const QString& path) {
    m_path = path;
    // A path ending in "x.grf" gives the title "x.grf"; an empty path gives an empty title.
    setTitle(QFileInfo(path).fileName());
}

void Document::setTitle(const QString& title) {
    if (title != m_title) {
        m_title = title;
        emit titleChanged();
    }
}

void Document::setModified(bool modified) {
    if (modified != m_modified) {
        m_modified = modified;
        emit modifiedChanged(modified);
    }
}

} // namespace gui::services
