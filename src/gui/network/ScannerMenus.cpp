/*
 * Creates the scanner menu's actions once, as children of this object, each tagged with a
 * commandId property. Each action is wired to the view, and most act on whatever icon is selected
 * when they fire. updateCommands greys the commands whose File Editor or data windows are not
 * built, and runs again each time the scanner menu opens. Each open function makes a fresh menu
 * owned by the icon and deleted on close. It fills the menu with the shared actions or with text
 * lines and pops it up at a fixed offset below the icon's top-left corner.
 */
#include "gui/network/ScannerMenus.h"

#include "core/network/ScannerReason.h"
#include "gui/network/FileEditorHost.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommView.h"
#include "gui/network/NetworkEditCommands.h"
#include "gui/network/ReplaceScanner.h"
#include "gui/widgets/CommandAvailability.h"

#include <QAction>
#include <QMenu>

namespace gui::network {

namespace {

// How far below the icon's top-left corner the menus open.
constexpr int SCANNER_MENU_BELOW = 28;
constexpr int OTHER_MENUS_BELOW = 12;

// File A to File D take this id and the next three, so File C carries 32809.
constexpr int FILE_A_COMMAND = 32807;

// Copies the bytes into a std::string for fromStdString, which reads them as UTF-8.
QString text(std::string_view bytes) {
    return QString::fromStdString(std::string(bytes));
}

} // namespace

ScannerMenus::ScannerMenus(GrfCommView& view) : QObject(&view), m_view(view) {
    setObjectName("scannerMenus");
    m_setupProgram = makeAction("Setup/Program", "actionSetupProgram", 32843);
    connect(m_setupProgram, &QAction::triggered, &m_view, &GrfCommView::setupProgram);
    for (int i = 0; i < 4; ++i) {
        // Index 0 to 3 gives 'A' to 'D', used in the caption, the object name (e.g.
        // "actionViewFileA") and the command id.
        const char letter = static_cast<char>('A' + i);
        const QByteArray name = QByteArray("actionViewFile") + letter;
        QAction* file = makeAction(QString("File %1").arg(letter), name.constData(), FILE_A_COMMAND + i);
        connect(file, &QAction::triggered, this, [this, letter] {
            // The icon is looked up when the action fires; with no icon selected the action does
            // nothing.
            if (FlameIcon* icon = m_view.selectedIcon()) {
                icon->showFile(letter);
            }
        });
        m_files[static_cast<std::size_t>(i)] = file;
    }
    m_flameFrequency = makeAction("Flame Frequency", "actionFlameFrequency", 32792);
    // The id passed to scannerCommand matches the action's commandId.
    connect(m_flameFrequency, &QAction::triggered, this, [this] { m_view.scannerCommand(32792); });
    m_currentStatus = makeAction("Current Status", "actionCurrentStatus", 32794);
    connect(m_currentStatus, &QAction::triggered, this, [this] { m_view.scannerCommand(32794); });
    m_refreshConnection = makeAction("Refresh Connection", "actionRefreshConnection", 32956);
    connect(m_refreshConnection, &QAction::triggered, &m_view, &GrfCommView::refreshConnection);
    // No menu of the design carries Replace Scanner; it acts on one scanner,
    // so it sits with the other commands of the scanner's own menu.
    m_replaceScanner = makeAction("Replace Scanner...", "actionReplaceScanner", 32975);
    // replaceScanner() is fetched when the action fires, so start() acts on the view's current
    // selection.
    connect(m_replaceScanner, &QAction::triggered, this, [this] { m_view.replaceScanner().start(); });
    m_signalBarBottom = makeAction("Signal Bar Bottom...", "actionSignalBarBottom", 32929);
    connect(m_signalBarBottom, &QAction::triggered, this, [this] { m_view.editing().signalBarBottom(); });
    // Run once here so the actions carry the right state even before any menu opens.
    updateCommands();
}

void ScannerMenus::updateCommands() {
    const bool editorBuilt = FileEditorHost::factoryInstalled();
    widgets::setBuilt(*m_setupProgram, editorBuilt);
    // The replacement works through a File Editor of its own.
    widgets::setBuilt(*m_replaceScanner, editorBuilt);
    // The enabled state is touched only when the editor is built, so an unbuilt command keeps the
    // state setBuilt gave it.
    if (editorBuilt) {
        m_setupProgram->setEnabled(!m_view.fileEditorHost().shown());
    }
    const bool windowsBuilt = FlameIcon::dataWindowsBuilt();
    // All four file commands and the next two depend on the data windows alone.
    for (QAction* command : m_files) {
        widgets::setBuilt(*command, windowsBuilt);
    }
    widgets::setBuilt(*m_flameFrequency, windowsBuilt);
    widgets::setBuilt(*m_currentStatus, windowsBuilt);
}

QAction* ScannerMenus::makeAction(const QString& text, const char* objectName, int commandId) {
    auto* action = new QAction(text, this);
    action->setObjectName(objectName);
    action->setProperty("commandId", commandId);
    return action;
}

QAction* ScannerMenus::fileAction(char letter) const {
    // 'C' gives index 2; anything outside 'A' to 'D', lowercase included, gives nullptr.
    const int index = letter - 'A';
    return index >= 0 && index < 4 ? m_files[static_cast<std::size_t>(index)] : nullptr;
}

QMenu* ScannerMenus::popup(FlameIcon& icon, const char* objectName) {
    // Owned by the icon, as the menu's owner window is the icon.
    auto* menu = new QMenu(&icon);
    menu->setObjectName(objectName);
    // The menu is deleted after it closes, so each opening builds a new one; the shared actions
    // survive because this object owns them.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTipsVisible(true);
    return menu;
}

void ScannerMenus::openBelow(QMenu& menu, FlameIcon& icon, int below) {
    // The offset is in the icon's coordinates, mapped to the screen; popup returns at once without
    // waiting for a choice.
    menu.popup(icon.mapToGlobal(QPoint(0, below)));
}

QMenu* ScannerMenus::openScannerMenu(FlameIcon& icon) {
    QMenu* menu = popup(icon, "menu144");
    menu->setTitle("Scanner");
    // Refreshes availability before adding the actions, so the menu shows the current state.
    updateCommands();
    menu->addAction(m_setupProgram);
    // The submenu is owned by the menu and goes away with it.
    QMenu* files = menu->addMenu("View Scanner File");
    files->setObjectName("menuViewScannerFile");
    files->setToolTipsVisible(true);
    for (QAction* file : m_files) {
        files->addAction(file);
    }
    menu->addAction(m_flameFrequency);
    menu->addAction(m_currentStatus);
    menu->addAction(m_refreshConnection);
    menu->addAction(m_replaceScanner);
    menu->addSeparator();
    menu->addAction(m_signalBarBottom);
    openBelow(*menu, icon, SCANNER_MENU_BELOW);
    return menu;
}

QMenu* ScannerMenus::openMessagesMenu(FlameIcon& icon) {
    const core::network::FlameState state = icon.poll().flameState();
    // Any other flame state returns nullptr before a menu is created.
    if (state != core::network::FlameState::Off && state != core::network::FlameState::CriticalFault) {
        return nullptr;
    }
    const core::network::ScannerMessagesMenu content =
        core::network::scannerMessagesMenu(icon.poll().status(), icon.reasonText().toStdString());
    // The content's menu id becomes the object name, e.g. 223 gives "menu223".
    const QByteArray name = "menu" + QByteArray::number(content.menuId);
    QMenu* menu = popup(icon, name.constData());
    menu->setTitle(text(core::network::SCANNER_MESSAGES_TITLE));
    menu->addAction(text(content.heading));
    menu->addAction(QString::fromStdString(content.line));
    openBelow(*menu, icon, OTHER_MENUS_BELOW);
    return menu;
}

QMenu* ScannerMenus::openTemperatureMenu(FlameIcon& icon) {
    QMenu* menu = popup(icon, "menu224");
    menu->setTitle(text(core::network::SCANNER_MESSAGES_TITLE));
    menu->addAction(text(core::network::TEMPERATURE_MENU_LINE));
    openBelow(*menu, icon, OTHER_MENUS_BELOW);
    return menu;
}

} // namespace gui::network
