/*
 * Runs the setpoint commands of the File Editor. Each command checks the link and a permission,
 * then takes its answer from a dialog or a question. It either starts an edit on the command
 * context or writes a changed settings image. The response times use the active block held during
 * the dialog. Multiple fuels, the noise filter and signal logic start from the flags in the cached
 * status. Remote file select reads the settings image first.
 */
#include "gui/settings/SetpointCommands.h"

#include "core/settings/ConfigNotices.h"
#include "core/settings/ConfigWrite.h"
#include "core/settings/RemoteFileSelect.h"
#include "gui/services/AppSettings.h"
#include "gui/services/Notices.h"
#include "gui/services/PasswordDia.h"
#include "gui/settings/ConfigSteps.h"
#include "gui/settings/EnableChoiceDia.h"
#include "gui/settings/FileEditPermission.h"
#include "gui/settings/RemoteInputsDia.h"
#include "gui/settings/ResponseTimesDia.h"
#include "gui/settings/SignalLogicDia.h"

#include <utility>

namespace gui::settings {

using namespace core::settings;
using core::protocol::Attempts;

SetpointCommands::SetpointCommands(ConfigCommandContext context, QObject* parent)
    : QObject(parent), m_context(std::move(context)) {}

void SetpointCommands::configureResponseTimes() {
    if (!m_context.linkUsable() || m_context.editBusy() || !m_context.permitted()) {
        return;
    }
    m_context.holdActiveBlock([this](const ActiveFileBlock& block) {
        const FileRecord record = block.fileRecord();
        ResponseTimesDia dia({record.mffrt(), record.fort(), record.tffrt()}, m_context.window);
        // Cancel, too, hands the block back as it was read.
        if (!dialogAccepted(dia)) {
            // The first field is true in both returns, so Cancel and OK both hand the block back,
            // and only OK attaches an edit.
            return HeldBlockChoice{true, std::nullopt};
        }
        return HeldBlockChoice{true, ResponseTimesEdit{dia.times()}};
    });
}

void SetpointCommands::multipleFuels() {
    if (!m_context.linkUsable() || !m_context.permitted() || m_context.editBusy()) {
        return;
    }
    // The current state comes from the cached status flags, not from a fresh read.
    const bool enabled = (m_context.status().fileFlags() & FLAG_MULTIPLE_FUELS) != 0;
    EnableChoiceDia dia(EnableChoiceDia::Feature::MultipleFuels, enabled, m_context.window);
    if (!dialogAccepted(dia)) {
        return;
    }
    m_context.startEdit(GainConfigurationEdit{dia.enabled() ? GainConfiguration::MultipleFuelsOn
                                                            : GainConfiguration::MultipleFuelsOff});
}

void SetpointCommands::noiseFilter() {
    if (!m_context.linkUsable() || !m_context.permitted()) {
        return;
    }
    services::PasswordDia password(services::PasswordDia::builtInCode(services::setting::NOISE_FILTER_CODE));
    // The password comes before the busy check, so a busy editor refuses only after a correct code
    // has been entered.
    if (password.exec() != services::PasswordDia::Ok || m_context.editBusy()) {
        return;
    }
    // The flag marks the filter as disabled, so the filter counts as on when the bit is clear.
    const bool enabled = (m_context.status().fileFlags() & FLAG_NOISE_FILTER_DISABLED) == 0;
    const core::NoticeAnswer answer = services::Notices::current().show(noiseFilterQuestion(enabled));
    // No switches the filter off: only a Yes or a No may write.
    if (answer != core::NoticeAnswer::Yes && answer != core::NoticeAnswer::No) {
        return;
    }
    const bool enable = answer == core::NoticeAnswer::Yes;
    // The change notice appears only when the answer differs from the current state, but the edit
    // is started either way.
    if (enable != enabled) {
        services::Notices::current().show(noiseFilterChangedNotice(enable));
    }
    m_context.startEdit(SignalCheckEdit{SignalCheck::NoiseFilter, enable});
}

void SetpointCommands::signalLogic() {
    // Signal logic needs the factory check against the settings image instead of the usual
    // permission.
    if (!m_context.linkUsable() || !m_context.permission->factoryCheck(m_context.settings())) {
        return;
    }
    SignalLogicDia dia(signalLogicOfFlags(m_context.status().fileFlags()), m_context.window);
    // The busy check comes after the dialog, so a busy editor drops a choice the user has already
    // made.
    if (!dialogAccepted(dia) || m_context.editBusy()) {
        return;
    }
    m_context.startEdit(SignalLogicEdit{dia.settings()});
}

void SetpointCommands::remoteFileSelect() {
    if (!m_context.linkUsable() || !m_context.permitted()) {
        return;
    }
    readScannerSettings(m_context, Attempts{}, [this](SettingsImage image) {
        const SettingsImage before = image;
        std::optional<RemoteFileSelectMode> mode;
        // Scanners that offer input modes get the three-way dialog. Others get the enable/disable
        // choice, which always yields a mode.
        if (remoteFileSelectOffersInputs(image)) {
            RemoteInputsDia dia(remoteFileSelectPreselection(image), m_context.window);
            if (!dialogAccepted(dia)) {
                return;
            }
            mode = dia.mode();
        } else {
            EnableChoiceDia dia(EnableChoiceDia::Feature::RemoteFileSelect, image.remoteFileSelectEnabled(),
                                m_context.window);
            if (!dialogAccepted(dia)) {
                return;
            }
            mode = dia.enabled() ? RemoteFileSelectMode::Enabled : RemoteFileSelectMode::Disabled;
        }
        if (mode) {
            prepareRemoteFileSelectWrite(image, *mode);
        } else {
            // When the three-way dialog returned no mode, the image is still written through the
            // common-data selector, with no remote-file-select change prepared.
            prepareConfigWrite(image, SELECTOR_COMMON_DATA);
        }
        // The outcome is not reported.
        writeScannerSettings(m_context, before, image, "remote-file-select", [](bool) {});
    });
}

} // namespace gui::settings
