/*
 * Drives the board's drag with touches sent through the harness, or straight to the handler, and
 * checks where the board group ends up. A drag adds the finger's travel to the place the board had
 * when the touch began, and holds the result within 240 of the level's starting position on either
 * axis.
 */
#include "level/drag.h"
#include "level_fixture.h"

namespace tarnvik::test {
namespace {

using eng::TouchPhase;

class DragTest : public ::testing::Test {
protected:
    void SetUp() override {
        lh.add(plainLayout(1, 3, 3));
        s = &lh.enter("gra_1");
        // The resting place is recorded before any touch, as the bounds are measured from it and
        // not from the latest touch.
        x0 = s->board.group->x;
        y0 = s->board.group->y;
    }
    void touch(TouchPhase p, double x, double y) { lh.h().touch(p, x, y); }
    double bx() const { return s->board.group->x; }
    double by() const { return s->board.group->y; }
    LevelHarness lh;
    LevelState* s = nullptr;
    double x0 = 0, y0 = 0;
};

TEST_F(DragTest, FollowsTheFingerWithinItsBounds) {
    EXPECT_EQ(320, x0);
    EXPECT_EQ(180, y0);
    EXPECT_TRUE(s->drag.registered());
    touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(s->board.group.get(), lh.e().input().focus()) << "the board takes the focus";
    // The finger has gone 300 to the right, so x is held at 240 while y follows freely by 50.
    touch(TouchPhase::Moved, 400, 150);
    EXPECT_EQ(x0 + 240, bx());
    EXPECT_EQ(y0 + 50, by());
    touch(TouchPhase::Moved, 250, 150);
    EXPECT_EQ(x0 + 150, bx()) << "worked out afresh from the touch's start";
    touch(TouchPhase::Ended, 250, 150);
    EXPECT_EQ(nullptr, lh.e().input().focus());

    // A second touch starts from where the first left the board: 150 - 100 = 50 across, and the
    // earlier 50 down is kept.
    touch(TouchPhase::Began, 300, 300);
    touch(TouchPhase::Moved, 200, 300);
    touch(TouchPhase::Ended, 200, 300);
    EXPECT_EQ(x0 + 50, bx());
    EXPECT_EQ(y0 + 50, by());
}

TEST_F(DragTest, ExactlyOnTheBoundStaysOnePastIsClamped) {
    struct Case {
        double dx, dy, wantX, wantY;
    };
    // The position is reset for each case, since otherwise the offsets would add up from one touch
    // to the next.
    for (auto c : std::vector<Case>{{240, 0, 240, 0}, {241, 0, 240, 0}, {-241, -500, -240, -240}, {0, 240, 0, 240}, {-10, 239, -10, 239}}) {
        s->board.group->x = x0;
        s->board.group->y = y0;
        touch(TouchPhase::Began, 320, 180);
        touch(TouchPhase::Moved, 320 + c.dx, 180 + c.dy);
        touch(TouchPhase::Ended, 320 + c.dx, 180 + c.dy);
        EXPECT_EQ(x0 + c.wantX, bx()) << c.dx;
        EXPECT_EQ(y0 + c.wantY, by()) << c.dy;
    }
}

TEST_F(DragTest, AMoveBeforeAnyBeganIsIgnored) {
    EXPECT_EQ(0u, s->board.group->fields.count("markX"));
    // Called directly so that no Began comes first and the board has no marks to measure from.
    s->drag.handler(eng::TouchEvent{TouchPhase::Moved, 500, 300, 100, 100, 7});
    EXPECT_EQ(x0, bx());
    EXPECT_EQ(y0, by());
}

TEST_F(DragTest, ATapOnATileTurnsItWithoutMovingTheBoard) {
    lh.tapObject(*s->board.tiles[0]);
    EXPECT_EQ(x0, bx());
    EXPECT_EQ(y0, by());
    EXPECT_EQ(1, s->moves.count);
}

TEST_F(DragTest, RemovedItMovesNothingAndRemovingTwiceIsHarmless) {
    s->drag.remove();
    s->drag.remove();
    EXPECT_FALSE(s->drag.registered());
    lh.h().drag(100, 100, 300, 200, 200);
    EXPECT_EQ(x0, bx());
    s->drag.add();
    // The same drag as the one ignored above, so its effect here shows that the removal stopped
    // it, not its coordinates.
    lh.h().drag(100, 100, 300, 200, 200);
    EXPECT_EQ(x0 + 200, bx());
    EXPECT_EQ(y0 + 100, by());
}

TEST_F(DragTest, EachCreateBindsTouchMToItsOwnBoard) {
    json j = plainLayout(2, 3, 4);
    lh.add(j);
    // Holding the group itself lets its position be read after level 1 has been left.
    auto oldBoard = s->board.group;
    auto& s2 = lh.enter("gra_2");
    ASSERT_NE(oldBoard, s2.board.group);
    touchM(eng::TouchEvent{TouchPhase::Began, 0, 0, 0, 0, 9});
    touchM(eng::TouchEvent{TouchPhase::Moved, 30, 0, 0, 0, 9});
    touchM(eng::TouchEvent{TouchPhase::Ended, 30, 0, 0, 0, 9});
    EXPECT_EQ(350, s2.board.group->x);
    EXPECT_EQ(320, oldBoard->x) << "an earlier board keeps its own drag";
}

}  // namespace
}  // namespace tarnvik::test
