/*
 * Feeds each update's frame into two independent captures. The trip capture writes a circular
 * buffer while armed, switches to collecting a fixed run of frames when the flame goes from on to
 * off, then builds a replay image and re-arms. The manual sample collects a set number of frames
 * into its own image. addFrame drives both and returns whatever finished at that update, and
 * status derives a blinking text from the frames gathered.
 */
#include "core/analysis/Recorder.h"

#include "core/analysis/RecordingPaths.h"

namespace core::analysis {

// The ring is sized once and overwritten in place; the post-trip list only reserves because it
// grows by push_back and is cleared on each re-arm.
Recorder::Recorder() : ring_(TRIP_RING_FRAMES) {
    postTrip_.reserve(TRIP_POST_FRAMES);
}

void Recorder::resetRing() {
    ringPosition_ = 0;
    ringWrapped_ = false;
    postTrip_.clear();
}

bool Recorder::toggleTripCapture() {
    if (tripCaptureChecked()) {
        // The ring position and the frames collected after a dropped trip stay
        // until capture is armed again; only the blinking of the status text
        // sees them.
        tripArmed_ = false;
        tripCapturing_ = false;
        ringWrapped_ = false;
    } else {
        resetRing();
        tripArmed_ = true;
    }
    return tripCaptureChecked();
}

bool Recorder::startSample(SampleLength length) {
    if (sampleRunning_) {
        return false;
    }
    sampleSeconds_ = static_cast<int>(length);
    sampleWanted_ = sampleSeconds_ * RECORDER_FRAMES_PER_SECOND;
    sample_.clear();
    sample_.reserve(static_cast<std::size_t>(sampleWanted_));
    sampleRunning_ = true;
    return true;
}

RecorderOutput Recorder::addFrame(const RecordingFrame& frame, const RecorderUpdate& update) {
    RecorderOutput output;

    // The falling edge is tested before the ring write, so the first frame without flame goes to
    // the post-trip list and not to the ring.
    if (!update.flameOn && previousFlameOn_ && tripArmed_) {
        tripArmed_ = false;
        tripCapturing_ = true;
        tripTime_ = recordingTimeText(update.localTime);
        tripFirstOutText_ = std::string(update.firstOutText);
    }

    if (tripArmed_) {
        ring_[static_cast<std::size_t>(ringPosition_)] = frame;
        if (++ringPosition_ == TRIP_RING_FRAMES) {
            ringWrapped_ = true;
            ringPosition_ = 0;
        }
    }

    if (tripCapturing_) {
        postTrip_.push_back(frame);
        if (static_cast<int>(postTrip_.size()) == TRIP_POST_FRAMES) {
            output.trip = finishTrip(update);
            tripCapturing_ = false;
            // Re-arming with an empty ring means the next trip's lead-in holds only frames
            // gathered after this capture.
            resetRing();
            tripArmed_ = true;
        }
    }

    if (sampleRunning_) {
        sample_.push_back(frame);
        if (static_cast<int>(sample_.size()) == sampleWanted_) {
            sampleRunning_ = false;
            output.sample = finishSample(update);
        }
    }

    previousFlameOn_ = update.flameOn;
    return output;
}

TripRecording Recorder::finishTrip(const RecorderUpdate& update) {
    // Without a wrap only ringPosition_ frames exist: 50 give ring frames 0..49, then 120 after,
    // 170 in all, with the marker on frame 50, the first after the flame went out.
    const int before = ringWrapped_ ? TRIP_RING_FRAMES : ringPosition_;
    ReplayImage image;
    image.setTitle(update.windowTitle);
    image.setLowerAxis(update.lowerAxis);
    image.setMarker(before);
    image.setFrameCount(before + TRIP_POST_FRAMES);
    // Oldest first: after a wrap the oldest frame sits at the write position.
    const int oldest = ringWrapped_ ? ringPosition_ : 0;
    for (int i = 0; i < before; ++i) {
        // After a wrap at position 30, ring slots 30..119 and then 0..29 are copied.
        image.setFrame(i, ring_[static_cast<std::size_t>((oldest + i) % TRIP_RING_FRAMES)]);
    }
    for (int i = 0; i < TRIP_POST_FRAMES; ++i) {
        image.setFrame(before + i, postTrip_[static_cast<std::size_t>(i)]);
    }
    return {tripFileName(tripTime_), std::move(image)};
}

SampleRecording Recorder::finishSample(const RecorderUpdate& update) {
    ReplayImage image;
    image.setTitle(update.windowTitle);
    image.setLowerAxis(update.lowerAxis);
    image.setMarker(sampleWanted_ - 1);
    image.setFrameCount(sampleWanted_);
    for (int i = 0; i < sampleWanted_; ++i) {
        image.setFrame(i, sample_[static_cast<std::size_t>(i)]);
    }
    // This is the text stored by the last caught trip, so it stays empty until a trip has been
    // captured.
    image.setFirstOutText(tripFirstOutText_);
    const std::string name =
        sampleFileName(sampleSeconds_, recordingTimeText(update.localTime), tripFirstOutText_);
    return {name, std::move(image)};
}

RecorderStatus Recorder::status() const {
    std::string_view text;
    if (tripCapturing_) {
        text = RECORDER_TRIP_SAVING_TEXT;
    } else if (sampleRunning_) {
        text = RECORDER_SAMPLE_TEXT;
    } else if (tripArmed_) {
        text = RECORDER_ARMED_TEXT;
    } else {
        return {};
    }
    // The text hides whenever this sum of gathered frames is a multiple of 3; with one collector
    // running that is one update in three, and a ring wrap from 119 to 0 changes the sum modulo 3
    // just as one more frame would.
    const std::size_t phase = postTrip_.size() + sample_.size() + static_cast<std::size_t>(ringPosition_);
    return {text, phase % 3 != 0};
}

} // namespace core::analysis
