#pragma once
// The factory the application installs for the scanner icons' data windows
// (IconDataWindows::setFactory): one window maker for each kind of window.
#include "gui/network/IconDataWindows.h"

namespace gui::network {

IconDataWindows::Factory dataWindowFactory();

} // namespace gui::network
