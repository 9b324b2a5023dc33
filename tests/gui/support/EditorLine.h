#pragma once
// The configuration command tests' start: a File Editor of its own on one
// simulated scanner of a real pseudo-terminal, kept live by a timer in place
// of the network window's tick, with scripted notices and prompts, and ways
// to run a command as an operator would and to see what reached the scanner.
#include "core/network/NetworkRecord.h"
#include "gui/services/Intervals.h"
#include "gui/settings/FileEditDia.h"
#include "gui/settings/FileEditMenus.h"
#include "sim/ScannerSetup.h"
#include "support/ScanLine.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QTimer;

namespace guitest {

struct EditorFixture : ScanFixture {
    // A model 4 scanner of firmware 6.0 at address 1: the configuration
    // commands' usual subject.
    static inline const sim::ScannerSetup MODEL_4{1, 712345, {6, 0}};

    // Types `text` into the dialog's line edit named `name`.
    static void fill(const QWidget& dialog, const char* name, const QString& text);

    // A line with the scanner `setup`, and an editor on it that has read the
    // scanner's settings once. Programming needs no password.
    [[nodiscard]] bool startEditorFixture(const sim::ScannerSetup& setup);
    void stopEditorFixture();

    gui::settings::FileEditDia& editor() const { return *m_editor; }
    core::settings::SettingsImage scannerSettings() const;
    core::settings::FileRecord activeRecord() const;
    // Switches the scanner's flame and waits until the editor shows it: some
    // commands are refused while the flame is on.
    [[nodiscard]] bool setFlame(bool on);
    // Puts `image` into the scanner with a configuration write of the test's
    // own, as another program on the line would.
    [[nodiscard]] bool writeScanner(core::settings::SettingsImage image);

    // Queues a handler for the next modal dialog: it gets the dialog (shown),
    // of type D, and returns the result code.
    template <typename D> void answerDialog(std::function<int(D&)> answer) {
        prompts->dialogs.push_back([answer = std::move(answer)](QDialog& shown) {
            auto* dialog = dynamic_cast<D*>(&shown);
            if (!dialog) {
                return int(QDialog::Rejected);
            }
            dialog->show();
            return answer(*dialog);
        });
    }

    // Triggers the command and waits until the editor's command message and
    // edits are idle again with every queued dialog used.
    [[nodiscard]] bool runCommand(gui::settings::ConfigCommand command);
    // Waits until the editor's edits and requests are over.
    [[nodiscard]] bool settled();

    // The intervals the editor is made with (the shipped ones while unset).
    std::optional<gui::services::Intervals> intervals;
    uint8_t address = 0;
    // The network whose learn record the editor's wizard works on, and how
    // often closing the editor reported that the wizard changed it.
    core::network::NetworkRecord network = core::network::NetworkRecord::createNew();
    int learningChanges = 0;
    // What the network log holds for the scanner (nothing: logging is off),
    // as the editor's Save Scanner History asks for it.
    std::optional<std::string> scannerLog;

private:
    std::unique_ptr<gui::settings::FileEditDia> m_editor;
    QTimer* m_tick = nullptr;
};

// Presses the dialog's OK button and returns its result code.
int pressOk(QDialog& dialog);

} // namespace guitest
