#pragma once
// The flame signal and detailed status windows of a scanner icon, made for
// the icon's data-window factory: each is built with what it needs from the
// icon and follows the icon's dataUpdated() signal from then on.
#include <QWidget>

namespace gui::network {

class FlameIcon;

// A FsDialog fed with the icon's ReadSignalData replies.
QWidget* makeFlameSignalWindow(FlameIcon& icon);
// A StatusDialog fed with the icon's status record, file record, model and
// identity page.
QWidget* makeDetailedStatusWindow(FlameIcon& icon);

} // namespace gui::network
