/*
 * Builds the notices and questions the setup wizard shows around learning, each as a caption,
 * text, icon and buttons for the window to show. The two refusals return nothing when the scanner
 * may go on, so the caller proceeds only on an empty result. flameOffCheck chooses one of four
 * readinesses from the learn data, the active-file block and the status file, and pairs it with
 * its notice; learnedGainCode gives the code that a Yes to the GainChanged question writes back.
 * The remaining functions return notices of fixed text, one of them chosen by the abort reason.
 */
#include "core/analysis/LearnNotices.h"

#include "core/analysis/LearnGain.h"
#include "core/settings/SetpointConversions.h"

#include <array>
#include <cstdio>
#include <string>

namespace core::analysis {

namespace {

constexpr double MAX_DC_VOLTS = 3.5;
constexpr double DC_RAW_PER_VOLT = 204.6;
// A tffrt of 4 still passes; only a larger value refuses.
constexpr int MAX_TOTAL_FLAME_FAILURE_SECONDS = 4;

constexpr const char* SETUP_NOTICE = "Talvo Setup Notice";
constexpr const char* WIZARD_NOTICE = "Wizard Notice";

// The block's amplification for its manual gain code on its own channel, in single precision like
// the learned gain it is compared with in gainUnchanged.
float blockGain(const core::settings::ActiveFileBlock& block) {
    const auto record = block.fileRecord();
    return static_cast<float>(
        core::settings::manualGainAmplification(record.manualGain(), record.highGainChannel()));
}

} // namespace

std::optional<Notice> flameTooBrightRefusal(const core::protocol::StatusRecord& status) {
    // 3.5 V at 204.6 raw per volt is 716.1 raw: a raw reading of 716 gives 3.4995 V and passes,
    // 717 gives 3.504 V and is refused.
    if (status.dcSignalRaw() / DC_RAW_PER_VOLT > MAX_DC_VOLTS) {
        return Notice{"Talvo Setup Wizard Notice",
                      "The flame is too bright for reliable operation.\nUse an orifice in the scanner sight "
                      "path to\ndecrease the flame's brightness.\n ",
                      NoticeIcon::None, NoticeButtons::Ok};
    }
    return std::nullopt;
}

std::optional<Notice> fileInputRefusal(const core::settings::ActiveFileBlock& block) {
    if (block.fileRecord().tffrt() > MAX_TOTAL_FLAME_FAILURE_SECONDS) {
        return Notice{WIZARD_NOTICE, "Aborting Setup Wizard!\n\nReason: File Input Errors", NoticeIcon::Error,
                      NoticeButtons::Ok};
    }
    return std::nullopt;
}

Notice flameOnQuestion() {
    return {SETUP_NOTICE,
            "Talvo Setup Wizard is ready to learn flame-on conditions.\n\nPreviously learned data will be "
            "erased.\n\nThe burner should be on and the scanner already sighted.\n\nDo you want to continue?",
            NoticeIcon::Warning, NoticeButtons::YesNoCancel};
}

FlameOffCheck flameOffCheck(const LearnData& data, const core::settings::ActiveFileBlock& block,
                            uint8_t statusFile) {
    // The checks run in order: a missing flame-on wins over everything, and a changed file is
    // reported before a changed gain.
    if (!data.flameOnLearned) {
        return {FlameOffReadiness::FlameOnMissing,
                {"Setup Wizard Notice",
                 "You have not learned flame-on conditions yet.\n\nYou must learn flame-on conditions "
                 "first\nso that the gain is set correctly.",
                 NoticeIcon::Warning, NoticeButtons::Ok}};
    }
    // A learnedFile of -1 never equals the unsigned status file, so it counts as a changed file.
    const bool sameFile = data.learnedFile == statusFile;
    // Example: a learned gain of 10.0 and a block gain of 10.5 give a ratio of 1.05 and are ready;
    // 11.5 gives 1.15 and falls through.
    if (sameFile && gainUnchanged(blockGain(block), data.gain)) {
        return {FlameOffReadiness::Ready,
                {SETUP_NOTICE,
                 "Talvo Setup Wizard is ready to learn flame-off conditions.\nThe burner should be "
                 "off.\n\nDo you want to continue?",
                 NoticeIcon::Warning, NoticeButtons::YesNoCancel}};
    }
    if (!sameFile) {
        std::string text =
            "The configuration or file has changed since\n flame-on conditions were "
            "learned.\n\nYou must relearn flame-on conditions or \nset the scanner back to file ";
        constexpr std::array<const char*, 4> letters{"A.", "B.", "C.", "D."};
        // Files 0 to 3 map to the letters A to D; any other value adds no letter.
        if (data.learnedFile >= 0 && data.learnedFile < 4) {
            text += letters[static_cast<std::size_t>(data.learnedFile)];
        }
        return {FlameOffReadiness::FileChanged, {SETUP_NOTICE, text, NoticeIcon::Warning, NoticeButtons::Ok}};
    }
    // Reached only with the same file and a changed gain. %5.1f pads to five characters, so a gain
    // of 1.0 reads "  1.0"; the 512-byte buffer holds the whole text.
    std::array<char, 512> text{};
    std::snprintf(text.data(), text.size(),
                  "The gain has changed since flame-on conditions were learned. You must either relearn "
                  "flame-on conditions at the current gain or reset the gain back to %5.1f before learning "
                  "flame-off. \n\n Would you like to reset to gain to %5.1f?",
                  static_cast<double>(data.gain), static_cast<double>(data.gain));
    return {FlameOffReadiness::GainChanged,
            {SETUP_NOTICE, text.data(), NoticeIcon::Warning, NoticeButtons::YesNo}};
}

uint8_t learnedGainCode(const LearnData& data, const core::settings::ActiveFileBlock& block) {
    // Converts the learned amplification for the channel the file is on now, not for the channel
    // stored in the learn data.
    return core::settings::gainCodeFromAmplification(data.gain, block.fileRecord().highGainChannel());
}

Notice learnReadFailedNotice() {
    return {WIZARD_NOTICE, "Aborting Setup Wizard!\n\nCommunication Errors", NoticeIcon::Error,
            NoticeButtons::Ok};
}

Notice setupCommunicationsFailureNotice() {
    return {"Talvo Setup Wizard", "Communications Failure - Aborting Setup", NoticeIcon::None,
            NoticeButtons::Ok};
}

Notice learnAbortNotice(LearnAbortReason reason) {
    // Any reason other than a logic error or a file change, CommunicationErrors included, keeps
    // this text.
    const char* text = "Aborting Setup Wizard!\n\nReason: Communication Errors";
    if (reason == LearnAbortReason::LogicError) {
        text = "Aborting Setup Wizard!\n\nReason: Logic Error.";
    } else if (reason == LearnAbortReason::FileChanged) {
        text = "Aborting Setup Wizard!\n\nReason: File Changed While Learning.";
    }
    return {WIZARD_NOTICE, text, NoticeIcon::Error, NoticeButtons::Ok};
}

Notice configurationFailureNotice() {
    return {"Configuration Failure", "Communications Failure", NoticeIcon::Error, NoticeButtons::Ok};
}

Notice learnGainWarningNotice() {
    return {"Learn Gain Warning",
            "Flame signal AC value out of range after two attempts to Learn Gain. Please restart the "
            "computer and repeat the Learn Gain process for a more accurate gain value.",
            NoticeIcon::None, NoticeButtons::Ok};
}

} // namespace core::analysis
