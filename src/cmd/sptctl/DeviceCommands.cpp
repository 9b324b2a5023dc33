#include "DeviceCommands.h"

#include "Arguments.h"
#include "LinkSession.h"
#include "RecordedWrite.h"
#include "UserSettings.h"

#include "core/audit/ChangeRecorder.h"
#include "core/protocol/CommandSet.h"
#include "core/protocol/DeviceReplies.h"
#include "core/protocol/StatusRecord.h"
#include "core/settings/DeviceNotices.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <limits>
#include <thread>

namespace sptctl {

using namespace core::settings;
using core::link::CommMessage;
using core::protocol::CommandSet;
using core::protocol::PasscodeSlot;

namespace {

// The desktop program's names for the two settings of the passcode commands.
constexpr const char* FLAME_OFF_ENFORCED_SETTING = "BluetoothFxFlameOffEnforced";
constexpr const char* RESET_DELAY_SETTING = "DelayForScannerResetAfterBTConfig";

int failed(const core::Notice& notice) {
    std::cerr << notice.text << "\n";
    return 1;
}

int succeeded(const core::Notice& notice) {
    std::cout << notice.text << "\n";
    return 0;
}

// A whole number from the user's settings; the default when it is missing or
// is not one. The defaults are the careful readings (flame off enforced, the
// full restart time), so a mistyped value never makes a change riskier.
int integerSetting(const char* key, int fallback) {
    const std::optional<std::string> text = userSetting(key);
    if (!text) {
        return fallback;
    }
    const auto value = parseInt(*text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return value.value_or(fallback);
}

std::optional<std::string> readName(LinkSession& session, CommMessage& message, uint8_t address) {
    const auto reply = askScanner(session, message, CommandSet().readName(address));
    return reply ? core::protocol::deviceNameFromReply(*reply) : std::nullopt;
}

int printName(LinkSession& session, CommMessage& message, uint8_t address) {
    const auto name = readName(session, message, address);
    if (!name) {
        return failed(nameReadFailedNotice());
    }
    // An unnamed scanner prints an empty line, so that a script reads "".
    std::cout << *name << "\n";
    return 0;
}

// The passcode in `slot`; nothing after telling standard error why.
std::optional<uint32_t> readPasscode(LinkSession& session, CommMessage& message, uint8_t address,
                                     PasscodeSlot slot) {
    const auto reply = askScanner(session, message, CommandSet().readBluetoothPasscode(address, slot));
    if (!reply) {
        failed(passcodeReadFailedNotice(slot == PasscodeSlot::Active ? PasscodeChange::SetActive
                                                                     : PasscodeChange::RestoreDefault));
        return std::nullopt;
    }
    const auto passcode = core::protocol::passcodeFromReply(*reply);
    if (!passcode) {
        failed(passcodeInvalidNotice());
    }
    return passcode;
}

int printPasscodes(LinkSession& session, CommMessage& message, uint8_t address) {
    const auto active = readPasscode(session, message, address, PasscodeSlot::Active);
    const auto fallback =
        active ? readPasscode(session, message, address, PasscodeSlot::Default) : std::nullopt;
    if (!fallback) {
        return 1;
    }
    std::cout << "Active passcode:  " << core::protocol::passcodeText(*active) << "\n"
              << "Default passcode: " << core::protocol::passcodeText(*fallback) << "\n";
    return 0;
}

// Refused while the flame burns, unless the user's settings allow it.
bool flameAllows(LinkSession& session, CommMessage& message, uint8_t address, PasscodeChange change) {
    const auto reply = askScanner(session, message, CommandSet().readStatus(address));
    if (!reply) {
        return false;
    }
    const bool flameOn = core::protocol::StatusRecord::fromBytes(*reply)->flameOn();
    const auto refusal = passcodeFlameRefusal(
        change, flameOn, integerSetting(FLAME_OFF_ENFORCED_SETTING, BT_FLAME_OFF_ENFORCED_DEFAULT));
    if (refusal) {
        failed(*refusal);
    }
    return !refusal;
}

int changePasscode(LinkSession& session, CommMessage& message, uint8_t address, PasscodeChange change,
                   const std::string& passcode) {
    if (!flameAllows(session, message, address, change)) {
        return 1;
    }
    const PasscodeSlot current =
        change == PasscodeChange::SetActive ? PasscodeSlot::Active : PasscodeSlot::Default;
    if (!readPasscode(session, message, address, current)) {
        return 1;
    }
    const auto holdMs = static_cast<uint16_t>(
        std::clamp(integerSetting(RESET_DELAY_SETTING, BT_RESET_DELAY_DEFAULT_MS), 0, 0xFFFF));
    const CommandSet commands;
    const auto request =
        change == PasscodeChange::SetActive
            ? commands.setBluetoothPasscode(address, *core::protocol::passcodeDigitPairs(passcode), holdMs)
            : commands.restoreBluetoothPasscode(address, holdMs);
    const bool sent = askScanner(session, message, request).has_value();
    // The scanner never answers a passcode request: sent is all that is known.
    core::audit::WriteReport write = writeTo(session, address, "passcode");
    write.changes = {{"Bluetooth Passcode", core::audit::HIDDEN_VALUE, core::audit::HIDDEN_VALUE}};
    write.outcome = sent ? core::audit::WriteOutcome::Unconfirmed : core::audit::WriteOutcome::Failed;
    core::audit::recordWrite(write);
    if (!sent) {
        return failed(passcodeOutcomeNotice(change, false));
    }
    // The scanner restarts and hears nothing meanwhile; the link holds the
    // line for it as long. Ending sooner would let the next command talk to a
    // scanner that cannot answer yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    return succeeded(passcodeOutcomeNotice(change, true, passcode));
}

} // namespace

int runName(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port", "--address"}, {});
    const auto address = static_cast<uint8_t>(args.requiredInt("--address", 1, 127));
    if (args.positional().size() > 1) {
        throw UsageError{"one NEW-NAME only, not \"" + args.positional()[1] +
                         "\" too (quote a name with spaces)"};
    }
    const std::optional<std::string> name =
        args.positional().empty() ? std::nullopt : std::optional(args.positional().front());
    if (name && name->size() > NAME_ENTRY_LIMIT) {
        throw UsageError{"NEW-NAME has " + std::to_string(name->size()) + " bytes; a scanner keeps at most " +
                         std::to_string(NAME_ENTRY_LIMIT)};
    }
    if (const auto problem = name ? nameEntryProblem(*name, *name) : std::nullopt) {
        return failed(*problem);
    }
    LinkSession session(args.required("--port"));
    CommMessage& message = session.addMessage(address);
    if (!name) {
        return printName(session, message, address);
    }
    // The name before, for the record; a scanner that cannot tell it (a
    // model 1) is still asked to take the new one, and refuses it.
    const auto before = readName(session, message, address);
    const auto echo = askScanner(session, message, CommandSet().writeName(address, *name));
    const bool confirmed = echo && nameWriteConfirmed(*echo, *name);
    core::audit::WriteReport write = writeTo(session, address, "name");
    write.changes = {{"Name", before.value_or(core::audit::UNKNOWN_VALUE), *name}};
    write.outcome = confirmed ? core::audit::WriteOutcome::Confirmed : core::audit::WriteOutcome::Failed;
    core::audit::recordWrite(write);
    return confirmed ? succeeded(nameOutcomeNotice(true, *name)) : failed(nameOutcomeNotice(false));
}

int runPasscode(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port", "--address", "--set"}, {"--restore-default"});
    const auto address = static_cast<uint8_t>(args.requiredInt("--address", 1, 127));
    if (!args.positional().empty()) {
        throw UsageError{"unexpected \"" + args.positional().front() + "\""};
    }
    const std::optional<std::string> passcode = args.value("--set");
    const bool restore = args.flag("--restore-default");
    if (passcode && restore) {
        throw UsageError{"--set and --restore-default exclude each other"};
    }
    // The command line is typed once: the value is its own repetition.
    if (const auto problem = passcode ? passcodeEntryProblem(*passcode, *passcode) : std::nullopt) {
        return failed(*problem);
    }
    LinkSession session(args.required("--port"));
    CommMessage& message = session.addMessage(address);
    if (passcode) {
        return changePasscode(session, message, address, PasscodeChange::SetActive, *passcode);
    }
    if (restore) {
        return changePasscode(session, message, address, PasscodeChange::RestoreDefault, {});
    }
    return printPasscodes(session, message, address);
}

} // namespace sptctl
