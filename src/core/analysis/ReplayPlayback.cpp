/*
 * Runs playback over position_ and playing_. Button and slider handlers pause and jump through
 * pauseAndDraw, while play and the timer step frames through draw. draw reports the frame and the
 * slider position and, while playing, advances and asks for another tick until it passes the last
 * frame.
 */
#include "core/analysis/ReplayPlayback.h"

#include <algorithm>
#include <cassert>

namespace core::analysis {

ReplayPlayback::ReplayPlayback(ReplayImage image)
    : image_(std::move(image)), frameCount_(image_.frameCount()) {
    assert(frameCount_ >= 1 && frameCount_ <= REPLAY_MAX_FRAMES);
    assert(image_.marker() >= 0 && image_.marker() < frameCount_);
}

ReplayPlaybackStep ReplayPlayback::opened() {
    return pauseAndDraw(0);
}

ReplayPlaybackStep ReplayPlayback::playPressed() {
    playing_ = !playing_;
    if (!playing_) {
        return {};
    }
    // position_ reaches frameCount_ only after draw has stepped past the last frame.
    if (position_ >= frameCount_) {
        position_ = 0;
    }
    // Nothing is drawn yet; the first timer tick draws the current frame.
    return {std::nullopt, 0, true};
}

ReplayPlaybackStep ReplayPlayback::timerFired() {
    // A timer that was already running when the operator paused finds
    // nothing to do.
    if (!playing_ || position_ >= frameCount_) {
        return {};
    }
    return draw();
}

ReplayPlaybackStep ReplayPlayback::backPressed() {
    return pauseAndDraw(std::max(position_ - 1, 0));
}

ReplayPlaybackStep ReplayPlayback::forwardPressed() {
    return pauseAndDraw(std::min(position_ + 1, frameCount_ - 1));
}

ReplayPlaybackStep ReplayPlayback::resetPressed() {
    return pauseAndDraw(0);
}

ReplayPlaybackStep ReplayPlayback::tripPressed() {
    return pauseAndDraw(image_.marker());
}

ReplayPlaybackStep ReplayPlayback::sliderMoved(int sliderPosition) {
    // The slider's right end maps to the last frame, not to the one after it.
    const int slider = std::clamp(sliderPosition, 0, REPLAY_SLIDER_MAX);
    // With 244 frames, slider 50 picks frame 122, and slider 100 picks 244, which is cut to 243.
    return pauseAndDraw(std::min(frameCount_ * slider / REPLAY_SLIDER_MAX, frameCount_ - 1));
}

ReplayPlaybackStep ReplayPlayback::pauseAndDraw(int frame) {
    playing_ = false;
    position_ = frame;
    return draw();
}

ReplayPlaybackStep ReplayPlayback::draw() {
    ReplayPlaybackStep step;
    step.drawFrame = position_;
    // Frame 122 of 244 puts the slider at 50.
    step.sliderPosition = position_ * REPLAY_SLIDER_MAX / frameCount_;
    if (playing_) {
        ++position_;
        if (position_ < frameCount_) {
            step.startTimer = true;
        } else {
            playing_ = false;
        }
    }
    return step;
}

} // namespace core::analysis
