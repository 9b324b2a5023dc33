#pragma once
// Programming mode, the File Editor's permission to change a scanner's
// settings, as a network window keeps it from one File Editor to the next:
//
// - a File Editor opens with programming mode on when no password guards it,
//   otherwise in the state the last File Editor left it in, whether that one
//   was replaced or closed;
// - programming mode enabled with the password ends by itself when the
//   programming timer runs out: the File Editor starts the timer, the window
//   runs it and hands its end to the File Editor, if one is open; the time
//   runs on while none is, and a File Editor opened after the end starts
//   locked;
// - while that end is being handed over, the lock is pending, so that the File
//   Editor knows the timer ended it and a File Editor opened meanwhile starts
//   locked.
//
// No timer runs here: the window's single-shot timer does the waiting and
// calls timerExpired().
#include <chrono>
#include <functional>

namespace core::settings {

class ProgrammingMode {
public:
    // The window's single-shot timer.
    struct Timer {
        std::function<void(std::chrono::milliseconds)> start;
        std::function<void()> stop;
    };

    explicit ProgrammingMode(Timer timer);

    // The File Editor enabled programming mode with the password, for
    // `duration`.
    void startTimer(std::chrono::milliseconds duration);
    // The operator locked the settings again before the time was up.
    void stopTimer() { timer_.stop(); }
    // The timer ran out: stops it and has `endInEditor` end programming mode
    // in the File Editor, with the lock pending while it runs.
    void timerExpired(const std::function<void()>& endInEditor);
    bool lockPending() const { return lockPending_; }

    // A File Editor goes (replaced by a new one, or closed); its state
    // carries over to the next.
    void editorGone(bool programmingEnabled);
    // Programming mode of the File Editor that opens now. A pending lock keeps
    // it off, and is used up.
    bool openingState(bool passwordEmpty);

private:
    Timer timer_;
    bool carried_ = false;
    bool lockPending_ = false;
};

} // namespace core::settings
