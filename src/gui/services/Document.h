#pragma once
// A document of the multiple-document window: one file of one of the program's
// three types, with its one view. The application's document manager creates,
// opens, saves and closes documents through this interface.
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QWidget;

namespace gui::services {

// The captions of a document's failures to read or write its file.
inline constexpr const char* OPEN_ERROR_CAPTION = "File Open Error";
inline constexpr const char* SAVE_ERROR_CAPTION = "File Error Notice";

class Document : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Document() override = default;

    // The path of the file behind the document; empty until it is saved.
    QString path() const { return m_path; }
    void setPath(const QString& path);
    // What the window's title shows: the file name, or the name given to a new
    // document ("temp.grf", "Graphics1").
    QString title() const { return m_title; }
    void setTitle(const QString& title);

    bool isModified() const { return m_modified; }
    void setModified(bool modified);

    // Fresh content for File > New; false when this type cannot be created new
    // (it has told the operator why).
    virtual bool createNew() = 0;
    // Reads `path`; false when it cannot be used (it has told the operator why).
    virtual bool load(const QString& path) = 0;
    // Writes `path`; false when the file could not be written (likewise).
    virtual bool store(const QString& path) = 0;
    // Asked before the document closes, before the usual save question; false
    // keeps it open.
    virtual bool canClose() { return true; }
    // Called once the document is closing for good.
    virtual void closed() {}
    // Called instead of closed() when the program ends without questions (on
    // SIGTERM or SIGINT): the same end, asking nothing. A document whose
    // closed() asks something overrides it.
    virtual void closedWithoutQuestions() { closed(); }
    // The document's one view, owned by the caller.
    virtual QWidget* createView(QWidget* parent) = 0;
    // Commands of the document itself that its view's menus offer beside the
    // view's own (a network's Log File).
    virtual QList<QAction*> viewActions() const { return {}; }

signals:
    void titleChanged();
    void modifiedChanged(bool modified);

private:
    QString m_path;
    QString m_title;
    bool m_modified = false;
};

} // namespace gui::services
