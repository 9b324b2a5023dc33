/*
 * Drives a scanner replacement as a stage machine that poll() advances. Each stage holds one
 * pending continuation: a step at a wake time, a handler for an exchange's reply, an edit run, or
 * a handler for the operator's answer. Once its condition is met, poll sets the stage to Idle,
 * moves the continuation out and calls it, so the continuation can set the next stage. Notices
 * queue in order for nextNotice. end() and the destructor before an end both pass through
 * keepSavedSettings, which keeps a saved temporary settings file or deletes an unused one.
 */
#include "core/network/ReplaceRun.h"

#include "core/network/ReplaceKeptSettings.h"
#include "core/network/ReplaceNotices.h"

#include <cstdlib>
#include <unistd.h>

namespace core::network {

namespace {

using settings::SettingsImage;

// A file of its own for every run: two replacements at once, or a file left
// by a run that was killed, must never give one scanner another's settings.
std::filesystem::path makeTemporaryFile() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) {
        return {};
    }
    std::string name = (folder / "SptCommReplaceScannerTemp-XXXXXX.spt").string();
    // The suffix length 4 keeps ".spt" after the six X's that mkstemps replaces; the file is
    // created exclusively, so two runs never share a name.
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0) {
        return {};
    }
    // Only the descriptor is closed; the empty file stays on disk.
    close(fd);
    return name;
}

} // namespace

ReplaceRun::ReplaceRun(protocol::ExchangeProcedure& procedure, uint8_t address, std::string name,
                       std::vector<uint32_t> networkSerials, ReplaceIntervals intervals)
    : procedure_(procedure), editRun_(procedure, address), address_(address), name_(std::move(name)),
      networkSerials_(std::move(networkSerials)), intervals_(intervals) {
    // The edit run's writes are recorded under the replace-smoothing label for this address.
    editRun_.describeWrites(audit::writeAt(address, "replace-smoothing"));
}

ReplaceRun::~ReplaceRun() {
    // An owner that goes away in the middle (its window closed) still must
    // not lose the old scanner's settings.
    if (!ended()) {
        keepSavedSettings();
    }
}

void ReplaceRun::start(Clock::time_point now) {
    temporaryFile_ = makeTemporaryFile();
    if (temporaryFile_.empty()) {
        // No temporary file, so there is nothing to keep or remove when the run ends.
        return end(ReplaceOutcome::NoTemporaryFile, temporaryFolderNotice());
    }
    // Here the settings file is the temporary file itself.
    settingsFile_ = temporaryFile_;
    statusLine_ = REPLACE_SAVING_TEXT;
    save(now);
}

void ReplaceRun::startWithFile(const std::filesystem::path& settingsFile, Clock::time_point) {
    useFile(settingsFile);
    // No temporary file is made on this path, and the swap question leaves out the sentence about
    // saved settings.
    askSwap(false);
}

void ReplaceRun::poll(Clock::time_point now) {
    switch (stage_) {
    case Stage::Waiting:
        if (now >= wakeAt_) {
            // Idle is set before the step runs, so any wait, exchange or question the step starts
            // sets the next stage; a step that starts nothing leaves the run Idle.
            stage_ = Stage::Idle;
            // Moved out first, so a step that installs a new then_ does not destroy the function
            // that is still running.
            Step step = std::move(then_);
            step(now);
        }
        break;
    case Stage::Exchanging:
        // A result appears only once the procedure has finished the exchange.
        if (const auto result = procedure_.poll(now)) {
            stage_ = Stage::Idle;
            Reply reply = std::move(onReply_);
            reply(*result, now);
        }
        break;
    case Stage::Editing:
        if (editRun_.poll(now)) {
            stage_ = Stage::Idle;
            Step step = std::move(then_);
            step(now);
        }
        break;
    case Stage::Asking:
        if (answer_) {
            const NoticeAnswer reply = *answer_;
            // Reset before the handler runs, so a later question never takes this answer for its
            // own.
            answer_.reset();
            stage_ = Stage::Idle;
            auto then = std::move(onAnswer_);
            then(reply, now);
        }
        break;
    case Stage::Idle:
    // poll has nothing to do in these stages: they move on only through the owner's calls.
    case Stage::ChoosingFile:
    case Stage::Serial:
    case Stage::Ended:
        break;
    }
}

std::optional<Notice> ReplaceRun::nextNotice() {
    if (notices_.empty()) {
        return std::nullopt;
    }
    // Notices leave in the order they were queued.
    Notice notice = std::move(notices_.front());
    notices_.pop_front();
    return notice;
}

void ReplaceRun::cancel() {
    // Ignored once the run has ended. Otherwise the exchange is abandoned, and end() adds the
    // kept-settings notice when something was saved.
    if (stage_ != Stage::Ended) {
        procedure_.abandon();
        end(ReplaceOutcome::Cancelled);
    }
}

void ReplaceRun::exchange(const protocol::RequestFrame& request, protocol::Attempts attempts,
                          Clock::time_point now, Reply then) {
    stage_ = Stage::Exchanging;
    onReply_ = std::move(then);
    // When the procedure refuses the request, the run waits with wakeAt_ set to now and tries
    // again at the next poll. The lambda copies the reply handler, because the retry's own
    // exchange call overwrites onReply_.
    if (!procedure_.start(request, now, attempts)) {
        // The line is still busy with a request given up earlier.
        stage_ = Stage::Waiting;
        wakeAt_ = now;
        then_ = [this, request, attempts, reply = onReply_](Clock::time_point later) {
            exchange(request, attempts, later, reply);
        };
    }
}

void ReplaceRun::wait(std::chrono::milliseconds delay, Clock::time_point now, Step then) {
    stage_ = Stage::Waiting;
    wakeAt_ = now + delay;
    then_ = std::move(then);
}

void ReplaceRun::ask(Notice notice, std::function<void(NoticeAnswer, Clock::time_point)> then) {
    notices_.push_back(std::move(notice));
    onAnswer_ = std::move(then);
    // Cleared, so an answer given before this question was queued does not count as its answer.
    answer_.reset();
    stage_ = Stage::Asking;
}

void ReplaceRun::end(ReplaceOutcome outcome, std::optional<Notice> notice) {
    outcome_ = outcome;
    stage_ = Stage::Ended;
    // Every end closes the serial dialog.
    serialWindowOpen_ = false;
    // Kept first, so the path can close the final notice.
    const auto kept = keepSavedSettings();
    if (notice) {
        notices_.push_back(kept ? withKeptSettings(std::move(*notice), *kept) : std::move(*notice));
    } else if (kept) {
        // Ends without a report of their own (a Cancel) still say where the
        // only copy of the old scanner's settings now is.
        notices_.push_back(keptSettingsNotice(*kept));
    }
}

void ReplaceRun::endWithoutSettings(Clock::time_point now) {
    // The report comes only after the restore pause has passed.
    wait(intervals_.restoreWait, now, [this](Clock::time_point) {
        end(ReplaceOutcome::ReplacedWithoutSettings, replacedWithoutSettingsNotice(name_, address_));
    });
}

std::optional<std::filesystem::path> ReplaceRun::keepSavedSettings() {
    // Empty when no temporary file was made, or after an unused one has been removed.
    if (temporaryFile_.empty()) {
        return std::nullopt;
    }
    std::error_code ignored;
    // Nothing was saved in the file, so it is deleted and forgotten.
    if (!saved_) {
        std::filesystem::remove(temporaryFile_, ignored);
        temporaryFile_.clear();
        return std::nullopt;
    }
    // Cleared, so the same save is kept only once.
    saved_ = false;
    // When the file cannot be moved it stays in the temporary folder, and
    // the operator is told that path instead.
    keptFile_ = keepSettingsFile(temporaryFile_, replacedSettingsFolder(), savedSerial_, savedAt_)
                    .value_or(temporaryFile_);
    return keptFile_;
}

void ReplaceRun::refreshConnection() const {
    // With no callback from the owner, the refresh does nothing.
    if (refresh_) {
        refresh_();
    }
}

std::optional<SettingsImage> ReplaceRun::replyImage() const {
    // Only the first SIZE bytes of the reply are offered, and fromBytes decides whether they form
    // an image.
    return SettingsImage::fromBytes(procedure_.reply().first(SettingsImage::SIZE));
}

} // namespace core::network
