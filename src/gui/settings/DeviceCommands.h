#pragma once
// The File Editor's commands that change the scanner itself: its name on the
// device and its Bluetooth passcode. A passcode change restarts the scanner:
// its request holds the line for the configured time, so that nothing (the
// editor's own poll included) reaches the scanner while it starts again.
#include "gui/settings/ConfigCommandContext.h"

#include <QObject>
#include <QString>

namespace gui::settings {

class DeviceCommands : public QObject {
    Q_OBJECT
public:
    explicit DeviceCommands(ConfigCommandContext context, QObject* parent = nullptr);

    void updateName();
    void updateActivePasscode();
    void restoreDefaultPasscode();

    // The name and the passcode as last read from the scanner.
    const QString& name() const { return m_name; }
    const QString& passcode() const { return m_passcode; }

private:
    void changePasscode(bool restoreDefault);
    void askPasscode(bool restoreDefault);

    ConfigCommandContext m_context;
    QString m_name;
    QString m_passcode;
};

} // namespace gui::settings
