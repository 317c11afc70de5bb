// Levels 9 to 18 in the real level scene: the last 3 x 4 boards and the first 4 x 4 ones, feeds and
// outlets on every row (the outlet above the feed in 17 and 18), the rotations each board counts as
// right, the move counts its wins can take, and the way on from one level to the next.
#include <algorithm>
#include <cmath>
#include <set>

#include "level/turning.h"
#include "level/win.h"
#include "level_fixture.h"
#include "menus/chapter_table.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

struct BoardCase {
    int level, rows, feedRow, outletRow;
};

// Rows of the feed and the outlet as the levels describe them in words.
const std::vector<BoardCase> kBoards = {
    {9, 3, 1, 2},  {10, 3, 1, 2}, {11, 4, 1, 2}, {12, 4, 0, 1}, {13, 4, 0, 1},
    {14, 4, 3, 3}, {15, 4, 3, 3}, {16, 4, 0, 3}, {17, 4, 1, 0}, {18, 4, 2, 1},
};

TEST(LevelsNineToEighteen, BoardFrameAndRunsFollowTheBoardSizeAndTheRows) {
    for (auto& c : kBoards) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelHarness lh;
        lh.add(layoutFile(c.level));
        const size_t before = lh.h().console().size();
        auto& s = lh.enter("gra_" + std::to_string(c.level));
        std::vector<std::string> logging;
        for (auto& l : lh.consoleFrom(before))
            if (l.rfind("logging", 0) == 0) logging.push_back(l);
        const std::vector<std::string> want3 = {"logging7", "logging9"}, want4 = {"logging7", "logging9", "logging11"};
        EXPECT_EQ(c.rows == 3 ? want3 : want4, logging);
        EXPECT_EQ(static_cast<size_t>(2 * (c.rows + 4)), s.board.frame.size());
        ASSERT_EQ(static_cast<size_t>(4 * c.rows), s.board.tiles.size());
        EXPECT_EQ(400, s.board.backdrop->width);
        EXPECT_EQ(80.0 * (c.rows + 1), s.board.backdrop->height);

        // The tile grid's centre on the screen's centre (640 x 360 content units).
        auto first = lh.centreOf(*s.board.tiles.front()), last = lh.centreOf(*s.board.tiles.back());
        EXPECT_NEAR(320, (first.x + last.x) / 2, 1e-9);
        EXPECT_NEAR(180, (first.y + last.y) / 2, 1e-9);

        // The feed pipe lies against the left edge of its row, the outlet pipe against the right.
        auto feedPipe = lh.centreOf(*s.network.feed->children().front());
        auto feedTile = lh.centreOf(*s.board.tiles[static_cast<size_t>(4 * c.feedRow)]);
        EXPECT_NEAR(feedTile.x - 80, feedPipe.x, 1e-9);
        EXPECT_NEAR(feedTile.y, feedPipe.y, 1e-9);
        auto outletPipe = lh.centreOf(*s.network.outlet->children().front());
        auto outletTile = lh.centreOf(*s.board.tiles[static_cast<size_t>(4 * c.outletRow + 3)]);
        EXPECT_NEAR(outletTile.x + 80, outletPipe.x, 1e-9);
        EXPECT_NEAR(outletTile.y, outletPipe.y, 1e-9);
    }
}

// What the levels say of their tiles: which accept two opposite rotations, which are crosses; every
// other tile is right at one rotation alone.
TEST(LevelsNineToEighteen, EachTileIsRightAtTheRotationsTheLevelStates) {
    struct Case {
        int level;
        std::set<int> twoRotations, crosses;
    };
    const std::vector<Case> cases = {
        {9, {1}, {6}},
        {10, {5}, {}},
        {11, {13}, {}},
        {12, {13}, {}},
        {13, {0}, {5, 6, 7, 9, 10}},
        {14, {1, 2, 11}, {}},
        {15, {1, 10, 13, 14}, {}},
        {16, {9, 11}, {}},
        {17, {1, 2, 6, 8, 10, 13, 14}, {}},
        {18, {}, {8}},
    };
    for (auto& c : cases) {
        auto l = loadedLayout(c.level);
        for (int i = 0; i < l.tileCount(); ++i) {
            const auto& a = l.accepted[static_cast<size_t>(i)];
            const std::set<int> values(a.begin(), a.end());
            const size_t want = c.crosses.count(i) ? 4 : c.twoRotations.count(i) ? 2 : 1;
            EXPECT_EQ(want, values.size()) << "level " << c.level << " tile " << i;
            if (want == 2) {
                EXPECT_EQ(180, *values.rbegin() - *values.begin()) << "level " << c.level << " tile " << i;
            }
        }
    }
}

// The chapter screens' own three-star bound of each of these levels is its fewest moves.
TEST(LevelsNineToEighteen, TheChapterScreensThreeStarBoundIsTheFewestMoves) {
    for (int n = 9; n <= 18; ++n) {
        const int c = (n + 14) / 15;
        EXPECT_EQ(fewestMoves(loadedLayout(n)), chapter(c).bounds(n - 15 * (c - 1)).three) << "level " << n;
    }
}

class LevelPlay : public ::testing::Test {
protected:
    void SetUp() override { lh.stubTargets(); }
    LevelState& level(int n) {
        if (!added.count(n)) {
            lh.add(layoutFile(n));
            added.insert(n);
        }
        return lh.enter("gra_" + std::to_string(n));
    }
    void taps(LevelState& s, size_t tile, int count) {
        for (int k = 0; k < count; ++k) {
            lh.tapObject(*s.board.tiles[tile]);
            lh.h().stepMs(300);
        }
    }
    void solveAllBut(LevelState& s, size_t skipped) {
        auto need = tapsToSolve(s.layout);
        for (size_t i = 0; i < need.size(); ++i)
            if (i != skipped) taps(s, i, need[i]);
    }
    eng::Object& button(const std::string& n) { return *lh.h().find(n); }
    void leave() {
        lh.scenes().gotoScene("menu_wybierz_poziom_1");
        lh.h().step();
    }

    LevelHarness lh;
    std::set<int> added;
};

// A straight at the rotation opposite its only accepted one shows the same openings, yet the board
// is not solved: no blink, and the valve does nothing until the tile is turned on to its own.
TEST_F(LevelPlay, ALookAlikeRotationLeavesTheBoardUnsolved) {
    struct Case {
        int level;
        size_t tile;
        int taps;  // from the start rotation to the look-alike one
    };
    const std::vector<Case> cases = {
        {11, 1, 3}, {11, 14, 1}, {12, 4, 3}, {12, 8, 3}, {12, 10, 3}, {14, 9, 3}, {14, 10, 2}, {16, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " tile " + std::to_string(c.tile));
        auto& s = level(c.level);
        solveAllBut(s, c.tile);
        taps(s, c.tile, c.taps);
        expectLookAlikeUntilTurnedOn(lh, s, c.tile);
        leave();
    }
}

// Wins past the fewest moves: a cross costs one tap, a straight with two accepted rotations two,
// any other tile a whole turn of four; the stars follow the level's row.
TEST_F(LevelPlay, WinsPastTheFewestMovesAndTheirStars) {
    struct Case {
        int level;
        std::vector<std::pair<size_t, int>> extra;  // tile, taps after it is right
        long long moves;
        int stars;
    };
    const std::vector<Case> cases = {
        {9, {{6, 5}}, 24, 3},         {9, {{6, 6}}, 25, 2},
        {9, {{6, 12}}, 31, 2},        {9, {{6, 13}}, 32, 1},
        {10, {{5, 2}, {0, 4}}, 31, 3}, {10, {{0, 8}}, 33, 2},
        {11, {{13, 2}, {0, 4}}, 32, 3}, {11, {{1, 8}}, 34, 2},
        {12, {{0, 8}}, 31, 3},        {12, {{0, 8}, {13, 2}}, 33, 2},
        {13, {{5, 6}}, 24, 3},        {13, {{5, 7}}, 25, 2},
        {14, {{1, 2}, {2, 2}, {11, 2}}, 24, 3}, {14, {{3, 8}}, 26, 2},
        {15, {{1, 2}, {10, 2}}, 32, 3}, {15, {{0, 4}, {13, 2}}, 34, 2},
        {16, {{0, 4}, {3, 4}}, 23, 3}, {16, {{0, 4}, {3, 4}, {4, 4}}, 27, 2},
        {17, {{2, 2}}, 23, 3},        {17, {{0, 4}}, 25, 2},
        {18, {}, 31, 3},              {18, {{8, 1}}, 32, 3},
        {18, {{0, 4}}, 35, 2},        {18, {{8, 13}}, 44, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.moves) + " moves");
        auto& s = level(c.level);
        lh.solve(s);
        for (auto& [tile, n] : c.extra) taps(s, tile, n);
        ASSERT_EQ(c.moves, s.moves.count);
        ASSERT_EQ(Turning::tileCount(s), Turning::countRight(s));
        lh.tapObject(*s.network.valve());
        ASSERT_TRUE(s.win.started);
        lh.h().stepMs(5100);
        EXPECT_EQ(c.stars, s.win.stars);
        EXPECT_EQ(starPicture(c.stars), s.panels.stars->file());
        leave();
    }
}

// No layout names a chapter for the FAILED panel, so each level's panels lead to its own chapter's
// screen: chapter 1 up to level 15, chapter 2 from level 16.
TEST_F(LevelPlay, EveryPanelsMenuOpensTheLevelsOwnChapter) {
    for (int n = 9; n <= 18; ++n) {
        const std::string own = "menu_wybierz_poziom_" + std::to_string(n <= 15 ? 1 : 2);
        EXPECT_FALSE(loadedLayout(n).flags.failedMenuChapter) << n;

        auto& paused = level(n);
        lh.tapObject(*paused.pauseButton);
        lh.tapObject(button("paused_menu"));
        EXPECT_EQ(own, lh.scenes().currentName()) << "PAUSED, level " << n;
        lh.h().stepMs(1100);

        auto& failed = level(n);
        lh.stepTo(80000 + 8000);
        ASSERT_TRUE(failed.panels.failed.group->isVisible) << n;
        lh.tapObject(button("failed_menu"));
        EXPECT_EQ(own, lh.scenes().currentName()) << "FAILED, level " << n;
        lh.h().stepMs(1100);
    }
}

// The whole run from level 9 to level 19 in the real game, each level won in its fewest moves and
// left by its next-level button: "POTEM" on rows 10 and 15 leads straight on like "NIE", level 15
// leads into chapter 2, and the save file holds every win.
TEST(LevelsNineToEighteen, NextLevelButtonsLeadFromNineToNineteen) {
    auto game = gameOn(9);
    Game& g = *game;
    ASSERT_NO_FATAL_FAILURE(winChain(g, 9, 18));
}

// Level 18 solved: the caps of the top and bottom rows closing the branches of the cross, T-pieces
// and elbow, with the valve blinking; written for a person to look at.
TEST(LevelsNineToEighteen, ScreenshotOfLevelEighteenSolved) {
    auto game = gameOn(18);
    Game& g = *game;
    ASSERT_TRUE(g.settle("gra_18"));
    auto* s = levelOn(g, 18);
    ASSERT_NE(nullptr, s);
    solveInView(g, *s);
    ASSERT_EQ(Turning::tileCount(*s), Turning::countRight(*s));
    // The board dragged 20 units right and down of its centred place, so that the top caps come
    // out from under the bar and the valve and the gauge both show.
    dragBoardTo(g, *s, 20, 20);
    g.h->stepUntil([&] { return valveExposure(*s) > 2; }, 3000);
    takeShot(*g.h, "level_18_solved.png");
}

}  // namespace
}  // namespace tarnvik::test
