#pragma once
// What the link tells the windows that hold exchanges on its port. The port
// is replaced (Find USB Adapter, Manually Set USB Adapter COM Port) while
// windows still have requests on it: each must let go of the port before it
// is freed, so the link announces its end first, on the GUI thread, and
// closes it only once every listener has heard.
#include "core/link/CommPort.h"

#include <QObject>

namespace gui::services {

class LinkEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // `port` is about to close and be freed. Listeners must not ask anything
    // of it afterwards; they only note it here, and their requests on it end
    // as failed on their own next ticks.
    void portClosing(core::link::CommPort* port);
};

} // namespace gui::services
