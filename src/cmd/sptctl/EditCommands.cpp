/*
 * Turns command-line options into live setpoint edits on the scanner's active file, or into a
 * change of which file is active. Both commands read the scanner first, refuse an SB model unless
 * factory access is granted, and then pass each edit through runEditToEnd. carryOut prints what
 * changed or why nothing did. runEdit applies several edits one after another, in the fixed order
 * of EDIT_OPTIONS. After each write it carries the returned block forward, so each later option's
 * conversion and clamps see the values written before it.
 */
#include "EditCommands.h"

#include "Arguments.h"
#include "FactoryAccess.h"
#include "LinkSession.h"
#include "RecordedWrite.h"
#include "ScannerNow.h"

#include "core/protocol/Conversions.h"
#include "core/settings/ActiveFileEditRun.h"
#include "core/settings/EditNotices.h"
#include "core/settings/FactoryPassword.h"
#include "core/settings/FlickerSpin.h"
#include "core/settings/SetpointConversions.h"
#include "core/settings/SettingsChanges.h"

#include <cstdio>
#include <iostream>
#include <optional>

namespace sptctl {

using namespace core::settings;
using core::link::CommMessage;

namespace {

// The edits in the order they run when several are given.
const std::vector<std::string> EDIT_OPTIONS = {"--auto-gain", "--channel",   "--gain",     "--max-auto-gain",
                                               "--threshold", "--frequency", "--bandwidth"};

// Formats with the given number of decimals, so fixed(3.14159, 2) gives "3.14". printChanges
// compares these texts, so they set how precise a reported change is.
std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The whole text must be consumed. "12abc" stops after two characters and is refused. "abc" and
// out-of-range values make stod throw, which also ends in the usage error. Leading blanks are
// skipped by stod, but trailing ones are refused.
double number(const Arguments& args, const std::string& option) {
    const std::string text = args.required(option);
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size()) {
            return value;
        }
    } catch (const std::exception&) {
    }
    throw UsageError{option + " wants a number, not \"" + text + "\""};
}

// Only the exact words are accepted, so "On" or "ON" is a usage error.
bool choice(const Arguments& args, const std::string& option, const char* yes, const char* no) {
    const std::string text = args.required(option);
    if (text == yes || text == no) {
        return text == yes;
    }
    throw UsageError{option + " is " + yes + " or " + no + ", not \"" + text + "\""};
}

// The one edit an option asks for, with the window's conversions and clamps.
ActiveFileEdit editOf(const Arguments& args, const std::string& option, const FileRecord& live) {
    // Gain codes depend on the channel, so the channel comes from the live record. Because
    // --auto-gain and --channel come before --gain in EDIT_OPTIONS, a channel change in the same
    // run is already in live when the gain is converted.
    const bool high = live.highGainChannel();
    if (option == "--auto-gain") {
        return GainConfigurationEdit{choice(args, option, "on", "off") ? GainConfiguration::Automatic
                                                                       : GainConfiguration::Manual};
    }
    if (option == "--channel") {
        return GainConfigurationEdit{choice(args, option, "high", "low") ? GainConfiguration::HighChannel
                                                                         : GainConfiguration::LowChannel};
    }
    if (option == "--gain") {
        return ManualGainEdit{nearestGainCode(number(args, option), high)};
    }
    if (option == "--max-auto-gain") {
        // The maximum automatic gain is entered like a gain, snapped to the nearest gain code on
        // the current channel, and then turned into its own code.
        return MaxAutoGainEdit{maxAutoGainCodeFromGainCode(nearestGainCode(number(args, option), high))};
    }
    if (option == "--threshold") {
        return ThresholdEdit{thresholdCodeFromDb(number(args, option))};
    }
    // A spin with no click: the value itself under the spin's band rules.
    const int hz = static_cast<int>(number(args, option));
    if (option == "--frequency") {
        return FlickerFrequencyEdit{
            static_cast<uint8_t>(frequencyAfterClick(hz, 0, live.flickerBandwidth()))};
    }
    // Only --bandwidth reaches here, because runEdit calls editOf only with EDIT_OPTIONS. It is
    // fitted around the live frequency, which may be one this run has just written.
    return FlickerBandwidthEdit{static_cast<uint8_t>(bandwidthAfterClick(hz, 0, live.flickerFrequency()))};
}

// Each field of the active file that an edit changed, as "name: old -> new".
void printChanges(const ActiveFileBlock& before, const ActiveFileBlock& after) {
    const FileRecord a = before.fileRecord();
    const FileRecord b = after.fileRecord();
    const auto line = [](const char* name, const std::string& from, const std::string& to) {
        // Because the formatted texts are compared, a change too small to show at two decimals
        // prints no line.
        if (from != to) {
            std::cout << name << ": " << from << " -> " << to << "\n";
        }
    };
    const auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
    const auto db = [](uint8_t code) { return fixed(core::protocol::thresholdDb(code), 2) + " dB"; };
    line("threshold", db(a.threshold()), db(b.threshold()));
    line("automatic gain", onOff(a.automaticGain()), onOff(b.automaticGain()));
    line("gain channel", a.highGainChannel() ? "high" : "low", b.highGainChannel() ? "high" : "low");
    line("manual gain", fixed(core::protocol::gainFromCode(a.manualGain(), a.highGainChannel()), 2),
         fixed(core::protocol::gainFromCode(b.manualGain(), b.highGainChannel()), 2));
    line("maximum auto gain",
         fixed(core::protocol::maxAutoGainFromCode(a.maxAutoGain(), a.highGainChannel()), 2),
         fixed(core::protocol::maxAutoGainFromCode(b.maxAutoGain(), b.highGainChannel()), 2));
    line("multiple fuels", onOff(a.multipleFuels()), onOff(b.multipleFuels()));
    line("flicker frequency", std::to_string(a.flickerFrequency()) + " Hz",
         std::to_string(b.flickerFrequency()) + " Hz");
    line("flicker bandwidth", std::to_string(a.flickerBandwidth()) + " Hz",
         std::to_string(b.flickerBandwidth()) + " Hz");
    // The active file index 0 to 3 prints as the letters A to D.
    line("active file", std::string(1, char('A' + before.activeFile())),
         std::string(1, char('A' + after.activeFile())));
}

// Runs one edit; prints what changed, or why nothing did. The block as
// written, or nothing on failure.
std::optional<ActiveFileBlock> carryOut(LinkSession& session, CommMessage& message, const ScannerNow& scanner,
                                        uint8_t address, const ActiveFileEdit& edit) {
    // The record's scanner identity comes from the settings image read at the start, with the
    // address set to the one the command was given.
    core::audit::WriteReport writes = writeTo(session, address, {});
    writes.scanner = scannerOf(scanner.image);
    writes.scanner.address = address;
    // Every edit in one run is given the active file read at the start. Edits never change it, and
    // only set-active-file does.
    const EditRunResult result =
        runEditToEnd(session.procedure(message), address, edit, scanner.status.activeFile(), writes);
    if (const auto failure = editFailureNotice(result.outcome)) {
        std::cerr << failure->caption << ": " << failure->text << "\nscanner " << int(address) << ": nothing "
                  << (result.outcome == EditRunOutcome::WriteFailed ? "may have been" : "was")
                  << " changed\n";
        return std::nullopt;
    }
    // read and written are dereferenced only after editFailureNotice found no failure.
    printChanges(*result.read, *result.written);
    if (result.multipleFuelsCleared) {
        std::cerr << multipleFuelsClearedNotice().text << "\n";
    }
    return result.written;
}

// An SB scanner's setpoints change only with factory access.
bool permitted(const Arguments& args, const ScannerNow& scanner) {
    // Any scanner that is not an SB needs no password.
    if (!scanner.image.isSbProduct()) {
        return true;
    }
    const std::optional<std::string> entry = args.value("--factory-password");
    if (entry && factoryAccessGranted(*entry, scanner.image.packedSerialValue())) {
        return true;
    }
    // A missing password explains why one is needed, while a wrong one gets the dialog's refusal
    // text.
    std::cerr << (entry ? FACTORY_PASSWORD_REFUSED_TEXT
                        : "The scanner is an SB, which is a Non-Programmable model: its setpoints change "
                          "only with --factory-password")
              << "\n";
    return false;
}

} // namespace

int runEdit(const std::vector<std::string>& words) {
    // All edit options take a value, and no flags are accepted.
    std::set<std::string> valued{"--port", "--address", "--factory-password"};
    valued.insert(EDIT_OPTIONS.begin(), EDIT_OPTIONS.end());
    const Arguments args(words, valued, {});
    const auto address = static_cast<uint8_t>(args.requiredInt("--address", 1, 127));
    std::vector<std::string> asked;
    // Walking EDIT_OPTIONS, not the command line, fixes the order of the edits however the options
    // were typed.
    for (const std::string& option : EDIT_OPTIONS) {
        if (args.value(option)) {
            asked.push_back(option);
        }
    }
    if (asked.empty()) {
        throw UsageError{"name at least one edit: --threshold, --gain, --auto-gain, --channel, "
                         "--max-auto-gain, --frequency or --bandwidth"};
    }
    LinkSession session(args.required("--port"));
    CommMessage& message = session.addMessage(address);
    const std::optional<ScannerNow> scanner = readScanner(session, message, address);
    if (!scanner) {
        return 1;
    }
    if (!permitted(args, *scanner)) {
        return 1;
    }
    // An active file number beyond LAST_FILE falls back to file 0 for the record that the first
    // conversion reads.
    const uint8_t activeFile = scanner->status.activeFile();
    // Each edit reads the block afresh; its clamps follow what the edits
    // before it wrote (a bandwidth fits around the new frequency).
    FileRecord live = scanner->image.fileRecord(activeFile <= LAST_FILE ? activeFile : 0);
    for (const std::string& option : asked) {
        const auto written = carryOut(session, message, *scanner, address, editOf(args, option, live));
        // The run stops at the first failure with exit 1, and edits already written stay on the
        // scanner.
        if (!written) {
            return 1;
        }
        live = written->fileRecord();
    }
    return 0;
}

int runSetActiveFile(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port", "--address", "--file", "--factory-password"}, {});
    const auto address = static_cast<uint8_t>(args.requiredInt("--address", 1, 127));
    const std::string letter = args.required("--file");
    // Only one capital letter is accepted, so "a" or "AB" is a usage error.
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'D') {
        throw UsageError{"--file is A, B, C or D, not \"" + letter + "\""};
    }
    LinkSession session(args.required("--port"));
    CommMessage& message = session.addMessage(address);
    const std::optional<ScannerNow> scanner = readScanner(session, message, address);
    if (!scanner || !permitted(args, *scanner)) {
        return 1;
    }
    // While remote file select is enabled, the scanner's active file is not changed from here.
    if (scanner->image.remoteFileSelectEnabled()) {
        std::cerr << remoteFileSelectRefusal().text << "\n";
        return 1;
    }
    // The letter becomes the file index, so "C" becomes 2.
    const auto file = static_cast<uint8_t>(letter[0] - 'A');
    return carryOut(session, message, *scanner, address, SetActiveFileEdit{file}) ? 0 : 1;
}

} // namespace sptctl
