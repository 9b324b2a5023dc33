/*
 * Creates a new word-wrapped hint label on each call, with no parent; the caller's layout takes
 * ownership of it.
 */
#include "gui/settings/RemoteFileSelectHint.h"

#include <QLabel>

namespace gui::settings {

QLabel* remoteFileSelectHint() {
    auto* hint =
        new QLabel("Remote file select allows scanner files to be selected by a relay closure to ground. "
                   "\n\nPlease refer to the user's manual for more information");
    hint->setObjectName("hint");
    hint->setWordWrap(true);
    return hint;
}

} // namespace gui::settings
