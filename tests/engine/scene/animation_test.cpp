/*
 * Runs animations, timers and frame listeners against a stepped engine, where one step is a
 * sixtieth of a second, and checks values and callback counts at chosen frames. Work is started
 * through the animation or timer manager, time passes only when the test steps, and callbacks
 * write into locals that are checked afterwards. Several tests turn on what happens when the
 * target object leaves the display list, since that also drops the work tied to it, paused or not.
 * Expected frame numbers follow from the step length: 1000 ms is 60 frames.
 */
#include <gtest/gtest.h>

#include "../engine_fixture.h"

using namespace eng;

namespace {

class Anim : public EngineTest {
protected:
    std::shared_ptr<Image> img() { return newImage(layer(), "x.png", 10, 10); }
    // Linear is the default easing so that values midway can be worked out by proportion. Tags and
    // iteration counts are set by the tests on the returned copy.
    AnimOptions opt(double ms, std::function<void()> done = nullptr, Easing ease = Easing::Linear) {
        AnimOptions o;
        o.time = ms;
        o.onComplete = std::move(done);
        o.easing = ease;
        return o;
    }
};

// The comparisons are exact, with no rounding tolerance, so the last frame has to yield the target
// itself rather than an interpolated near miss. The callback samples x and rotation to show that
// they are already final when completion runs. OutBounce makes the path uneven without changing
// where it ends.
TEST_F(Anim, EndsExactlyOnTargetsBeforeCompletion) {
    auto a = img();
    double seenX = -1, seenR = -1;
    a->x = 3;
    anims().to(a, {{Prop::X, 100.25}, {Prop::Rotation, 1000}, {Prop::Alpha, 0.3}}, opt(333, [&] {
                   seenX = a->x;
                   seenR = a->rotation;
               }, Easing::OutBounce));
    h.step(19);  // 316.7 ms
    EXPECT_EQ(-1, seenX);
    h.step(1);   // 333.3 ms
    EXPECT_EQ(100.25, seenX);
    EXPECT_EQ(1000, seenR);
    EXPECT_EQ(0.3, a->alpha);
}

TEST_F(Anim, CompletesOnTheFrameItsTimeIsUp) {
    auto a = img();
    int64_t doneAt = -1;
    int64_t start = e().frameCount();
    anims().to(a, {{Prop::Y, 10}}, opt(1000, [&] { doneAt = e().frameCount(); }));
    // One step more than the 60 needed, so a completion that came a frame late would be recorded
    // as start + 61 and fail.
    h.step(61);
    EXPECT_EQ(start + 60, doneAt);
}

// Three animations are stopped in three ways: by handle, by tag, and by cancelAll while paused.
// They share one counter, which stays at 0 if no way of cancelling counts as completing.
TEST_F(Anim, CancelSkipsCompletionAndLeavesValueWhereItStood) {
    auto a = img();
    int done = 0;
    auto one = anims().to(a, {{Prop::X, 100}}, opt(1000, [&] { ++done; }));
    auto tagged = opt(1000, [&] { ++done; });
    tagged.tag = "t";
    anims().to(a, {{Prop::Y, 100}}, tagged);
    auto other = opt(1000, [&] { ++done; });
    auto paused = anims().to(a, {{Prop::Rotation, 90}}, other);
    h.stepMs(500);
    anims().pause(paused);
    anims().cancel(one);
    anims().cancel(one);  // idempotent
    anims().cancelTag("t");
    double x = a->x;
    // An animation still running would move x by another 10 here, 100 ms out of 1000 towards 100.
    h.stepMs(100);
    EXPECT_EQ(x, a->x);
    anims().cancelAll();  // paused ones included
    h.stepMs(2000);
    EXPECT_EQ(0, done);
    EXPECT_EQ(0u, anims().activeCount());
}

// 30 frames run, 45 stand still and the remaining 30 run after the resume, so the end falls on
// frame 105 after the start. The last 100 steps leave ample room for it.
TEST_F(Anim, PauseMovesTheEndByExactlyThePause) {
    auto a = img();
    int64_t doneAt = -1;
    auto h1 = anims().to(a, {{Prop::Rotation, 360}}, opt(1000, [&] { doneAt = e().frameCount(); }));
    int64_t start = e().frameCount();
    h.step(30);
    anims().pause(h1);
    double r = a->rotation;
    h.step(45);
    EXPECT_EQ(r, a->rotation);
    anims().resume(h1);
    h.step(100);
    EXPECT_EQ(start + 60 + 45, doneAt);
}

TEST_F(Anim, FromValueAndOverlappingAnimationsAndIterations) {
    auto a = img();
    AnimOptions o = opt(100);
    // The third value in the braces is where the property starts from. It is written when the
    // animation is added, without waiting for a step.
    anims().to(a, {{Prop::X, 10, 50.0}}, o);
    EXPECT_EQ(50, a->x) << "a from value applies at once";
    anims().to(a, {{Prop::Y, 20}}, opt(200));
    h.stepMs(250);
    EXPECT_EQ(10, a->x);
    EXPECT_EQ(20, a->y);
    auto spin = opt(100);
    spin.iterations = 3;
    int done = 0;
    spin.onComplete = [&] { ++done; };
    a->rotation = 0;
    anims().to(a, {{Prop::Rotation, 360}}, spin);
    // 150 ms is halfway through the second 100 ms round. By 350 ms all three rounds are over, and
    // completion has run once for the whole animation, not once per round.
    h.stepMs(150);
    EXPECT_LT(a->rotation, 360) << "second round starts again from 0";
    h.stepMs(200);
    EXPECT_EQ(1, done);
    EXPECT_EQ(360, a->rotation);
}

// One target is removed directly and the other only through its parent group. Both animations
// would have ended at 100 ms, well inside the 200 ms stepped.
TEST_F(Anim, RemovedTargetDropsAnimationSilently) {
    auto a = img();
    int done = 0;
    anims().to(a, {{Prop::X, 100}}, opt(100, [&] { ++done; }));
    auto g = newGroup(layer());
    auto child = newImage(*g, "x.png", 1, 1);
    anims().to(child, {{Prop::X, 5}}, opt(100, [&] { ++done; }));
    a->removeSelf();
    g->removeSelf();  // the child goes with its group
    h.stepMs(200);
    EXPECT_EQ(0, done);
}

TEST_F(Anim, RemovingObjectInsideItsOwnCompletionIsSafe) {
    auto a = img();
    std::weak_ptr<Image> weak = a;
    bool ran = false;
    // The closure holds a weak pointer, because a strong one would keep the image alive and defeat
    // the check that it expires.
    anims().to(a, {{Prop::X, 1}}, opt(50, [weak, &ran] {
                   if (auto s = weak.lock()) s->removeSelf();
                   ran = true;
               }));
    // Both animations end on the same frame. The first completion removes the image, so the second
    // has to be checked again before its callback runs.
    anims().to(a, {{Prop::Y, 1}}, opt(50, [] { FAIL() << "same-frame animation of a removed object must not complete"; }));
    a.reset();  // the display list held the last reference
    h.stepMs(100);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(weak.expired());
}

// The animation stays with the effect object that was there before the replacement: the first one
// still reaches 5 while the new one keeps its own 0.
TEST_F(Anim, ReplacedEffectShowsNothing) {
    auto a = img();
    auto first = a->setExposureEffect(0);
    anims().to(a, {{Prop::Exposure, 5}}, opt(500));
    h.stepMs(100);
    auto second = a->setExposureEffect(0);
    h.stepMs(500);
    EXPECT_EQ(5, first->exposure);
    EXPECT_EQ(0, second->exposure);
    EXPECT_EQ(second, a->effect());
}

TEST_F(Anim, TimersRepeatPauseAndIgnoreCancelAll) {
    auto g = newGroup(layer());
    int once = 0, rep = 0, bound = 0;
    timers().add(100, [&] { ++once; });
    // A count of 0 repeats without end, while leaving the count out, as above, fires once. The
    // next timer also names an owner, whose removal ends it.
    auto r = timers().add(100, [&] { ++rep; }, 0);
    timers().add(50, [&] { ++bound; }, 0, g);
    anims().cancelAll();
    h.stepMs(1000);
    EXPECT_EQ(1, once);
    EXPECT_EQ(10, rep);
    timers().pause(r);
    h.stepMs(500);
    EXPECT_EQ(10, rep);
    timers().resume(r);
    // 100 ms after the resume gives exactly one more firing, so the 500 ms spent paused are not
    // made up for.
    h.stepMs(100);
    EXPECT_EQ(11, rep);
    timers().cancel(r);
    timers().cancel(r);
    h.stepMs(500);
    EXPECT_EQ(11, rep);
    int b = bound;
    g->removeSelf();
    h.stepMs(500);
    EXPECT_EQ(b, bound) << "a timer bound to a removed object no longer fires";
}

TEST_F(Anim, NTimesTimerFiresExactlyNTimesOnItsPeriod) {
    std::vector<int64_t> at;
    timers().add(1200, [&] { at.push_back(e().frameCount()); }, 3);
    int64_t start = e().frameCount();
    // 5000 ms is 300 frames, enough for a fourth firing at 288 if the count of 3 were not kept.
    // One period is 72 frames.
    h.stepMs(5000);
    EXPECT_EQ((std::vector<int64_t>{start + 72, start + 144, start + 216}), at);
}

TEST_F(Anim, PausedWorkOfARemovedObjectIsDroppedToo) {
    auto a = img();
    std::weak_ptr<Image> weak = a;
    int fired = 0;
    // The closures hold their object, as game code's often do: dropping them lets it go.
    auto anim = anims().to(a, {{Prop::X, 100}}, opt(100, [a, &fired] { ++fired; }));
    auto timer = timers().add(100, [a, &fired] { ++fired; }, 0, a);
    // Both are paused before the removal, so dropping them cannot depend on their turn to run
    // coming up.
    anims().pause(anim);
    timers().pause(timer);
    a->removeSelf();
    a.reset();
    h.step();
    EXPECT_EQ(0u, anims().activeCount());
    EXPECT_EQ(0u, timers().activeCount());
    EXPECT_TRUE(weak.expired()) << "nothing keeps the removed object alive";
    // The handles now refer to dropped work, and resuming them must neither bring it back nor
    // fail.
    anims().resume(anim);
    timers().resume(timer);
    h.stepMs(300);
    EXPECT_EQ(0, fired);
}

TEST_F(Anim, FrameListenerOfAnObjectRemovedEarlierInTheFrameDoesNotRun) {
    // The test keeps its own reference throughout, so the second listener is dropped because its
    // owner left the display list, not because the owner was destroyed.
    auto owner = img();
    std::vector<std::string> ran;
    e().addFrameListener([&] {
        ran.push_back("first");
        if (owner) owner->removeSelf();
    });
    e().addFrameListener([&] { ran.push_back("owned"); }, owner);
    h.step();
    EXPECT_EQ(std::vector<std::string>{"first"}, ran);
    h.step();
    EXPECT_EQ((std::vector<std::string>{"first", "first"}), ran);
}

}  // namespace

namespace {

TEST_F(Anim, RepeatingAnimationCarriesOnAcrossItsIterationBoundary) {
    // x runs from 0 to 90 in 90 ms, so its value reads directly as milliseconds into the current
    // iteration. At 200 ms two full rounds take 180, which leaves 20. Losing the remainder at each
    // boundary would make the loop drift.
    auto a = img();
    AnimOptions o = opt(90);
    o.iterations = 0;
    a->x = 0;
    anims().to(a, {{Prop::X, 90}}, o);
    h.step(6);  // 100 ms: 10 ms into the second iteration, not back at its start
    EXPECT_NEAR(10, a->x, 1e-6);
    h.step(6);  // 200 ms: 20 ms into the third
    EXPECT_NEAR(20, a->x, 1e-6);
}

}  // namespace
