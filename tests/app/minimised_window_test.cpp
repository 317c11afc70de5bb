// A minimised or hidden window's game stands still: the run takes no logic step and draws nothing
// while nobody sees it, its sounds stand paused, and once it shows again the time away counts for
// nothing. The loop here is the runner's (runner.cpp) on SDL's dummy video and sound drivers, its
// wall clock a seam that the test moves by hand; events go through SDL's queue.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "desktop_window.h"
#include "engine/platform/window_pacing.h"

namespace {

using desktoptest::DesktopWindow;

class MinimisedWindow : public DesktopWindow {
protected:
    void start(const std::string& scene) {
        open(scene);
        // Sleeping until a moment takes no time: the clock is there at once.
        pacing = std::make_unique<eng::WindowPacing>(e(), *events,
                                                     eng::WindowPacing::WallClock{[this] { return wall; }, [this](double at) { wall = std::max(wall, at); }});
    }
    // One turn of the runner's loop, as runner.cpp takes it.
    void turn() {
        const int steps = pacing->stepsDue();
        if (steps == 0) return;
        events->poll();
        if (events->away()) return;
        for (int i = 0; i < steps; ++i) g->h->step();
        if (e().drawFrame()) ++frames;
    }
    // Sends the window's events and turns until the run stands still (it hears them at the
    // turn whose steps fall due, and stands still from the next).
    void minimise(std::initializer_list<SDL_WindowEventID> what) {
        for (SDL_WindowEventID w : what) push(windowEventOf(w));
        for (int i = 0; i < 4 && !pacing->standingStill(); ++i) turn();
        ASSERT_TRUE(pacing->standingStill());
    }
    // Turns until the wall clock has moved on by `seconds`.
    void play(double seconds) {
        const double until = wall + seconds;
        while (wall < until) turn();
    }

    double wall = 0;  // seconds on the pacer's clock
    int frames = 0;   // frames the window drew
    std::unique_ptr<eng::WindowPacing> pacing;
};

// The state of a level that must not move while nobody sees it.
struct LevelMoment {
    eng::Ticks clock;
    int64_t steps;
    double needle;
    bool operator==(const LevelMoment&) const = default;
};

TEST_F(MinimisedWindow, ALevelStandsStillWhileMinimisedAndGoesOnFromWhereItWas) {
    start("gra_1");
    play(1);
    auto moment = [&] { return LevelMoment{e().clock().now(), e().frameCount(), g->h->find("time_needle")->rotation}; };
    const LevelMoment shown = moment();
    ASSERT_NE(0, shown.needle) << "the needle runs while the level is shown";

    // The step due when the events are heard is not taken.
    ASSERT_NO_FATAL_FAILURE(minimise({SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}));
    EXPECT_TRUE(e().audio().suspended());
    const int framesBefore = frames;
    // Ten seconds go by on the wall clock with the window minimised.
    wall += 10;
    turn();
    EXPECT_EQ(shown, moment()) << "no step while minimised";
    EXPECT_EQ(framesBefore, frames) << "nothing drawn";

    push(windowEventOf(SDL_WINDOWEVENT_RESTORED));
    turn();
    EXPECT_FALSE(pacing->standingStill());
    EXPECT_FALSE(e().audio().suspended());
    EXPECT_EQ(shown, moment()) << "the time away counts for nothing";

    // From the moment it was restored, a step for each sixtieth of a second and none caught up.
    play(1);
    const LevelMoment after = moment();
    EXPECT_NEAR(60, after.steps - shown.steps, 1);
    EXPECT_EQ(eng::kTicksPerFrame * (after.steps - shown.steps), after.clock - shown.clock);
    EXPECT_GT(frames, framesBefore) << "drawn again";
    EXPECT_EQ("gra_1", g->h->scene());
}

// Either way nobody sees the window; the game goes on only once neither holds. A window that
// merely loses the focus stays in sight and plays on.
TEST_F(MinimisedWindow, HiddenOrMinimisedItStandsStillAndOutOfFocusItPlaysOn) {
    start("gra_1");
    play(0.5);
    struct Step {
        const char* what;
        SDL_WindowEventID event;
        bool still;
    };
    const Step steps[] = {
        {"the focus goes to another window", SDL_WINDOWEVENT_FOCUS_LOST, false},
        {"hidden", SDL_WINDOWEVENT_HIDDEN, true},
        {"and minimised", SDL_WINDOWEVENT_MINIMIZED, true},
        {"shown again, still minimised", SDL_WINDOWEVENT_SHOWN, true},
        {"restored", SDL_WINDOWEVENT_RESTORED, false},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, true},
        {"maximised from the taskbar", SDL_WINDOWEVENT_MAXIMIZED, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        push(windowEventOf(s.event));
        if (s.still) {
            const int64_t before = e().frameCount();
            for (int i = 0; i < 2; ++i) {
                wall += 1;
                turn();
            }
            EXPECT_TRUE(pacing->standingStill());
            EXPECT_EQ(before, e().frameCount());
        } else {
            turn();  // hears it (at once, when it stood still)
            const int64_t before = e().frameCount();
            play(0.5);
            EXPECT_FALSE(pacing->standingStill());
            EXPECT_NEAR(before + 30, e().frameCount(), 1) << "half a second played, and none caught up";
        }
    }
}

// The sound channels stand paused while the window is minimised and go on as they were: a
// channel that stood paused before (as a game may pause one) stays paused.
TEST_F(MinimisedWindow, SoundsPauseWhileMinimisedAndResumeAsTheyWere) {
    start("menu_ekran_start");
    // Paused and playing channels are the mixer's own (SDL's dummy sound driver opens one anywhere).
    for (const std::string& line : g->h->console())
        if (line.find("no sound device") != std::string::npos) GTEST_SKIP() << "the mixer could not be opened: " << line;
    ASSERT_NE(0, Mix_QuerySpec(nullptr, nullptr, nullptr));
    constexpr int kNoise = 1, kHeld = 5;
    ASSERT_TRUE(Mix_Playing(kNoise)) << "the start screen's noise loops";
    ASSERT_EQ(kHeld, e().audio().play(e().audio().load("zasoby/szum.wav"), {kHeld, -1}));
    Mix_Pause(kHeld);
    ASSERT_FALSE(Mix_Paused(kNoise));

    ASSERT_NO_FATAL_FAILURE(minimise({SDL_WINDOWEVENT_MINIMIZED}));
    EXPECT_TRUE(Mix_Paused(kNoise));
    EXPECT_TRUE(Mix_Paused(kHeld));
    push(windowEventOf(SDL_WINDOWEVENT_RESTORED));
    turn();
    EXPECT_FALSE(Mix_Paused(kNoise)) << "resumed";
    EXPECT_TRUE(Mix_Playing(kNoise));
    EXPECT_TRUE(Mix_Paused(kHeld)) << "paused before, paused still";
}

// Closing the window from the taskbar while it is minimised still ends the run.
TEST_F(MinimisedWindow, AQuitWhileMinimisedIsHeard) {
    start("menu_ekran_start");
    ASSERT_NO_FATAL_FAILURE(minimise({SDL_WINDOWEVENT_MINIMIZED}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    turn();
    EXPECT_TRUE(e().quitRequested());
}

}  // namespace
