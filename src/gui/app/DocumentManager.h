#pragma once
// The documents of the multiple-document window: the registered document
// types, and File New, Open, Save, Save As and Close for each document through
// the Document interface. Each document shows its one view in its own child
// window of the main window's MDI area; the recent-file list follows every
// open and save.
#include "gui/services/Document.h"
#include "gui/services/DocumentTemplate.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QMdiArea;
class QMdiSubWindow;

namespace gui::app {

// How a type's child window opens.
enum class ChildWindow { Normal, Maximised };

class DocumentManager : public QObject {
    Q_OBJECT
public:
    explicit DocumentManager(QObject* parent = nullptr);
    ~DocumentManager() override;

    // Types in registration order, which is also the order of the open
    // dialog's filters.
    void addTemplate(services::DocumentTemplate documentTemplate, ChildWindow window = ChildWindow::Normal);
    std::vector<const services::DocumentTemplate*> templates() const;
    // The type whose extension `path` ends with, compared without regard to
    // case; nullptr when none.
    const services::DocumentTemplate* templateFor(const QString& path) const;

    // The area the views are shown in; set once by the main window.
    void setArea(QMdiArea* area);
    QMdiArea* area() const { return m_area; }

    // Runs after every document opened from a file, whoever asked for it
    // (Open, the recent-file list, the command line, auto-open).
    void setOpenedHook(std::function<void(services::Document&)> hook);

    // A new document of `type`, titled `title` ("Graphics1" and on when
    // empty), shown in its window; nullptr when the type cannot be created new
    // (the document has told the operator why).
    services::Document* newDocument(const services::DocumentTemplate& type, const QString& title = {});
    // Opens `path`, or activates its window when it is already open; nullptr
    // when it could not be opened (the operator has been told).
    services::Document* openDocument(const QString& path);
    // File > Open: asks for a file, then opens it.
    services::Document* openWithPrompt();
    // File > Save and Save As; false when nothing was written.
    bool save(services::Document& document);
    bool saveAs(services::Document& document);
    // Closes after the document's own check and the "Save changes to %1?"
    // question; false when the document stays open.
    bool close(services::Document& document);
    // Closes every document in turn; false as soon as one stays open.
    bool closeAll();
    // Closes every document at once, asking nothing and saving nothing (the
    // program's end on a signal); the titles of those whose changes were not
    // saved.
    QStringList closeAllWithoutQuestions();

    QList<services::Document*> documents() const;
    // The document of the current child window; nullptr when none.
    services::Document* activeDocument() const;
    QMdiSubWindow* windowOf(const services::Document& document) const;
    QWidget* viewOf(const services::Document& document) const;

signals:
    void documentsChanged();
    void recentFilesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry;
    struct Type;

    services::Document* show(std::unique_ptr<services::Document> document, const Type& type);
    Entry* entryOf(const services::Document& document) const;
    const Type* typeFor(const QString& path) const;
    const Type* typeOf(const services::DocumentTemplate& type) const;
    void rememberRecent(const QString& path);
    // Takes the document's window and view away and tells the document.
    void remove(Entry& entry, bool withoutQuestions);

    QMdiArea* m_area = nullptr;
    std::vector<std::unique_ptr<Type>> m_types;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::function<void(services::Document&)> m_openedHook;
};

} // namespace gui::app
