#include "gui/widgets/CommandAvailability.h"

#include <QAction>

namespace gui::widgets {

void setBuilt(QAction& command, bool built) {
    command.setEnabled(built);
    // An empty tooltip shows the command's own text again.
    command.setToolTip(built ? QString() : QString(NOT_AVAILABLE_TEXT));
}

} // namespace gui::widgets
