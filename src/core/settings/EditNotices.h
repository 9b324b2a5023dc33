#pragma once
// What the File Editor tells the operator about a live setpoint change and the
// active file, shared by the window and sptctl.
#include "core/Notice.h"
#include "core/settings/ActiveFileEditRun.h"

#include <optional>

namespace core::settings {

// The "Setup Error" of a failed change; none for a change that was written.
std::optional<Notice> editFailureNotice(EditRunOutcome outcome);

// A manual gain switched multiple fuels off.
Notice multipleFuelsClearedNotice();

// Set Active File is refused while the input lines choose the file.
Notice remoteFileSelectRefusal();

// The question before the active file changes (Yes changes it).
Notice changeActiveFileQuestion();

// A setting whose block stays read while its dialog is up is refused while
// the setup wizard works on the same block.
Notice wizardRunningRefusal();

} // namespace core::settings
