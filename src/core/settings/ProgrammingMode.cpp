/*
 * Keeps the programming-mode state that outlives a File Editor and passes timer starts and stops
 * to the window's timer.
 */
#include "core/settings/ProgrammingMode.h"

#include <utility>

namespace core::settings {

ProgrammingMode::ProgrammingMode(Timer timer) : timer_(std::move(timer)) {}

void ProgrammingMode::startTimer(std::chrono::milliseconds duration) {
    timer_.start(duration);
}

// carried_ is cleared and the lock set before `endInEditor` runs, so an editor opened during or
// after the call starts locked.
void ProgrammingMode::timerExpired(const std::function<void()>& endInEditor) {
    timer_.stop();
    carried_ = false;
    lockPending_ = true;
    endInEditor();
    lockPending_ = false;
}

void ProgrammingMode::editorGone(bool programmingEnabled) {
    carried_ = programmingEnabled;
}

// A pending lock outranks an empty password and is cleared on first use.
bool ProgrammingMode::openingState(bool passwordEmpty) {
    if (lockPending_) {
        lockPending_ = false;
        return false;
    }
    return passwordEmpty || carried_;
}

} // namespace core::settings
