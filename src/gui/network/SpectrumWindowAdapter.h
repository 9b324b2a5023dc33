#pragma once
// The spectrum window of a scanner icon: made for the icon's factory, fed
// with the icon's newest 192-byte reply at each of its poll steps.
#include <QString>

#include <ctime>
#include <functional>

class QWidget;

namespace gui::network {

class FlameIcon;

// Recordings go into the recordings folder of documentsFolder, named after
// the time localTime gives (the system's clock when unset).
QWidget* makeSpectrumWindow(FlameIcon& icon, const QString& documentsFolder,
                            std::function<std::tm()> localTime = {});
// ... of the user's documents folder.
QWidget* makeSpectrumWindow(FlameIcon& icon);

} // namespace gui::network
