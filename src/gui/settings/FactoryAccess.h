#pragma once
// Factory access in the File Editor: the Factory Password dialog, run through
// Prompts, and the check of what was typed against the fixed factory password
// and this scanner's day passwords (core/settings/FactoryPassword.h), both
// taken from the per-user settings.
//
//     if (askFactoryAccess(this, FactoryPasswordDia::Text::Maintenance, serial, startupComplete)) { ... }
#include "gui/settings/FactoryPasswordDia.h"

#include <cstdint>

namespace gui::settings {

// True when the operator typed a password that opens factory access to the
// scanner with the packed serial `serialValue`. A wrong entry is told so
// ("Password Notice") and gives false, as does Cancel. While the dialog is up
// a second call gives false at once, so two windows cannot stack it.
bool askFactoryAccess(QWidget* parent, FactoryPasswordDia::Text which, uint32_t serialValue,
                      bool startupComplete);

} // namespace gui::settings
