#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/frame_pacer.h"

using eng::FramePacer;

namespace {

// Steps taken over `seconds` of a display refreshing at `hz`, each frame late or early by up to
// `jitterMs` (alternating), and how many frames got each number of steps.
struct Shown {
    int steps = 0;
    std::vector<int> perFrame;
};

Shown display(double hz, double jitterMs, double seconds) {
    FramePacer p;
    Shown r;
    const int frames = static_cast<int>(std::lround(hz * seconds));
    for (int i = 0; i <= frames; ++i) {
        double jitter = (i % 2 ? 1 : -1) * jitterMs / 1000 * (i % 3 == 0 ? 0.5 : 1.0);
        int n = p.stepsAt(i / hz + (i ? jitter : 0));
        if (i) {
            r.steps += n;
            r.perFrame.push_back(n);
        }
    }
    return r;
}

TEST(FramePacer, GameTimeFollowsTheClockOnAnyDisplay) {
    struct {
        double hz, jitterMs;
    } cases[] = {{60, 0}, {60, 1.5}, {59.94, 0.5}, {50, 1}, {75, 0.5}, {120, 1}, {144, 0.5}, {30, 1}};
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " Hz, jitter " + std::to_string(c.jitterMs) + " ms");
        Shown r = display(c.hz, c.jitterMs, 10);
        // Ten seconds are 600 steps, give or take the one in flight.
        EXPECT_NEAR(600, r.steps, 1);
    }
}

TEST(FramePacer, SixtyHertzGetsOneStepEveryFrameDespiteJitter) {
    for (double jitter : {0.0, 0.5, 1.5}) {
        Shown r = display(60, jitter, 10);
        for (size_t i = 0; i < r.perFrame.size(); ++i) ASSERT_EQ(1, r.perFrame[i]) << "frame " << i << ", jitter " << jitter;
    }
}

TEST(FramePacer, FasterDisplaysSkipFramesAndSlowerOnesDoubleUp) {
    Shown fast = display(120, 0.3, 2), slow = display(30, 0.3, 2);
    for (int n : fast.perFrame) EXPECT_LE(n, 1);
    for (int n : slow.perFrame) EXPECT_EQ(2, n);
}

TEST(FramePacer, AStallIsNotCaughtUpInABurst) {
    FramePacer p;
    double t = 0;
    for (int i = 0; i < 10; ++i) p.stepsAt(t += 1.0 / 60);
    EXPECT_EQ(FramePacer::kMaxSteps, p.stepsAt(t += 0.5)) << "half a second lost: a few steps, the rest dropped";
    EXPECT_EQ(1, p.stepsAt(t += 1.0 / 60)) << "then one a frame again";
}

// Back from ten seconds away (a window minimised), the pacer goes on from that moment: no step
// for the time away, not even the few a stall gets, and one a frame from there on.
TEST(FramePacer, ARestartCountsTheTimeBeforeForNothing) {
    FramePacer p;
    double t = 0;
    for (int i = 0; i < 10; ++i) p.stepsAt(t += 1.0 / 60);
    t += 10;
    p.restartAt(t);
    EXPECT_EQ(0, p.stepsAt(t));
    EXPECT_NEAR(t + 1.0 / 60, p.nextDue(), FramePacer::kEarly + 1e-9);
    int steps = 0;
    for (int i = 0; i < 60; ++i) {
        const int n = p.stepsAt(t += 1.0 / 60);
        EXPECT_EQ(1, n) << "frame " << i;
        steps += n;
    }
    EXPECT_EQ(60, steps);
}

TEST(FramePacer, NextDueIsWhenTheNextStepIsTaken) {
    FramePacer p;
    p.stepsAt(0);
    EXPECT_EQ(0, p.stepsAt(0.005));
    double due = p.nextDue();
    EXPECT_GT(due, 0.005);
    EXPECT_LT(due, 1.0 / 60);
    EXPECT_EQ(0, p.stepsAt(due - 0.0005));
    EXPECT_EQ(1, p.stepsAt(p.nextDue()));
}

}  // namespace
