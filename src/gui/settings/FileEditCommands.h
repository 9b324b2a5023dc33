#pragma once
// The File Editor's Settings menu commands, tied to their menu actions: which
// of them the scanner offers (greyed by its hardware when the editor opens,
// and by its settings at every refresh), and the objects that carry them out.
#include "core/settings/SettingsImage.h"
#include "gui/settings/ConfigCommandContext.h"

#include <QObject>

namespace gui::settings {

class DeviceCommands;
class FileEditMenus;
class OutputCommands;
class SetpointCommands;

class FileEditCommands : public QObject {
    Q_OBJECT
public:
    // `hardware`: the status's hardware byte when the editor opened.
    FileEditCommands(const ConfigCommandContext& context, FileEditMenus& menus, uint8_t hardware,
                     QObject* parent = nullptr);

    // The settings refresh read `image`.
    void settingsRead(const core::settings::SettingsImage& image);

    OutputCommands& outputs() const { return *m_outputs; }
    DeviceCommands& device() const { return *m_device; }

private:
    FileEditMenus& m_menus;
    OutputCommands* m_outputs;
    SetpointCommands* m_setpoints;
    DeviceCommands* m_device;
};

// The same, greyed, for an editor without a link.
void disableConfigCommands(FileEditMenus& menus);

} // namespace gui::settings
