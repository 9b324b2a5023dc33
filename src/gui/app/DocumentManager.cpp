/*
 * Keeps the registered document types and the open documents. Each open document has an Entry that
 * owns it and holds its window and view through QPointer, so a widget deleted elsewhere reads as
 * null. Opening runs type lookup by extension, then create and load, then show, then the
 * recent-file list, then the opened hook. Closing starts either from a call or from the close box:
 * the event filter turns the close box into a queued close(), which asks the save question and
 * then calls remove(). Until setArea() is called, documents are listed but have no window.
 */
#include "gui/app/DocumentManager.h"

#include "gui/app/SptMainFrame.h"
#include "gui/services/AppSettings.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace gui::app {

struct DocumentManager::Type {
    services::DocumentTemplate documentTemplate;
    ChildWindow window = ChildWindow::Normal;
    // The counter is mutable because lookups hand out const Type pointers. It only grows, so
    // closing "…2" never frees that number for reuse.
    mutable int newCount = 0;
};

struct DocumentManager::Entry {
    std::unique_ptr<services::Document> document;
    const Type* type = nullptr;
    QPointer<QMdiSubWindow> window;
    QPointer<QWidget> view;
};

namespace {

// Relative paths resolve against the current directory, and "." and ".." are removed.
QString fullPath(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// An empty path never matches, so untitled new documents are never taken as already open. When
// both files exist, symbolic links are resolved before comparing.
bool samePath(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists()) {
        return first.canonicalFilePath() == second.canonicalFilePath();
    }
    return fullPath(a) == fullPath(b);
}

bool hasExtension(const QString& path, const QString& extension) {
    return path.endsWith(extension, Qt::CaseInsensitive);
}

// The registered filters name extensions as "(*.Grf)"; file names on Linux are
// case-sensitive, so the dialog also lists the lower- and upper-case spellings.
QString dialogFilter(const QString& filterName) {
    // Example: "Files (*.Grf)" becomes "Files (*.Grf *.grf *.GRF)". The last parentheses are used,
    // duplicate spellings are kept once, and a name without a well-formed pair is returned
    // unchanged.
    const qsizetype open = filterName.lastIndexOf('(');
    const qsizetype close = filterName.lastIndexOf(')');
    if (open < 0 || close < open) {
        return filterName;
    }
    QStringList patterns;
    for (const QString& pattern : filterName.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts)) {
        for (const QString& spelling : {pattern, pattern.toLower(), pattern.toUpper()}) {
            if (!patterns.contains(spelling)) {
                patterns << spelling;
            }
        }
    }
    return filterName.left(open + 1) + patterns.join(' ') + filterName.mid(close);
}

} // namespace

DocumentManager::DocumentManager(QObject* parent) : QObject(parent) {}

DocumentManager::~DocumentManager() {
    // Views go before their documents: a view may still look at its document
    // while it is being destroyed.
    for (auto& entry : m_entries) {
        // The filter is removed before the window goes, so events sent during the deletion no
        // longer reach this half-destroyed manager. The MDI window owns its view, so deleting the
        // window nulls entry->view, and the delete below then does nothing. The documents are
        // destroyed afterwards with m_entries.
        if (entry->window) {
            entry->window->removeEventFilter(this);
            delete entry->window;
        }
        delete entry->view;
    }
}

void DocumentManager::addTemplate(services::DocumentTemplate documentTemplate, ChildWindow window) {
    auto type = std::make_unique<Type>();
    type->documentTemplate = std::move(documentTemplate);
    type->window = window;
    // Each Type is kept behind unique_ptr so that Entry::type and the pointers from templates()
    // stay valid while the vector grows.
    m_types.push_back(std::move(type));
}

std::vector<const services::DocumentTemplate*> DocumentManager::templates() const {
    std::vector<const services::DocumentTemplate*> list;
    for (const auto& type : m_types) {
        list.push_back(&type->documentTemplate);
    }
    return list;
}

const services::DocumentTemplate* DocumentManager::templateFor(const QString& path) const {
    const Type* type = typeFor(path);
    return type ? &type->documentTemplate : nullptr;
}

const DocumentManager::Type* DocumentManager::typeFor(const QString& path) const {
    for (const auto& type : m_types) {
        // Types are tried in registration order, so when two extensions could both match, the
        // earlier type wins.
        if (hasExtension(path, type->documentTemplate.extension)) {
            return type.get();
        }
    }
    return nullptr;
}

const DocumentManager::Type*
DocumentManager::typeOf(const services::DocumentTemplate& documentTemplate) const {
    for (const auto& type : m_types) {
        // The match is by address, so only a template obtained from templates() is found; a copy
        // gives nullptr.
        if (&type->documentTemplate == &documentTemplate) {
            return type.get();
        }
    }
    return nullptr;
}

void DocumentManager::setArea(QMdiArea* area) {
    m_area = area;
}

void DocumentManager::setOpenedHook(std::function<void(services::Document&)> hook) {
    m_openedHook = std::move(hook);
}

services::Document* DocumentManager::newDocument(const services::DocumentTemplate& documentTemplate,
                                                 const QString& title) {
    const Type* type = typeOf(documentTemplate);
    if (!type || !type->documentTemplate.create) {
        return nullptr;
    }
    std::unique_ptr<services::Document> document = type->documentTemplate.create();
    if (!document || !document->createNew()) {
        return nullptr;
    }
    // The counter moves only for untitled documents whose createNew() succeeded, so the first
    // becomes documentName followed by 1.
    document->setTitle(title.isEmpty()
                           ? QString("%1%2").arg(type->documentTemplate.documentName).arg(++type->newCount)
                           : title);
    return show(std::move(document), *type);
}

services::Document* DocumentManager::openDocument(const QString& path) {
    for (const auto& entry : m_entries) {
        // The check for an already open document comes before the type and file checks, so an open
        // document is activated even if its file has since gone.
        if (samePath(entry->document->path(), path)) {
            if (m_area && entry->window) {
                m_area->setActiveSubWindow(entry->window);
            }
            return entry->document.get();
        }
    }
    const Type* type = typeFor(path);
    if (!type || !type->documentTemplate.create) {
        services::tell(services::OPEN_ERROR_CAPTION, QString("%1\nThis kind of file cannot be opened.").arg(path),
                       core::NoticeIcon::Error);
        return nullptr;
    }
    // isFile() also rejects a directory named like a document.
    if (!QFileInfo(path).isFile()) {
        services::tell(services::OPEN_ERROR_CAPTION, QString("%1\nThe file was not found.").arg(path),
                       core::NoticeIcon::Error);
        return nullptr;
    }
    const QString opened = fullPath(path);
    std::unique_ptr<services::Document> document;
    // A document reports its own failures; anything it throws is still the
    // operator's to know about, and must not end the program.
    try {
        document = type->documentTemplate.create();
        if (!document || !document->load(opened)) {
            return nullptr;
        }
    } catch (const std::exception& error) {
        services::tell(services::OPEN_ERROR_CAPTION, QString::fromLocal8Bit(error.what()), core::NoticeIcon::Error);
        return nullptr;
    } catch (...) {
        services::tell(services::OPEN_ERROR_CAPTION, "Unknown error type", core::NoticeIcon::Error);
        return nullptr;
    }
    // What the document found while loading (a repaired file) may leave it
    // modified; that is its own decision.
    document->setPath(opened);
    // The hook runs after show, so it can already find the document's window and view. Exceptions
    // from show or the hook are not caught here.
    services::Document* shown = show(std::move(document), *type);
    rememberRecent(opened);
    if (m_openedHook) {
        m_openedHook(*shown);
    }
    return shown;
}

services::Document* DocumentManager::openWithPrompt() {
    QStringList filters;
    for (const auto& type : m_types) {
        filters << dialogFilter(type->documentTemplate.filterName);
    }
    filters << "All Files (*)";
    const std::optional<QString> path =
        services::Prompts::current().openFile("Open", filters.join(";;"), QString());
    return path ? openDocument(*path) : nullptr;
}

bool DocumentManager::save(services::Document& document) {
    if (document.path().isEmpty()) {
        return saveAs(document);
    }
    // When store() fails, the document stays modified and the recent-file list is unchanged.
    if (!document.store(document.path())) {
        return false;
    }
    document.setModified(false);
    rememberRecent(document.path());
    return true;
}

bool DocumentManager::saveAs(services::Document& document) {
    const Entry* entry = entryOf(document);
    const Type* type = entry ? entry->type : nullptr;
    // An untitled document proposes its title as the file name.
    const QString proposed = document.path().isEmpty() ? document.title() : document.path();
    const QString filter = type ? dialogFilter(type->documentTemplate.filterName) : QString("All Files (*)");
    std::optional<QString> chosen = services::Prompts::current().saveFile("Save As", filter, proposed);
    if (!chosen) {
        return false;
    }
    QString path = fullPath(*chosen);
    // The type's extension is added only when the chosen name has no suffix at all, so "plant"
    // gets it and "plant.txt" is kept as typed.
    if (type && QFileInfo(path).suffix().isEmpty()) {
        path += type->documentTemplate.extension;
    }
    if (!document.store(path)) {
        return false;
    }
    // The path changes only after a successful store, so a failed Save As keeps the old path.
    document.setPath(path);
    document.setModified(false);
    rememberRecent(path);
    return true;
}

bool DocumentManager::close(services::Document& document) {
    Entry* entry = entryOf(document);
    if (!entry || !document.canClose()) {
        return false;
    }
    if (document.isModified()) {
        const core::NoticeAnswer answer =
            services::ask(services::PROGRAM_TITLE, QString("Save changes to %1?").arg(document.title()),
                          core::NoticeButtons::YesNoCancel, core::NoticeIcon::Warning);
        // Yes goes through save(), which may open Save As; cancelling there also keeps the
        // document open. No closes it and discards the changes.
        if (answer == core::NoticeAnswer::Cancel || (answer == core::NoticeAnswer::Yes && !save(document))) {
            return false;
        }
    }
    remove(*entry, false);
    return true;
}

void DocumentManager::remove(Entry& entry, bool withoutQuestions) {
    // The entry must belong to m_entries; found is dereferenced without a check.
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const auto& candidate) { return candidate.get() == &entry; });
    // The entry is moved out before it is erased, so its document lives on while its window is
    // torn down and it is told of the close.
    std::unique_ptr<Entry> closing = std::move(*found);
    m_entries.erase(found);
    if (closing->window) {
        closing->window->removeEventFilter(this);
        if (m_area) {
            m_area->removeSubWindow(closing->window);
        }
        delete closing->window;
    }
    delete closing->view;
    if (withoutQuestions) {
        closing->document->closedWithoutQuestions();
    } else {
        closing->document->closed();
    }
    closing.reset();
    emit documentsChanged();
}

bool DocumentManager::closeAll() {
    while (!m_entries.empty()) {
        // The front is taken each time because a successful close removes it; the loop stops at
        // the first document that stays open.
        if (!close(*m_entries.front()->document)) {
            return false;
        }
    }
    return true;
}

QStringList DocumentManager::closeAllWithoutQuestions() {
    QStringList unsaved;
    while (!m_entries.empty()) {
        Entry& entry = *m_entries.front();
        if (entry.document->isModified()) {
            // The title is read before remove(), which destroys the document.
            unsaved << entry.document->title();
        }
        remove(entry, true);
    }
    return unsaved;
}

QList<services::Document*> DocumentManager::documents() const {
    QList<services::Document*> list;
    for (const auto& entry : m_entries) {
        list << entry->document.get();
    }
    return list;
}

services::Document* DocumentManager::activeDocument() const {
    if (!m_area) {
        return nullptr;
    }
    const QMdiSubWindow* current = m_area->currentSubWindow();
    for (const auto& entry : m_entries) {
        // currentSubWindow() may be null, for example when no window exists; then no entry
        // matches.
        if (current && entry->window == current) {
            return entry->document.get();
        }
    }
    return nullptr;
}

QMdiSubWindow* DocumentManager::windowOf(const services::Document& document) const {
    const Entry* entry = entryOf(document);
    return entry ? entry->window.data() : nullptr;
}

QWidget* DocumentManager::viewOf(const services::Document& document) const {
    const Entry* entry = entryOf(document);
    return entry ? entry->view.data() : nullptr;
}

bool DocumentManager::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close) {
        return QObject::eventFilter(watched, event);
    }
    for (const auto& entry : m_entries) {
        if (entry->window == watched) {
            // The close box asks; the document decides. The window cannot be
            // destroyed inside its own close event, so the procedure runs
            // right after it.
            event->ignore();
            // The guard makes the queued call do nothing if the document is closed some other way
            // before the call runs.
            QPointer<services::Document> document(entry->document.get());
            QMetaObject::invokeMethod(
                this,
                [this, document] {
                    if (document) {
                        close(*document);
                    }
                },
                Qt::QueuedConnection);
            // Returning true consumes the event, so the window stays open unless close() removes
            // it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

services::Document* DocumentManager::show(std::unique_ptr<services::Document> document, const Type& type) {
    // Listed before its window exists, so that whoever hears of the window's
    // activation finds the document behind it.
    m_entries.push_back(std::make_unique<Entry>());
    Entry& entry = *m_entries.back();
    services::Document* shown = document.get();
    entry.document = std::move(document);
    entry.type = &type;
    QWidget* view = shown->createView(nullptr);
    // A document without a view still gets an empty widget, so every entry has a window to close.
    entry.view = view ? view : new QWidget;
    if (m_area) {
        QMdiSubWindow* window = m_area->addSubWindow(entry.view);
        entry.window = window;
        window->setWindowTitle(shown->title());
        window->installEventFilter(this);
        // Using the window as context ends the connection when the window is destroyed.
        connect(shown, &services::Document::titleChanged, window,
                [window, shown] { window->setWindowTitle(shown->title()); });
        if (type.window == ChildWindow::Maximised) {
            window->showMaximized();
        } else {
            window->show();
        }
        m_area->setActiveSubWindow(window);
    }
    emit documentsChanged();
    return shown;
}

DocumentManager::Entry* DocumentManager::entryOf(const services::Document& document) const {
    for (const auto& entry : m_entries) {
        if (entry->document.get() == &document) {
            return entry.get();
        }
    }
    return nullptr;
}

void DocumentManager::rememberRecent(const QString& path) {
    // Settings are updated first, so listeners of the signal read the new list.
    services::AppSettings::addRecentFile(path);
    emit recentFilesChanged();
}

} // namespace gui::app
