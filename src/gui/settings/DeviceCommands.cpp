/*
 * Runs the File Editor's device commands over the context's CommandExchange: renaming the scanner
 * and setting or restoring its Bluetooth passcode. Each command first checks the link and the
 * programming permission, then reads the current value, shows DeviceConfigDia with it, and sends
 * the entered value with runWrite, whose last two callbacks tell the operator and grade the audit
 * record. Every step after a read runs inside that read's callback, so m_name and m_passcode hold
 * the values just read when the dialogs open.
 */
#include "gui/settings/DeviceCommands.h"

#include "core/protocol/CommandSet.h"
#include "core/protocol/DeviceReplies.h"
#include "core/settings/DeviceNotices.h"
#include "gui/services/AppSettings.h"
#include "gui/services/Notices.h"
#include "gui/settings/CommandExchange.h"
#include "gui/settings/ConfigSteps.h"
#include "gui/settings/DeviceConfigDia.h"
#include "gui/settings/FileEditPermission.h"

#include <algorithm>
#include <utility>

namespace gui::settings {

using core::protocol::Attempts;
using core::settings::PasscodeChange;

namespace {

void tell(const core::Notice& notice) {
    services::Notices::current().show(notice);
}

// Maps the flag the public commands pass down to the PasscodeChange the notices are built for;
// false means setting the active passcode.
PasscodeChange changeOf(bool restoreDefault) {
    return restoreDefault ? PasscodeChange::RestoreDefault : PasscodeChange::SetActive;
}

// The hold after a passcode change travels in a 16-bit field.
uint16_t restartHoldMs() {
    const int delay = services::AppSettings::integer(services::setting::BT_RESET_DELAY,
                                                     core::settings::BT_RESET_DELAY_DEFAULT_MS);
    return static_cast<uint16_t>(std::clamp(delay, 0, 0xFFFF));
}

} // namespace

DeviceCommands::DeviceCommands(ConfigCommandContext context, QObject* parent)
    : QObject(parent), m_context(std::move(context)) {}

void DeviceCommands::updateName() {
    // Either check failing ends the command before anything is sent.
    if (!m_context.linkUsable() || !m_context.permission->programmingCheck()) {
        return;
    }
    const core::protocol::CommandSet commands;
    // The CommandSet is captured by value so the same one builds the write once the read has
    // answered.
    m_context.exchange->run(commands.readName(m_context.address), Attempts{}, [this, commands](bool read) {
        // A refused read and a reply that yields no name both end in the same read-failed notice.
        const auto name =
            read ? core::protocol::deviceNameFromReply(m_context.exchange->reply()) : std::nullopt;
        if (!name) {
            tell(core::settings::nameReadFailedNotice());
            return;
        }
        m_name = QString::fromStdString(*name);
        DeviceConfigDia dia(DeviceConfigDia::Mode::Name, m_name, m_context.window);
        if (!dialogAccepted(dia)) {
            return;
        }
        // A name longer than the field is cut to the characters that fit;
        // the operator is told the name as the scanner keeps it.
        const std::string sent(core::protocol::deviceNameField(dia.entry().toStdString()));
        // A write counts only when the exchange went through and the reply confirms `sent`; the
        // operator's notice and the audit grade both use this one test, so they always agree.
        const auto confirmedBy = [this, sent](bool written) {
            return written && core::settings::nameWriteConfirmed(m_context.exchange->reply(), sent);
        };
        m_context.exchange->runWrite(
            commands.writeName(m_context.address, sent), Attempts{}, "name", {{"Name", *name, sent}},
            [this, sent, confirmedBy](bool written) {
                const bool confirmed = confirmedBy(written);
                if (confirmed) {
                    // m_name follows the scanner only on confirmation; a failed or unconfirmed
                    // write leaves the name as last read.
                    m_name = QString::fromStdString(sent);
                }
                tell(core::settings::nameOutcomeNotice(confirmed, sent));
            },
            [confirmedBy](bool written) {
                return confirmedBy(written) ? core::audit::WriteOutcome::Confirmed : core::audit::WriteOutcome::Failed;
            });
    });
}

void DeviceCommands::updateActivePasscode() {
    changePasscode(false);
}

void DeviceCommands::restoreDefaultPasscode() {
    changePasscode(true);
}

void DeviceCommands::changePasscode(bool restoreDefault) {
    if (!m_context.linkUsable() || !m_context.permission->programmingCheck()) {
        return;
    }
    const PasscodeChange change = changeOf(restoreDefault);
    const int enforced = services::AppSettings::integer(services::setting::BT_FLAME_OFF_ENFORCED,
                                                        core::settings::BT_FLAME_OFF_ENFORCED_DEFAULT);
    // The refusal depends on the live flame state and the enforce setting; when there is one, the
    // command ends before the restart question and before any traffic.
    if (const auto refusal =
            core::settings::passcodeFlameRefusal(change, m_context.status().flameOn(), enforced)) {
        tell(*refusal);
        return;
    }
    // Any answer other than Ok to the restart question cancels with nothing sent.
    if (services::Notices::current().show(core::settings::passcodeRestartQuestion(change)) !=
        core::NoticeAnswer::Ok) {
        return;
    }
    const auto slot =
        restoreDefault ? core::protocol::PasscodeSlot::Default : core::protocol::PasscodeSlot::Active;
    // Reads the slot matching the change, the default passcode for a restore and the active one
    // otherwise, so the dialog opens on what the scanner holds in that slot.
    m_context.exchange->run(core::protocol::CommandSet().readBluetoothPasscode(m_context.address, slot),
                            Attempts{}, [this, restoreDefault, change](bool read) {
                                if (!read) {
                                    tell(core::settings::passcodeReadFailedNotice(change));
                                    return;
                                }
                                const auto passcode =
                                    core::protocol::passcodeFromReply(m_context.exchange->reply());
                                // A reply that came back but holds no valid passcode gets both the
                                // invalid notice and the read-failed notice.
                                if (!passcode) {
                                    tell(core::settings::passcodeInvalidNotice());
                                    tell(core::settings::passcodeReadFailedNotice(change));
                                    return;
                                }
                                m_passcode = QString::fromStdString(core::protocol::passcodeText(*passcode));
                                // The dialog opens from inside the read's callback, after
                                // m_passcode is set, because it shows that value.
                                askPasscode(restoreDefault);
                            });
}

void DeviceCommands::askPasscode(bool restoreDefault) {
    const PasscodeChange change = changeOf(restoreDefault);
    DeviceConfigDia dia(restoreDefault ? DeviceConfigDia::Mode::RestoreDefault
                                       : DeviceConfigDia::Mode::ActivePasscode,
                        m_passcode, m_context.window);
    if (!dialogAccepted(dia)) {
        return;
    }
    const core::protocol::CommandSet commands;
    const std::string entered = dia.entry().toStdString();
    core::protocol::RequestFrame request;
    // A restore sends no passcode, only the hold; the entry is still kept in `entered` for the
    // outcome notice.
    if (restoreDefault) {
        request = commands.restoreBluetoothPasscode(m_context.address, restartHoldMs());
    } else {
        // The dialog lets only six digits through.
        const auto pairs = core::protocol::passcodeDigitPairs(entered);
        // An entry that cannot be split into digit pairs ends the command without a notice or a
        // write.
        if (!pairs) {
            return;
        }
        request = commands.setBluetoothPasscode(m_context.address, *pairs, restartHoldMs());
    }
    // The scanner never answers a passcode request: sent is all that is known,
    // and the passcode itself stays out of the record.
    m_context.exchange->runWrite(
        request, Attempts{}, "passcode",
        {{"Bluetooth Passcode", core::audit::HIDDEN_VALUE, core::audit::HIDDEN_VALUE}},
        [change, entered](bool sent) { tell(core::settings::passcodeOutcomeNotice(change, sent, entered)); },
        [](bool sent) { return sent ? core::audit::WriteOutcome::Unconfirmed : core::audit::WriteOutcome::Failed; });
}

} // namespace gui::settings
