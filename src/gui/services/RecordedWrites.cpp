/*
 * Hooks the engine's change-record failures up to the installed Notices service, so each failure
 * is shown as the engine's own notice.
 */
#include "gui/services/RecordedWrites.h"

#include "core/audit/ChangeRecorder.h"
#include "gui/services/Notices.h"

namespace gui::services {

void installRecordFailureNotices() {
    core::audit::setRecordFailureListener([](const std::string& error) {
        Notices::current().show(core::audit::recordFailureNotice(error));
    });
}

} // namespace gui::services
