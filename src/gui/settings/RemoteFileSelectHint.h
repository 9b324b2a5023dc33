#pragma once
// What both Remote File Select dialogs say about the feature ("hint").
class QLabel;

namespace gui::settings {

QLabel* remoteFileSelectHint();

} // namespace gui::settings
