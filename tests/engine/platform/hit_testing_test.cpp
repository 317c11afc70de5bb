/*
 * Touches are sent at chosen points to check that an object is hit where its transformed shape
 * lies and nowhere else. Each check puts a listener on the target for the length of one touch, so
 * a group is tested through the children drawn in it. Shapes are given by centre and size in
 * content units, with y growing downwards, and the probes sit just inside and just outside the
 * edges that the transform should give. A second test covers content whose alpha, or whose group's
 * alpha, leaves nothing to see.
 */
#include <gtest/gtest.h>

#include <functional>

#include "../engine_fixture.h"

using namespace eng;

namespace {

class HitTesting : public EngineTest {
protected:
    // True when a touch that begins at (x, y) reaches `target`'s touch listener.
    bool reaches(const ObjectPtr& target, double x, double y) {
        bool got = false;
        ListenerId id = target->addTouchListener([&](const TouchEvent&) {
            got = true;
            return true;
        });
        h.touch(TouchPhase::Began, x, y);
        h.touch(TouchPhase::Ended, x, y);
        // The listener writes to the local `got`, so it has to be off the target before this
        // returns; the Ended above closes the touch, leaving none open for the next probe.
        target->removeTouchListener(id);
        return got;
    }
};

struct Probe {
    double x, y;
    bool hit;
};

TEST_F(HitTesting, TransformedObjectsAreHitExactlyWhereTheyAreDrawn) {
    struct Case {
        const char* what;
        std::function<ObjectPtr(Group&)> make;
        std::vector<Probe> probes;
    } cases[] = {
        {"quarter turn swaps the sides",
         [](Group& l) {
             // The 100 by 40 box reaches 20 to each side and 50 up and down once turned: 45 below
             // the centre hits, 45 to the right misses.
             auto r = newRect(l, 200, 200, 100, 40);
             r->rotation = 90;
             return r;
         },
         {{200, 245, true}, {245, 200, false}, {219, 200, true}}},
        {"45 degrees: the corners of its bounding box miss",
         [](Group& l) {
             // Half the diagonal is 70.7, so 68 straight down is inside. The point 45 right and 45
             // down is 63.6 from the centre towards the middle of a side, which is only 50 away.
             auto r = newRect(l, 300, 200, 100, 100);
             r->rotation = 45;
             return r;
         },
         {{330, 230, true}, {345, 245, false}, {300, 268, true}}},
        {"negative scale mirrors about the anchor",
         [](Group& l) {
             auto r = newRect(l, 100, 300, 50, 50);
             // Anchored at its left edge and scaled by -2, the 50 wide box runs from x 100 back to
             // x 0.
             r->anchorX = 0;
             r->xScale = -2;
             return r;
         },
         {{50, 300, true}, {5, 300, true}, {120, 300, false}}},
        {"turned and scaled group moves its child",
         [](Group& l) {
             auto g = newGroup(l);
             g->x = 500;
             g->y = 100;
             g->rotation = 90;
             g->xScale = g->yScale = 2;
             // The child covers 0 to 20 by -5 to 5 in the group; doubled and turned, that is x 490
             // to 510 and y 100 to 140 on screen.
             newRect(*g, 10, 0, 20, 10);
             return g;
         },
         {{508, 138, true}, {512, 120, false}, {500, 98, false}, {492, 102, true}}},
        {"anchored children sit around the group's position",
         [](Group& l) {
             auto g = newGroup(l);
             g->anchorChildren = true;
             g->x = 400;
             g->y = 300;
             newRect(*g, 1000, 1000, 40, 40);
             return g;
         },
         {{400, 300, true}, {418, 318, true}, {425, 300, false}}},
        {"flattened to no width: hit nowhere",
         [](Group& l) {
             auto r = newRect(l, 600, 50, 40, 40);
             // A zero scale cannot be inverted, so the far probes matter too: a hit test that
             // divided by it could find any point inside.
             r->xScale = 0;
             return r;
         },
         {{600, 50, false}, {10, 350, false}, {320, 180, false}}},
        {"flattened group: its children are hit nowhere",
         [](Group& l) {
             auto g = newGroup(l);
             g->yScale = 0;
             newRect(*g, 320, 180, 40, 40);
             return g;
         },
         {{320, 180, false}, {0, 0, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own root, removed at the end, so that no shape of one case lies over
        // the probes of the next.
        auto root = newGroup(layer());
        ObjectPtr target = c.make(*root);
        for (const auto& p : c.probes) {
            SCOPED_TRACE(::testing::Message() << "at " << p.x << ", " << p.y);
            EXPECT_EQ(p.hit, reaches(target, p.x, p.y));
            // The bounds query agrees with the hit test.
            if (p.hit) {
                // Only hits are compared: a miss may lie within the bounds, as the corner of the
                // box turned by 45 degrees does.
                EXPECT_TRUE(target->contentBounds().contains(p.x, p.y));
            }
        }
        root->removeSelf();
    }
}

TEST_F(HitTesting, TransparentContentGivesItsGroupNoTouches) {
    auto outer = newGroup(layer());
    auto shown = newRect(*outer, 100, 100, 50, 50);
    auto veiled = newGroup(*outer);
    veiled->alpha = 0;
    auto inside = newRect(*veiled, 400, 100, 50, 50);
    EXPECT_TRUE(reaches(outer, 100, 100));
    EXPECT_FALSE(reaches(outer, 400, 100)) << "what shows as nothing is not touched";
    veiled->alpha = 0.5;
    EXPECT_TRUE(reaches(outer, 400, 100));
    // The group is still half visible here, so the child's own alpha alone must stop the touch.
    inside->alpha = 0;
    EXPECT_FALSE(reaches(outer, 400, 100));
}

}  // namespace
