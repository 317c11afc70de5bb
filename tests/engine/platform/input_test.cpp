/*
 * Simulated touches and taps are sent through the engine to check who hears them and in what
 * order. Each phase is offered to the objects under the point where it lands, topmost first, until
 * a listener returns true; what nobody takes can reach the whole-screen listeners. Focus overrides
 * this by sending later phases to one object, and a watch follows a single touch until it ends.
 * Taps are judged apart from touch phases, by how far the finger strayed. The tests compare the
 * logged order of calls, so a listener logs before it answers.
 */
#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "engine/scene/scroll_view.h"

using namespace eng;

namespace {

class InputTest : public EngineTest {
protected:
    std::vector<std::string> log;
    std::shared_ptr<RectShape> box(const std::string& n, double x, double y, double w = 100, double hgt = 100) {
        auto r = newRect(layer(), x, y, w, hgt);
        r->name = n;
        return r;
    }
    // The phase is logged even when `handled` is false, so the log shows who was asked and not
    // only who took the touch.
    void logTouches(const std::shared_ptr<Object>& o, bool handled) {
        o->addTouchListener([this, o, handled](const TouchEvent& t) {
            log.push_back(o->name + ":" + phaseName(t.phase));
            return handled;
        });
    }
};

// Objects made later lie on top, so `top` is met first and passed over; `mid` is heard but
// declines, and only then does `low` get its turn.
TEST_F(InputTest, TopmostListenerFirstAndUnhandledFallsThrough) {
    auto low = box("low", 100, 100);
    auto mid = box("mid", 100, 100);
    auto top = box("top", 100, 100);  // no listener: lets touches through
    logTouches(low, true);
    logTouches(mid, false);
    h.touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ((std::vector<std::string>{"mid:began", "low:began"}), log);
    log.clear();
    h.touch(TouchPhase::Began, 300, 300);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, HiddenAndTransparentObjectsTakeNothing) {
    auto a = box("a", 100, 100);
    logTouches(a, true);
    a->isVisible = false;
    h.touch(TouchPhase::Began, 100, 100);
    auto g = newGroup(layer());
    auto b = newRect(*g, 100, 100, 50, 50);
    b->name = std::string("inner");
    logTouches(b, true);
    g->isVisible = false;
    h.touch(TouchPhase::Began, 100, 100);
    // Shown again before its alpha is set to 0, so that only the alpha can keep the last touch
    // from `inner`. `a` stays hidden throughout and cannot take it instead.
    g->isVisible = true;
    g->alpha = 0;
    h.touch(TouchPhase::Began, 100, 100);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, WholeScreenListenerHearsOnlyUnhandledTouchesItSawBegin) {
    auto button = box("button", 100, 100);
    logTouches(button, true);
    std::vector<std::string> global;
    ListenerId id = input().addGlobalTouchListener([&](const TouchEvent& t) {
        global.push_back(phaseName(t.phase));
        return true;
    });
    h.touch(TouchPhase::Began, 100, 100);  // taken by the button
    h.touch(TouchPhase::Moved, 400, 300);  // off the button, but the listener missed its began
    h.touch(TouchPhase::Ended, 400, 300);
    EXPECT_TRUE(global.empty());
    // This touch begins on empty ground, so the listener hears it. The move goes to the button
    // without ending the listener's claim, and the end, off the button again, is heard: two
    // entries, with no moved between them.
    h.touch(TouchPhase::Began, 400, 300);
    h.touch(TouchPhase::Moved, 100, 100);  // over the button now: the button takes it
    h.touch(TouchPhase::Ended, 420, 300);
    EXPECT_EQ((std::vector<std::string>{"began", "ended"}), global);
    input().removeGlobalTouchListener(id);
    h.touch(TouchPhase::Began, 400, 300);
    EXPECT_EQ(2u, global.size());
}

TEST_F(InputTest, FocusSendsLaterPhasesToOneObjectAndTapsStillFire) {
    auto dragger = newGroup(layer());
    dragger->name = "dragger";
    std::vector<std::string> seen;
    input().addGlobalTouchListener([&](const TouchEvent& t) {
        seen.push_back(phaseName(t.phase));
        if (t.phase == TouchPhase::Began) input().setFocus(dragger);
        // Focus is let go at the end of each touch; left set, it would go on steering later
        // touches to `dragger`.
        if (t.phase == TouchPhase::Ended) input().setFocus(nullptr);
        // The listener is registered along with `dragger`, the object given the focus, and keeps
        // hearing the moves while the focus is held, even the one over the button.
        return true;
    }, dragger);
    auto button = box("button", 300, 200);
    logTouches(button, true);
    auto tile = box("tile", 100, 100);
    int taps = 0;
    tile->addTapListener([&](const TapEvent&) {
        ++taps;
        return true;
    });
    h.touch(TouchPhase::Began, 100, 100);  // on the tile (tap listener only): reaches the global
    h.touch(TouchPhase::Moved, 300, 200);  // over the button, but focus holds
    // Back within 2 units of the start, so it is the trip to (300, 200) that rules out the tap and
    // not where the finger lifts.
    h.touch(TouchPhase::Moved, 102, 101);
    h.touch(TouchPhase::Ended, 102, 101);
    EXPECT_EQ((std::vector<std::string>{"began", "moved", "moved", "ended"}), seen);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(0, taps) << "moved too far for a tap";
    // The global listener sets the focus again on this tap's began, so the tile gets its tap while
    // the focus is in use.
    h.tap(100, 100);
    EXPECT_EQ(1, taps) << "focus does not stop taps";
}

TEST_F(InputTest, TapHitsTopmostTapListenerAndRespectsThreshold) {
    auto under = box("under", 100, 100);
    auto over = box("over", 100, 100, 40, 40);
    std::vector<std::string> taps;
    under->addTapListener([&](const TapEvent&) {
        taps.push_back("under");
        return true;
    });
    over->addTapListener([&](const TapEvent&) {
        taps.push_back("over");
        return false;  // not handled: passes on
    });
    h.tap(100, 100);
    EXPECT_EQ((std::vector<std::string>{"over", "under"}), taps);
    taps.clear();
    // Both x 60 and x 75 are on `under`, which spans 50 to 150, and off `over`, which starts at
    // 80. The 15 units moved are thus the only reason that no tap comes.
    h.touch(TouchPhase::Began, 60, 60);
    h.touch(TouchPhase::Moved, 75, 60);
    h.touch(TouchPhase::Ended, 60, 60);  // came back, but moved past the threshold on the way
    EXPECT_TRUE(taps.empty());
}

// `b` lies on top and is asked first. It strips `a` of its listeners, takes itself off the display
// and declines, so dispatch goes on to `a` and must not call a listener removed since the touch
// began.
TEST_F(InputTest, ListenersChangedDuringDispatch) {
    auto a = box("a", 100, 100);
    auto b = box("b", 100, 100);
    int aCount = 0;
    b->addTouchListener([&](const TouchEvent&) {
        a->removeTouchListeners();
        b->removeSelf();
        return false;
    });
    a->addTouchListener([&](const TouchEvent&) {
        ++aCount;
        return true;
    });
    h.touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(0, aCount);
}

TEST_F(InputTest, EndedOverButtonActsEvenWhenTouchBeganElsewhere) {
    auto button = box("button", 300, 200);
    logTouches(button, true);
    // Nothing lies at (50, 50), and a touch is not bound to where it began: the later phases are
    // matched afresh and find the button, which spans 250 to 350 across.
    h.touch(TouchPhase::Began, 50, 50);
    h.touch(TouchPhase::Moved, 300, 200);
    h.touch(TouchPhase::Ended, 300, 200);
    EXPECT_EQ((std::vector<std::string>{"button:moved", "button:ended"}), log);
}

// A watch set while a press begins hears its later phases wherever they land, also where another
// object takes them, in the letterbox outside the content area, or under focus; and no more
// once the touch has ended.
TEST_F(InputTest, WatchedTouchIsHeardWhereverItGoesUntilItEnds) {
    auto button = box("button", 100, 100, 50, 50);
    auto other = box("other", 300, 100);
    logTouches(other, true);
    button->addTouchListener([this](const TouchEvent& t) {
        log.push_back(std::string("button:") + phaseName(t.phase));
        if (t.phase == TouchPhase::Began)
            e().input().watchTouch(t.id, [this](const TouchEvent& w) { log.push_back(std::string("watch:") + phaseName(w.phase)); });
        return true;
    });
    h.touch(TouchPhase::Began, 100, 100);
    h.touch(TouchPhase::Moved, 300, 100);
    h.touch(TouchPhase::Moved, 300, 500);
    h.touch(TouchPhase::Ended, 300, 500);
    // The object under the touch is told before the watch. At (300, 500) no object is hit, so the
    // last two phases reach the watch alone.
    EXPECT_EQ((std::vector<std::string>{"button:began", "other:moved", "watch:moved", "watch:moved", "watch:ended"}), log);
    log.clear();
    h.touch(TouchPhase::Began, 300, 100);  // another touch, not watched
    h.touch(TouchPhase::Cancelled, 300, 100);
    EXPECT_EQ((std::vector<std::string>{"other:began", "other:cancelled"}), log);
    log.clear();
    h.touch(TouchPhase::Began, 100, 100);
    // The focus is set after the press began on the button, so the cancel goes to `other` although
    // it lands on the button, and the watch hears it as well.
    e().input().setFocus(other);
    h.touch(TouchPhase::Cancelled, 100, 100);
    EXPECT_EQ((std::vector<std::string>{"button:began", "other:cancelled", "watch:cancelled"}), log);
}

// A watch beside the pressed object hears only the phases that object does not take itself:
// those that land elsewhere, another object's, and those its listener declines.
TEST_F(InputTest, WatchBesideAnObjectLeavesItThePhasesItTakes) {
    auto button = box("button", 100, 100, 50, 50);
    auto other = box("other", 300, 100);
    logTouches(other, true);
    // Captured by reference, so that changing it between two phases alters the answer of the
    // listener already in place.
    bool takes = true;
    // The button owns the listener, so the listener keeps only a weak pointer to it; a strong one
    // would let the button keep itself alive. It is locked when the watch is set, to name the
    // object the watch stands beside.
    std::weak_ptr<RectShape> weak = button;
    button->addTouchListener([&, weak](const TouchEvent& t) {
        log.push_back(std::string("button:") + phaseName(t.phase));
        if (t.phase == TouchPhase::Began)
            e().input().watchTouch(
                t.id, [this](const TouchEvent& w) { log.push_back(std::string("watch:") + phaseName(w.phase)); }, weak.lock());
        return takes;
    });
    h.touch(TouchPhase::Began, 100, 100);
    h.touch(TouchPhase::Moved, 105, 100);
    h.touch(TouchPhase::Moved, 300, 100);
    h.touch(TouchPhase::Moved, 500, 300);
    h.touch(TouchPhase::Moved, 100, 100);
    h.touch(TouchPhase::Ended, 100, 100);
    // The moves to 105 and back to 100 are taken by the button and kept from the watch. The one at
    // 300 goes to `other` and to the watch, and the one at (500, 300) to the watch alone.
    EXPECT_EQ((std::vector<std::string>{"button:began", "button:moved", "other:moved", "watch:moved", "watch:moved",
                                        "button:moved", "button:ended"}),
              log);
    log.clear();
    h.touch(TouchPhase::Began, 100, 100);
    // From here the button still logs its phases but declines them, so the same move to 105 that
    // it kept for itself before now reaches the watch too.
    takes = false;
    h.touch(TouchPhase::Moved, 105, 100);
    h.touch(TouchPhase::Cancelled, 500, 300);
    EXPECT_EQ((std::vector<std::string>{"button:began", "button:moved", "watch:moved", "watch:cancelled"}), log);
}

TEST_F(InputTest, ScrollViewClipsHitsAndScrollsAfterThreshold) {
    // The window covers y 50 to 410 on screen. With 800 of content and 360 of height, the furthest
    // scroll is 440.
    auto sv = newScrollView(layer(), 0, 50, 640, 360);
    sv->scrollHeight = 800;
    sv->horizontalScrollDisabled = true;
    std::vector<std::string> events;
    sv->listener = [&](const ScrollEvent& ev) {
        events.push_back(ev.limitReached ? "limit " + ev.direction : phaseName(ev.phase));
        return true;
    };
    auto item = newRect(sv->content(), 100, 100, 60, 60);
    int taps = 0;
    item->addTapListener([&](const TapEvent&) {
        ++taps;
        return true;
    });
    auto below = newRect(sv->content(), 100, 700, 60, 60);  // outside the window until scrolled
    below->addTapListener([&](const TapEvent&) {
        ++taps;
        return true;
    });
    h.tap(100, 150);  // content (100,100) sits at screen y 150
    EXPECT_EQ(1, taps);
    EXPECT_EQ(0, sv->scrollY());
    // `below` is at content y 700, which falls at screen y 750 while unscrolled; objects outside
    // the window must not be hit through it.
    h.tap(100, 750);  // beyond the view's window on screen: hits nothing
    EXPECT_EQ(1, taps);
    h.drag(300, 300, 300, 100, 200);  // drag up by 200
    // The whole 200 counts, including the part of the drag spent passing the threshold.
    EXPECT_EQ(200, sv->scrollY());
    EXPECT_EQ(1, taps) << "a drag is no tap";
    // The finger travels 900 up, which would scroll to 1100; the position is held at 440. The
    // limit is named by the direction of the drag, so the bottom end is reported as "up".
    h.drag(300, 300, 300, -600, 300);  // far past the bottom end
    EXPECT_EQ(800 - 360, sv->scrollY());
    EXPECT_NE(std::find(events.begin(), events.end(), "limit up"), events.end());
    // Scrolled by 440, `below` is now centred at screen y 310, inside the window, and takes the
    // tap it could not get before.
    h.tap(100, 750 - (800 - 360));
    EXPECT_EQ(2, taps);
}

TEST_F(InputTest, ScrollAreaGrowsWithContentIncludingHiddenObjects) {
    auto sv = newScrollView(layer(), 0, 0, 640, 360);
    sv->scrollHeight = 800;
    auto tall = newRect(sv->content(), 50, 1000, 10, 100);
    tall->isVisible = false;
    // The hidden box is centred at 1000 and 100 high, so it ends at 1050. That is past the 800 set
    // above, which therefore acts as a minimum for the area and not as a cap.
    EXPECT_EQ(1050 - 360, sv->maxScrollY());
}

}  // namespace
