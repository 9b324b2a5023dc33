#pragma once
// The spectrum window of a scanner icon: made for the icon's factory, fed
// with the icon's newest 192-byte reply at each of its poll steps.
#include <QString>

class QWidget;

namespace gui::network {

class FlameIcon;

// Recordings go into the recordings folder of documentsFolder.
QWidget* makeSpectrumWindow(FlameIcon& icon, const QString& documentsFolder);
// ... of the user's documents folder.
QWidget* makeSpectrumWindow(FlameIcon& icon);

} // namespace gui::network
