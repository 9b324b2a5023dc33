#pragma once
// The setup wizard's dialogs before a flame-on run, one at a time through
// Prompts: the introduction, the three response times (each page shows the
// value last chosen for it, at first the scanner's), and "Learn".
#include "core/settings/SetpointLimits.h"

#include <optional>

namespace gui::analysis {

// The response times chosen when the operator pressed "Learn"; nothing when
// he cancelled on any page.
std::optional<core::settings::ResponseTimes> runLearnDialogs(core::settings::ResponseTimes scanner);

} // namespace gui::analysis
