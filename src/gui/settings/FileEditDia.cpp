/*
 * The File Editor dialog for one scanner at one address: it collects status polls from a
 * FileEditLink, reads the scanner's settings image again and again, and runs one edit at a time on
 * behalf of the controls, the menus' command sets and the active file choice. Three timers drive
 * it. The single-shot settings timer schedules each identity read. The repeating exchange timer
 * steps the read or edit running on the link until it ends. The single-shot edit timer starts a
 * queued edit. m_editBusy holds from queueing until editDone and turns away every other edit. A
 * held edit reads the active block, lets a chooser decide outside the tick, then resumes with its
 * choice.
 */
#include "gui/settings/FileEditDia.h"

#include "core/analysis/HistoryNotices.h"
#include "core/protocol/Conversions.h"
#include "core/settings/EditNotices.h"
#include "core/settings/SettingsChanges.h"
#include "gui/analysis/ChangeRecordDia.h"
#include "gui/services/Intervals.h"
#include "gui/services/Notices.h"
#include "gui/settings/CommandExchange.h"
#include "gui/settings/ConfigSteps.h"
#include "gui/settings/FileEditBackup.h"
#include "gui/settings/FileEditCommands.h"
#include "gui/settings/FileEditCompare.h"
#include "gui/settings/FileEditControls.h"
#include "gui/settings/FileEditLink.h"
#include "gui/settings/FileEditMenus.h"
#include "gui/settings/FileEditStatusView.h"
#include "gui/settings/HistoryCommands.h"
#include "gui/settings/LearnCommands.h"
#include "gui/settings/OutputCommands.h"
#include "gui/settings/SignalBars.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace gui::settings {

using core::link::COMM_CRC_ERROR;
using core::link::COMM_DONE;
using core::link::COMM_NONE;
using core::link::COMM_SHORT_REPLY;
using core::settings::EditRunOutcome;
using core::settings::SettingsImage;

namespace {

// Each timer is a child of the dialog and dies with it; single-shot ones serve as delays restarted
// with a fresh interval each time, the repeating one as a poll.
QTimer* namedTimer(QObject* parent, const char* name, bool singleShot) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setSingleShot(singleShot);
    return timer;
}

} // namespace

FileEditDia::FileEditDia(FileEditContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context)), m_caption(m_context.name),
      m_permission(m_context.password, m_context.programmingEnabled, m_context.programming),
      m_menus(new FileEditMenus(*this)),
      m_statusView(new FileEditStatusView(m_context.lowerAxisDb, m_context.flameOffPicture,
                                          m_context.noCommunicationPicture, this)),
      m_controls(new FileEditControls(
          m_context.lowerAxisDb,
          [this](const core::settings::ActiveFileEdit& edit) { requestControlEdit(edit); }, this)),
      m_programmingButton(new QPushButton("Enable Programming", this)),
      m_locked(new QCheckBox("Settings Locked", this)),
      m_settingsTimer(namedTimer(this, "settingsRefresh", true)),
      m_exchangeTimer(namedTimer(this, "exchangePoll", false)),
      m_editTimer(namedTimer(this, "editStart", true)), m_status(m_context.status) {
    setObjectName("FileEditDia");
    m_permission.setFactoryDialog(this, m_context.startupComplete);
    setModal(false);
    setWindowTitle("File Editor");
    // A status copy without its scanner's address is no status at all: the
    // first one received then stands for the scanner the editor opened on.
    if (m_status.address() != 0) {
        // The model is the hardware byte's upper four bits, e.g. 0x35 >> 4 gives 3; while m_model
        // stays below zero, statusReceived takes it from the first status received.
        m_model = m_status.hardware() >> 4;
    }
    // Shown before any live status arrives, so the sliders have an opening position.
    m_controls->showOpening(m_status);

    // Without a port there is no link: no polls, reads or edits, and buildBackup and buildCommands
    // disable their menu entries.
    if (m_context.port) {
        m_link = std::make_unique<FileEditLink>(*m_context.port, m_context.registerMessage,
                                                static_cast<uint8_t>(m_context.address));
        // The first poll; refreshStatus arms the next one after each outcome.
        m_link->armPoll();
        if (m_context.linkEvents) {
            connect(m_context.linkEvents, &services::LinkEvents::portClosing, this,
                    [this](core::link::CommPort* port) {
                        // Only a closing of this editor's own port concerns the link; other ports
                        // are ignored.
                        if (port == m_context.port) {
                            m_link->portClosing();
                        }
                    });
        }
    }

    m_programmingButton->setObjectName("enableProgramming");
    m_locked->setObjectName("settingsLocked");
    connect(m_programmingButton, &QPushButton::clicked, this, &FileEditDia::toggleProgramming);
    connect(m_locked, &QCheckBox::clicked, this, &FileEditDia::toggleProgramming);

    auto* flameFrequency = new QPushButton("Flame Frequency Response", this);
    flameFrequency->setObjectName("flameFrequencyResponse");
    auto* detailedStatus = new QPushButton("Detailed Status", this);
    detailedStatus->setObjectName("detailedStatus");
    const auto openWindow = [this](FileEditDataWindow window) {
        // Without an opener in the context the data window buttons and menu entries do nothing.
        if (m_context.openDataWindow) {
            m_context.openDataWindow(window);
        }
    };
    connect(flameFrequency, &QPushButton::clicked, this,
            [openWindow] { openWindow(FileEditDataWindow::FlameFrequency); });
    connect(detailedStatus, &QPushButton::clicked, this,
            [openWindow] { openWindow(FileEditDataWindow::DetailedStatus); });
    for (const FileEditDataWindow window :
         {FileEditDataWindow::FlameFrequency, FileEditDataWindow::FlameSignal,
          FileEditDataWindow::DetailedStatus}) {
        connect(m_menus->dataWindow(window), &QAction::triggered, this,
                [openWindow, window] { openWindow(window); });
    }
    // Filtered by serial number once it is known: the address may have been
    // another scanner's before.
    connect(m_menus->changeRecord(), &QAction::triggered, this, [this] {
        // Before the first settings image is read, the change record is filtered by the address
        // number instead.
        analysis::ChangeRecordDia::open(m_image ? QString::fromStdString(m_image->serialText())
                                                : QString::number(m_context.address),
                                        this);
    });
    // Files 0 to 3, the same range startEdit accepts as an active file.
    for (int file = 0; file < 4; ++file) {
        connect(m_menus->setActiveFile(file), &QAction::triggered, this,
                [this, file] { setActiveFileChosen(file); });
    }
    // Both builders need m_link and m_menus, which exist by now; without a link they only disable
    // entries.
    buildBackup();
    buildCommands();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* side = new QVBoxLayout;
    side->addWidget(m_controls);
    side->addWidget(m_programmingButton);
    side->addWidget(m_locked);
    side->addWidget(flameFrequency);
    side->addWidget(detailedStatus);
    side->addStretch();
    side->addWidget(buttons);
    auto* body = new QHBoxLayout;
    body->addWidget(m_statusView, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(m_menus->menuBar());
    layout->addLayout(body);

    connect(m_settingsTimer, &QTimer::timeout, this, &FileEditDia::readSettings);
    connect(m_exchangeTimer, &QTimer::timeout, this, &FileEditDia::exchangeTick);
    connect(m_editTimer, &QTimer::timeout, this, &FileEditDia::startEdit);
    // Set once here; the timer runs only while a read or edit is on the link.
    m_exchangeTimer->setInterval(services::intervals().replyPoll);
    m_settingsTimer->start(services::intervals().editorSettingsFirst);
    showProgramming();
}

FileEditDia::~FileEditDia() = default;

void FileEditDia::paintEvent(QPaintEvent* event) {
    m_painted = true;
    QDialog::paintEvent(event);
}

void FileEditDia::refreshStatus() {
    // A changed model, e.g. opened on model 3 and now seeing hardware 0x52 (model 5), closes the
    // dialog at once; nothing of this status is shown or used.
    if (m_model >= 0 && (m_status.hardware() >> 4) != m_model) {
        // Another scanner answers at this address: what the editor shows and
        // would write belongs to the one it opened on.
        m_model = m_status.hardware() >> 4;
        accept();
        return;
    }
    if (!m_link || !m_link->pollArmed()) {
        return;
    }
    const int32_t outcome = m_link->takePollOutcome();
    // No outcome yet: the armed poll is left to run and is not re-armed.
    if (outcome == COMM_NONE) {
        return;
    }

    QString otherText;
    const std::optional<core::protocol::StatusRecord> status = m_link->polledStatus();
    // A parsed status counts as success; only its absence picks the caption from the outcome, a
    // short reply reading as a time-out.
    if (status) {
        m_pollErrors = 0;
        statusReceived(*status);
    } else {
        otherText = outcome == COMM_SHORT_REPLY ? CAPTION_TIME_OUT
                    : outcome == COMM_CRC_ERROR ? CAPTION_CRC
                                                : CAPTION_ERROR;
        pollFailed(outcome);
    }
    const int32_t shownOutcome = status ? COMM_DONE : outcome;
    // The title is rewritten only when the outcome changes, so a run of time-outs rewrites it
    // once.
    if (shownOutcome != m_lastOutcome) {
        m_lastOutcome = shownOutcome;
        setWindowTitle(m_caption.text(otherText));
    }
    // The live display keeps moving during an edit and while a dialog holds
    // the block: only the controls wait for the edit's end.
    m_link->armPoll();
}

void FileEditDia::statusReceived(const core::protocol::StatusRecord& status) {
    m_status = status;
    // Covers a dialog opened with a status copy that had no address.
    if (m_model < 0) {
        m_model = status.hardware() >> 4;
    }
    m_statusView->showStatus(status);
    // With an edit busy, the controls keep the operator's values rather than jumping back to the
    // scanner's.
    m_controls->showStatus(status, m_editBusy);
    checkLowThreshold(core::protocol::thresholdDb(status.thresholdCode()));
    // After a failed poll m_file is 255, so the first good status always rewrites the title.
    if (status.activeFile() != m_file) {
        m_file = status.activeFile();
        m_caption.setFile(m_file);
        setWindowTitle(m_caption.text());
    }
}

void FileEditDia::pollFailed(int32_t) {
    // Counting up: with a limit of 3, failures 1 and 2 change nothing visible, failure 3 shows no
    // communication, and every later failure ends programming mode, since the count stays at the
    // limit until a status resets it.
    if (m_pollErrors == POLL_ERROR_LIMIT) {
        // The scanner is gone: nobody may go on programming it unseen.
        if (m_context.endProgrammingMode) {
            m_context.endProgrammingMode();
        }
    } else if (++m_pollErrors == POLL_ERROR_LIMIT) {
        m_statusView->showNoCommunication();
    }
    // 255 stands for no known file; startEdit then passes no active file.
    m_file = 255;
    m_caption.setFile(m_file);
    m_statusView->setFlameCaption("TOUT");
}

void FileEditDia::checkLowThreshold(double thresholdDb) {
    // With lowerAxisDb 10, a threshold below 13 dB warns; the latch allows one warning until the
    // threshold comes back to 13 or more.
    if (thresholdDb >= m_context.lowerAxisDb + 3) {
        m_lowThresholdLatch = false;
        return;
    }
    if (m_lowThresholdLatch) {
        return;
    }
    m_lowThresholdLatch = true;
    // Told once the new status is on the screen, not from inside the tick.
    QTimer::singleShot(services::intervals().editorNotice, this, [] {
        services::tell("Threshold Warning", "Low thresholds values not recomended",
                       core::NoticeIcon::Warning);
    });
}

void FileEditDia::readSettings() {
    if (!m_link) {
        return;
    }
    // Retried at the slow refresh interval rather than dropped.
    if (!m_link->usable()) {
        // The port closed: nothing to read until the editor is opened anew.
        m_settingsTimer->start(services::intervals().editorSettingsRefresh);
        return;
    }
    // startIdentityRead is tried only when nothing else holds the message; a refusal from it is
    // retried like the other busy cases.
    if (m_editBusy || m_silent || (m_learning && m_learning->active()) ||
        !m_link->startIdentityRead(std::chrono::steady_clock::now())) {
        // The command message is busy with an edit, a backup, the wizard or
        // the scanner replacement: the read follows it.
        m_settingsTimer->start(services::intervals().editorEditStart);
        return;
    }
    // exchangeTick now steps the read until it yields an image.
    m_exchangeTimer->start();
}

void FileEditDia::exchangeTick() {
    const auto now = std::chrono::steady_clock::now();
    // A read and an edit never run together; each tick serves the one running.
    if (m_link->identityReadRunning()) {
        if (const auto image = m_link->pollIdentityRead(now)) {
            settingsRead(*image);
        }
    } else if (m_link->editRunning()) {
        // The operator's choice waits for a request of another command that
        // took the message while the dialog was up.
        if (m_heldChoice && m_link->resumeEdit(*m_heldChoice, now)) {
            m_heldChoice.reset();
        }
        if (const auto result = m_link->pollEdit(now)) {
            // The block is copied into the deferred call, which runs blockHeld after this tick has
            // returned.
            if (result->outcome == EditRunOutcome::Held) {
                // The operator chooses outside this tick, with the window
                // live; the held run asks nothing of the link meanwhile.
                m_exchangeTimer->stop();
                QTimer::singleShot(0, this, [this, block = *result->read] { blockHeld(block); });
                return;
            }
            editDone(*result);
        }
    }
    // The poll stops once the link has nothing left running.
    if (!m_link->identityReadRunning() && !m_link->editRunning()) {
        m_exchangeTimer->stop();
    }
}

void FileEditDia::settingsRead(const std::optional<SettingsImage>& image) {
    // Scheduled first, so a failed read still keeps the periodic refresh going.
    m_settingsTimer->start(services::intervals().editorSettingsRefresh);
    // Taken here so a failed read drops a pending active file request instead of leaving it stuck.
    const std::optional<int> fileToSet = std::exchange(m_fileToSet, std::nullopt);
    if (!image) {
        if (!m_silent) {
            services::Notices::current().show({std::string(core::analysis::COMM_NOTICE_CAPTION),
                                               std::string(core::analysis::COMMUNICATIONS_ERROR_TEXT)});
        }
        return;
    }
    // On failure the last good image stays in m_image.
    m_image = image;
    if (m_commands) {
        m_commands->settingsRead(*image);
    }
    if (m_history) {
        m_history->identityRefreshed(*image);
    }
    m_caption.setIdentity(*image);
    setWindowTitle(m_caption.text());
    if (fileToSet) {
        // Put back because setActiveFileChecked takes and dereferences it.
        m_fileToSet = fileToSet;
        setActiveFileChecked();
    }
}

void FileEditDia::requestControlEdit(const core::settings::ActiveFileEdit& edit) {
    // A request during an edit is dropped, not queued.
    if (m_editBusy) {
        return;
    }
    if (!m_permission.allowed(true, m_image, m_silent)) {
        // The sliders let go of the operator's values and return to the last status the scanner
        // sent.
        m_controls->clearDragging();
        m_controls->showStatus(m_status, false);
        return;
    }
    queueEdit(edit);
}

void FileEditDia::queueEdit(const core::settings::ActiveFileEdit& edit) {
    // One slot only: callers check m_editBusy first so a running edit is never overwritten.
    m_edit = edit;
    m_editBusy = true;
    m_editTimer->start(services::intervals().editorEditStart);
}

// Same path as queueEdit, but the edit is decided by the chooser after the active block is read.
void FileEditDia::holdActiveBlock(BlockChooser choose) {
    m_chooser = std::move(choose);
    m_editBusy = true;
    m_editTimer->start(services::intervals().editorEditStart);
}

void FileEditDia::startEdit() {
    // Nothing queued: the busy flag is cleared so later requests are accepted.
    if (!m_link || (!m_edit && !m_chooser)) {
        m_editBusy = false;
        return;
    }
    if (!m_link->usable()) {
        // A closed port ends the edit through editDone with a default result, clearing the busy
        // state.
        editDone(core::settings::EditRunResult{});
        return;
    }
    // Only files 0 to 3 are passed as the active file; 255 and anything else give none.
    const std::optional<uint8_t> activeFile = m_file <= 3 ? std::optional<uint8_t>(m_file) : std::nullopt;
    const auto now = std::chrono::steady_clock::now();
    // Refreshed before each start so the write report carries the latest image and port.
    m_link->describeWrites(describeWrites());
    if (!(m_chooser ? m_link->startHeldEdit(activeFile, now) : m_link->startEdit(*m_edit, activeFile, now))) {
        // An identity read holds the command message; the edit follows it.
        m_editTimer->start(services::intervals().editorEditStart);
        return;
    }
    m_exchangeTimer->start();
}

void FileEditDia::blockHeld(const core::settings::ActiveFileBlock& block) {
    // The chooser is taken out, so it runs once per held edit.
    const HeldBlockChoice choice = std::exchange(m_chooser, nullptr)(block);
    if (!choice.write) {
        // No write chosen: the block is released and the run reported as Written, so the controls
        // are not redrawn from the old status.
        m_link->releaseEdit();
        core::settings::EditRunResult released;
        released.outcome = EditRunOutcome::Written;
        editDone(released);
        return;
    }
    m_heldChoice = choice.edit;
    m_exchangeTimer->start();
    // Called at once so the choice is offered to the link without waiting a poll interval.
    exchangeTick();
}

core::audit::WriteReport FileEditDia::describeWrites() const {
    core::audit::WriteReport writes;
    // An empty port name without a port; the address is set after the image's scanner so it always
    // matches this editor.
    writes.port = m_context.port != nullptr ? m_context.port->settings().portName : std::string();
    if (m_image) {
        writes.scanner = core::settings::scannerOf(*m_image);
    }
    writes.scanner.address = m_context.address;
    return writes;
}

void FileEditDia::editDone(const core::settings::EditRunResult& result) {
    if (const auto failure = core::settings::editFailureNotice(result.outcome)) {
        services::Notices::current().show(*failure);
    }
    if (result.multipleFuelsCleared) {
        services::Notices::current().show(core::settings::multipleFuelsClearedNotice());
    }
    // Every piece of edit state is cleared, so the next control, command or active file request is
    // accepted.
    m_edit.reset();
    m_chooser = nullptr;
    m_heldChoice.reset();
    m_editBusy = false;
    m_controls->clearDragging();
    // Any outcome other than Written redraws the controls from the last status.
    if (result.outcome != EditRunOutcome::Written) {
        // The controls showed the operator's choice: the scanner kept its own.
        m_controls->showStatus(m_status, false);
    }
    // Armed only when not already armed, to avoid starting a second poll.
    if (!m_link->pollArmed()) {
        m_link->armPoll();
    }
}

void FileEditDia::buildBackup() {
    // The standard Print command, which the window's own menus do not offer.
    auto* printCommand = new QAction("Print", this);
    printCommand->setObjectName("actionPrint");
    printCommand->setShortcut(QKeySequence::Print);
    addAction(printCommand);
    connect(printCommand, &QAction::triggered, this, &FileEditDia::print);
    if (!m_link) {
        m_menus->saveScannerFile()->setEnabled(false);
        m_menus->restoreScannerFile()->setEnabled(false);
        m_menus->compareScannerFile()->setEnabled(false);
        return;
    }
    // A backup starts only with no edit running, a usable link and permission, checked at the
    // moment of each request.
    m_backup = new FileEditBackup(
        {this, &m_link->commandProcedure(), static_cast<uint8_t>(m_context.address),
         [this] { return !m_editBusy && linkUsable() && m_permission.allowed(false, m_image, m_silent); },
         [this] { return m_image ? QString::fromStdString(m_image->serialText()) : QString(); },
         [this] { return describeWrites(); }},
        this);
    connect(m_menus->saveScannerFile(), &QAction::triggered, m_backup, &FileEditBackup::save);
    connect(m_menus->restoreScannerFile(), &QAction::triggered, m_backup, &FileEditBackup::restore);
    // Reading a scanner changes nothing on it: no permission is asked.
    auto* compare = new FileEditCompare(
        {this, &m_link->commandProcedure(), static_cast<uint8_t>(m_context.address),
         [this] { return !m_editBusy && !commandBusy() && !m_backup->busy() && linkUsable(); }},
        this);
    connect(m_menus->compareScannerFile(), &QAction::triggered, compare, &FileEditCompare::compare);
}

void FileEditDia::buildCommands() {
    if (!m_link) {
        disableConfigCommands(*m_menus);
        for (std::size_t command = 0; command < HISTORY_COMMAND_COUNT; ++command) {
            m_menus->history(static_cast<HistoryCommand>(command))->setEnabled(false);
        }
        for (std::size_t command = 0; command < LEARN_COMMAND_COUNT; ++command) {
            m_menus->learn(static_cast<LearnCommand>(command))->setEnabled(false);
        }
        return;
    }
    m_commandExchange = new CommandExchange(m_link->commandProcedure(), this);
    m_commandExchange->setWriteDescription([this] { return describeWrites(); });
    // One context shared by the configuration, history and learn command sets, so all of them see
    // the same image, status and busy state.
    ConfigCommandContext context;
    context.window = this;
    context.exchange = m_commandExchange;
    context.address = static_cast<uint8_t>(m_context.address);
    context.permission = &m_permission;
    context.permitted = [this] { return m_permission.allowed(false, m_image, m_silent); };
    context.linkUsable = [this] { return linkUsable(); };
    context.status = [this]() -> const core::protocol::StatusRecord& { return m_status; };
    context.settings = [this]() -> const std::optional<SettingsImage>& { return m_image; };
    context.editBusy = [this] { return m_editBusy; };
    context.startEdit = [this](const core::settings::ActiveFileEdit& edit) {
        // A request during an edit is dropped silently.
        if (!m_editBusy) {
            queueEdit(edit);
        }
    };
    context.holdActiveBlock = [this](BlockChooser choose) {
        if (m_learning && m_learning->active()) {
            // The wizard writes the block meanwhile: one held for a dialog
            // would be written back stale.
            services::Notices::current().show(core::settings::wizardRunningRefusal());
            return;
        }
        if (!m_editBusy) {
            holdActiveBlock(std::move(choose));
        }
    };
    // Given the opening status's hardware, not the live one.
    m_commands = new FileEditCommands(context, *m_menus, m_context.status.hardware(), this);
    m_history = new HistoryCommands(
        {context, m_context.name, [this] { return m_silent; }, m_context.scannerLog}, *m_menus, this);
    m_learning = new LearnCommands({context, &m_link->commandProcedure(), m_context.learn,
                                    [this](std::chrono::milliseconds duration) {
                                        // Programming is kept on for the duration; the display and
                                        // identity refresh follow only when it was off before.
                                        const bool before = m_permission.programmingEnabled();
                                        m_permission.keepProgramming(duration);
                                        if (!before) {
                                            programmingChanged(before);
                                        }
                                    }},
                                   *m_menus, this);
}

bool FileEditDia::linkUsable() const {
    // Each refused call tells the operator, unless silent.
    if (m_link->usable()) {
        return true;
    }
    // The port was replaced under the editor: a command refused for it is
    // refused with a word.
    if (!m_silent) {
        tellCommunicationsError();
    }
    return false;
}

core::protocol::ExchangeProcedure* FileEditDia::commandProcedure() const {
    return m_link ? &m_link->commandProcedure() : nullptr;
}

bool FileEditDia::commandBusy() const {
    // Busy when any of the command exchange, the link's command message or the wizard is in use.
    return (m_commandExchange && m_commandExchange->busy()) || (m_link && m_link->commandBusy()) ||
           (m_learning && m_learning->active());
}

void FileEditDia::done(int result) {
    // The owner is told of unsaved learning before the dialog closes, whatever the result.
    if (m_context.learn && m_context.learn->unsavedLearning() && m_context.learningChanged) {
        m_context.learningChanged();
    }
    QDialog::done(result);
}

void FileEditDia::setSmoothingValue(int value) {
    // m_commands exists only with a link; without one the value is ignored.
    if (m_commands) {
        m_commands->outputs().setSmoothingValue(value);
    }
}

void FileEditDia::print() {
    FileEditBackup::print();
}

void FileEditDia::toggleProgramming() {
    const bool before = m_permission.programmingEnabled();
    // The active file is passed, 255 when none is known.
    m_permission.toggle(m_file);
    programmingChanged(before);
}

void FileEditDia::endProgrammingMode() {
    const bool before = m_permission.programmingEnabled();
    m_permission.endProgramming();
    programmingChanged(before);
}

void FileEditDia::programmingChanged(bool before) {
    showProgramming();
    // Who the scanner is, learned anew soon after programming mode changes:
    // the next settings refresh is brought forward.
    if (m_link && before != m_permission.programmingEnabled() && !m_link->identityReadRunning()) {
        m_settingsTimer->start(services::intervals().editorIdentityRefresh);
    }
}

void FileEditDia::showProgramming() {
    const bool enabled = m_permission.programmingEnabled();
    m_programmingButton->setText(enabled ? "Lock Settings" : "Unlock Settings");
    const QColor face = enabled ? FLICKER_FLAME_ON : BAR_ORANGE;
    m_programmingButton->setStyleSheet(QString("background-color: %1").arg(face.name()));
    // Checked means locked, the opposite of programming enabled.
    m_locked->setChecked(!enabled);
}

void FileEditDia::setActiveFileChosen(int file) {
    // One pending file at a time; the request waits in m_fileToSet for the read scheduled below,
    // and settingsRead hands it to setActiveFileChecked.
    if (m_editBusy || m_fileToSet || !m_permission.allowed(false, m_image, m_silent)) {
        return;
    }
    // The remote file select setting decides, so it is read afresh.
    m_fileToSet = file;
    m_settingsTimer->start(0);
}

void FileEditDia::setActiveFileChecked() {
    // Only reached from settingsRead after a good read, so both m_fileToSet and m_image are set.
    const int file = *std::exchange(m_fileToSet, std::nullopt);
    if (m_image->remoteFileSelectEnabled()) {
        services::Notices::current().show(core::settings::remoteFileSelectRefusal());
        return;
    }
    const core::NoticeAnswer answer =
        m_silent ? core::NoticeAnswer::Yes
                 : services::Notices::current().show(core::settings::changeActiveFileQuestion());
    // The busy check is repeated, since an edit may have been queued while the question was open.
    if (answer == core::NoticeAnswer::Yes && !m_editBusy) {
        queueEdit(core::settings::SetActiveFileEdit{static_cast<uint8_t>(file)});
    }
}

} // namespace gui::settings
