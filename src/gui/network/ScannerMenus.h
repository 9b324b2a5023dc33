#pragma once
// The network window's context menus of one scanner icon: the scanner menu
// (144), the scanner-messages menus (222, 223) and the temperature menu (224).
// Each opens below the icon's top-left corner as a popup owned by the icon
// (object names "menu144" to "menu224") and goes away when closed. The scanner
// menu's commands are lasting actions of the window that act on its selected
// icon, so they can also be run without the menu.
#include <QObject>

#include <array>

class QAction;
class QMenu;

namespace gui::network {

class FlameIcon;
class GrfCommView;

class ScannerMenus : public QObject {
    Q_OBJECT
public:
    explicit ScannerMenus(GrfCommView& view);

    // Menu 144: "Setup/Program" (greyed while the File Editor is shown), the
    // "View Scanner File" popup with "File A" to "File D", "Flame Frequency",
    // "Current Status", "Refresh Connection", "Replace Scanner...", and below a separator the
    // signal-bar bottom command. Commands whose window (the File Editor, the
    // data windows) is not built are greyed as not available yet.
    QMenu* openScannerMenu(FlameIcon& icon);
    // Menu 223 for a critical fault, else 222 with the first-out reason; only
    // while the icon shows flame off or a critical fault (nullptr otherwise).
    QMenu* openMessagesMenu(FlameIcon& icon);
    // Menu 224: the temperature limits.
    QMenu* openTemperatureMenu(FlameIcon& icon);

    QAction* setupProgramAction() const { return m_setupProgram; }
    // 'A' to 'D'.
    QAction* fileAction(char letter) const;
    QAction* flameFrequencyAction() const { return m_flameFrequency; }
    QAction* currentStatusAction() const { return m_currentStatus; }
    QAction* refreshConnectionAction() const { return m_refreshConnection; }
    QAction* replaceScannerAction() const { return m_replaceScanner; }
    QAction* signalBarBottomAction() const { return m_signalBarBottom; }

private:
    // Enables each command whose window exists and greys the others.
    void updateCommands();
    QAction* makeAction(const QString& text, const char* objectName, int commandId);
    QMenu* popup(FlameIcon& icon, const char* objectName);
    static void openBelow(QMenu& menu, FlameIcon& icon, int below);

    GrfCommView& m_view;
    QAction* m_setupProgram;
    std::array<QAction*, 4> m_files{};
    QAction* m_flameFrequency;
    QAction* m_currentStatus;
    QAction* m_refreshConnection;
    QAction* m_replaceScanner;
    QAction* m_signalBarBottom;
};

} // namespace gui::network
