// Once a scene's change away has been asked for, or has begun, none of its objects takes a touch
// or a tap: the player's next touch is for the scene coming in, whose controls stay live all
// through its entry. A touch that one of the leaving scene's objects holds ends there, cancelled.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scroll_view.h"
#include "../engine_fixture.h"

using namespace eng;

namespace {

class LeavingScene : public EngineTest {
protected:
    std::vector<std::string> log, heard;
    std::map<std::string, std::shared_ptr<RectShape>> boxes;

    void SetUp() override {
        for (const std::string name : {"a", "b", "c"}) {
            e().scenes().registerScene(name, [this, name] {
                auto s = std::make_unique<ProbeScene>(&log, name);
                s->onCreate = [this, name](Group& v) { boxes[name] = button(v, name); };
                return s;
            });
        }
    }
    // A control over the middle of the screen that logs what it takes.
    std::shared_ptr<RectShape> button(Group& v, const std::string& name) {
        auto b = newRect(v, 320, 180, 100, 100);
        b->addTouchListener([this, name](const TouchEvent& t) {
            heard.push_back(name + ":" + phaseName(t.phase));
            return true;
        });
        b->addTapListener([this, name](const TapEvent&) {
            heard.push_back(name + ":tap");
            return true;
        });
        return b;
    }
    // Shows a scene at once, once any change under way has ended.
    void show(const std::string& name) {
        ASSERT_TRUE(h.stepUntil([this] { return !e().scenes().transitioning(); }, 3000));
        ASSERT_TRUE(e().scenes().gotoScene(name));
        h.step();
        heard.clear();
    }
    void go(const std::string& name, Effect fx = Effect::CrossFade) { ASSERT_TRUE(e().scenes().gotoScene(name, fx, 1000)); }
};

TEST_F(LeavingScene, TakesNoTapOnceItsChangeIsAskedForOrHasBegun) {
    struct Case {
        const char* what;
        double intoTheChange;  // ms stepped after the change is asked for; < 0: tapped before the next step
    };
    const Case cases[] = {{"asked for, not begun", -1}, {"begun", 100}, {"a third of the way", 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show("a");
        go("b", Effect::SlideLeft);
        if (c.intoTheChange >= 0) h.stepMs(c.intoTheChange);
        // Where a's control shows now.
        const Rect r = boxes["a"]->contentBounds();
        ASSERT_GT(r.x + r.w, 0) << "still on screen";
        h.tap(r.x + r.w / 2, r.y + r.h / 2);
        EXPECT_EQ(std::vector<std::string>{}, heard);
        h.stepMs(1100);
        ASSERT_EQ("b", e().scenes().currentName());
        ASSERT_FALSE(e().scenes().transitioning());
    }
}

// A cross-fade lays both scenes over each other: the one coming in takes the taps all through its
// entry, until its own change away is asked for.
TEST_F(LeavingScene, TheSceneComingInTakesTapsAllThroughItsEntryUntilItsOwnChangeIsAskedFor) {
    show("a");
    go("b");
    h.stepMs(100);
    h.tap(320, 180);
    EXPECT_EQ((std::vector<std::string>{"b:began", "b:ended", "b:tap"}), heard);
    heard.clear();
    // b's own change away, asked for while it comes in, waits for its entry to end; b is done with.
    go("c");
    h.tap(320, 180);
    EXPECT_EQ(std::vector<std::string>{}, heard);
    h.stepMs(1000);  // a's change to b ends, b's to c begins
    ASSERT_EQ("c", e().scenes().currentName());
    h.tap(320, 180);
    EXPECT_EQ((std::vector<std::string>{"c:began", "c:ended", "c:tap"}), heard);
}

// Touches under way when the change is asked for: the one a leaving object holds through its focus
// or a whole-screen listener it owns ends there as cancelled, and the rest of it goes nowhere (no
// tap for the scene coming in either); a press without focus just finds no control any more.
TEST_F(LeavingScene, ATouchItHoldsEndsCancelledAndTheRestOfItGoesNowhere) {
    show("a");
    auto dragger = newGroup(*e().scenes().loaded("a")->view());
    e().input().addGlobalTouchListener(
        [this, dragger](const TouchEvent& t) {
            heard.push_back(std::string("drag:") + phaseName(t.phase));
            if (t.phase == TouchPhase::Began) e().input().setFocus(dragger);
            return true;
        },
        dragger);
    std::vector<std::string> watched;
    e().input().addGlobalTouchListener([&](const TouchEvent& t) {
        if (t.phase == TouchPhase::Began) e().input().watchTouch(t.id, [&](const TouchEvent& w) { watched.push_back(phaseName(w.phase)); });
        return true;
    });
    h.touch(TouchPhase::Began, 50, 50);  // off a's control: the whole-screen listeners take it
    ASSERT_EQ((std::vector<std::string>{"drag:began"}), heard);
    go("b");
    h.touch(TouchPhase::Moved, 60, 50);
    h.touch(TouchPhase::Moved, 320, 180);  // over b's control, coming in
    h.touch(TouchPhase::Ended, 320, 180);
    EXPECT_EQ((std::vector<std::string>{"drag:began", "drag:cancelled"}), heard);
    EXPECT_EQ((std::vector<std::string>{"cancelled"}), watched) << "a watcher hears it end once";
    EXPECT_EQ(nullptr, e().input().focus());

    heard.clear();
    show("a");
    h.touch(TouchPhase::Began, 320, 180);  // taken by a's control, without focus
    go("b");
    h.stepMs(100);
    h.touch(TouchPhase::Moved, 322, 180);
    h.touch(TouchPhase::Ended, 320, 180);  // over b's control by now
    EXPECT_EQ((std::vector<std::string>{"a:began", "a:cancelled"}), heard) << "no tap for a, nor for b";
}

// A control that begins its scene's change closes the scene as one leaving, before the change is
// even asked for: no more taps, its own included; no change to another scene; the change begun is
// announced once, with where it leads; and the scene is open again on its next entry.
TEST_F(LeavingScene, AChangeBegunByAControlClosesItsSceneAndIsAnnouncedOnce) {
    std::vector<std::string> begun;
    e().scenes().setChangeBegun([&](const std::string& from, const std::string& to) { begun.push_back(from + ">" + to); });
    show("a");
    begun.clear();
    EXPECT_FALSE(e().scenes().beginChange(*boxes["a"], "nowhere"));
    auto elsewhere = std::make_shared<RectShape>(10, 10);
    EXPECT_FALSE(e().scenes().beginChange(*elsewhere, "b")) << "in no scene's view";
    ASSERT_TRUE(e().scenes().beginChange(*boxes["a"], "b"));
    EXPECT_FALSE(e().scenes().beginChange(*boxes["a"], "c")) << "one change per scene";
    h.tap(320, 180);
    EXPECT_EQ(std::vector<std::string>{}, heard);
    EXPECT_FALSE(e().scenes().gotoScene("c", Effect::CrossFade, 100));
    EXPECT_EQ("a", e().scenes().currentName());
    go("b");
    go("b");
    EXPECT_EQ(std::vector<std::string>{"a>b"}, begun);
    h.stepMs(1100);
    ASSERT_EQ("b", e().scenes().currentName());
    // A change no control announced is announced when asked for, once.
    go("a");
    go("a");
    EXPECT_EQ((std::vector<std::string>{"a>b", "b>a"}), begun);
    h.stepMs(1100);
    ASSERT_EQ("a", e().scenes().currentName());
    heard.clear();
    h.tap(320, 180);
    EXPECT_EQ((std::vector<std::string>{"a:began", "a:ended", "a:tap"}), heard);
}

// The wheel and drags of a scroll view in a leaving scene move it no more.
TEST_F(LeavingScene, ItsScrollViewsScrollNoMore) {
    show("a");
    auto sv = newScrollView(*e().scenes().loaded("a")->view(), 0, 0, 640, 360);
    sv->scrollHeight = 2000;
    sv->horizontalScrollDisabled = true;
    go("c", Effect::SlideDown);
    h.step();
    EXPECT_FALSE(e().wheelAt(320, 300, 0, 100));
    h.drag(320, 300, 320, 100, 200);
    EXPECT_EQ(0, sv->scrollY());
}

}  // namespace
