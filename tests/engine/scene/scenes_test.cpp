/*
 * Exercises scene changes from request to finished transition, mostly by comparing the order in
 * which two probe scenes log their events. A request is only noted when made; a later step hides
 * the old scene, creates the new one and starts the transition, whose end brings hide-did, destroy
 * and show-did. A request made during a transition waits for it to end, and a later request takes
 * its place. Tests therefore ask, step the engine, then read the log, the current name and the
 * loaded views. The last test adds a hold that can stop a transition just before the new scene
 * would show.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../engine_fixture.h"

using namespace eng;

namespace {

class SceneFlow : public EngineTest {
protected:
    // Entries have the form "a:create". Many tests clear it after the first entry, so that only
    // the change under test remains.
    std::vector<std::string> log;
    // These count runs of the factories, not entries into the scenes: a scene that was left but
    // not removed is entered again without being made again.
    int madeA = 0, madeB = 0;
    // Read when the factory runs, so a test has to set them before the first entry of that scene.
    // Setting one later has no effect until the scene is removed and made anew.
    std::function<void(ProbeScene&)> setupA, setupB;
    void SetUp() override {
        e().scenes().registerScene("a", [this] {
            ++madeA;
            auto s = std::make_unique<ProbeScene>(&log, "a");
            if (setupA) setupA(*s);
            return s;
        });
        e().scenes().registerScene("b", [this] {
            ++madeB;
            auto s = std::make_unique<ProbeScene>(&log, "b");
            if (setupB) setupB(*s);
            return s;
        });
    }
    // Only asks for the change; the caller has to step before anything is created. A failed ASSERT
    // here returns from this helper alone, so the calling test carries on.
    void enter(const std::string& n, Effect fx = Effect::None, double ms = 0) {
        ASSERT_TRUE(e().scenes().gotoScene(n, fx, ms));
    }
};

// The old scene gets its chance to stop things before the new one builds anything, and its view
// lasts until the transition is over. Destroying a scene drops the view but keeps the object for
// the next entry.
TEST_F(SceneFlow, OldHideWillRunsBeforeNewCreateAndDestroyAfterHideDid) {
    enter("a");
    h.step();
    log.clear();
    enter("b", Effect::Fade, 500);
    h.step();
    EXPECT_EQ((std::vector<std::string>{"a:hide-will", "b:create", "b:show-will"}), log);
    h.stepMs(500);
    EXPECT_EQ((std::vector<std::string>{"a:hide-will", "b:create", "b:show-will", "a:hide-did", "a:destroy", "b:show-did"}), log);
    EXPECT_EQ(nullptr, e().scenes().loaded("a")->view()) << "recycled: the view goes";
    EXPECT_EQ(1, madeA) << "recycled: the scene object stays";
}

// A change asked for within a step (a tap's) is made at the start of the next, before anything else
// of that step runs: the step that took the tap, and the frame drawn after it, hold no part of the
// scene it leads to, and the scene reads the game as it stood when the change was asked for.
TEST_F(SceneFlow, AChangeAskedForWithinAStepIsMadeAtTheStartOfTheNext) {
    int steps = 0, stepsSeenByCreate = -1;
    setupA = [&](ProbeScene& s) {
        // Created views put a rectangle under the point tapped later, so the request comes from
        // inside input handling.
        s.onCreate = [&](Group& v) {
            newRect(v, 100, 100, 200, 200)->addTapListener([&](const TapEvent&) {
                log.push_back("tap");
                e().scenes().gotoScene("b", Effect::Fade, 200);
                return true;
            });
        };
    };
    // Copies the step counter at creation, to be compared with its value just after the tap.
    setupB = [&](ProbeScene& s) { s.onCreate = [&](Group&) { stepsSeenByCreate = steps; }; };
    enter("a");
    h.step();
    e().addFrameListener([&] {
        ++steps;
        log.push_back("frame");
    });
    log.clear();
    // The tap takes one step of its own, which is why a single "frame" follows it in the log.
    h.tap(100, 100);
    EXPECT_EQ((std::vector<std::string>{"tap", "frame"}), log);
    EXPECT_EQ("b", e().scenes().currentName());
    EXPECT_EQ(nullptr, e().scenes().loaded("b")) << "not made in the step that took the tap";
    // The old scene counts as departing from the request on, though its hide-will has not run yet.
    EXPECT_TRUE(e().scenes().departing(*e().scenes().loaded("a")->view()));
    const int stepsAtTheTap = steps;
    h.step();
    EXPECT_EQ((std::vector<std::string>{"tap", "frame", "a:hide-will", "b:create", "b:show-will", "frame"}), log);
    // Creation comes before the frame listener of the same step, so it still reads the count left
    // by the tap's step.
    EXPECT_EQ(stepsAtTheTap, stepsSeenByCreate);
    h.stepMs(200);
    EXPECT_FALSE(e().scenes().transitioning());
}

// cancelAll is not limited to one scene. It spares the new scene's animation only because the old
// scene's hide-will runs before the new scene's create; in the opposite order, moving would stop
// short of 100 and never complete.
TEST_F(SceneFlow, CancelAllInOldHideSparesNewSceneAnimations) {
    std::shared_ptr<Image> moving;
    bool completed = false;
    setupA = [](ProbeScene& s) {
        s.onHide = [](Phase p) {
            if (p == Phase::Will) anims().cancelAll();
        };
    };
    setupB = [&](ProbeScene& s) {
        s.onCreate = [&](Group& v) {
            moving = newImage(v, "none.png", 10, 10);
            AnimOptions o;
            o.time = 200;
            o.onComplete = [&] { completed = true; };
            anims().to(moving, {{Prop::X, 100}}, o);
        };
    };
    enter("a");
    h.step();
    enter("b", Effect::SlideLeft, 100);
    // Outlasts both the 100 ms slide and the 200 ms animation, so the animation also has to
    // survive the end of the transition.
    h.stepMs(300);
    EXPECT_TRUE(completed);
    EXPECT_EQ(100, moving->x);
}

// A request during a transition is accepted but held: it returns true, leaves the current name
// alone and logs nothing until the running transition ends.
TEST_F(SceneFlow, ChangeAskedForDuringTransitionStartsTheFrameItEnds) {
    e().scenes().registerScene("c", [this] { return std::make_unique<ProbeScene>(&log, "c"); });
    enter("a");
    h.step();
    enter("b", Effect::CrossFade, 1000);
    h.step();
    log.clear();
    EXPECT_TRUE(e().scenes().gotoScene("c", Effect::Fade, 200));
    EXPECT_EQ("b", h.scene()) << "held: b is still the scene coming in";
    h.stepMs(500);
    EXPECT_TRUE(log.empty()) << "nothing of c before b has come in";
    EXPECT_TRUE(e().scenes().transitioning());
    // In the step in which b's cross-fade ends, c's change begins.
    ASSERT_TRUE(h.stepUntil([&] { return !log.empty(); }, 1000));
    // Stepping stopped at the first step that logged anything, so these six entries all belong to
    // one step: a and b finish their change, then b at once begins to leave for c.
    EXPECT_EQ((std::vector<std::string>{"a:hide-did", "a:destroy", "b:show-did", "b:hide-will", "c:create", "c:show-will"}), log);
    EXPECT_EQ("c", h.scene());
    EXPECT_TRUE(e().scenes().transitioning());
    h.stepMs(200);
    EXPECT_EQ("c:show-did", log.back());
    EXPECT_FALSE(e().scenes().transitioning());
    for (auto& line : h.console()) EXPECT_EQ(std::string::npos, line.find("ignored")) << line;
}

// Requests made while "b" comes in over "a" (or, before the step, while its change waits).
TEST_F(SceneFlow, LatestRequestWinsAndTheSceneComingInIsNotAskedForTwice) {
    // Each case starts a change from a to b and then makes the requests in asks, with taken giving
    // the expected return value for each. In the third case c is held, then b is asked for: b is
    // already coming in, so c is dropped, the answer is true and b is created only once. A null
    // line means no particular message is expected.
    struct Case {
        const char* what;
        bool beforeTheStep;
        std::vector<std::string> asks;
        std::vector<bool> taken;
        std::string endsOn;
        std::vector<std::string> made;  // scenes created after "a", in order
        const char* line;
    } cases[] = {
        {"held, then replaced", false, {"c", "a"}, {true, true}, "a", {"b", "a"}, nullptr},
        {"the scene coming in", false, {"b"}, {false}, "b", {"b"}, "SCENE: b is already coming in"},
        {"the scene coming in after a held one", false, {"c", "b"}, {true, true}, "b", {"b"},
         "SCENE: change to c dropped: b was asked for after it"},
        {"two in one frame", true, {"c"}, {true}, "c", {"c"}, nullptr},
        {"back to the scene on screen in the same frame", true, {"a"}, {true}, "a", {}, nullptr},
        {"the same change twice in one frame", true, {"b", "b"}, {true, true}, "b", {"b"}, nullptr},
    };
    e().scenes().registerScene("c", [this] { return std::make_unique<ProbeScene>(&log, "c"); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        enter("a");
        h.stepMs(100);
        log.clear();
        // The console keeps the output of earlier cases, so remember where this one begins.
        size_t lines = h.console().size();
        enter("b", Effect::CrossFade, 1000);
        // Without this step the change to b is still waiting and can be replaced outright, so b is
        // never created. With it, b is partly in and must finish first.
        if (!c.beforeTheStep) h.stepMs(300);
        for (size_t i = 0; i < c.asks.size(); ++i) EXPECT_EQ(c.taken[i], e().scenes().gotoScene(c.asks[i], Effect::Fade, 100));
        ASSERT_TRUE(h.stepUntil([&] { return !e().scenes().transitioning(); }, 3000));
        EXPECT_EQ(c.endsOn, h.scene());
        // Keeps just the scene names from the create entries by cutting the seven characters of
        // ":create", so "b:create" becomes "b".
        std::vector<std::string> made;
        for (auto& entry : log)
            if (entry.size() > 7 && entry.substr(entry.size() - 7) == ":create") made.push_back(entry.substr(0, entry.size() - 7));
        EXPECT_EQ(c.made, made);
        std::vector<std::string> printed(h.console().begin() + static_cast<long>(lines), h.console().end());
        if (c.line) {
            EXPECT_NE(printed.end(), std::find(printed.begin(), printed.end(), c.line));
        }
        for (auto& line : printed) EXPECT_EQ(std::string::npos, line.find("ignored")) << line;
        // Leave "a" off screen for the next case.
        if (h.scene() == "a") enter("c");
        // The next case begins by entering a and asserts that the request is taken, which it would
        // not be for a scene already on screen.
        h.step();
    }
}

// A refused name must leave things alone both at rest and in the middle of a fade, where b still
// has to arrive. Asking for the scene already on screen is refused as well, with a message of its
// own.
TEST_F(SceneFlow, UnknownNameChangesNothing) {
    enter("a");
    h.step();
    EXPECT_FALSE(e().scenes().gotoScene("nowhere"));
    EXPECT_TRUE(h.consoleHas("SCENE: no scene named nowhere"));
    enter("b", Effect::Fade, 200);
    h.step();
    EXPECT_FALSE(e().scenes().gotoScene("nowhere"));
    h.stepMs(300);
    EXPECT_EQ("b", h.scene());
    EXPECT_FALSE(e().scenes().transitioning());
    EXPECT_FALSE(e().scenes().gotoScene("b"));
    EXPECT_TRUE(h.consoleHas("SCENE: b is already on screen"));
}

// With no transition running, the name moves on before any step is taken. Compare a request held
// during a transition, which leaves the name as it is.
TEST_F(SceneFlow, CurrentNameChangesAtTheRequest) {
    enter("a");
    EXPECT_EQ("a", h.scene());
    h.step();
    enter("b", Effect::Fade, 400);
    EXPECT_EQ("b", h.scene());
}

// The removal takes effect between a's destroy and b's show-did, so b can rely on a being gone by
// then. "a gone" comes last because the probe logs its event before calling the hook.
TEST_F(SceneFlow, RemovalOfLeavingSceneWaitsForTransitionEndBeforeShowDid) {
    // "b" removes "a" in its create, while "a" is still fading out.
    setupB = [&](ProbeScene& s) {
        s.onCreate = [&](Group&) { e().scenes().removeScene("a"); };
        s.onShow = [&](Phase p) {
            if (p == Phase::Did) log.push_back(e().scenes().loaded("a") ? "a still loaded" : "a gone");
        };
    };
    enter("a");
    h.step();
    log.clear();
    enter("b", Effect::Fade, 200);
    h.step();
    ASSERT_NE(nullptr, e().scenes().loaded("a")) << "the leaving scene stays until the end";
    EXPECT_NE(nullptr, e().scenes().loaded("a")->view());
    h.stepMs(200);
    EXPECT_EQ((std::vector<std::string>{"a:hide-will", "b:create", "b:show-will", "a:hide-did", "a:destroy", "b:show-did", "a gone"}), log);
    enter("a");
    h.step();
    EXPECT_EQ(2, madeA) << "a removed scene is made anew";
}

// Create runs once per entry because the view is rebuilt each time, while the factory runs once
// because the object is kept.
TEST_F(SceneFlow, EveryEntryRunsCreateAgain) {
    enter("a");
    h.step();
    enter("b");
    h.step();
    enter("a");
    h.step();
    EXPECT_EQ(2, std::count(log.begin(), log.end(), "a:create"));
    EXPECT_EQ(1, madeA);
}

// The request comes from the last event of a transition, when the manager is still finishing it.
// 400 ms leaves room for both 100 ms fades.
TEST_F(SceneFlow, ShowDidMayAskForTheNextChange) {
    setupB = [&](ProbeScene& s) {
        s.onShow = [&](Phase p) {
            if (p == Phase::Did) e().scenes().gotoScene("a", Effect::Fade, 100);
        };
    };
    enter("a");
    h.step();
    enter("b", Effect::Fade, 100);
    h.stepMs(400);
    EXPECT_EQ("a", h.scene());
    EXPECT_EQ("a:show-did", log.back());
}

TEST_F(SceneFlow, SlideMovesBothViewsAndLeavesNewViewInPlace) {
    enter("a");
    h.step();
    // This pointer is good only until the slide ends, when the view of a goes away. It is not used
    // after the halfway checks.
    Group* av = e().scenes().loaded("a")->view();
    enter("b", Effect::SlideLeft, 1000);
    h.stepMs(500);
    Group* bv = e().scenes().loaded("b")->view();
    EXPECT_LT(av->x, 0);
    EXPECT_GT(bv->x, 0);
    // Both views move together, one screen width apart, so no gap or overlap shows between them.
    EXPECT_NEAR(e().W(), bv->x - av->x, 1e-9);
    h.stepMs(600);
    EXPECT_EQ(0, bv->x);
    EXPECT_EQ(1, bv->alpha);
}

// A scene that lets itself go from inside its own events; it counts its destroys in a record that
// outlives it.
struct SelfRemovingScene : Scene {
    // Picks the one event in which the scene removes itself; the others then behave normally.
    enum class From { HideDid, Destroy, Button };
    From from;
    // Points at the test's counter, because the scene may no longer exist when the count is read.
    int* destroys;
    int touchesAfterRemoval = 0;
    SelfRemovingScene(From f, int* d) : from(f), destroys(d) {}
    void create(Group& v, const Params&) override {
        auto button = newRect(v, 100, 100, 50, 50);
        button->addTouchListener([this](const TouchEvent&) {
            if (from == From::Button) scenes().removeScene(sceneName());
            ++touchesAfterRemoval;  // the scene object must still be there
            return true;
        });
    }
    void hide(Phase p) override {
        // At this point the scene's own destroy is still to come, so removing it here must neither
        // skip that call nor cause a second one.
        if (p == Phase::Did && from == From::HideDid) {
            scenes().removeScene(sceneName());
            ++touchesAfterRemoval;
        }
    }
    void destroy() override {
        // Counted before the removal below, so if that removal ran destroy again the count would
        // reach 2.
        ++*destroys;
        if (from == From::Destroy) scenes().removeScene(sceneName());
    }
};

TEST_F(SceneFlow, SceneMayRemoveItselfFromItsOwnEvents) {
    for (auto from : {SelfRemovingScene::From::HideDid, SelfRemovingScene::From::Destroy, SelfRemovingScene::From::Button}) {
        SCOPED_TRACE(static_cast<int>(from));
        int destroys = 0, made = 0;
        // Registered anew in each round because the factory refers to that round's locals.
        e().scenes().registerScene("self", [&] {
            ++made;
            return std::make_unique<SelfRemovingScene>(from, &destroys);
        });
        enter("self");
        h.step();
        if (from == SelfRemovingScene::From::Button) {
            // The scene is on screen with no transition to wait for, so by the end of the tap it
            // is unloaded and destroyed.
            h.tap(100, 100);
            EXPECT_EQ(nullptr, e().scenes().loaded("self"));
            EXPECT_EQ(1, destroys);
            h.tap(100, 100);  // its view is gone with it
        } else {
            enter("b", Effect::Fade, 100);
            h.stepMs(200);
            EXPECT_EQ("b", h.scene());
            EXPECT_EQ(nullptr, e().scenes().loaded("self"));
            EXPECT_EQ(1, destroys) << "destroy runs once";
        }
        h.step();
        enter("self");
        h.step();
        EXPECT_EQ(2, made) << "let go of: made anew at the next entry";
        EXPECT_NE(nullptr, e().scenes().loaded("self")->view());
        // Leaves the scene while this round's counters, which it points to, still exist.
        enter("b");
        h.step();
    }
}

TEST_F(SceneFlow, AHeldTransitionStandsWhereTheNewSceneWouldFirstShow) {
    // Per change: whether the scene coming in is still hidden when first asked, how often the hold
    // is asked, and the alphas while it holds.
    bool holding = true;
    int asked = 0;
    double incomingAlpha = -1;
    // The callback is given the view coming in, and the transition stands still for as long as it
    // returns true.
    e().scenes().setHold([&](Group& incoming) {
        ++asked;
        incomingAlpha = incoming.alpha;
        return holding;
    });
    enter("a");
    h.step(3);
    EXPECT_EQ("a", h.scene());
    EXPECT_TRUE(e().scenes().transitioning()) << "a change without a transition waits too";
    EXPECT_EQ(0, e().scenes().loaded("a")->view()->alpha) << "its scene hidden meanwhile";
    holding = false;
    h.step();
    EXPECT_FALSE(e().scenes().transitioning());
    EXPECT_EQ(1, e().scenes().loaded("a")->view()->alpha);

    // Fade and ZoomOutInFade take the old scene out during the first 200 of their 400 ms, so the
    // new one first shows halfway. CrossFade and SlideLeft show it from the start.
    struct Case {
        Effect effect;
        double firstShownMs;  // where a 400 ms transition begins to show the new scene
    } cases[] = {{Effect::Fade, 200}, {Effect::CrossFade, 0}, {Effect::SlideLeft, 0}, {Effect::ZoomOutInFade, 200}};
    // The test stands on a, so the targets alternate b, a, b, a and each change leads to a scene
    // not on screen.
    const char* names[] = {"b", "a"};
    int k = 0;
    for (const Case& c : cases) {
        const std::string next = names[k++ % 2];
        holding = true;
        asked = 0;
        enter(next, c.effect, 400);
        h.step();
        // Stops short of the halfway point: the first step plus 160 ms is still under 200, so the
        // hold must not have been asked yet.
        if (c.firstShownMs > 0) h.stepMs(c.firstShownMs - 40);
        EXPECT_EQ(c.firstShownMs == 0, asked > 0) << "asked from the moment the new scene would show, not before";
        // 1000 ms is 60 frames. Nearly all of them fall within the hold, hence the bound of 50
        // further down, and without a hold the 400 ms transition would be long over.
        h.stepMs(1000);
        Group& in = *e().scenes().loaded(next)->view();
        EXPECT_TRUE(e().scenes().transitioning()) << "held";
        if (c.effect == Effect::SlideLeft) {
            EXPECT_NEAR(e().W(), in.x, 1e-9) << "the new scene still beside the screen";
        } else {
            EXPECT_NEAR(0, in.alpha, 1e-9) << "the new scene still hidden";
        }
        const int whileHeld = asked;
        EXPECT_GT(whileHeld, 50) << "asked each frame";
        holding = false;
        h.step();
        EXPECT_TRUE(e().scenes().transitioning()) << "then the transition runs on from where it stood";
        // Asking to hold again must do nothing now, since a released transition does not consult
        // the callback a second time.
        holding = true;
        // For Fade this is 160 of the 200 ms left, so the transition is still running; the 60 ms
        // below carry it past its end. CrossFade has all 400 left and uses 360 here.
        h.stepMs(400 - c.firstShownMs - 40);
        EXPECT_TRUE(e().scenes().transitioning());
        EXPECT_EQ(whileHeld + 1, asked) << "once let go, never held again";
        h.stepMs(60);
        EXPECT_FALSE(e().scenes().transitioning());
        EXPECT_EQ(1, in.alpha);
    }
}

}  // namespace
