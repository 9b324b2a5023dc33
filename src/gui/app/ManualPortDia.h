#pragma once
// Manually Set USB Adapter COM Port: the operator picks one of the serial
// devices found on this machine or types a device path. Cancel keeps the
// current port; either way the port is written to the settings and the link
// is started again.
//
//     ManualPortDia::run(link.portName(), [&] { link.closePort(); },
//                        [&](const QString& path) { link.startLink(path); });
#include "core/link/SerialPorts.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;

namespace gui::app {

class ManualPortDia : public QDialog {
    Q_OBJECT
public:
    // Offers `ports`, with `currentPath` in the box to begin with.
    ManualPortDia(const QString& currentPath, const std::vector<core::link::SerialPortInfo>& ports,
                  QWidget* parent = nullptr);

    // The device path in the box, without surrounding blanks.
    QString chosenPort() const;

    // The whole command: closes the link, asks, writes "PortToUseSection" and
    // "BaudToUseSection" and starts the link on the chosen port (the current
    // one after Cancel). Returns that port.
    static QString run(const QString& currentPath, const std::function<void()>& closePort,
                       const std::function<void(const QString& devicePath)>& startLink);

private:
    QComboBox* m_port;
};

} // namespace gui::app
