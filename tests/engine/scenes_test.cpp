/*
 * Checks how one scene gives way to another, using probe scenes that log their events and hooks
 * that let a test act inside them. A request changes the current name at once, while hiding,
 * creation and the transition begin with a later step. Until that transition ends, a request for
 * another change is refused, and leaving scenes are kept loaded. The end of a transition runs the
 * old scene's last events before the new scene's show-did, and the order of the log entries is the
 * main evidence.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

using namespace eng;

namespace {

class SceneFlow : public EngineTest {
protected:
    std::vector<std::string> log;
    // Raised when a scene object is constructed, so a scene that is entered twice without being
    // removed still counts once.
    int madeA = 0, madeB = 0;
    // Applied inside the factories, so a test must fill them in before it first enters the scene.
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
    // Makes the request and checks that it was accepted; the scene itself appears only after a
    // step.
    void enter(const std::string& n, Effect fx = Effect::None, double ms = 0) {
        ASSERT_TRUE(e().scenes().gotoScene(n, fx, ms));
    }
};

TEST_F(SceneFlow, OldHideWillRunsBeforeNewCreateAndDestroyAfterHideDid) {
    enter("a");
    h.step();
    log.clear();
    enter("b", Effect::Fade, 500);
    h.step();
    EXPECT_EQ((std::vector<std::string>{"a:hide-will", "b:create", "b:show-will"}), log);
    // Carries the 500 ms fade to its end, which adds the three closing entries. Until then the old
    // scene has had only its hide-will.
    h.stepMs(500);
    EXPECT_EQ((std::vector<std::string>{"a:hide-will", "b:create", "b:show-will", "a:hide-did", "a:destroy", "b:show-did"}), log);
    EXPECT_EQ(nullptr, e().scenes().loaded("a")->view()) << "recycled: the view goes";
    EXPECT_EQ(1, madeA) << "recycled: the scene object stays";
}

// The old scene cancels every animation as it starts to leave. The new scene's animation survives
// because create comes after that hide-will, and it still has to run on beyond the 100 ms slide to
// finish its 200 ms.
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
    h.stepMs(300);
    EXPECT_TRUE(completed);
    EXPECT_EQ(100, moving->x);
}

TEST_F(SceneFlow, ChangeDuringTransitionIgnoredAndUnknownNameChangesNothing) {
    enter("a");
    h.step();
    enter("b", Effect::CrossFade, 1000);
    // The refusal covers the time between request and first step too, when b has been asked for
    // but not yet created.
    EXPECT_FALSE(e().scenes().gotoScene("a", Effect::Fade, 100)) << "requested before the change is applied";
    h.step();
    EXPECT_FALSE(e().scenes().gotoScene("a", Effect::Fade, 100));
    EXPECT_TRUE(h.consoleHas("SCENE: change to a ignored while another change is under way"));
    EXPECT_EQ("b", h.scene()) << "the name changes at the request and stays";
    // Lets the cross-fade finish, so the unknown name below is refused for being unknown and not
    // because a change is under way.
    h.stepMs(1000);
    EXPECT_FALSE(e().scenes().gotoScene("nowhere"));
    EXPECT_TRUE(h.consoleHas("SCENE: no scene named nowhere"));
    EXPECT_EQ("b", h.scene());
    EXPECT_FALSE(e().scenes().transitioning());
}

TEST_F(SceneFlow, CurrentNameChangesAtTheRequest) {
    enter("a");
    EXPECT_EQ("a", h.scene());
    h.step();
    enter("b", Effect::Fade, 400);
    EXPECT_EQ("b", h.scene());
}

TEST_F(SceneFlow, RemovalOfLeavingSceneWaitsForTransitionEndBeforeShowDid) {
    // "b" removes "a" in its create, while "a" is still fading out.
    setupB = [&](ProbeScene& s) {
        // Asks for the removal while a is still needed on screen for the fade, so it has to be put
        // off.
        s.onCreate = [&](Group&) { e().scenes().removeScene("a"); };
        s.onShow = [&](Phase p) {
            // Looks a up from within show-did, which pins the removal to a moment before that
            // event rather than some time after the transition.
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

// Entering again rebuilds the view through create but reuses the scene object, so anything the
// object stores carries over from one entry to the next.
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

TEST_F(SceneFlow, ShowDidMayAskForTheNextChange) {
    setupB = [&](ProbeScene& s) {
        s.onShow = [&](Phase p) {
            // Asked from within the event that closes b's own transition. By then the change must
            // count as finished, or this request would be refused and a would not return.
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
    // Valid while a is leaving; its view is dropped when the slide ends, so this pointer is read
    // only at the halfway point.
    Group* av = e().scenes().loaded("a")->view();
    enter("b", Effect::SlideLeft, 1000);
    h.stepMs(500);
    Group* bv = e().scenes().loaded("b")->view();
    EXPECT_LT(av->x, 0);
    EXPECT_GT(bv->x, 0);
    EXPECT_NEAR(e().W(), bv->x - av->x, 1e-9);
    // Together with the first 500 ms this goes past the 1000 ms slide, after which the new view
    // must sit exactly at 0, not just near it.
    h.stepMs(600);
    EXPECT_EQ(0, bv->x);
    EXPECT_EQ(1, bv->alpha);
}

// A scene that lets itself go from inside its own events; it counts its destroys in a record that
// outlives it.
struct SelfRemovingScene : Scene {
    enum class From { HideDid, Destroy, Button };
    From from;
    // Owned by the test, so it can still be read once the scene has been deleted.
    int* destroys;
    int touchesAfterRemoval = 0;
    SelfRemovingScene(From f, int* d) : from(f), destroys(d) {}
    void create(Group& v, const Params&) override {
        auto button = newRect(v, 100, 100, 50, 50);
        button->addTouchListener([this](const TouchEvent&) {
            // Removal happens while the scene's own listener is running, and the line after it
            // writes to a member, so the object has to outlive the call.
            if (from == From::Button) scenes().removeScene(sceneName());
            ++touchesAfterRemoval;  // the scene object must still be there
            return true;
        });
    }
    void hide(Phase p) override {
        if (p == Phase::Did && from == From::HideDid) {
            scenes().removeScene(sceneName());
            ++touchesAfterRemoval;
        }
    }
    void destroy() override {
        // Comes before the removal, so a destroy that set off another destroy would show up as a
        // count of 2.
        ++*destroys;
        if (from == From::Destroy) scenes().removeScene(sceneName());
    }
};

TEST_F(SceneFlow, SceneMayRemoveItselfFromItsOwnEvents) {
    for (auto from : {SelfRemovingScene::From::HideDid, SelfRemovingScene::From::Destroy, SelfRemovingScene::From::Button}) {
        SCOPED_TRACE(static_cast<int>(from));
        int destroys = 0, made = 0;
        // Each round replaces the factory, as the lambda captures that round's counters by
        // reference.
        e().scenes().registerScene("self", [&] {
            ++made;
            return std::make_unique<SelfRemovingScene>(from, &destroys);
        });
        enter("self");
        h.step();
        if (from == SelfRemovingScene::From::Button) {
            h.tap(100, 100);
            EXPECT_EQ(nullptr, e().scenes().loaded("self"));
            EXPECT_EQ(1, destroys);
            h.tap(100, 100);  // its view is gone with it
        } else {
            enter("b", Effect::Fade, 100);
            // Twice the length of the fade, so hide-did and destroy have both run by the time the
            // checks are made.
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
        // Moves off the scene before the round ends, because the scene holds a pointer to a
        // counter local to this round.
        enter("b");
        h.step();
    }
}

}  // namespace
