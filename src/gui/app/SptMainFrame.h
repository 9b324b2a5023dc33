#pragma once
// The main window: the MDI area that holds the documents' windows, and the
// menus of the application's commands. Every command is a QAction with a
// stable object name and its command number in the property "commandId".
//
// While a document's window is the current one, its view adds its own
// commands: each QMenu that is a direct child of the view is shown in the menu
// bar before the "&Window" menu, or, when its title matches a menu of the main
// window (ignoring "&"), adds its actions to that menu. The view's own actions
// (QWidget::actions()) go into the "&View" menu, except one named like an
// action of the main window ("actionPrint"): that action of the main window
// then runs it, and keeps the shortcut. A network document's "Log File" joins
// the "&View" menu too.
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <map>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace gui::app {

class AppCommands;
class DocumentManager;

class SptMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // `simulated`: this run's port is the simulated line, which the Setup
    // menu's port commands must not replace.
    SptMainFrame(AppCommands& commands, DocumentManager& documents, bool simulated,
                 QWidget* parent = nullptr);
    ~SptMainFrame() override;

    QMdiArea* mdiArea() const { return m_area; }
    // The action of that object name; nullptr when there is none.
    QAction* action(const QString& objectName) const;

    // Brings the check marks of the Setup menu in line with the start-up
    // flags.
    void updateSetupChecks();
    void updateRecentFiles();

    // True from the moment the window is asked to close until the close is
    // refused (at a save question): windows start no new work meanwhile.
    bool closing() const { return m_closing; }
    // File > Exit without questions: every document closes asking nothing
    // and saving nothing, then the window. The titles of the documents whose
    // changes were not saved.
    QStringList closeWithoutQuestions();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* addCommand(QMenu* menu, const QString& text, const char* objectName, int commandId);
    void buildFileMenu();
    void buildViewMenu();
    void buildSetupMenu(bool simulated);
    void buildCommunicationMenu();
    void buildWindowMenu();
    void buildHelpMenu();
    void updateDocumentActions();
    void updateWindowMenu();
    void takeViewCommands(QMdiSubWindow* window);
    void releaseViewCommands();
    void showAbout();

    AppCommands& m_commands;
    DocumentManager& m_documents;
    bool m_closing = false;
    QMdiArea* m_area;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QAction* m_windowListSeparator = nullptr;
    std::vector<QAction*> m_windowListActions;
    QAction* m_recentSeparator = nullptr;
    QAction* m_exitSeparator = nullptr;
    std::vector<QAction*> m_recentActions;
    // What the current view added, taken away when its window stops being
    // the current one: menus in the menu bar, items in the main window's
    // menus, the view's actions that the main window's run (by name) and the
    // shortcuts those had.
    std::vector<QPointer<QAction>> m_viewMenus;
    std::vector<std::pair<QPointer<QMenu>, QPointer<QAction>>> m_viewItems;
    std::map<QString, QPointer<QAction>> m_forwarded;
    std::vector<std::pair<QPointer<QAction>, QList<QKeySequence>>> m_silenced;
};

} // namespace gui::app
