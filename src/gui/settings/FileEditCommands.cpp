/*
 * Ties each configuration menu action to a method on one of three command objects, which are
 * created here as Qt children. It also decides which actions are enabled. The constructor greys by
 * the hardware byte, settingsRead greys again by model and Bluetooth on each refresh, and
 * disableConfigCommands greys every command.
 */
#include "gui/settings/FileEditCommands.h"

#include "core/protocol/StatusRecord.h"
#include "gui/settings/DeviceCommands.h"
#include "gui/settings/FileEditMenus.h"
#include "gui/settings/OutputCommands.h"
#include "gui/settings/SetpointCommands.h"

#include <QAction>

namespace gui::settings {

namespace {

// Model 4 scanners (serial number 700000 on) keep their name on the device.
constexpr int NAMED_MODEL = 4;

} // namespace

FileEditCommands::FileEditCommands(const ConfigCommandContext& context, FileEditMenus& menus,
                                   uint8_t hardware, QObject* parent)
    : QObject(parent), m_menus(menus), m_outputs(new OutputCommands(context, this)),
      m_setpoints(new SetpointCommands(context, this)), m_device(new DeviceCommands(context, this)) {
    // Connects one action's triggered signal to a lambda. `this` as the context object drops the
    // connection when this object is destroyed.
    const auto on = [&menus, this](ConfigCommand command, auto&& run) {
        connect(menus.command(command), &QAction::triggered, this, run);
    };
    on(ConfigCommand::RemoteFileSelect, [this] { m_setpoints->remoteFileSelect(); });
    on(ConfigCommand::ResponseTimes, [this] { m_setpoints->configureResponseTimes(); });
    on(ConfigCommand::Current1Gain, [this] { m_outputs->setCurrent1Gain(); });
    on(ConfigCommand::CalibrateCurrent1,
       [this] { m_outputs->calibrate(core::settings::CurrentOutput::First); });
    on(ConfigCommand::Current1Smoothing, [this] { m_outputs->setSmoothing(); });
    on(ConfigCommand::MapCurrent2, [this] { m_outputs->mapOutput2(); });
    on(ConfigCommand::CalibrateCurrent2,
       [this] { m_outputs->calibrate(core::settings::CurrentOutput::Second); });
    on(ConfigCommand::MultipleFuels, [this] { m_setpoints->multipleFuels(); });
    on(ConfigCommand::NoiseFilter, [this] { m_setpoints->noiseFilter(); });
    on(ConfigCommand::Relays, [this] { m_outputs->configureRelays(); });
    on(ConfigCommand::SignalLogic, [this] { m_setpoints->signalLogic(); });
    on(ConfigCommand::UpdateName, [this] { m_device->updateName(); });
    on(ConfigCommand::UpdatePasscode, [this] { m_device->updateActivePasscode(); });
    on(ConfigCommand::RestorePasscode, [this] { m_device->restoreDefaultPasscode(); });

    // A scanner without the extended hardware has no output #2, no noise
    // filter and no relay configuration.
    const bool extended = hardware >= core::protocol::EXTENDED_HARDWARE;
    // These four are enabled only when the hardware byte is at least EXTENDED_HARDWARE.
    for (ConfigCommand command : {ConfigCommand::MapCurrent2, ConfigCommand::CalibrateCurrent2,
                                  ConfigCommand::NoiseFilter, ConfigCommand::Relays}) {
        menus.command(command)->setEnabled(extended);
    }
    // Who carries a name and a passcode is known from the first refresh on.
    for (ConfigCommand command :
         {ConfigCommand::UpdateName, ConfigCommand::UpdatePasscode, ConfigCommand::RestorePasscode}) {
        // Greyed until settingsRead has a settings image to judge by.
        menus.command(command)->setEnabled(false);
    }
}

void FileEditCommands::settingsRead(const core::settings::SettingsImage& image) {
    const int model = image.model();
    // The noise filter is greyed for models 3 and 4 and enabled for every other model.
    m_menus.command(ConfigCommand::NoiseFilter)->setEnabled(model != 3 && model != 4);
    // Only model 4 gets Update Name, and the passcode commands also need Bluetooth. For example, a
    // model 4 without Bluetooth gets Update Name but neither passcode command.
    const bool named = model == NAMED_MODEL;
    m_menus.command(ConfigCommand::UpdateName)->setEnabled(named);
    for (ConfigCommand command : {ConfigCommand::UpdatePasscode, ConfigCommand::RestorePasscode}) {
        m_menus.command(command)->setEnabled(named && image.hasBluetooth());
    }
}

void disableConfigCommands(FileEditMenus& menus) {
    // Walks indexes 0 to CONFIG_COMMAND_COUNT - 1 and casts each to ConfigCommand. This relies on
    // the enum running contiguously from zero up to that count.
    for (std::size_t command = 0; command < CONFIG_COMMAND_COUNT; ++command) {
        menus.command(static_cast<ConfigCommand>(command))->setEnabled(false);
    }
}

} // namespace gui::settings
