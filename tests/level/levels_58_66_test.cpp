// Levels 58 to 66 from their shipped layout files: the last 5x5 boards of chapter 4 and the first
// 6x6 boards of chapter 5, extra runs that hang below the board or stand above it, tiles right at
// unusual rotation sets (crosses, `l` straights right at one rotation, a 720 that never matches),
// star bands and time limits either side of the chapter boundary, the run of next-level buttons
// from level 58 to level 67, and a picture of level 64 solved.
#include <algorithm>

#include "level/turning.h"
#include "level/win.h"
#include "level_fixture.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

// Each level's board as its layout describes it in words: square boards, the rows the feed
// enters and the outlet leaves, and the column of the extra run (-1: none), above the board or
// below it.
struct BoardCase {
    int level, size, feedRow, outletRow, runColumn;
    bool runAbove;
};
const BoardCase kBoards[] = {
    {58, 5, 4, 4, 3, false}, {59, 5, 3, 3, 1, false}, {60, 5, 1, 3, 1, false},
    {61, 6, 0, 4, -1, false}, {62, 6, 2, 1, 1, true},  {63, 6, 3, 4, 3, true},
    {64, 6, 4, 0, 4, true},   {65, 6, 5, 0, -1, false}, {66, 6, 4, 4, 5, false},
};
void PrintTo(const BoardCase& b, std::ostream* os) { *os << "level " << b.level; }

std::string sceneOf(int level) { return "gra_" + std::to_string(level); }

// A bare engine with one shipped level registered and entered.
struct Shipped {
    explicit Shipped(int n) {
        lh.stubTargets();
        lh.add(layoutFile(n));
        s = &lh.enter(sceneOf(n));
    }
    eng::Object& button(const std::string& name) { return *lh.h().find(name); }
    LevelHarness lh;
    LevelState* s = nullptr;
};

class Levels58To66Board : public ::testing::TestWithParam<BoardCase> {};

TEST_P(Levels58To66Board, TilesChromeAndRunsFollowTheBoardSizeAndTheRows) {
    const BoardCase b = GetParam();
    Shipped l(b.level);
    const LevelState& s = *l.s;
    const int n = b.size;
    const double last = 80.0 * (n - 1), mid = 40.0 * (n - 1);

    ASSERT_EQ(static_cast<size_t>(n * n), s.board.tiles.size());
    for (int i = 0; i < n * n; ++i) {
        EXPECT_EQ(80 * (i % n), s.board.tiles[static_cast<size_t>(i)]->x) << "tile " << i;
        EXPECT_EQ(80 * (i / n), s.board.tiles[static_cast<size_t>(i)]->y) << "tile " << i;
    }
    EXPECT_EQ(80.0 * (n + 1), s.board.backdrop->width);
    EXPECT_EQ(80.0 * (n + 1), s.board.backdrop->height);
    EXPECT_EQ(mid, s.board.backdrop->x);
    EXPECT_EQ(mid, s.board.backdrop->y);
    EXPECT_DOUBLE_EQ(0.5888, s.board.backdrop->alpha);

    // The grid's centre, midway between tile 0 and the last tile, on the screen's centre.
    auto first = l.lh.centreOf(*s.board.tiles.front()), lastTile = l.lh.centreOf(*s.board.tiles.back());
    EXPECT_DOUBLE_EQ(l.lh.e().W() / 2, (first.x + lastTile.x) / 2);
    EXPECT_DOUBLE_EQ(l.lh.e().H() / 2, (first.y + lastTile.y) / 2);

    // The ring of grid corners, made row by row: 4 * size pieces, a "logging" line after each
    // right-hand piece between the corners.
    std::vector<std::string> files, logging;
    std::vector<std::pair<double, double>> at;
    for (int r = 0; r <= n; ++r)
        for (int c = 0; c <= n; ++c) {
            const bool top = r == 0, bottom = r == n, left = c == 0, right = c == n;
            if (!(top || bottom || left || right)) continue;
            at.push_back({80.0 * c - 40, 80.0 * r - 40});
            files.push_back(top      ? left ? "obramowanie_lewy_rog.png" : right ? "obramowanie_prawy_gorny_rog.png" : "obramowanie_gora.png"
                            : bottom ? left ? "obramowanie_lewy_dolny_rog.png" : right ? "obramowanie_prawy_dolny_rog.png" : "obramowanie_dol.png"
                            : left   ? "obramowanie_lewa.png"
                                     : "obramowanie_prawa.png");
            if (right && !top && !bottom) logging.push_back("logging" + std::to_string(at.size()));
        }
    ASSERT_EQ(static_cast<size_t>(4 * n), s.board.frame.size());
    for (size_t k = 0; k < at.size(); ++k) {
        EXPECT_EQ(at[k].first, s.board.frame[k]->x) << "frame piece " << k;
        EXPECT_EQ(at[k].second, s.board.frame[k]->y) << "frame piece " << k;
        EXPECT_EQ("zasoby/" + files[k], s.board.frame[k]->file()) << "frame piece " << k;
        EXPECT_DOUBLE_EQ(0.877, s.board.frame[k]->alpha);
    }
    std::vector<std::string> printed;
    for (auto& line : l.lh.h().console())
        if (line.rfind("logging", 0) == 0) printed.push_back(line);
    EXPECT_EQ(logging, printed);
    const std::vector<std::string> stated5 = {"logging8", "logging10", "logging12", "logging14"},
                                   stated6 = {"logging9", "logging11", "logging13", "logging15", "logging17"};
    EXPECT_EQ(n == 5 ? stated5 : stated6, printed) << "the figures the levels state";

    auto& shade = s.board.shades;
    EXPECT_EQ(-80, shade[0]->x + shade[0]->width / 2) << "left shade";
    EXPECT_EQ(80.0 * n, shade[1]->x - shade[1]->width / 2) << "right shade";
    EXPECT_EQ(-80, shade[2]->y + shade[2]->height / 2) << "top shade";
    EXPECT_EQ(80.0 * n, shade[3]->y - shade[3]->height / 2) << "bottom shade";

    // Feed into the left edge of its row, outlet out of the right edge of its row; the valve, the
    // burst pipe, the gauge and the needle where the standard runs put them from there.
    const double fy = 80.0 * b.feedRow, oy = 80.0 * b.outletRow;
    const struct {
        const eng::Object* piece;
        std::string letter;
        double x, y, rotation;
    } runs[] = {
        {s.network.feed->children().front().get(), "i", -80, fy, 180},
        {s.network.valve().get(), "j", -200, fy - 80, 90},
        {s.network.burstPipe().get(), "i", -200, fy - 160, 90},
        {s.network.outlet->children().front().get(), "i", last + 80, oy, 0},
        {s.network.outlet->children()[3].get(), "b2", last + 160, oy - 80, 0},
        {s.network.needle().get(), "a_wskazowka", last + 160, oy - 88, -150},
        {s.network.outlet->children()[12].get(), "n", last + 240, oy + 620, 90},
        {s.network.outlet->children().back().get(), "i", last + 240, oy + 1100, 90},
    };
    for (auto& r : runs) {
        SCOPED_TRACE(r.piece->name);
        EXPECT_EQ(r.letter, letterOf(static_cast<const eng::Image&>(*r.piece)));
        EXPECT_EQ(r.x, boardPos(*r.piece).x);
        EXPECT_EQ(r.y, boardPos(*r.piece).y);
        EXPECT_EQ(r.rotation, r.piece->rotation);
    }

    const eng::Group& board = *s.board.group;
    const size_t outlet = board.indexOf(s.network.outlet.get());
    if (b.runColumn < 0) {
        EXPECT_TRUE(s.network.extra.empty());
        EXPECT_EQ(outlet + 1, board.indexOf(s.board.frame.front().get())) << "the frame follows the outlet run";
        return;
    }
    ASSERT_EQ(1u, s.network.extra.size());
    const eng::Group& run = *s.network.extra[0];
    EXPECT_EQ(outlet + 1, board.indexOf(&run)) << "after the outlet run";
    EXPECT_EQ(outlet + 2, board.indexOf(s.board.frame.front().get())) << "under the frame";
    ASSERT_EQ(11u, run.numChildren());
    // The run's end next to the board lies directly above the top row's tile of its column, or
    // directly below the bottom row's; from there it leads 11 places away from the board.
    const eng::Object& tile = *s.board.tiles[static_cast<size_t>(b.runAbove ? b.runColumn : n * (n - 1) + b.runColumn)];
    for (int k = 0; k < 11; ++k) {
        SCOPED_TRACE("run piece " + std::to_string(k));
        const eng::Object& piece = *run.children()[static_cast<size_t>(k)];
        EXPECT_EQ("i", letterOf(static_cast<const eng::Image&>(piece)));
        EXPECT_EQ(90, piece.rotation);
        EXPECT_EQ(80 * k, piece.y) << "in the run's own coordinates";
        EXPECT_EQ(tile.x, boardPos(piece).x);
        EXPECT_EQ(b.runAbove ? tile.y - 80 * (11 - k) : tile.y + 80 * (k + 1), boardPos(piece).y);
    }
}

INSTANTIATE_TEST_SUITE_P(EachLevel, Levels58To66Board, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<BoardCase>& i) { return sceneOf(i.param.level); });

// Level 62's run above the board, on the screen: before any drag its lower edge lies 240 above
// the screen's centre and its upper edge 880 higher, between 160 and 80 left of the centre; the
// drag carries it with the board, and a drag down to the limit brings its lowest piece into view.
TEST(Levels58To66, TheRunAboveLevel62StandsOverTheScreenAndMovesWithTheBoard) {
    Shipped l(62);
    const LevelState& s = *l.s;
    const double cx = l.lh.e().W() / 2, cy = l.lh.e().H() / 2;
    const eng::Group& run = *s.network.extra.at(0);
    const eng::Rect lowest = run.children().back()->contentBounds(), highest = run.children().front()->contentBounds();
    EXPECT_DOUBLE_EQ(cy - 240, lowest.y + lowest.h);
    EXPECT_DOUBLE_EQ(cy - 240 - 880, highest.y);
    EXPECT_DOUBLE_EQ(cx - 160, lowest.x);
    EXPECT_DOUBLE_EQ(cx - 80, lowest.x + lowest.w);
    EXPECT_LT(lowest.y + lowest.h, 0) << "off the top of the screen at first";

    l.lh.h().drag(cx, 60, cx + 30, l.lh.e().H() - 5, 200);  // further down than the limit
    l.lh.h().step();
    const eng::Rect moved = run.children().back()->contentBounds();
    EXPECT_DOUBLE_EQ(lowest.x + 30, moved.x);
    EXPECT_DOUBLE_EQ(lowest.y + 240, moved.y);
    EXPECT_GT(moved.y, 50) << "below the title bar";
    EXPECT_DOUBLE_EQ(l.lh.centreOf(*s.board.tiles[1]).x, moved.x + moved.w / 2) << "still over tile 1";
}

// What the levels state of single tiles: after each tap, whether the tile is right, with its stored
// rotation always 0 to 270 (a turn that ends at 360 is stored as 0, so a 720 never matches).
TEST(Levels58To66, TilesAreRightAfterTheTapsTheLevelsState) {
    const struct {
        int level;
        size_t tile;
        std::vector<bool> right;  // at the start, then after each of four taps
        const char* what;
    } cases[] = {
        {58, 16, {true, true, true, true, true}, "the cross `p`, right at every rotation"},
        {60, 19, {true, true, true, true, true}, "the cross `h`"},
        {61, 7, {true, true, true, true, true}, "the cross `p` of the first 6x6 board"},
        {61, 0, {false, false, false, true, false}, "the elbow `r` from 90, right only at 0"},
        {65, 11, {false, true, false, false, false}, "the elbow `r` from 270, right at 0 after one tap"},
        {65, 23, {false, true, false, true, false}, "the straight whose values 90, 90, 720, 270 match at 90 and 270"},
        {66, 13, {false, true, false, true, false}, "the straight from 270, right at 0 after one tap"},
        {60, 14, {false, false, false, true, false}, "the straight `l` right at 90, not at 270"},
        {61, 14, {false, false, false, true, false}, "the straight `l` right at 0, not at 180"},
        {63, 11, {false, false, true, false, false}, "the straight `l` at 270, right only at 90"},
        {59, 17, {true, false, true, false, true}, "a straight right at its start and opposite it"},
        {64, 9, {true, false, false, false, true}, "a T-piece right at its start, right again after four taps"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " tile " + std::to_string(c.tile) + ": " + c.what);
        expectRightThroughFourTaps(c.level, static_cast<int>(c.tile), c.right);
    }
}

// A straight right at one rotation alone, left at the opposite one, which shows the same openings:
// with every other tile right the valve neither blinks nor answers, and the tap is no move; two
// more taps put the tile right and the valve wins.
TEST(Levels58To66, ALookAlikeStraightLeavesTheBoardUnsolved) {
    const struct {
        int level;
        size_t tile;
        int taps;  // from the start rotation to the look-alike one
    } cases[] = {{60, 14, 1}, {61, 14, 1}, {63, 11, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " tile " + std::to_string(c.tile));
        Shipped l(c.level);
        LevelState& s = *l.s;
        auto need = tapsToSolve(s.layout);
        for (size_t i = 0; i < need.size(); ++i)
            if (i != c.tile) l.lh.moves(s, need[i], i);
        l.lh.moves(s, c.taps, c.tile);
        expectLookAlikeUntilTurnedOn(l.lh, s, c.tile);
    }
}

// Wins at the move counts the star bounds turn on, where the board allows them: spare taps after
// the fewest, on a cross (one each), on a straight (two bring it back) or on a tile right at one
// rotation (four). Boards without a cross win only at counts of the fewest's parity: level 62
// (61) and level 63 (47) never win at an even count, level 65 (40) never at an odd one.
TEST(Levels58To66, StarsAtTheMoveCountsTheBoundsTurnOn) {
    const struct {
        int level;
        size_t tile;
        int spare, moves, stars;
    } cases[] = {
        {58, 16, 11, 44, 3}, {58, 16, 12, 45, 2}, {58, 16, 26, 59, 2}, {58, 16, 27, 60, 1},
        {59, 7, 9, 44, 3},   {59, 7, 10, 45, 2},  {59, 7, 25, 60, 1},
        {60, 5, 15, 60, 3},  {60, 5, 16, 61, 2},  {60, 5, 26, 71, 2}, {60, 5, 27, 72, 1},
        {61, 15, 10, 60, 3}, {61, 7, 11, 61, 2},  {61, 7, 22, 72, 1},
        {62, 19, 10, 71, 3}, {62, 19, 12, 73, 2}, {62, 19, 18, 79, 2}, {62, 0, 20, 81, 1},
        {63, 1, 12, 59, 3},  {63, 1, 14, 61, 2},  {63, 1, 24, 71, 2}, {63, 1, 26, 73, 1},
        {64, 7, 8, 44, 3},   {64, 28, 9, 45, 2},  {64, 25, 24, 60, 1},
        {65, 4, 20, 60, 3},  {65, 4, 22, 62, 2},  {65, 4, 30, 70, 2}, {65, 0, 32, 72, 1},
        {66, 2, 0, 44, 3},   {66, 21, 1, 45, 2},  {66, 21, 15, 59, 2}, {66, 21, 16, 60, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + ": " + std::to_string(c.moves) + " moves");
        Shipped l(c.level);
        LevelState& s = *l.s;
        l.lh.solve(s);
        l.lh.moves(s, c.spare, c.tile);
        ASSERT_EQ(c.moves, s.moves.count);
        ASSERT_EQ(Turning::tileCount(s), Turning::countRight(s));
        l.lh.tapObject(*s.network.valve());
        ASSERT_TRUE(s.win.started);
        EXPECT_EQ(c.stars, s.win.stars);
        EXPECT_EQ(c.moves, s.moves.count) << "the valve tap is no move";
    }
}

// Two minutes on levels 58 to 60, 200 seconds from level 61 on; no layout names a chapter for the
// FAILED panel, so its menu leads to the level's own chapter either side of the boundary.
TEST(Levels58To66, TimeLimitsAndTheFailedPanelsMenuEitherSideOfTheChapterBoundary) {
    for (int n = 58; n <= 66; ++n) {
        auto r = parseLayout(layoutFile(n), sceneOf(n));
        ASSERT_TRUE(r.layout) << r.error;
        EXPECT_FALSE(r.layout->flags.failedMenuChapter) << n;
    }
    const struct {
        int level;
        double ms;
        const char* menu;
    } cases[] = {{58, 120000, "menu_wybierz_poziom_4"}, {60, 120000, "menu_wybierz_poziom_4"},
                 {61, 200000, "menu_wybierz_poziom_5"}, {66, 200000, "menu_wybierz_poziom_5"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        Shipped l(c.level);
        l.lh.solve(*l.s);
        l.lh.stepTo(c.ms - 17);
        EXPECT_FALSE(l.s->loss.started) << "solved, yet only the valve wins";
        l.lh.stepTo(c.ms);
        EXPECT_TRUE(l.s->loss.started);
        l.lh.stepTo(c.ms + 7950);
        ASSERT_TRUE(l.s->panels.failed.group->isVisible);
        l.lh.tapObject(l.button("failed_menu"));
        EXPECT_EQ(c.menu, l.lh.scenes().currentName());
    }
}

// The real game, from level 58 through the next-level buttons: "POTEM" on rows 60 and 65 leads
// straight on like "NIE", level 60 leads into chapter 5, level 66 into level 67, and the save file
// gathers every win.
TEST(Levels58To66, NextLevelButtonsLeadFromFiftyEightToSixtySeven) {
    auto game = gameOn(58);
    Game& g = *game;
    ASSERT_NO_FATAL_FAILURE(winChain(g, 58, 66));
}

// Level 64 solved: the outlet leaves the top row with its gauge above the board, and the extra run
// stands above column 4. The board is dragged down and left so that both show beside the top rows.
TEST(Levels58To66, ScreenshotOfLevel64Solved) {
    auto game = gameOn(64);
    Game& g = *game;
    ASSERT_TRUE(g.settle(sceneOf(64)));
    LevelState* s = levelOn(g, 64);
    ASSERT_NE(nullptr, s);
    solveInView(g, *s);
    ASSERT_EQ(Turning::tileCount(*s), Turning::countRight(*s));
    dragBoardTo(g, *s, -200, 240);
    ASSERT_DOUBLE_EQ(s->drag.y0 + 240, s->board.group->y) << "down to the limit";
    const eng::Rect gauge = s->network.outlet->children()[3]->contentBounds();
    const eng::Rect runEnd = s->network.extra.at(0)->children().back()->contentBounds();
    EXPECT_GT(gauge.y, 50);
    EXPECT_LT(gauge.x + gauge.w, g.engine().W());
    EXPECT_GT(runEnd.y, 50);
    takeShot(*g.h, "level_64_solved.png");
}

}  // namespace
}  // namespace tarnvik::test
