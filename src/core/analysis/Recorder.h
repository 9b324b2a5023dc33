#pragma once
// The spectrum window's recorder: automatic capture around flame-off trips
// (the 30 seconds before the flame went out and the 30 seconds after) and
// manual samples of 30 or 60 seconds of playback. It is fed one frame per
// window update, about four a second, and keeps no clock of its own: each
// update brings the local time. Finished recordings are handed back as replay
// images for the window to write.
#include "core/analysis/RecordingFrame.h"
#include "core/analysis/ReplayImage.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core::analysis {

inline constexpr int RECORDER_FRAMES_PER_SECOND = 4;
inline constexpr int TRIP_RING_FRAMES = 120; // the 30 seconds before a trip
inline constexpr int TRIP_POST_FRAMES = 120; // the 30 seconds after it

inline constexpr std::string_view SAMPLE_IN_PROGRESS_TEXT =
    "Sample recording already in progress. Wait for the current recording to complete before starting "
    "another.";
inline constexpr std::string_view TRIP_FOLDER_MISSING_TEXT =
    "Could not save trip data recording because access to MyDocuments folder was unavailable";

inline constexpr std::string_view RECORDER_TRIP_SAVING_TEXT = "Trip detected! Saving recording";
inline constexpr std::string_view RECORDER_SAMPLE_TEXT = "Recording";
inline constexpr std::string_view RECORDER_ARMED_TEXT = "Wachting for trip";

enum class SampleLength {
    Short = 30, // "Record short sample (30 seconds of playback)"
    Long = 60,  // "Record long sample (60 seconds of playback)"
};

// What the spectrum window knows at the update that brings a frame.
struct RecorderUpdate {
    bool flameOn = false;
    std::string_view windowTitle;  // the window's current title
    int32_t lowerAxis = -42;       // bottom of its dB scale
    std::tm localTime{};           // local time of this update
    std::string_view firstOutText; // the scanner icon's last first-out text
};

// A finished trip capture, to be written without asking into the recordings
// folder under fileName.
struct TripRecording {
    std::string fileName;
    ReplayImage image;
};

// A finished manual sample, to be offered in a save dialog under the proposed
// name (inside the recordings folder, or no name when there is no folder).
struct SampleRecording {
    std::string proposedFileName;
    ReplayImage image;
};

// Both may finish at the same update.
struct RecorderOutput {
    std::optional<TripRecording> trip;
    std::optional<SampleRecording> sample;
};

// The window's status text; it blinks, and text is empty while nothing records.
struct RecorderStatus {
    std::string_view text;
    bool visible = false;
};

class Recorder {
public:
    Recorder();

    // "Automatically save recording of flame-off trips": switches trip capture
    // off when it is armed or capturing (a capture in progress is dropped),
    // else arms it with an empty ring. Returns the new check mark.
    bool toggleTripCapture();
    bool tripCaptureChecked() const { return tripArmed_ || tripCapturing_; }

    // False, and nothing changes, while a sample is running: the window then
    // shows SAMPLE_IN_PROGRESS_TEXT.
    bool startSample(SampleLength length);
    bool sampleRunning() const { return sampleRunning_; }

    RecorderOutput addFrame(const RecordingFrame& frame, const RecorderUpdate& update);

    RecorderStatus status() const;

private:
    TripRecording finishTrip(const RecorderUpdate& update);
    SampleRecording finishSample(const RecorderUpdate& update);
    void resetRing();

    bool tripArmed_ = false;
    bool tripCapturing_ = false;
    std::vector<RecordingFrame> ring_;
    int ringPosition_ = 0;
    bool ringWrapped_ = false;
    std::vector<RecordingFrame> postTrip_;

    bool sampleRunning_ = false;
    int sampleSeconds_ = 0;
    std::vector<RecordingFrame> sample_;
    int sampleWanted_ = 0;

    bool previousFlameOn_ = false;
    std::string tripTime_;
    std::string tripFirstOutText_;
};

} // namespace core::analysis
