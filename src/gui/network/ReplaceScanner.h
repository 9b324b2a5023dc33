#pragma once
// Replace Scanner (command 32975) in a network window: the engine's
// ReplaceRun on the command message of a File Editor made hidden and silent
// for the selected scanner, polled from a short timer, with its progress
// window, its questions and notices, the settings-file prompt and the
// serial-number window. The main window is disabled while it runs and enabled
// again at every end, whatever the outcome.
#include "core/network/ReplaceRun.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QTimer;

namespace gui::network {

class FlameIcon;
class GrfCommView;
class ReplaceScannerDialog;
class SetReplaceScannerSerialNumberDlg;

class ReplaceScanner : public QObject {
    Q_OBJECT
public:
    explicit ReplaceScanner(GrfCommView& view);
    ~ReplaceScanner() override;

    // Command 32975 for the selected scanner.
    void start();
    bool running() const { return m_run != nullptr; }
    ReplaceScannerDialog* progressWindow() const { return m_progress.get(); }

private:
    void poll();
    // Each waits for the operator in a nested event loop, in which the
    // replacement may end or its window go away (closed, or the program
    // ended by a signal); false when there is nothing left to go on with.
    [[nodiscard]] bool showNotices();
    [[nodiscard]] bool askSettingsFile();
    void runSerialWindow();
    void end();

    GrfCommView& m_view;
    QPointer<FlameIcon> m_icon;
    QPointer<QWidget> m_disabledWindow;
    std::unique_ptr<core::network::ReplaceRun> m_run;
    std::unique_ptr<ReplaceScannerDialog> m_progress;
    QPointer<SetReplaceScannerSerialNumberDlg> m_serialWindow;
    QTimer* m_poll;
    // A question or prompt is up: the run waits for its answer.
    bool m_asking = false;
    bool m_serialWindowDue = false;
};

} // namespace gui::network
