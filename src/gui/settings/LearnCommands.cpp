/*
 * Connects the four Learn menu items to commands that drive the learn run object m_run. A command
 * checks that it is permitted, which also extends programming mode, then reads the active file
 * block (reading the status first when the active file is unknown), and hands it to startRun. A
 * timer then polls m_run, writes m_data back into the learn record, extends programming mode on
 * each new tick, opens or deletes the progress window, and shows the run's queued notices.
 * m_dialogsUp, m_showingNotices and m_run.running() together stop commands and polls from
 * overlapping while message boxes run the event loop.
 */
#include "gui/settings/LearnCommands.h"

#include "core/analysis/LearnNotices.h"
#include "core/analysis/LearnResultsText.h"
#include "core/network/LearnRecordData.h"
#include "core/protocol/CommandSet.h"
#include "gui/analysis/LearnDialogSequence.h"
#include "gui/analysis/LearnOn2.h"
#include "gui/services/Intervals.h"
#include "gui/services/Notices.h"
#include "gui/settings/CommandExchange.h"
#include "gui/settings/FileEditMenus.h"

#include <QAction>
#include <QTimer>

#include <vector>

namespace gui::settings {

namespace {

using core::analysis::LearnKind;
using core::settings::ActiveFileBlock;
using Clock = std::chrono::steady_clock;

// Learning keeps programming mode on for an hour from each command and tick.
constexpr std::chrono::milliseconds LEARN_PROGRAMMING_TIME{3600000};
// A status whose activeFile() equals this value sends readActiveBlock to read the status again
// first.
constexpr uint8_t FILE_UNKNOWN = 255;

// Copies the service interval table into the learn run's millisecond intervals.
core::analysis::LearnIntervals learnIntervals() {
    const services::Intervals& table = services::intervals();
    core::analysis::LearnIntervals intervals;
    intervals.first = std::chrono::milliseconds(table.learnFirst);
    intervals.gainSettle = std::chrono::milliseconds(table.learnGainSettle);
    intervals.gainSample = std::chrono::milliseconds(table.learnGainSample);
    intervals.step = std::chrono::milliseconds(table.learnStep);
    return intervals;
}

} // namespace

LearnCommands::LearnCommands(LearnCommandsContext context, FileEditMenus& menus, QObject* parent)
    : QObject(parent), m_context(std::move(context)),
      m_run(*m_context.procedure, m_context.config.address, m_data, learnIntervals()),
      m_poll(new QTimer(this)) {
    setObjectName("learnCommands");
    m_poll->setObjectName("learnPoll");
    m_poll->setInterval(services::intervals().replyPoll);
    connect(m_poll, &QTimer::timeout, this, &LearnCommands::pollRun);
    const bool recordKept = m_context.learn.has_value();
    const std::pair<LearnCommand, void (LearnCommands::*)()> commands[] = {
        {LearnCommand::FlameOn, &LearnCommands::learnFlameOn},
        {LearnCommand::FlameOff, &LearnCommands::learnFlameOff},
        {LearnCommand::Gain, &LearnCommands::learnGain},
        {LearnCommand::Results, &LearnCommands::displayResults},
    };
    for (const auto& [which, slot] : commands) {
        QAction* action = menus.learn(which);
        // Each action is enabled only when a learn record exists, because recordData dereferences
        // m_context.learn.
        action->setEnabled(recordKept);
        connect(action, &QAction::triggered, this, slot);
    }
}

// The progress window is deleted together with this object.
LearnCommands::~LearnCommands() {
    delete m_window;
}

analysis::LearnOn2* LearnCommands::progressWindow() const {
    return m_window;
}

bool LearnCommands::active() const {
    return m_dialogsUp || m_run.running();
}

core::analysis::LearnData LearnCommands::recordData() const {
    return core::network::learnDataOf(*m_context.learn);
}

core::NoticeAnswer LearnCommands::show(const core::Notice& notice) {
    return services::Notices::current().show(notice);
}

bool LearnCommands::commandAllowed() {
    if (!m_context.config.permitted()) {
        return false;
    }
    // Each permitted command restarts the one-hour programming window.
    m_context.keepProgramming(LEARN_PROGRAMMING_TIME);
    return true;
}

void LearnCommands::readActiveBlock(std::function<void(std::optional<ActiveFileBlock>)> then) {
    const ConfigCommandContext& config = m_context.config;
    const core::protocol::CommandSet commands;
    // The lambda captures copies of config and then, because it runs from later exchange callbacks
    // after this method has returned.
    const auto readFile = [config, commands, then](uint8_t file) {
        config.exchange->run(commands.readFile(config.address, file), {}, [config, then](bool accepted) {
            then(accepted ? ActiveFileBlock::fromBytes(config.exchange->reply()) : std::nullopt);
        });
    };
    // A known active file is read directly. Otherwise a fresh status is read, and a failed read or
    // an active file above 3 gives nullopt.
    const uint8_t file = config.status().activeFile();
    if (file != FILE_UNKNOWN) {
        return readFile(file);
    }
    config.exchange->run(commands.readStatus(config.address), {}, [config, readFile, then](bool accepted) {
        const auto status =
            accepted ? core::protocol::StatusRecord::fromBytes(config.exchange->reply()) : std::nullopt;
        if (!status || status->activeFile() > 3) {
            return then(std::nullopt);
        }
        readFile(status->activeFile());
    });
}

void LearnCommands::learnFlameOn() {
    if (!commandAllowed()) {
        return;
    }
    // The too-bright refusal is checked before the operator is asked anything.
    if (const auto refusal = core::analysis::flameTooBrightRefusal(m_context.config.status())) {
        show(*refusal);
        return;
    }
    if (show(core::analysis::flameOnQuestion()) != core::NoticeAnswer::Yes) {
        return;
    }
    // The flame-on reset is stored in the record before the busy check, so it takes effect even
    // when no run starts afterwards.
    core::analysis::LearnData data = recordData();
    core::analysis::resetForFlameOn(data);
    core::network::storeLearnData(*m_context.learn, data);
    if (m_context.config.editBusy() || active()) {
        return;
    }
    // Set before the asynchronous read so that active() already reports busy while it is pending;
    // every path that follows clears it.
    m_dialogsUp = true;
    readActiveBlock([this](std::optional<ActiveFileBlock> block) {
        if (!block) {
            m_dialogsUp = false;
            show(core::analysis::setupCommunicationsFailureNotice());
            return;
        }
        runDialogs(*block);
    });
}

void LearnCommands::runDialogs(const ActiveFileBlock& block) {
    if (const auto refusal = core::analysis::fileInputRefusal(block)) {
        m_dialogsUp = false;
        show(*refusal);
        return;
    }
    const core::settings::FileRecord record = block.fileRecord();
    // No run starts when runLearnDialogs returns no times.
    const auto times = analysis::runLearnDialogs({record.mffrt(), record.fort(), record.tffrt()});
    m_dialogsUp = false;
    if (times) {
        startRun(LearnKind::FlameOn, block, times);
    }
}

void LearnCommands::learnFlameOff() {
    if (!commandAllowed() || active()) {
        return;
    }
    m_data = recordData();
    // Without a learned flame-on, flameOffCheck is called with an empty block and file 0 only to
    // obtain its notice.
    if (!m_data.flameOnLearned) {
        show(core::analysis::flameOffCheck(m_data, {}, 0).notice);
        return;
    }
    readActiveBlock([this](std::optional<ActiveFileBlock> block) {
        if (!block) {
            show(core::analysis::learnReadFailedNotice());
            return;
        }
        // The record is read again after the block read. active() is checked again after the
        // answer, since another run may have started while the notice was open.
        m_data = recordData();
        const auto check =
            core::analysis::flameOffCheck(m_data, *block, m_context.config.status().activeFile());
        const core::NoticeAnswer answer = show(check.notice);
        if (answer != core::NoticeAnswer::Yes || active()) {
            return;
        }
        // Ready starts the flame-off run; GainChanged starts a gain reset, and polling begins only
        // if m_run accepts it.
        if (check.readiness == core::analysis::FlameOffReadiness::Ready) {
            startRun(LearnKind::FlameOff, *block);
        } else if (check.readiness == core::analysis::FlameOffReadiness::GainChanged &&
                   m_run.startGainReset(*block, Clock::now())) {
            startPolling();
        }
    });
}

void LearnCommands::learnGain() {
    if (!commandAllowed() || m_context.config.editBusy() || active()) {
        return;
    }
    readActiveBlock([this](std::optional<ActiveFileBlock> block) {
        if (!block) {
            show(core::analysis::learnReadFailedNotice());
            return;
        }
        startRun(LearnKind::Gain, *block);
    });
}

void LearnCommands::displayResults() {
    show(core::analysis::learnResultsNotice(recordData(), false));
}

void LearnCommands::startRun(LearnKind kind, const ActiveFileBlock& block,
                             std::optional<core::settings::ResponseTimes> times) {
    // m_data is refreshed from the record before m_run starts, and polling begins only if start
    // succeeds.
    m_data = recordData();
    if (m_run.start(kind, block, Clock::now(), times)) {
        startPolling();
    }
}

void LearnCommands::startPolling() {
    // Takes the current tick count as the baseline, so ticks from before this run do not extend
    // programming mode.
    m_ticksSeen = m_run.ticks();
    m_poll->start();
}

void LearnCommands::pollRun() {
    // A notice of the run is up (a message box runs the event loop): the run
    // waits for its answer.
    if (m_showingNotices) {
        return;
    }
    // Order of each poll: advance the run, store its data, extend programming mode on a new tick,
    // sync the window, show notices, and stop the timer once the run has ended.
    m_run.poll(Clock::now());
    core::network::storeLearnData(*m_context.learn, m_data);
    if (m_run.ticks() != m_ticksSeen) {
        m_ticksSeen = m_run.ticks();
        m_context.keepProgramming(LEARN_PROGRAMMING_TIME);
    }
    showProgressWindow();
    showNotices();
    if (!m_run.running()) {
        m_poll->stop();
    }
}

void LearnCommands::showProgressWindow() {
    // The window is created once, when the run first reports it open; OK closes the run and any
    // other result cancels it. It is deleted when the run reports it closed.
    if (m_run.progressWindowOpen() && !m_window) {
        m_window = new analysis::LearnOn2(m_run.kind(), [this] { return m_run.progress(); });
        connect(m_window, &analysis::LearnOn2::chosen, this, [this](int result) {
            if (result == analysis::LearnOn2::RESULT_OK) {
                m_run.close();
            } else {
                m_run.cancel();
            }
        });
        m_window->show();
    } else if (!m_run.progressWindowOpen() && m_window) {
        delete m_window;
    }
}

void LearnCommands::showNotices() {
    // The queue is emptied first, then shown with m_showingNotices set, so polls that arrive while
    // the message boxes are open return without advancing the run.
    std::vector<core::Notice> notices;
    while (auto notice = m_run.nextNotice()) {
        notices.push_back(std::move(*notice));
    }
    m_showingNotices = true;
    core::NoticeAnswer last = core::NoticeAnswer::Ok;
    for (const core::Notice& notice : notices) {
        last = show(notice);
    }
    m_showingNotices = false;
    // A question is always the last thing the run reports before it waits.
    if (!notices.empty() && m_run.waitingForAnswer()) {
        m_run.answer(last);
    }
}

} // namespace gui::settings
