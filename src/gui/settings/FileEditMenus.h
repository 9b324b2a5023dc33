#pragma once
// The File Editor's menu bar. Each command is a QAction with a stable object
// name; those whose dialogs are not built yet are greyed and say so.
#include <QObject>

#include <array>

class QAction;
class QMenuBar;
class QWidget;

namespace gui::settings {

class FileEditMenus : public QObject {
    Q_OBJECT
public:
    explicit FileEditMenus(QWidget& window);

    QMenuBar* menuBar() const { return m_bar; }
    // Settings > Set Active File > File A to D.
    QAction* setActiveFile(int file) const { return m_files[static_cast<std::size_t>(file)]; }
    // Backup > Save Scanner File and Restore Scanner File.
    QAction* saveScannerFile() const { return m_saveScannerFile; }
    QAction* restoreScannerFile() const { return m_restoreScannerFile; }

private:
    QMenuBar* m_bar;
    QAction* m_saveScannerFile = nullptr;
    QAction* m_restoreScannerFile = nullptr;
    std::array<QAction*, 4> m_files{};
};

} // namespace gui::settings
