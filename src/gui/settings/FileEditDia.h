#pragma once
// The File Editor: a modeless window on one scanner of a network, showing its
// live status and changing the setpoints of its active file. The pieces each
// do one job: FileEditLink talks to the scanner, FileEditStatusView and
// FileEditControls show and edit, FileEditPermission decides who may change
// what, FileEditCaption words the caption, FileEditMenus holds the commands.
// This class ties them to the network window's tick and its own timers.
#include "core/link/CommMessage.h"
#include "core/protocol/StatusRecord.h"
#include "core/settings/ActiveFileEdit.h"
#include "core/settings/ActiveFileEditRun.h"
#include "core/settings/SettingsImage.h"
#include "gui/settings/ConfigCommandContext.h"
#include "gui/settings/FileEditCaption.h"
#include "gui/settings/FileEditContext.h"
#include "gui/settings/FileEditPermission.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QPushButton;
class QTimer;

namespace gui::settings {

class CommandExchange;
class FileEditBackup;
class FileEditCommands;
class FileEditControls;
class FileEditLink;
class FileEditMenus;
class FileEditStatusView;
class HistoryCommands;
class LearnCommands;

// After this many failed polls in a row the scanner counts as gone.
inline constexpr int POLL_ERROR_LIMIT = 5;

class FileEditDia : public QDialog {
    Q_OBJECT
public:
    explicit FileEditDia(FileEditContext context, QWidget* parent = nullptr);
    // The messages are retired to the port; nothing waits for the worker.
    ~FileEditDia() override;

    bool silent() const { return m_silent; }
    // Silent, the editor asks nothing and leaves its command message to the
    // scanner replacement that made it.
    void setSilent(bool silent) { m_silent = silent; }
    core::protocol::ExchangeProcedure* commandProcedure() const;
    bool programmingEnabled() const { return m_permission.programmingEnabled(); }
    bool painted() const { return m_painted; }

    // The network window's tick: takes the poll's outcome, if any, and asks
    // again.
    void refreshStatus();
    // Programming mode ends from outside (the programming timer, or the
    // network window after the scanner stopped answering).
    void endProgrammingMode();
    // The scanner replacement sets the 4-20 mA #1 smoothing without a dialog.
    void setSmoothingValue(int value);

    // What the window shows, for the network window and for tests.
    int pollErrorCount() const { return m_pollErrors; }
    uint8_t fileNumber() const { return m_file; }
    bool editBusy() const { return m_editBusy; }
    // A command's or the editor's own request is under way.
    bool commandBusy() const;
    const std::optional<core::settings::SettingsImage>& settingsImage() const { return m_image; }
    const FileEditStatusView& statusView() const { return *m_statusView; }
    FileEditMenus& menus() const { return *m_menus; }
    FileEditBackup* backup() const { return m_backup; }
    HistoryCommands* history() const { return m_history; }
    LearnCommands* learning() const { return m_learning; }

    // Closing tells the network window when the wizard learned meanwhile.
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void statusReceived(const core::protocol::StatusRecord& status);
    void pollFailed(int32_t outcome);
    void checkLowThreshold(double thresholdDb);

    void readSettings();
    void exchangeTick();
    void settingsRead(const std::optional<core::settings::SettingsImage>& image);
    // The port and the scanner as the change record names them now.
    core::audit::WriteReport describeWrites() const;

    void requestControlEdit(const core::settings::ActiveFileEdit& edit);
    void queueEdit(const core::settings::ActiveFileEdit& edit);
    void holdActiveBlock(BlockChooser choose);
    void startEdit();
    void blockHeld(const core::settings::ActiveFileBlock& block);
    void editDone(const core::settings::EditRunResult& result);

    // The editor's port is still open; when not, the operator is told.
    bool linkUsable() const;
    void buildBackup();
    void buildCommands();
    void print();
    void toggleProgramming();
    void programmingChanged(bool before);
    void showProgramming();
    void setActiveFileChosen(int file);
    void setActiveFileChecked();

    FileEditContext m_context;
    std::unique_ptr<FileEditLink> m_link;
    FileEditBackup* m_backup = nullptr;
    CommandExchange* m_commandExchange = nullptr;
    FileEditCommands* m_commands = nullptr;
    HistoryCommands* m_history = nullptr;
    LearnCommands* m_learning = nullptr;
    FileEditCaption m_caption;
    FileEditPermission m_permission;
    FileEditMenus* m_menus;
    FileEditStatusView* m_statusView;
    FileEditControls* m_controls;
    QPushButton* m_programmingButton;
    QCheckBox* m_locked;
    QTimer* m_settingsTimer;
    QTimer* m_exchangeTimer;
    QTimer* m_editTimer;

    // The status as last received (at first, the icon's).
    core::protocol::StatusRecord m_status;
    // The scanner's hardware generation (high four bits of byte 11) when the
    // editor opened; -1 while not known.
    int m_model = -1;
    std::optional<core::settings::SettingsImage> m_image;
    uint8_t m_file = 255;
    int m_pollErrors = 0;
    int32_t m_lastOutcome = core::link::COMM_NONE;
    bool m_editBusy = false;
    std::optional<core::settings::ActiveFileEdit> m_edit;
    // A command holds the block for the operator instead of editing it.
    BlockChooser m_chooser;
    // What the operator chose for the held block, until the message is free
    // to write it.
    std::optional<std::optional<core::settings::ActiveFileEdit>> m_heldChoice;
    // Settings > Set Active File waits for its identity read.
    std::optional<int> m_fileToSet;
    bool m_lowThresholdLatch = false;
    bool m_painted = false;
    bool m_silent = false;
};

} // namespace gui::settings
