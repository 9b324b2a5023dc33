#pragma once
// Replacing one scanner by a new unit without a window: save the old
// scanner's settings to a temporary settings file (or take a file the
// operator names), wait while the operator swaps the hardware, give the new
// scanner the old address by its serial number, write the saved settings into
// it with the merged restore, and carry the 4-20 mA smoothing value over.
//
// Like the exchange procedure it runs on, nothing here waits: the owner calls
// poll() from its own timer, shows the notices in order, answers the
// questions with answer(), and gives the settings file and the serial number
// when the run asks for them. At every end the settings saved from the old
// scanner leave the temporary folder for the kept-settings folder
// (ReplaceKeptSettings), and the last message names where they are.
#include "core/Notice.h"
#include "core/protocol/CommandSet.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/settings/ActiveFileEditRun.h"
#include "core/settings/SettingsImage.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace core::network {

// The program's own waits; the link's timings are not here.
struct ReplaceIntervals {
    // Before another save of the old scanner's settings.
    std::chrono::milliseconds saveRetry{750};
    // Before another restore, and before the report of a replacement without
    // settings.
    std::chrono::milliseconds restoreWait{1000};
    // Before the smoothing value is first read from the restored scanner, and
    // before each look after a smoothing write.
    std::chrono::milliseconds smoothingWait{1000};
};

inline constexpr int REPLACE_SAVE_ATTEMPTS = 4;
inline constexpr int REPLACE_RESTORE_ATTEMPTS = 5;
inline constexpr int REPLACE_SMOOTHING_ATTEMPTS = 4;

enum class ReplaceOutcome {
    Running,
    Cancelled,
    // Could not start: no temporary file could be made.
    NoTemporaryFile,
    Replaced,
    ReplacedWithoutSettings,
    SmoothingNotTransferred,
};

class ReplaceRun {
public:
    using Clock = protocol::ExchangeProcedure::Clock;

    // name: the scanner's name as the network shows it; networkSerials: the
    // serial numbers of the network's scanners when the run begins.
    ReplaceRun(protocol::ExchangeProcedure& procedure, uint8_t address, std::string name,
               std::vector<uint32_t> networkSerials, ReplaceIntervals intervals = {});
    ~ReplaceRun();
    ReplaceRun(const ReplaceRun&) = delete;
    ReplaceRun& operator=(const ReplaceRun&) = delete;

    // Called where the scanner's icon, if the owner has one, should clear its
    // errors and read the identity anew: once the new unit has the address,
    // before every further restore and before each smoothing attempt.
    void onRefreshConnection(std::function<void()> refresh) { refresh_ = std::move(refresh); }

    // Saves the old scanner's settings first.
    void start(Clock::time_point now);
    // Takes the settings from a file instead; the old scanner is not asked.
    void startWithFile(const std::filesystem::path& settingsFile, Clock::time_point now);

    void poll(Clock::time_point now);

    std::optional<Notice> nextNotice();
    // The last notice taken is a question; its answer goes to answer().
    bool waitingForAnswer() const { return stage_ == Stage::Asking; }
    void answer(NoticeAnswer reply) { answer_ = reply; }

    // After a Yes to "Cannot Recover Settings": the file the operator chose,
    // or nothing when the choice was cancelled.
    bool waitingForFile() const { return stage_ == Stage::ChoosingFile; }
    void chooseFile(const std::optional<std::filesystem::path>& file);

    // The serial-number dialog: open while this is true. enterSerial is its
    // OK; cancel() its Cancel (and every other way out).
    bool waitingForSerial() const { return stage_ == Stage::Serial; }
    // The serial-number dialog stays open from then on, through the re-use
    // question and failed assignments, until the new scanner has the address
    // or the run ends.
    bool serialWindowOpen() const { return serialWindowOpen_; }
    void enterSerial(const std::string& serial, Clock::time_point now);
    // The dialog's note line; empty while hidden.
    const std::string& serialNote() const { return note_; }
    void cancel();

    // The progress window's status line.
    std::string_view statusLine() const { return statusLine_; }
    ReplaceOutcome outcome() const { return outcome_; }
    bool ended() const { return outcome_ != ReplaceOutcome::Running; }
    // Where the old scanner's settings are saved while the run goes on.
    const std::filesystem::path& temporaryFile() const { return temporaryFile_; }
    // Where they are kept once it has ended; empty when none were saved.
    const std::filesystem::path& keptFile() const { return keptFile_; }

private:
    enum class Stage {
        Idle,
        Waiting, // for `then_` at `wakeAt_`
        Exchanging,
        Editing,
        Asking,
        ChoosingFile,
        Serial,
        Ended,
    };
    using Reply = std::function<void(const protocol::ProcedureResult&, Clock::time_point)>;
    using Step = std::function<void(Clock::time_point)>;

    void exchange(const protocol::RequestFrame& request, protocol::Attempts attempts, Clock::time_point now,
                  Reply then);
    void wait(std::chrono::milliseconds delay, Clock::time_point now, Step then);
    void ask(Notice notice, std::function<void(NoticeAnswer, Clock::time_point)> then);
    void end(ReplaceOutcome outcome, std::optional<Notice> notice = std::nullopt);
    // After the pause, the report of a new scanner left with its own settings.
    void endWithoutSettings(Clock::time_point now);
    // Moves the saved settings to where they are kept (or removes the
    // temporary file when nothing was saved in it); the path they are kept at.
    std::optional<std::filesystem::path> keepSavedSettings();
    void refreshConnection() const;

    // Takes the settings to restore from `file`; false (and the settings
    // abandoned) when it cannot be read.
    bool useFile(const std::filesystem::path& file);
    void save(Clock::time_point now);
    void askSwap(bool saved);
    void assign(const std::array<uint8_t, 3>& packed, Clock::time_point now);
    void afterAssignment(Clock::time_point now);
    void restore(Clock::time_point now);
    // Tries the restore again, or gives up after the last attempt.
    void restoreFailed(Clock::time_point now);
    void carrySmoothing(Clock::time_point now);
    std::optional<settings::SettingsImage> replyImage() const;

    protocol::ExchangeProcedure& procedure_;
    settings::ActiveFileEditRun editRun_;
    protocol::CommandSet commands_;
    uint8_t address_;
    std::string name_;
    std::vector<uint32_t> networkSerials_;
    ReplaceIntervals intervals_;

    Stage stage_ = Stage::Idle;
    ReplaceOutcome outcome_ = ReplaceOutcome::Running;
    std::string statusLine_;
    std::deque<Notice> notices_;
    std::optional<NoticeAnswer> answer_;
    std::function<void(NoticeAnswer, Clock::time_point)> onAnswer_;
    Reply onReply_;
    Step then_;
    Clock::time_point wakeAt_{};

    std::function<void()> refresh_;
    std::filesystem::path temporaryFile_;
    std::filesystem::path settingsFile_;
    std::filesystem::path keptFile_;
    // The old scanner's settings are in the temporary file: whose, and when.
    bool saved_ = false;
    uint32_t savedSerial_ = 0;
    std::chrono::system_clock::time_point savedAt_{};
    bool abandoned_ = false;
    bool serialWindowOpen_ = false;
    int attempts_ = 0;
    int oldSmoothing_ = 0;
    std::string serial_;
    std::string note_;
};

} // namespace core::network
