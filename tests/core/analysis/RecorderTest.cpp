/*
 * Tests the recorder that turns a stream of frames into replay images. When armed, trip capture
 * keeps a ring of recent frames and, once the flame goes out, adds the frames that follow. A
 * manual sample records a fixed run of frames. The fixture passes frames one at a time to
 * addFrame, and each frame carries its sequence number as its gain and a clock time derived from
 * that number. Tests can then check which frames reached an image and in what order. The helpers
 * share the counter next, so each test must reset it together with the recorder and must call them
 * in feed order.
 */
#include "core/analysis/Recorder.h"

#include "core/CalendarTime.h"

#include <gtest/gtest.h>
#include <string>

using namespace core::analysis;

namespace {

// Sent with every update; every image must give it back unchanged as its title.
constexpr std::string_view TITLE = "Flame Frequency Response  -  Boiler 2 North";

// Frames come at four a second; frame n is stamped 2024-05-01 09:30:00 plus n / 4 seconds.
std::tm timeOfFrame(int n) {
    // Frame 200 gives 200 / 4 = 50 seconds, so 09:30:50; frame 246 gives 61 seconds, so 09:31:01.
    return calendarTime(2024, 5, 1, 9, 30 + n / 4 / 60, n / 4 % 60);
}

class RecorderTest : public ::testing::Test {
protected:
    // Every frame carries its sequence number as its gain, so that the order
    // of the frames in an image can be read back.
    RecorderOutput feed(bool flameOn) {
        RecordingFrame frame;
        frame.setGain(static_cast<float>(next));
        frame.setTopLine("frame " + std::to_string(next));
        RecorderUpdate update;
        update.flameOn = flameOn;
        update.windowTitle = TITLE;
        update.lowerAxis = -54;
        update.localTime = timeOfFrame(next);
        // Read on every feed, so a test changes firstOut between feeds to set the first-out text
        // the recorder sees from a given frame on.
        update.firstOutText = firstOut;
        // The frame is tagged with the old value; after the call next is one past the frame just
        // fed, which is why failures report next - 1.
        ++next;
        return recorder.addFrame(frame, update);
    }

    // Frames that must finish no recording.
    void feedQuietly(int count, bool flameOn) {
        for (int i = 0; i < count; ++i) {
            const RecorderOutput output = feed(flameOn);
            ASSERT_FALSE(output.trip.has_value()) << "at frame " << next - 1;
            ASSERT_FALSE(output.sample.has_value()) << "at frame " << next - 1;
        }
    }

    // Flame off until the trip recording is finished; it must come with
    // exactly the 120th frame after the trip.
    TripRecording completeTrip() {
        // The trip frame itself is the first of the TRIP_POST_FRAMES frames, so TRIP_POST_FRAMES -
        // 1 quiet frames and one more end the capture.
        feedQuietly(TRIP_POST_FRAMES - 1, false);
        RecorderOutput output = feed(false);
        EXPECT_TRUE(output.trip.has_value());
        // If nothing was finished, the failed expectation is already reported and an empty
        // recording is returned so the caller can go on.
        return output.trip ? std::move(*output.trip) : TripRecording{};
    }

    // Float holds whole numbers up to 2^24 exactly, so the small sequence numbers come back
    // unchanged.
    static int tagOf(const RecordingFrame& frame) { return static_cast<int>(frame.gain()); }

    Recorder recorder;
    int next = 0;
    std::string firstOut;
};

TEST_F(RecorderTest, TripCaptureKeepsTheFramesBeforeAndAfterTheTripInTimeOrder) {
    struct Case {
        const char* name;
        int onBeforeArming;
        int onAfterArming;
        int32_t marker;
        int firstTag; // the oldest frame kept
    };
    // Take the case "ring wrapped by 10": 130 armed flame-on frames carry tags 0..129, and the
    // ring keeps the newest 120 (10..129). The trip is frame 130, so the marker is 120 and the
    // oldest kept tag is 10. A frame fed before arming (tag 0 in the first and last cases) never
    // enters the ring.
    const Case cases[] = {
        {"trip 10 s after arming", 1, 40, 40, 1},
        {"ring just full", 0, 120, 120, 0},
        {"ring wrapped by 10", 0, 130, 120, 10},
        {"ring wrapped several times", 0, 500, 120, 380},
        {"flame out on the first armed frame", 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset recorder and counter together so that tags start at 0 in each case.
        recorder = Recorder();
        next = 0;
        feedQuietly(c.onBeforeArming, true);
        ASSERT_TRUE(recorder.toggleTripCapture());
        feedQuietly(c.onAfterArming, true);
        // The next frame fed is the first flame-off frame, that is, the trip frame.
        const int tripTag = next;
        const TripRecording trip = completeTrip();
        const ReplayImage& image = trip.image;

        EXPECT_EQ(image.marker(), c.marker);
        // Pre-trip frames plus post frames, the trip frame being the first post frame.
        ASSERT_EQ(image.frameCount(), c.marker + TRIP_POST_FRAMES);
        // With marker 0 there is no frame before the trip to check.
        if (c.marker > 0) {
            EXPECT_EQ(tagOf(image.frame(0)), c.firstTag);
            EXPECT_EQ(tagOf(image.frame(c.marker - 1)), tripTag - 1);
        }
        EXPECT_EQ(tagOf(image.frame(c.marker)), tripTag);
        EXPECT_EQ(image.frame(c.marker).topLine(), "frame " + std::to_string(tripTag));
        EXPECT_EQ(tagOf(image.frame(image.frameCount() - 1)), next - 1);
        // Consecutive tags show that no frame is missing or repeated and that the ring was laid
        // out oldest first.
        for (int i = 1; i < image.frameCount(); ++i) {
            ASSERT_EQ(tagOf(image.frame(i)), tagOf(image.frame(i - 1)) + 1) << "frame " << i;
        }
        // Slots past the frame count must stay default frames.
        if (image.frameCount() < REPLAY_MAX_FRAMES) {
            EXPECT_EQ(image.frame(image.frameCount()), RecordingFrame());
        }
        EXPECT_EQ(image.title(), TITLE);
        EXPECT_EQ(image.lowerAxis(), -54);
        // The fixture never set firstOut in this test, so no first-out text is carried.
        EXPECT_EQ(image.firstOutText(), "");
    }
}

TEST_F(RecorderTest, TripIsNamedAfterItsDetectionAndCaptureRearmsWithAnEmptyRing) {
    recorder.toggleTripCapture();
    feedQuietly(200, true); // frames 0..199; the trip is frame 200, at 09:30:50
    const TripRecording first = completeTrip();
    // Named after the detection frame 200 (09:30:50), not after frame 319 that finished the
    // capture.
    EXPECT_EQ(first.fileName, "FlameOffTrip 2024-05-01 093050.fsr");
    // Finishing a trip leaves trip capture armed.
    EXPECT_TRUE(recorder.tripCaptureChecked());
    EXPECT_EQ(recorder.status().text, RECORDER_ARMED_TEXT);

    // The ring starts again after the write: 5 more flame-off frames and 20
    // flame-on frames are what precedes the second trip.
    feedQuietly(5, false);
    feedQuietly(20, true);
    const TripRecording second = completeTrip();
    // The first trip ends with frame 319. Frames 320..324 are off and 325..344 are on, and the
    // trip is frame 345. The five off frames start no trip but still sit in the ring, giving
    // marker 25, count 145 and oldest tag 320.
    EXPECT_EQ(second.image.marker(), 25);
    EXPECT_EQ(second.image.frameCount(), 145);
    EXPECT_EQ(tagOf(second.image.frame(0)), 320);
}

TEST_F(RecorderTest, NoCaptureWithoutArmingOrWithoutTheFlameGoingOut) {
    struct Case {
        const char* name;
        bool armed;
        int onFrames;
        int offFrames;
    };
    const Case cases[] = {
        {"flame out while not armed", false, 50, 300},
        {"flame never goes out", true, 400, 0},
        {"flame never was on", true, 0, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder = Recorder();
        if (c.armed) {
            recorder.toggleTripCapture();
        }
        feedQuietly(c.onFrames, true);
        feedQuietly(c.offFrames, false);
        // None of these streams changes the arming state, and feedQuietly has already checked that
        // none produced a recording.
        EXPECT_EQ(recorder.tripCaptureChecked(), c.armed);
    }
}

TEST_F(RecorderTest, SwitchingTripCaptureOffDropsACaptureInProgress) {
    recorder.toggleTripCapture();
    feedQuietly(50, true);
    // The trip was detected at frame 50, so 60 of its 120 post frames are in.
    feedQuietly(60, false); // capturing
    EXPECT_EQ(recorder.status().text, RECORDER_TRIP_SAVING_TEXT);
    // Returns the new state; switching off drops the partial capture, so the 300 frames that
    // follow finish nothing.
    EXPECT_FALSE(recorder.toggleTripCapture());
    feedQuietly(300, false);

    EXPECT_TRUE(recorder.toggleTripCapture());
    feedQuietly(10, true);
    const TripRecording trip = completeTrip();
    // Marker 10 shows that the ring holds only the frames fed after re-arming.
    EXPECT_EQ(trip.image.marker(), 10);
}

TEST_F(RecorderTest, ManualSampleHoldsItsFramesAndMarksTheLast) {
    struct Case {
        SampleLength length;
        int32_t frames;
        std::string fileName; // finished at frame 7 + frames - 1
    };
    // The Short sample ends on tag 7 + 119 = 126, which is 126 / 4 = 31 s, so 093031; the Long one
    // ends on tag 246, which is 61 s, so 093101. Names use the time of the last frame, and an
    // empty first-out text leaves a space before ".fsr".
    const Case cases[] = {
        {SampleLength::Short, 120, "FlameRecording30sec 2024-05-01 093031 .fsr"},
        {SampleLength::Long, 240, "FlameRecording60sec 2024-05-01 093101 .fsr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        recorder = Recorder();
        next = 0;
        feedQuietly(7, true);
        ASSERT_TRUE(recorder.startSample(c.length));
        feedQuietly(c.frames - 1, true);
        RecorderOutput output = feed(true);
        ASSERT_TRUE(output.sample.has_value());
        EXPECT_FALSE(output.trip.has_value());
        EXPECT_FALSE(recorder.sampleRunning());

        const ReplayImage& image = output.sample->image;
        EXPECT_EQ(image.frameCount(), c.frames);
        // A sample's marker is its last frame.
        EXPECT_EQ(image.marker(), c.frames - 1);
        EXPECT_EQ(tagOf(image.frame(0)), 7);
        EXPECT_EQ(tagOf(image.frame(c.frames - 1)), 7 + c.frames - 1);
        EXPECT_EQ(image.title(), TITLE);
        EXPECT_EQ(output.sample->proposedFileName, c.fileName);
        feedQuietly(300, true); // the sample does not start again by itself
    }
}

TEST_F(RecorderTest, ASecondStartDoesNotRestartTheRunningSample) {
    ASSERT_TRUE(recorder.startSample(SampleLength::Short));
    feedQuietly(50, true);
    // Refused while running, and the length stays Short, as the 120-frame result below shows.
    EXPECT_FALSE(recorder.startSample(SampleLength::Long));
    feedQuietly(69, true);
    const RecorderOutput output = feed(true);
    ASSERT_TRUE(output.sample.has_value());
    EXPECT_EQ(output.sample->image.frameCount(), 120);
    EXPECT_EQ(tagOf(output.sample->image.frame(0)), 0);
    // Once finished, a new sample may start.
    EXPECT_TRUE(recorder.startSample(SampleLength::Long));
}

TEST_F(RecorderTest, SampleAndTripCaptureRunTogetherAndTheSampleKeepsTheTripsFirstOut) {
    recorder.toggleTripCapture();
    ASSERT_TRUE(recorder.startSample(SampleLength::Short));
    feedQuietly(40, true);
    firstOut = "1. Total Flame Loss: Ave Signal Below -54dB\r\n\r\n";
    feedQuietly(79, false);                              // the trip was detected on the first of these
    firstOut = "1. bit 11    Hi/Low Gain Error\r\n\r\n"; // what the icon says later is not used

    // The sample began at frame 0 and ends here on tag 119 (09:30:29), while the trip detected at
    // frame 40 is still collecting post frames.
    const RecorderOutput atSampleEnd = feed(false);
    ASSERT_TRUE(atSampleEnd.sample.has_value());
    EXPECT_FALSE(atSampleEnd.trip.has_value());
    // The sample keeps the first-out text as it stood at the trip frame, and the file name drops
    // the trailing line breaks.
    EXPECT_EQ(atSampleEnd.sample->image.firstOutText(),
              "1. Total Flame Loss: Ave Signal Below -54dB\r\n\r\n");
    EXPECT_EQ(atSampleEnd.sample->proposedFileName,
              "FlameRecording30sec 2024-05-01 093029 1. Total Flame Loss: Ave Signal Below -54dB.fsr");

    feedQuietly(39, false);
    const RecorderOutput atTripEnd = feed(false);
    ASSERT_TRUE(atTripEnd.trip.has_value());
    // The trip finishes on tag 159 = 40 + 120 - 1. Its marker 40 covers frames 0..39, so the ring
    // and the sample were fed from the same frames.
    EXPECT_EQ(atTripEnd.trip->image.marker(), 40);
    // As this test requires, the trip image carries no first-out text.
    EXPECT_EQ(atTripEnd.trip->image.firstOutText(), "");
}

TEST_F(RecorderTest, StatusTextNamesTheBusiestStateAndBlinksWithTheFrameCounts) {
    enum class Action { Feed, ToggleTrip, StartSample };
    struct Step {
        Action action;
        int frames;
        bool flameOn;
        std::string_view text;
        bool visible; // hidden when ring position + sample count + post-trip count is a multiple of 3
    };
    // The text shows the busiest state: trip saving before sample before armed, and empty when
    // idle. After the first flame-off frame the ring stays at 4 and the post count rises. Dropping
    // the capture keeps both, so the next frame gives 4 + 4 + 2 = 10, which is visible. The last
    // 116 frames bring the sample to 120 and end it.
    const Step steps[] = {
        {Action::Feed, 0, true, "", false},
        {Action::Feed, 5, true, "", false},
        {Action::ToggleTrip, 0, true, RECORDER_ARMED_TEXT, false}, // 0
        {Action::Feed, 1, true, RECORDER_ARMED_TEXT, true},        // ring 1
        {Action::Feed, 1, true, RECORDER_ARMED_TEXT, true},        // ring 2
        {Action::Feed, 1, true, RECORDER_ARMED_TEXT, false},       // ring 3
        {Action::StartSample, 0, true, RECORDER_SAMPLE_TEXT, false},
        {Action::Feed, 1, true, RECORDER_SAMPLE_TEXT, true},         // ring 4 + sample 1
        {Action::Feed, 1, false, RECORDER_TRIP_SAVING_TEXT, true},   // ring 4 + sample 2 + post 1
        {Action::Feed, 1, false, RECORDER_TRIP_SAVING_TEXT, false},  // 4 + 3 + 2
        {Action::ToggleTrip, 0, false, RECORDER_SAMPLE_TEXT, false}, // capture dropped, counts stay
        {Action::Feed, 1, false, RECORDER_SAMPLE_TEXT, true},        // 4 + 4 + 2
        {Action::Feed, 116, false, "", false},                       // the sample has finished
    };
    int index = 0;
    for (const Step& step : steps) {
        // Numbers the step so that a failure names it.
        SCOPED_TRACE(index++);
        switch (step.action) {
        case Action::Feed:
            for (int i = 0; i < step.frames; ++i) {
                feed(step.flameOn);
            }
            break;
        case Action::ToggleTrip:
            recorder.toggleTripCapture();
            break;
        case Action::StartSample:
            ASSERT_TRUE(recorder.startSample(SampleLength::Short));
            break;
        }
        EXPECT_EQ(recorder.status().text, step.text);
        EXPECT_EQ(recorder.status().visible, step.visible);
    }
}

} // namespace
