// The steps of a replacement, in the order the operator meets them: the
// save, the swap, the serial number, the restore and the smoothing.
#include "core/audit/ChangeRecorder.h"
#include "core/link/CommMessage.h"
#include "core/network/ReplaceNotices.h"
#include "core/network/ReplaceRun.h"
#include "core/network/ScanAddressAssignment.h"
#include "core/settings/ConfigWrite.h"
#include "core/settings/RestoreCheck.h"
#include "core/settings/SettingsChanges.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsFileMerge.h"

#include <algorithm>

namespace core::network {

namespace {

using settings::SettingsImage;

// Carries out a scanner replacement as a chain of callbacks, each step starting the next once its
// exchange, wait or question has an outcome. save reads the old scanner into a temporary settings
// file, or falls back to a chosen file or to no settings at all. askSwap, enterSerial and assign
// then give the new unit the old address by its serial number, and restore writes a page merged
// from the settings file and the new unit. carrySmoothing reads the smoothing value back until it
// matches. attempts_ is a counter shared by the retrying steps, abandoned_ means there is no
// usable settings file, and stage_ decides which operator inputs are taken.
constexpr int SMOOTHING_FIRMWARE_MAJOR = 5;
constexpr int SMOOTHING_FIRMWARE_MINOR = 6;
constexpr protocol::Attempts SAVE_READS{2};

// Firmware older than SMOOTHING_FIRMWARE_MAJOR.SMOOTHING_FIRMWARE_MINOR counts as 0, and so does
// an image with no smoothing value, so old and new units always compare as plain ints.
int smoothingOf(const SettingsImage& image) {
    return image.firmwareAtLeast(SMOOTHING_FIRMWARE_MAJOR, SMOOTHING_FIRMWARE_MINOR)
               ? image.smoothing().value_or(0)
               : 0;
}

} // namespace

void ReplaceRun::save(Clock::time_point now) {
    // Each attempt reads the identity page with up to SAVE_READS tries, and the callback gets the
    // procedure's result.
    exchange(commands_.readIdentity(address_), SAVE_READS, now,
             [this](const protocol::ProcedureResult& result, Clock::time_point at) {
                 // A reply that was not accepted gives no image, so it goes down the same retry
                 // path as a failed file write.
                 const auto image = result.accepted ? replyImage() : std::nullopt;
                 if (image && writeSettingsFile(temporaryFile_, *image).ok()) {
                     saved_ = true;
                     savedSerial_ = image->serialNumber();
                     // This is wall-clock time for the record, unlike the steady Clock that paces
                     // the steps.
                     savedAt_ = std::chrono::system_clock::now();
                     // This is the old unit's smoothing, which carrySmoothing later tries to set
                     // on the new one.
                     oldSmoothing_ = smoothingOf(*image);
                     statusLine_ = REPLACE_LOOKING_TEXT;
                     return askSwap(true);
                 }
                 // The pre-increment counts this failure first, so a counter starting at 0 allows
                 // REPLACE_SAVE_ATTEMPTS saves in all, each one after a saveRetry wait.
                 if (++attempts_ < REPLACE_SAVE_ATTEMPTS) {
                     return wait(intervals_.saveRetry, at, [this](Clock::time_point later) { save(later); });
                 }
                 // abandoned_ makes afterAssignment skip the restore unless useFile later clears
                 // it.
                 abandoned_ = true;
                 statusLine_ = REPLACE_LOOKING_TEXT;
                 // Yes waits in ChoosingFile for chooseFile, No goes on to the swap without
                 // settings, and any other answer cancels the replacement.
                 ask(cannotRecoverSettingsQuestion(name_), [this](NoticeAnswer reply, Clock::time_point) {
                     if (reply == NoticeAnswer::Yes) {
                         stage_ = Stage::ChoosingFile;
                     } else if (reply == NoticeAnswer::No) {
                         askSwap(false);
                     } else {
                         end(ReplaceOutcome::Cancelled);
                     }
                 });
             });
}

bool ReplaceRun::useFile(const std::filesystem::path& file) {
    // The file must be one a restore can use; a damaged one is reported and
    // the new scanner keeps its own settings.
    SettingsImage image;
    const auto read = settings::readSettingsFile(file, image);
    if (!read.ok()) {
        // The notice is queued only when the failed read carries one; the failure itself is still
        // returned.
        if (const auto notice = read.notice()) {
            notices_.push_back(*notice);
        }
        // The run goes on, but afterAssignment will end it without writing settings.
        abandoned_ = true;
        return false;
    }
    settingsFile_ = file;
    // This clears the abandoned_ flag that a failed save left behind.
    abandoned_ = false;
    // The smoothing to carry over is the file's, not whatever the new unit
    // came with.
    oldSmoothing_ = smoothingOf(image);
    return true;
}

void ReplaceRun::chooseFile(const std::optional<std::filesystem::path>& file) {
    // Outside ChoosingFile the call does nothing, so a late or repeated choice cannot ask the swap
    // question twice.
    if (stage_ != Stage::ChoosingFile) {
        return;
    }
    // With no file, or with a file useFile rejects, abandoned_ stays set and the swap goes ahead
    // without settings.
    if (file) {
        useFile(*file);
    }
    // The question is always worded as unsaved here, because no fresh save was made.
    askSwap(false);
}

void ReplaceRun::askSwap(bool saved) {
    ask(replaceNowQuestion(saved), [this](NoticeAnswer reply, Clock::time_point) {
        // Any answer but Ok, not only No, cancels.
        if (reply != NoticeAnswer::Ok) {
            return end(ReplaceOutcome::Cancelled);
        }
        note_.clear();
        stage_ = Stage::Serial;
        // The serial-number window stays open until afterAssignment closes it.
        serialWindowOpen_ = true;
    });
}

void ReplaceRun::enterSerial(const std::string& serial, Clock::time_point now) {
    // Input is ignored outside the Serial stage or while an exchange runs, so a second entry
    // cannot send a second assignment.
    if (stage_ != Stage::Serial || procedure_.busy()) {
        return;
    }
    // The target is the old scanner's address, which must be 1 to 127. Otherwise only a notice is
    // queued and the stage stays Serial.
    if (address_ < 1 || address_ > 127) {
        notices_.push_back(invalidAddressNotice());
        return;
    }
    // Only exactly six decimal digits pack, so std::stoul below always gets a valid number. For
    // example, "004217" compares as 4217.
    const auto packed = packSerialDigits(serial);
    if (!packed) {
        note_ = SERIAL_DIGITS_NOTE;
        return;
    }
    serial_ = serial;
    // A serial number already on the network needs the operator's consent. The return keeps the
    // assign call at the end of this method from also running.
    if (std::find(networkSerials_.begin(), networkSerials_.end(), std::stoul(serial)) !=
        networkSerials_.end()) {
        return ask(reuseSerialQuestion(serial),
                   [this, packed = *packed](NoticeAnswer reply, Clock::time_point at) {
                       if (reply == NoticeAnswer::Yes) {
                           return assign(packed, at);
                       }
                       // Any answer but Yes leaves the operator at the serial-number entry.
                       stage_ = Stage::Serial;
                   });
    }
    assign(*packed, now);
}

void ReplaceRun::assign(const std::array<uint8_t, 3>& packed, Clock::time_point now) {
    // A broadcast: the reply comes from the new address, so the outcome is the
    // link's status rather than the procedure's acceptance.
    exchange(commands_.assignAddress(packed, address_), {1}, now,
             [this](const protocol::ProcedureResult& result, Clock::time_point at) {
                 // Every outcome is recorded, and it is confirmed only when the link reports
                 // COMM_DONE.
                 recordAssignment("replace-assign-address", {}, serial_, address_,
                                  result.lastStatus == core::link::COMM_DONE);
                 if (result.lastStatus == core::link::COMM_DONE) {
                     note_.clear();
                     return afterAssignment(at);
                 }
                 // A failed assignment lets the operator enter the serial number again.
                 stage_ = Stage::Serial;
                 // When no unit answers at all, the link waits out its whole
                 // read time-out, past the look at the assignment 1000 ms
                 // after it went out: that scanner was not found. A short
                 // reply that ends sooner is a unit that stopped answering.
                 const bool nobodyAnswered =
                     result.lastStatus == core::link::COMM_SHORT_REPLY &&
                     procedure_.message().bytesRead.load(std::memory_order_acquire) == 0;
                 // A failure that yields no notice, whether no unit answered or
                 // assignmentFailureNotice gave none, is shown as the inline note instead.
                 auto notice =
                     nobodyAnswered ? std::nullopt : assignmentFailureNotice(result.lastStatus, serial_);
                 if (notice) {
                     notices_.push_back(std::move(*notice));
                 } else {
                     note_ = assignmentNote(serial_);
                 }
             });
}

void ReplaceRun::afterAssignment(Clock::time_point now) {
    // The serial window closes even when the run then ends without settings.
    serialWindowOpen_ = false;
    // The new scanner answers at the old address now.
    refreshConnection();
    statusLine_ = REPLACE_SETTING_UP_TEXT;
    // The restore's retries count from 0, apart from the save's.
    attempts_ = 0;
    if (abandoned_) {
        return endWithoutSettings(now);
    }
    restore(now);
}

void ReplaceRun::restore(Clock::time_point now) {
    // The new unit is read at its new address before anything is written, so the merge uses its
    // own page.
    exchange(commands_.readIdentity(address_), {1}, now,
             [this](const protocol::ProcedureResult& read, Clock::time_point at) {
                 SettingsImage file;
                 const auto scanner = read.accepted ? replyImage() : std::nullopt;
                 // The settings file is read again on every attempt, and a failed read counts as a
                 // failed restore.
                 if (scanner && settings::readSettingsFile(settingsFile_, file).ok()) {
                     if (!settings::restoreCompatible(file, *scanner)) {
                         // The same refusal on every attempt: nothing is
                         // written, and the new scanner keeps its own settings.
                         notices_.push_back(settings::incompatibleFileNotice());
                         return endWithoutSettings(at);
                     }
                     const SettingsImage merged = settings::prepareMergedRestoreWrite(file, *scanner);
                     audit::WriteReport write = audit::writeAt(address_, "replace-restore");
                     write.scanner = settings::scannerOf(*scanner);
                     // The change record lists what differs between the new unit's page and the
                     // merged page it receives.
                     write.changes = settings::imageChanges(*scanner, merged);
                     return exchange(
                         commands_.writeConfigPage(address_, merged.bytes, settings::SELECTOR_MERGED_RESTORE),
                         {1}, at,
                         [this, write](const protocol::ProcedureResult& written, Clock::time_point later) mutable {
                             write.outcome = written.accepted ? audit::WriteOutcome::Confirmed
                                                              : audit::WriteOutcome::Failed;
                             audit::recordWrite(write);
                             // On success the counter is reset for carrySmoothing, which waits one
                             // smoothingWait before reading back.
                             if (written.accepted) {
                                 attempts_ = 0;
                                 statusLine_ = REPLACE_LOADING_TEXT;
                                 return wait(intervals_.smoothingWait, later,
                                             [this](Clock::time_point then) { carrySmoothing(then); });
                             }
                             restoreFailed(later);
                         });
                 }
                 // This is reached only when the identity read or the file read failed; a
                 // successful read returns through the write exchange above.
                 restoreFailed(at);
             });
}

void ReplaceRun::restoreFailed(Clock::time_point now) {
    // Each retry waits restoreWait and refreshes the connection first, and the pre-increment makes
    // REPLACE_RESTORE_ATTEMPTS the total number of failures allowed.
    if (++attempts_ < REPLACE_RESTORE_ATTEMPTS) {
        return wait(intervals_.restoreWait, now, [this](Clock::time_point then) {
            refreshConnection();
            restore(then);
        });
    }
    // After the last failure the replacement still ends, with the new unit keeping its own
    // settings.
    notices_.push_back(restoreFailedNotice(address_));
    endWithoutSettings(now);
}

void ReplaceRun::carrySmoothing(Clock::time_point now) {
    exchange(commands_.readIdentity(address_), {1}, now,
             [this](const protocol::ProcedureResult& read, Clock::time_point at) {
                 const auto image = read.accepted ? replyImage() : std::nullopt;
                 // An unread page and old firmware both read as 0, and this value goes into the
                 // failure notice.
                 const int value = image ? smoothingOf(*image) : 0;
                 // The limit is checked before the match, so once attempts_ reaches
                 // REPLACE_SMOOTHING_ATTEMPTS even a value that now matches ends as not
                 // transferred.
                 if (attempts_ >= REPLACE_SMOOTHING_ATTEMPTS) {
                     return end(ReplaceOutcome::SmoothingNotTransferred,
                                smoothingNotTransferredNotice(oldSmoothing_, value, address_));
                 }
                 refreshConnection();
                 const bool settable =
                     image && image->firmwareAtLeast(SMOOTHING_FIRMWARE_MAJOR, SMOOTHING_FIRMWARE_MINOR);
                 // The run is done when the page was read and either the firmware cannot take
                 // smoothing or the value already matches. For example, old 3 and read 3 gives
                 // Replaced.
                 if (image && (!settable || value == oldSmoothing_)) {
                     return end(ReplaceOutcome::Replaced, replacedNotice(address_));
                 }
                 ++attempts_;
                 const auto retry = [this](Clock::time_point later) {
                     wait(intervals_.smoothingWait, later,
                          [this](Clock::time_point then) { carrySmoothing(then); });
                 };
                 // An unread page is simply read again after smoothingWait, with no edit.
                 if (!image) {
                     return retry(at);
                 }
                 // Otherwise a smoothing edit with the old value starts. The read-back is kept in
                 // then_ rather than called here.
                 stage_ = Stage::Editing;
                 editRun_.start(settings::SmoothingEdit{static_cast<uint8_t>(oldSmoothing_)}, std::nullopt,
                                at);
                 then_ = retry;
             });
}

} // namespace core::network
