#pragma once
// The File Editor's menu bar. Each command is a QAction with a stable object
// name.
#include "gui/settings/FileEditContext.h"

#include <QObject>

#include <array>
#include <cstddef>

class QAction;
class QMenuBar;
class QWidget;

namespace gui::settings {

// The Settings menu's configuration commands.
enum class ConfigCommand {
    RemoteFileSelect,
    ResponseTimes,
    Current1Gain,
    CalibrateCurrent1,
    Current1Smoothing,
    MapCurrent2,
    CalibrateCurrent2,
    MultipleFuels,
    NoiseFilter,
    Relays,
    SignalLogic,
    UpdateName,
    UpdatePasscode,
    RestorePasscode,
};
inline constexpr std::size_t CONFIG_COMMAND_COUNT = 14;

// The View menu's history reports.
enum class HistoryCommand { Identity, Temperature, Faults, FirstOuts, SaveHistory, SignalLogicCounts };
inline constexpr std::size_t HISTORY_COMMAND_COUNT = 6;

// The Learn menu's setup wizard commands.
enum class LearnCommand { FlameOn, FlameOff, Gain, Results };
inline constexpr std::size_t LEARN_COMMAND_COUNT = 4;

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
    // Backup > Compare with Scanner File.
    QAction* compareScannerFile() const { return m_compareScannerFile; }
    QAction* command(ConfigCommand which) const { return m_commands[static_cast<std::size_t>(which)]; }
    QAction* history(HistoryCommand which) const { return m_history[static_cast<std::size_t>(which)]; }
    QAction* learn(LearnCommand which) const { return m_learn[static_cast<std::size_t>(which)]; }
    // View > Flame Frequency, Flame Signal and Detailed Status.
    QAction* dataWindow(FileEditDataWindow which) const {
        return m_dataWindows[static_cast<std::size_t>(which)];
    }
    // View > Change Record..., filtered to the editor's scanner.
    QAction* changeRecord() const { return m_changeRecord; }

private:
    QMenuBar* m_bar;
    QAction* m_saveScannerFile = nullptr;
    QAction* m_restoreScannerFile = nullptr;
    QAction* m_compareScannerFile = nullptr;
    QAction* m_changeRecord = nullptr;
    std::array<QAction*, 4> m_files{};
    std::array<QAction*, CONFIG_COMMAND_COUNT> m_commands{};
    std::array<QAction*, HISTORY_COMMAND_COUNT> m_history{};
    std::array<QAction*, 3> m_dataWindows{};
    std::array<QAction*, LEARN_COMMAND_COUNT> m_learn{};
};

} // namespace gui::settings
