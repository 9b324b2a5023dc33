#pragma once
// The playback window's state: which frame is shown, whether it plays, and
// what each button, the slider and the frame timer do. Every operation says
// what the window must do next: draw a frame (and set the slider), and
// whether to start the one-shot frame timer.
#include "core/analysis/ReplayImage.h"

#include <optional>
#include <string_view>

namespace core::analysis {

// Replays advance one frame per 250 ms, whatever the recording rate was.
inline constexpr int REPLAY_FRAME_INTERVAL_MS = 250;
inline constexpr int REPLAY_SLIDER_MAX = 100;

inline constexpr std::string_view REPLAY_WINDOW_CAPTION = "Flame Frequency Playback";
inline constexpr std::string_view REPLAY_PLAY_TEXT = "Play";
inline constexpr std::string_view REPLAY_PAUSE_TEXT = "Pause";

struct ReplayPlaybackStep {
    std::optional<int> drawFrame; // the frame to draw now
    int sliderPosition = 0;       // where the slider goes with that frame
    bool startTimer = false;      // start the REPLAY_FRAME_INTERVAL_MS one-shot timer
};

class ReplayPlayback {
public:
    // The image must have passed readReplayFile()'s checks.
    explicit ReplayPlayback(ReplayImage image);

    const ReplayImage& image() const { return image_; }
    int position() const { return position_; }
    bool playing() const { return playing_; }
    std::string_view playButtonText() const { return playing_ ? REPLAY_PAUSE_TEXT : REPLAY_PLAY_TEXT; }

    // The window has opened: frame 0, paused.
    ReplayPlaybackStep opened();

    // "Play"/"Pause". Playing starts from frame 0 when the end was reached;
    // the frame timer then draws the frames.
    ReplayPlaybackStep playPressed();
    ReplayPlaybackStep timerFired();

    ReplayPlaybackStep backPressed();    // "<-"
    ReplayPlaybackStep forwardPressed(); // "->"
    ReplayPlaybackStep resetPressed();   // "Reset"
    ReplayPlaybackStep tripPressed();    // "Trip": to the marker frame
    // The operator moved the slider to 0..100.
    ReplayPlaybackStep sliderMoved(int sliderPosition);

private:
    ReplayPlaybackStep pauseAndDraw(int frame);
    ReplayPlaybackStep draw();

    ReplayImage image_;
    int frameCount_;
    int position_ = 0;
    bool playing_ = false;
};

} // namespace core::analysis
