#pragma once
// The File Editor's commands for settings of the active file and the remote
// file select: response times, multiple fuels, the sensor noise filter, the
// process signal logic, and remote file select in the form the scanner offers.
#include "core/settings/SettingsImage.h"
#include "gui/settings/ConfigCommandContext.h"

#include <QObject>

namespace gui::settings {

class SetpointCommands : public QObject {
    Q_OBJECT
public:
    explicit SetpointCommands(ConfigCommandContext context, QObject* parent = nullptr);

    void configureResponseTimes();
    void multipleFuels();
    void noiseFilter();
    void signalLogic();
    void remoteFileSelect();

private:
    ConfigCommandContext m_context;
};

} // namespace gui::settings
