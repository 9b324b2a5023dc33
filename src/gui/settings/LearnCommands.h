#pragma once
// The File Editor's Learn menu: the setup wizard. Each command makes its
// checks and asks its questions here; the learning itself is the engine's
// LearnRun on the editor's command message, polled from a short timer, with
// its progress in a LearnOn2 window and its notices shown as it reports them.
// What is learned lives in the scanner's learn record of the network file:
// it is copied out for a run and written back as the run goes.
#include "core/analysis/LearnData.h"
#include "core/analysis/LearnRun.h"
#include "core/network/LearnRecord.h"
#include "core/settings/ActiveFileBlock.h"
#include "core/settings/SetpointLimits.h"
#include "gui/settings/ConfigCommandContext.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace gui::analysis {
class LearnOn2;
}

namespace gui::settings {

class FileEditMenus;

struct LearnCommandsContext {
    ConfigCommandContext config;
    // The editor's command message, which the runs share with its commands.
    core::protocol::ExchangeProcedure* procedure = nullptr;
    // The scanner's learn record; none greys the Learn menu.
    std::optional<core::network::LearnRecord> learn;
    // Programming mode stays on for this long from each command and tick.
    std::function<void(std::chrono::milliseconds)> keepProgramming;
};

class LearnCommands : public QObject {
    Q_OBJECT
public:
    LearnCommands(LearnCommandsContext context, FileEditMenus& menus, QObject* parent);
    ~LearnCommands() override;

    // The wizard is active: its dialogs are up or a run goes on. The editor
    // leaves the command message to it meanwhile.
    bool active() const;
    const core::analysis::LearnRun& run() const { return m_run; }
    analysis::LearnOn2* progressWindow() const;

    void learnFlameOn();
    void learnFlameOff();
    void learnGain();
    void displayResults();

private:
    // The permission check and programming mode of every learn command.
    bool commandAllowed();
    // ReadFile of the active file (ReadStatus first while it is not known).
    void readActiveBlock(std::function<void(std::optional<core::settings::ActiveFileBlock>)> then);
    void runDialogs(const core::settings::ActiveFileBlock& block);
    void startRun(core::analysis::LearnKind kind, const core::settings::ActiveFileBlock& block,
                  std::optional<core::settings::ResponseTimes> times = std::nullopt);
    void startPolling();
    void pollRun();
    void showProgressWindow();
    void showNotices();
    core::analysis::LearnData recordData() const;
    core::NoticeAnswer show(const core::Notice& notice);

    LearnCommandsContext m_context;
    core::analysis::LearnData m_data;
    core::analysis::LearnRun m_run;
    QTimer* m_poll;
    QPointer<analysis::LearnOn2> m_window;
    bool m_dialogsUp = false;
    bool m_showingNotices = false;
    int m_ticksSeen = 0;
};

} // namespace gui::settings
