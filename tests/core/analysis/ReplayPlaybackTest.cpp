/*
 * Drives a ReplayPlayback through scripted inputs. After each input it checks the frame to draw,
 * the slider value shown with that frame, whether a timer is requested, and the resulting
 * position, playing state and button text. run feeds the rows to one object in order, so each
 * row's expectations depend on the state left by the rows before it. Timer inputs draw the current
 * position and then advance it. Play, Back, Forward, Trip, Slider and Reset are checked against
 * that same state. A last test checks the text lines that replayFrameText builds from one recorded
 * frame.
 */
#include "core/analysis/ReplayPlayback.h"
#include "core/analysis/ReplayFrameText.h"

#include <gtest/gtest.h>
#include <optional>

using namespace core::analysis;

namespace {

// Only the frame count and marker are set. The tests expect Trip to go to the marker frame, for
// example frame 40 of 160 and frame 239 of 240.
ReplayImage imageOf(int frameCount, int marker) {
    ReplayImage image;
    image.setFrameCount(frameCount);
    image.setMarker(marker);
    return image;
}

enum class Input { Open, Play, Timer, Back, Forward, Reset, Trip, Slider };

// The fields are in brace-initialiser order: input, slider value sent, expected drawn frame
// (nullopt for no draw), slider value shown, timer requested, position after, playing after.
struct Step {
    Input input;
    int slider; // for Input::Slider
    std::optional<int> drawn;
    // This is checked only when drawn has a value; rows that draw nothing put 0 here.
    int sliderShown; // when a frame is drawn
    bool timer;
    int position;
    bool playing;
};

void run(ReplayPlayback& playback, const std::vector<Step>& steps) {
    int index = 0;
    for (const Step& s : steps) {
        // Numbers each failure by its row, counting from 0, because every row goes through the
        // same EXPECTs.
        SCOPED_TRACE(index++);
        ReplayPlaybackStep step;
        switch (s.input) {
        case Input::Open:
            step = playback.opened();
            break;
        case Input::Play:
            step = playback.playPressed();
            break;
        case Input::Timer:
            step = playback.timerFired();
            break;
        case Input::Back:
            step = playback.backPressed();
            break;
        case Input::Forward:
            step = playback.forwardPressed();
            break;
        case Input::Reset:
            step = playback.resetPressed();
            break;
        case Input::Trip:
            step = playback.tripPressed();
            break;
        case Input::Slider:
            step = playback.sliderMoved(s.slider);
            break;
        }
        EXPECT_EQ(step.drawFrame, s.drawn);
        if (s.drawn) {
            EXPECT_EQ(step.sliderPosition, s.sliderShown);
        }
        EXPECT_EQ(step.startTimer, s.timer);
        EXPECT_EQ(playback.position(), s.position);
        EXPECT_EQ(playback.playing(), s.playing);
        // The label follows from playing alone, so no separate field is needed.
        EXPECT_EQ(playback.playButtonText(), s.playing ? "Pause" : "Play");
    }
}

// Play starts the timer without drawing, and each timer draws the position and then steps on.
// After frame 2 of 3 the position is 3, which equals the count, so no timer follows and a further
// tick draws nothing. Play then restarts at 0. The shown slider values 0, 33 and 66 fit
// frame*100/3, truncated.
TEST(ReplayPlaybackTest, PlayingRunsToTheEndAndStartsOverFromTheFirstFrame) {
    ReplayPlayback playback(imageOf(3, 2));
    run(playback, {
                      {Input::Open, 0, 0, 0, false, 0, false},
                      {Input::Play, 0, std::nullopt, 0, true, 0, true},
                      {Input::Timer, 0, 0, 0, true, 1, true},
                      {Input::Timer, 0, 1, 33, true, 2, true},
                      {Input::Timer, 0, 2, 66, false, 3, false}, // stopped at N, nothing beyond
                      {Input::Timer, 0, std::nullopt, 0, false, 3, false},
                      {Input::Play, 0, std::nullopt, 0, true, 0, true},
                      {Input::Timer, 0, 0, 0, true, 1, true},
                      {Input::Play, 0, std::nullopt, 0, false, 1, false},  // pause
                      {Input::Timer, 0, std::nullopt, 0, false, 1, false}, // the timer still pending
                  });
}

// The expected slider values fit frame*100/count, truncated: 42 gives 26 and 159 gives 99. Moving
// the slider does the reverse: 50 gives frame 80, 100 would give 160 but stops at the last frame
// 159, and -3 gives 0. Forward while playing pauses, and Back at frame 0 stays at 0.
TEST(ReplayPlaybackTest, ButtonsAndSliderPauseAndStayWithinTheFrames) {
    ReplayPlayback playback(imageOf(160, 40));
    run(playback, {
                      {Input::Open, 0, 0, 0, false, 0, false},
                      {Input::Back, 0, 0, 0, false, 0, false},
                      {Input::Forward, 0, 1, 0, false, 1, false},
                      {Input::Trip, 0, 40, 25, false, 40, false},
                      {Input::Play, 0, std::nullopt, 0, true, 40, true},
                      {Input::Timer, 0, 40, 25, true, 41, true},
                      {Input::Forward, 0, 42, 26, false, 42, false},
                      {Input::Slider, 50, 80, 50, false, 80, false},
                      {Input::Slider, 100, 159, 99, false, 159, false}, // not frame 160
                      {Input::Forward, 0, 159, 99, false, 159, false},
                      {Input::Slider, 250, 159, 99, false, 159, false},
                      {Input::Slider, -3, 0, 0, false, 0, false},
                      {Input::Slider, 1, 1, 0, false, 1, false},
                      {Input::Reset, 0, 0, 0, false, 0, false},
                  });
}

TEST(ReplayPlaybackTest, TripOnAManualSampleGoesToItsLastFrame) {
    ReplayPlayback playback(imageOf(240, 239));
    run(playback, {{Input::Trip, 0, 239, 99, false, 239, false}});
}

// The gain is right-aligned in six places with one decimal ("1000.0", "   2.5"). Every field has
// fixed trailing spaces, and a zero file letter is shown as '?'.
TEST(ReplayPlaybackTest, FrameTextsUseTheWindowsFormats) {
    RecordingFrame frame;
    frame.setTopLine("  Flame Off     DC =  -12.5 dB     ");
    frame.setGain(1000.0F);
    frame.setFlickerFrequency(28);
    frame.setThreshold(-28);
    frame.setBandwidth(7);
    frame.setFileLetter('B');
    ReplayFrameText text = replayFrameText(frame);
    EXPECT_EQ(text.topLine, "  Flame Off     DC =  -12.5 dB     ");
    EXPECT_EQ(text.column.gain, "Gain = 1000.0            ");
    EXPECT_EQ(text.column.flickerFrequency, "Flicker Freq = 28  Hz   ");
    EXPECT_EQ(text.column.threshold, "Threshold = -28 dB   ");
    EXPECT_EQ(text.column.bandwidth, "Bandwidth = 7   Hz   ");
    EXPECT_EQ(text.column.file, "File B  ");

    frame.setGain(2.5F);
    frame.setFileLetter('\0'); // from a damaged file
    text = replayFrameText(frame);
    EXPECT_EQ(text.column.gain, "Gain =    2.5            ");
    EXPECT_EQ(text.column.file, "File ?  ");
}

} // namespace
