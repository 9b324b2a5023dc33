/*
 * Builds the main window's menu bar and keeps it in step with the MDI area and the document
 * manager. The constructor hands the area to the documents, builds six menus through addCommand,
 * and connects subwindow activation and document changes to the update methods. Whenever a
 * subwindow becomes current, takeViewCommands first undoes what the previous view added, then
 * merges the new view's menus and actions. Each change is recorded in the four
 * m_view/m_forwarded/m_silenced members so releaseViewCommands can reverse it. The recent-file and
 * window-list items are rebuilt from scratch each time, and the previous ones are deleted.
 */
#include "gui/app/SptMainFrame.h"

#include "gui/analysis/ChangeRecordDia.h"
#include "gui/analysis/FlameFrequencyPlaybackDialog.h"
#include "gui/app/AppCommands.h"
#include "gui/app/DocumentManager.h"
#include "gui/app/Manuals.h"
#include "gui/services/AppSettings.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"
#include "gui/widgets/AboutDia.h"

#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStandardPaths>

#include <functional>

namespace gui::app {

namespace {

// Takes the title by value so the caller's string is not changed, which lets "&View" and "View"
// compare equal. A doubled "&&" loses both characters.
QString withoutMnemonics(QString title) {
    return title.remove('&');
}

} // namespace

SptMainFrame::SptMainFrame(AppCommands& commands, DocumentManager& documents, bool simulated, QWidget* parent)
    : QMainWindow(parent), m_commands(commands), m_documents(documents), m_area(new QMdiArea) {
    setObjectName("SptMainFrame");
    setWindowTitle(services::PROGRAM_TITLE);
    m_area->setObjectName("mdiArea");
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);
    m_documents.setArea(m_area);

    buildFileMenu();
    buildViewMenu();
    buildSetupMenu(simulated);
    buildCommunicationMenu();
    buildWindowMenu();
    buildHelpMenu();

    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        takeViewCommands(window);
        updateDocumentActions();
    });
    connect(&m_documents, &DocumentManager::documentsChanged, this, &SptMainFrame::updateDocumentActions);
    connect(&m_documents, &DocumentManager::recentFilesChanged, this, &SptMainFrame::updateRecentFiles);
    updateRecentFiles();
    updateSetupChecks();
    updateDocumentActions();
}

SptMainFrame::~SptMainFrame() {
    // Destroying the windows below activates and closes child windows; this
    // object is no longer there to hear of it.
    disconnect(m_area, nullptr, this, nullptr);
    disconnect(&m_documents, nullptr, this, nullptr);
    // The views' silenced shortcuts are restored, and this window's separators are taken out of
    // the menus, while the views still exist. The area is withdrawn from the documents before it
    // is destroyed with this window.
    releaseViewCommands();
    m_documents.setArea(nullptr);
}

// Only direct children are searched. That finds actions made by addCommand and updateRecentFiles,
// which are parented to this, but not window-list items, which are parented to the Window menu.
QAction* SptMainFrame::action(const QString& objectName) const {
    return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

// For example, "&New\tCtrl+N" gives the label "&New" and the shortcut Ctrl+N, while "Save &As..."
// has no tab and so gets no shortcut.
QAction* SptMainFrame::addCommand(QMenu* menu, const QString& text, const char* objectName, int commandId) {
    // The menu text carries its shortcut after a tab, as the program's menus
    // have always been written.
    const qsizetype tab = text.indexOf('\t');
    auto* command = new QAction(tab < 0 ? text : text.left(tab), this);
    if (tab >= 0) {
        command->setShortcut(QKeySequence(text.mid(tab + 1)));
    }
    command->setObjectName(objectName);
    command->setProperty("commandId", commandId);
    menu->addAction(command);
    return command;
}

void SptMainFrame::buildFileMenu() {
    m_fileMenu = menuBar()->addMenu("&File");
    m_fileMenu->setObjectName("menuFile");
    connect(addCommand(m_fileMenu, "&New\tCtrl+N", "actionNew", 57600), &QAction::triggered, &m_commands,
            &AppCommands::fileNew);
    connect(addCommand(m_fileMenu, "&Open...\tCtrl+O", "actionOpen", 57601), &QAction::triggered, &m_commands,
            &AppCommands::fileOpen);
    // Close, Save and Save As act only on the active document. updateDocumentActions disables them
    // when there is none.
    connect(addCommand(m_fileMenu, "&Close", "actionClose", 57602), &QAction::triggered, this, [this] {
        if (services::Document* document = m_documents.activeDocument()) {
            m_documents.close(*document);
        }
    });
    connect(addCommand(m_fileMenu, "&Save\tCtrl+S", "actionSave", 57603), &QAction::triggered, this, [this] {
        if (services::Document* document = m_documents.activeDocument()) {
            m_documents.save(*document);
        }
    });
    connect(addCommand(m_fileMenu, "Save &As...", "actionSaveAs", 57604), &QAction::triggered, this, [this] {
        if (services::Document* document = m_documents.activeDocument()) {
            m_documents.saveAs(*document);
        }
    });
    m_fileMenu->addSeparator();
    connect(addCommand(m_fileMenu, "Demo Scanner at Address 1", "actionDemoScanner", 32856),
            &QAction::triggered, &m_commands, &AppCommands::demoScanner);
    m_fileMenu->addSeparator();
    connect(addCommand(m_fileMenu, "&Print...\tCtrl+P", "actionPrint", 57607), &QAction::triggered, this,
            [this] {
                // operator[] adds an empty entry when no view forwarded a print action, and
                // updateDocumentActions treats that entry as absent. The QPointer also turns into
                // null if the view's action was deleted.
                if (const QPointer<QAction> print = m_forwarded["actionPrint"]) {
                    print->trigger();
                }
            });
    connect(addCommand(m_fileMenu, "P&rint Setup...", "actionPrintSetup", 57606), &QAction::triggered,
            &m_commands, &AppCommands::printSetup);
    // The two separators bracket the recent-file list. Recent items are inserted before
    // m_exitSeparator, and m_recentSeparator is hidden when the list is empty, so only one line
    // shows above Exit.
    m_recentSeparator = m_fileMenu->addSeparator();
    m_exitSeparator = m_fileMenu->addSeparator();
    // Exit goes through closeEvent, so the documents' save questions can still stop it.
    connect(addCommand(m_fileMenu, "E&xit", "actionExit", 57665), &QAction::triggered, this, &QWidget::close);
}

void SptMainFrame::buildViewMenu() {
    QMenu* menu = menuBar()->addMenu("&View");
    menu->setObjectName("menuView");
    connect(addCommand(menu, "&Flame Frequency Replay File (.fsr)", "actionFlameFrequencyReplayFile", 32850),
            &QAction::triggered, this, [this] {
                analysis::FlameFrequencyPlaybackDialog::run(
                    QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), this);
            });
    // A command of this program's own, without a command id of the old menus.
    connect(addCommand(menu, "&Change Record...", "actionChangeRecord", 0), &QAction::triggered, this,
            [this] { analysis::ChangeRecordDia::open({}, this); });
}

void SptMainFrame::buildSetupMenu(bool simulated) {
    QMenu* menu = menuBar()->addMenu("&Setup");
    menu->setObjectName("menuSetup");
    QAction* search = addCommand(menu, "&Find USB Adapter COM Port", "actionFindUsbAdapterComPort", 32950);
    connect(search, &QAction::triggered, &m_commands, &AppCommands::findUsbAdapter);
    QAction* manual =
        addCommand(menu, "&Manually Set USB Adapter COM Port", "actionManuallySetUsbAdapterComPort", 32832);
    connect(manual, &QAction::triggered, &m_commands, &AppCommands::manuallySetPort);
    // A simulated run's port is its own simulated line, which ends with the
    // run: it must not take the adapter's place in the settings.
    search->setEnabled(!simulated);
    manual->setEnabled(!simulated);
    connect(addCommand(menu, "Set &Password", "actionSetPassword", 32837), &QAction::triggered, &m_commands,
            &AppCommands::setPasswordCommand);
    menu->addSeparator();

    // Each entry makes one submenu with a checkable Enable/Disable pair. set receives true for the
    // Enable item and false for the Disable item.
    struct Pair {
        const char* title;
        const char* menuName;
        const char* enableName;
        int enableId;
        const char* disableName;
        int disableId;
        std::function<void(bool)> set;
    };
    const Pair pairs[] = {
        {"&Log File", "menuLogFile", "actionLogFileEnable", 32918, "actionLogFileDisable", 32920,
         [this](bool on) { m_commands.setLogEnabledAtStart(on); }},
        {"&Auto-open Last Scanner Network", "menuAutoOpen", "actionAutoOpenEnable", 32913,
         "actionAutoOpenDisable", 32914, [this](bool on) { m_commands.setAutoOpenPrevious(on); }},
    };
    for (const Pair& pair : pairs) {
        QMenu* submenu = menu->addMenu(pair.title);
        submenu->setObjectName(pair.menuName);
        QAction* enable = addCommand(submenu, "&Enable At Program Start", pair.enableName, pair.enableId);
        QAction* disable = addCommand(submenu, "&Disable At Program Start", pair.disableName, pair.disableId);
        for (QAction* item : {enable, disable}) {
            item->setCheckable(true);
            // updateSetupChecks re-reads the stored flags after set, which also undoes Qt's own
            // toggling. For example, clicking an already checked Enable unchecks it in Qt, and it
            // is then checked again.
            connect(item, &QAction::triggered, this, [this, item, enable, set = pair.set] {
                set(item == enable);
                updateSetupChecks();
            });
        }
    }
}

void SptMainFrame::buildCommunicationMenu() {
    QMenu* menu = menuBar()->addMenu("&Communication");
    menu->setObjectName("menuCommunication");
    connect(addCommand(menu, "&Find Connected Scanners", "actionFindConnectedScanners", 32849),
            &QAction::triggered, &m_commands, &AppCommands::findConnectedScannersCommand);
    connect(addCommand(menu, "&Set Scanner Address", "actionSetScannerAddress", 32855), &QAction::triggered,
            &m_commands, &AppCommands::setScannerAddress);
    menu->addSeparator();
    connect(addCommand(menu, "Communication &Statistics", "actionCommunicationStatistics", 32777),
            &QAction::triggered, &m_commands, &AppCommands::communicationStatistics);
}

void SptMainFrame::buildWindowMenu() {
    m_windowMenu = menuBar()->addMenu("&Window");
    m_windowMenu->setObjectName("menuWindow");
    connect(addCommand(m_windowMenu, "&Cascade Windows", "actionCascadeWindows", 57650), &QAction::triggered,
            m_area, &QMdiArea::cascadeSubWindows);
    connect(addCommand(m_windowMenu, "&Tile Windows", "actionTileWindows", 57651), &QAction::triggered,
            m_area, &QMdiArea::tileSubWindows);
    m_windowListSeparator = m_windowMenu->addSeparator();
    // The window list is rebuilt each time the menu is about to open, and once here so it starts
    // out consistent.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &SptMainFrame::updateWindowMenu);
    updateWindowMenu();
}

void SptMainFrame::buildHelpMenu() {
    QMenu* menu = menuBar()->addMenu("&Help");
    menu->setObjectName("menuHelp");
    QMenu* manuals = menu->addMenu("User Manuals");
    manuals->setObjectName("menuUserManuals");
    const struct {
        const char* text;
        const char* name;
        int id;
        Manual manual;
    } manualCommands[] = {
        {"Talvo Sofware User Manual", "actionSoftwareUserManual", 32961, Manual::Software},
        {"Talvo3 User Manual", "actionTalvo3UserManual", 32980, Manual::Talvo3},
        {"Talvo2 MB User Manual", "actionTalvo2MbUserManual", 32943, Manual::Talvo2Mb},
        {"Talvo2 SB User Manual", "actionTalvo2SbUserManual", 32942, Manual::Talvo2Sb},
    };
    for (const auto& command : manualCommands) {
        // The lambda captures only the manual's value, not the loop's temporary.
        connect(addCommand(manuals, command.text, command.name, command.id), &QAction::triggered, this,
                [manual = command.manual] { openManual(manual); });
    }
    const struct {
        const char* text;
        const char* name;
        int id;
    } webCommands[] = {
        {"Online Manuals (Most up to date. Requires Internet connection)", "actionOnlineManuals", 32966},
        {"Talvo Support", "actionTalvoSupport", 32969},
        {"Check for Newer Versions", "actionCheckForNewerVersions", 32967},
    };
    // All three web commands open the same page through openSupportPage.
    for (const auto& command : webCommands) {
        connect(addCommand(menu, command.text, command.name, command.id), &QAction::triggered, this,
                &openSupportPage);
    }
    menu->addSeparator();
    connect(addCommand(menu, "&About Talvo Software...", "actionAbout", 57664), &QAction::triggered, this,
            &SptMainFrame::showAbout);
}

// action() would return nullptr for an unknown name. These four names are made by buildSetupMenu,
// which the constructor runs before its first call here.
void SptMainFrame::updateSetupChecks() {
    const bool log = m_commands.logEnabledAtStart();
    const bool autoOpen = m_commands.autoOpenPrevious();
    action("actionLogFileEnable")->setChecked(log);
    action("actionLogFileDisable")->setChecked(!log);
    action("actionAutoOpenEnable")->setChecked(autoOpen);
    action("actionAutoOpenDisable")->setChecked(!autoOpen);
}

// Deleting an action also removes it from the File menu, so the list can be rebuilt without
// duplicates.
void SptMainFrame::updateRecentFiles() {
    for (QAction* recent : m_recentActions) {
        delete recent;
    }
    m_recentActions.clear();
    const QStringList files = services::AppSettings::recentFiles();
    for (int i = 0; i < files.size(); ++i) {
        QString shown = QDir::toNativeSeparators(files[i]);
        // A path containing "&" would otherwise turn the following character into a mnemonic. The
        // number in front is the mnemonic instead.
        shown.replace("&", "&&");
        auto* recent = new QAction(QString("&%1 %2").arg(i + 1).arg(shown), this);
        recent->setObjectName(QString("actionRecentFile%1").arg(i + 1));
        // The i-th file gets 57616 + i, so the third one (i = 2) gets 57618.
        recent->setProperty("commandId", 57616 + i);
        connect(recent, &QAction::triggered, this,
                [this, path = files[i]] { m_documents.openDocument(path); });
        // Inserting each item before the same separator keeps them in the order the settings list
        // them.
        m_fileMenu->insertAction(m_exitSeparator, recent);
        m_recentActions.push_back(recent);
    }
    m_recentSeparator->setVisible(!files.isEmpty());
}

void SptMainFrame::closeEvent(QCloseEvent* event) {
    // This is set before closeAll, so closing() is already true while its save questions are open.
    // It is reset when the close is refused, so polling resumes.
    m_closing = true;
    if (m_documents.closeAll()) {
        event->accept();
    } else {
        m_closing = false;
        event->ignore();
    }
}

QStringList SptMainFrame::closeWithoutQuestions() {
    m_closing = true;
    const QStringList unsaved = m_documents.closeAllWithoutQuestions();
    // close() still runs closeEvent, which sets m_closing and calls closeAll on the documents that
    // remain.
    close();
    return unsaved;
}

void SptMainFrame::updateDocumentActions() {
    const services::Document* document = m_documents.activeDocument();
    for (const char* name : {"actionClose", "actionSave", "actionSaveAs"}) {
        action(name)->setEnabled(document != nullptr);
    }
    const auto print = m_forwarded.find("actionPrint");
    // Print is enabled only with an active document and a live print action forwarded by the
    // current view.
    action("actionPrint")->setEnabled(document && print != m_forwarded.end() && print->second);
}

// Old items are deleted and rebuilt, numbered from 1 in the area's order, and the current
// subwindow is checked.
void SptMainFrame::updateWindowMenu() {
    for (QAction* item : m_windowListActions) {
        delete item;
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = m_area->subWindowList();
    m_windowListSeparator->setVisible(!windows.isEmpty());
    for (int i = 0; i < windows.size(); ++i) {
        // The QPointer makes the item do nothing if its subwindow closes before it is picked.
        QPointer<QMdiSubWindow> window = windows[i];
        QString title = window->windowTitle();
        auto* item = new QAction(QString("&%1 %2").arg(i + 1).arg(title.replace("&", "&&")), m_windowMenu);
        item->setCheckable(true);
        item->setChecked(window == m_area->currentSubWindow());
        connect(item, &QAction::triggered, m_area, [this, window] {
            if (window) {
                m_area->setActiveSubWindow(window);
            }
        });
        m_windowMenu->addAction(item);
        m_windowListActions.push_back(item);
    }
}

// Menus added to the bar are only removed, not deleted, because they belong to the view. Of the
// items added to this window's menus, only the separators this object made are deleted; the view's
// own actions are just taken out.
void SptMainFrame::releaseViewCommands() {
    for (const QPointer<QAction>& menu : m_viewMenus) {
        if (menu) {
            menuBar()->removeAction(menu);
        }
    }
    m_viewMenus.clear();
    for (const auto& [menu, item] : m_viewItems) {
        if (menu && item) {
            menu->removeAction(item);
            if (item->parent() == this) {
                delete item;
            }
        }
    }
    m_viewItems.clear();
    // Every action whose shortcut was cleared gets its saved shortcuts back, unless it has been
    // destroyed.
    for (const auto& [command, shortcuts] : m_silenced) {
        if (command) {
            command->setShortcuts(shortcuts);
        }
    }
    m_silenced.clear();
    m_forwarded.clear();
}

void SptMainFrame::takeViewCommands(QMdiSubWindow* window) {
    // Releasing first means switching windows never stacks two views' commands. A null window, or
    // one without a widget, leaves the menus in their plain state.
    releaseViewCommands();
    QWidget* view = window ? window->widget() : nullptr;
    if (!view) {
        return;
    }
    // This snapshot is taken before any view menu is inserted, so only the window's own menus can
    // be merge targets.
    const QList<QMenu*> ownMenus = menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    QMenu* viewMenu = findChild<QMenu*>("menuView");
    // An empty list adds nothing, not even the separator.
    const auto addItems = [this](QMenu* menu, const QList<QAction*>& items) {
        if (items.isEmpty()) {
            return;
        }
        auto* separator = new QAction(this);
        separator->setSeparator(true);
        menu->addAction(separator);
        m_viewItems.emplace_back(menu, separator);
        for (QAction* item : items) {
            menu->addAction(item);
            m_viewItems.emplace_back(menu, item);
        }
    };

    // A view menu whose title matches one of this window's menus, ignoring "&", has its actions
    // appended there after a separator. If several match, the last one wins. Any other view menu
    // is shown as a whole before the Window menu.
    for (QMenu* offered : view->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        QMenu* same = nullptr;
        for (QMenu* own : ownMenus) {
            if (withoutMnemonics(own->title()) == withoutMnemonics(offered->title())) {
                same = own;
            }
        }
        if (same) {
            addItems(same, offered->actions());
        } else {
            m_viewMenus.emplace_back(menuBar()->insertMenu(m_windowMenu->menuAction(), offered));
        }
    }

    QList<QAction*> offered = view->actions();
    const services::Document* document = m_documents.activeDocument();
    if (document) {
        offered << document->viewActions();
    }
    QList<QAction*> forView;
    for (QAction* item : offered) {
        if (!item || item->isSeparator()) {
            continue;
        }
        // For example, a view's "actionPrint" with Ctrl+P is recorded in m_forwarded, its shortcut
        // is saved and cleared, and File > Print with this window's Ctrl+P runs it.
        if (!item->objectName().isEmpty() && action(item->objectName())) {
            // Both shortcuts would be live while the view has the focus, and
            // Qt runs neither of two equal ones: the main window's keeps it.
            m_forwarded[item->objectName()] = item;
            m_silenced.emplace_back(item, item->shortcuts());
            item->setShortcuts({});
        } else {
            forView << item;
        }
    }
    // Actions that keep their own name, or have none, are listed in the View menu after one
    // separator.
    addItems(viewMenu, forView);
}

void SptMainFrame::showAbout() {
    // The dialog lives only for the duration of exec.
    widgets::AboutDia about(SUPPORT_ADDRESS, this);
    connect(&about, &widgets::AboutDia::supportLinkActivated, this, &openSupportPage);
    services::Prompts::current().exec(about);
}

} // namespace gui::app
