#include "core/settings/ProgrammingMode.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using core::settings::ProgrammingMode;
using std::chrono::milliseconds;

namespace {

// The window's timer as the mode drives it.
struct RecordedTimer {
    std::vector<milliseconds> starts;
    int stops = 0;

    ProgrammingMode::Timer timer() {
        return {[this](milliseconds duration) { starts.push_back(duration); }, [this] { ++stops; }};
    }
};

} // namespace

TEST(ProgrammingMode, OpensOnWithoutAPasswordElseAsTheReplacedEditorLeftIt) {
    struct Case {
        const char* name;
        bool passwordEmpty;
        std::optional<bool> replacedEditor; // the state of the editor gone before, if any
        bool opening;
    };
    const Case cases[] = {
        {"first editor, no password", true, std::nullopt, true},
        {"first editor, password", false, std::nullopt, false},
        {"password, replaced editor had it on", false, true, true},
        {"password, replaced editor had it off", false, false, false},
        {"no password, replaced editor had it off", true, false, true},
    };
    for (const Case& c : cases) {
        RecordedTimer timer;
        ProgrammingMode mode(timer.timer());
        if (c.replacedEditor) {
            mode.editorGone(*c.replacedEditor);
        }
        EXPECT_EQ(mode.openingState(c.passwordEmpty), c.opening) << c.name;
        EXPECT_EQ(mode.openingState(c.passwordEmpty), c.opening) << c.name << ": asked again";
        EXPECT_TRUE(timer.starts.empty()) << c.name;
        EXPECT_EQ(timer.stops, 0) << c.name;
    }
}

TEST(ProgrammingMode, TimerEndsItInTheEditorWithTheLockPendingMeanwhile) {
    RecordedTimer timer;
    ProgrammingMode mode(timer.timer());
    mode.editorGone(true);
    mode.startTimer(milliseconds(7200000));
    EXPECT_EQ(timer.starts, std::vector<milliseconds>{milliseconds(7200000)});
    EXPECT_FALSE(mode.lockPending());

    int told = 0;
    bool pendingWhenTold = false;
    int stopsWhenTold = -1;
    mode.timerExpired([&] {
        ++told;
        pendingWhenTold = mode.lockPending();
        stopsWhenTold = timer.stops;
    });
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(pendingWhenTold);
    EXPECT_EQ(stopsWhenTold, 1) << "the timer stops before the editor hears of it";
    EXPECT_FALSE(mode.lockPending());
    EXPECT_EQ(timer.starts.size(), std::size_t{1});
    // The time is over for every File Editor to come, also when none was
    // open to hear of it.
    EXPECT_FALSE(mode.openingState(false));
}

TEST(ProgrammingMode, TheTimeRunsOnWhileNoEditorIsOpen) {
    RecordedTimer timer;
    ProgrammingMode mode(timer.timer());
    mode.startTimer(milliseconds(7200000));
    // The editor that enabled it closes; the next one, opened before the
    // time is up, carries on.
    mode.editorGone(true);
    EXPECT_EQ(timer.stops, 0);
    EXPECT_TRUE(mode.openingState(false));
    // The next one goes too, and the time runs out with no editor open.
    mode.editorGone(true);
    mode.timerExpired([] {});
    EXPECT_FALSE(mode.openingState(false));
    EXPECT_TRUE(mode.openingState(true)) << "without a password there is no lock";
}

TEST(ProgrammingMode, EditorOpenedWhileTheLockIsPendingStartsLockedAndUsesTheLockUp) {
    RecordedTimer timer;
    ProgrammingMode mode(timer.timer());
    mode.editorGone(true);
    std::vector<bool> openings;
    mode.timerExpired([&] {
        openings.push_back(mode.openingState(true));
        openings.push_back(mode.lockPending());
        openings.push_back(mode.openingState(true));
    });
    EXPECT_EQ(openings, (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(mode.lockPending());
}
