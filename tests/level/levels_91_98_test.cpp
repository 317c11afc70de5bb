// Levels 91 to 98 in the real level scene: the 7 x 7 boards of chapter 7, the drawn-only runs below
// and above the board in 91 to 94, levels that print nothing to the console, a stored 720 that
// never matches, the five-minute limit and the star bands of rows 91 to 98, and the way on from
// level 91 to level 99 with the chapter 7 screen rating the wins by bounds of its own.
#include <array>
#include <map>
#include <set>

#include "level/drag.h"
#include "level/turning.h"
#include "level/win.h"
#include "level_fixture.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

std::string levelName(int n) { return "gra_" + std::to_string(n); }

// A run drawn below the board goes down from just under column `col`; one drawn above comes down
// to just over it.
struct ExtraRunCase {
    int col;
    bool below;
};

struct BoardCase {
    int level, feedRow, outletRow;
    std::vector<ExtraRunCase> extra;
};

// As the levels describe them in words.
const std::vector<BoardCase> kBoards = {
    {91, 2, 4, {{3, true}}},
    {92, 3, 5, {{4, true}, {4, false}}},
    {93, 0, 1, {{0, true}, {4, false}}},
    {94, 1, 2, {{1, false}}},
    {95, 0, 5, {}},
    {96, 1, 1, {}},
    {97, 6, 1, {}},
    {98, 5, 2, {}},
};

void PrintTo(const BoardCase& c, std::ostream* os) { *os << "level " << c.level; }

class Levels91To98Board : public ::testing::TestWithParam<BoardCase> {};

TEST_P(Levels91To98Board, CentredWithRunsWhereTheLevelPutsThemAndFlagsAtTheirDefaults) {
    const auto& c = GetParam();
    LevelHarness lh;
    lh.add(layoutFile(c.level));
    auto& s = lh.enter(levelName(c.level));
    ASSERT_EQ(49u, s.board.tiles.size());
    const auto centre = lh.centreOf(*s.board.tiles[24]);
    EXPECT_DOUBLE_EQ(lh.e().W() / 2, centre.x) << "the middle tile on the screen's centre";
    EXPECT_DOUBLE_EQ(lh.e().H() / 2, centre.y);

    // The standard runs, moved to the rows: the feed's first pipe against the left edge of its
    // row's first tile, the outlet's against the right edge of its row's last tile.
    ASSERT_EQ(14u, s.network.feed->numChildren());
    ASSERT_EQ(19u, s.network.outlet->numChildren());
    auto& feedPipe = dynamic_cast<const eng::Image&>(*s.network.feed->children().front());
    auto& outletPipe = dynamic_cast<const eng::Image&>(*s.network.outlet->children().front());
    EXPECT_EQ(-80, boardPos(feedPipe).x);
    EXPECT_EQ(80.0 * c.feedRow, boardPos(feedPipe).y);
    EXPECT_EQ(560, boardPos(outletPipe).x);
    EXPECT_EQ(80.0 * c.outletRow, boardPos(outletPipe).y);
    EXPECT_EQ(0, s.network.feed->x);
    EXPECT_EQ(240, s.network.outlet->x);

    // Each extra run a group of its own at its offset, drawn after the outlet run in list order:
    // straights at rotation 90, 80 apart, the coupling second from the top.
    ASSERT_EQ(c.extra.size(), s.network.extra.size());
    auto& board = *s.board.group;
    const eng::Object* before = s.network.outlet.get();
    for (size_t r = 0; r < c.extra.size(); ++r) {
        SCOPED_TRACE("extra run " + std::to_string(r + 1));
        const auto& want = c.extra[r];
        const auto& run = *s.network.extra[r];
        EXPECT_LT(board.indexOf(before), board.indexOf(&run));
        before = &run;
        EXPECT_EQ(80.0 * want.col, run.x);
        EXPECT_EQ(want.below ? 560 : -640, run.y);
        const size_t count = want.below ? 9 : 8;
        ASSERT_EQ(count, run.numChildren());
        for (size_t k = 0; k < count; ++k) {
            const auto& p = dynamic_cast<const eng::Image&>(*run.children()[k]);
            EXPECT_EQ(k == (want.below ? 1u : 0u) ? "n" : "i", letterOf(p)) << "piece " << k;
            EXPECT_EQ(0, p.x) << "piece " << k;
            EXPECT_EQ(80.0 * static_cast<double>(k), p.y) << "piece " << k;
            EXPECT_EQ(90, p.rotation) << "piece " << k;
            EXPECT_EQ(80, p.width) << "piece " << k;
            EXPECT_EQ(80, p.height) << "piece " << k;
        }
        // The run's end meets the board: under the bottom tile or over the top tile of its column.
        const auto& end = *run.children()[want.below ? 0 : count - 1];
        const auto tile = lh.centreOf(*s.board.tiles[static_cast<size_t>(want.below ? 42 + want.col : want.col)]);
        EXPECT_DOUBLE_EQ(tile.x, lh.centreOf(end).x);
        EXPECT_DOUBLE_EQ(tile.y + (want.below ? 80 : -80), lh.centreOf(end).y);
    }
    if (!c.extra.empty()) {
        EXPECT_LT(board.indexOf(before), board.indexOf(s.board.frame.front().get()));
    }

    // No printouts at all; every other flag at its default, the FAILED panel's menu included.
    const auto& f = s.layout.flags;
    EXPECT_TRUE(f.consolePrintouts.empty());
    EXPECT_FALSE(f.tutorial);
    EXPECT_FALSE(f.timeSourceMs);
    EXPECT_FALSE(f.nextTarget);
    EXPECT_FALSE(f.failedMenuChapter);
    EXPECT_EQ(0.877, f.frameAlpha);
    EXPECT_EQ(0.5888, f.backdropAlpha);
}

INSTANTIATE_TEST_SUITE_P(Levels91To98, Levels91To98Board, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<BoardCase>& i) { return levelName(i.param.level); });

// The extra runs are drawn only: a tap on any of their pieces, with the board dragged to bring the
// run on screen, turns nothing and counts no move, and the runs move with the board.
TEST(Levels91To98, ExtraRunsAnswerNoTapAndMoveWithTheBoard) {
    const std::pair<int, size_t> runs[] = {{91, 0}, {92, 0}, {92, 1}, {93, 0}, {93, 1}, {94, 0}};
    for (auto [n, r] : runs) {
        SCOPED_TRACE("level " + std::to_string(n) + ", extra run " + std::to_string(r + 1));
        LevelHarness lh;
        lh.add(layoutFile(n));
        auto& s = lh.enter(levelName(n));
        ASSERT_LT(r, s.network.extra.size());
        auto& run = *s.network.extra[r];
        const bool below = run.y > 0;
        const auto tileBefore = lh.centreOf(*s.board.tiles[0]);
        const auto pieceBefore = lh.centreOf(*run.children().front());
        const double W = lh.e().W(), H = lh.e().H();
        lh.h().drag(W / 2, below ? H - 10 : 10, W / 2, below ? 10 : H - 10, 200);  // to the drag limit
        lh.h().step();
        const auto tileAfter = lh.centreOf(*s.board.tiles[0]);
        EXPECT_EQ(below ? -kDragLimit : kDragLimit, tileAfter.y - tileBefore.y);
        EXPECT_DOUBLE_EQ(tileAfter.x - tileBefore.x, lh.centreOf(*run.children().front()).x - pieceBefore.x);
        EXPECT_DOUBLE_EQ(tileAfter.y - tileBefore.y, lh.centreOf(*run.children().front()).y - pieceBefore.y);

        const auto rotations = s.board.rotations;
        for (auto& piece : run.children()) {
            lh.tapObject(*piece);
            lh.h().stepMs(300);
            EXPECT_EQ(90, piece->rotation);
        }
        EXPECT_EQ(0, s.moves.count);
        EXPECT_EQ(rotations, s.board.rotations);
    }
}

// Nothing of these levels goes to the console, not the frame logging of the board's right edge,
// from the scene's create through a whole win; the same board without the flag logs that edge.
TEST(Levels91To98, PrintNothingFromCreateThroughAWin) {
    for (int n = 91; n <= 98; ++n) EXPECT_EQ(std::vector<std::string>{}, consoleThroughAWin(n)) << "level " << n;
    LevelHarness lh;
    json j = layoutFile(91);
    j["flags"] = json::object();
    lh.add(j);
    const size_t before = lh.h().console().size();
    lh.enter("gra_91");
    EXPECT_EQ((std::vector<std::string>{"logging10", "logging12", "logging14", "logging16", "logging18", "logging20"}),
              lh.consoleFrom(before));
}

// Tiles whose accepted sets the levels single out, tapped four times from the start: whether each
// counts as right at the start and after each tap, and its rotation, which never reaches 360.
TEST(Levels91To98, SingledOutTilesAreRightAtTheirStoredValuesOnly) {
    struct Case {
        int level, tile;
        std::vector<bool> right;  // at the start and after taps 1 to 4
    };
    const std::vector<Case> cases = {
        {93, 34, {false, true, false, true, false}},  // `i` at 0 storing 90, 90, 720, 270: the 720 never matches
        {92, 2, {false, false, false, true, false}},  // `l` right at 0 only, not at 180
        {95, 41, {true, true, true, true, true}},     // a cross: every tap a move, never wrong
        {96, 4, {false, false, false, true, false}},  // `d` at 270: the first tap gives 0, not 360
        {97, 0, {false, false, true, false, false}},  // `r` storing 270 four times, right once a turn
        {97, 29, {true, false, true, false, true}},   // `m` at 180, right although its first value is 0
    };
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", tile " + std::to_string(c.tile));
        expectRightThroughFourTaps(c.level, c.tile, c.right);
    }
    auto stored = parseLayout(layoutFile(93), "gra_93.json");
    ASSERT_TRUE(stored.layout) << stored.error;
    EXPECT_EQ((std::array<int, 4>{90, 90, 720, 270}), stored.layout->accepted[34]) << "kept as written";
}

class Levels91To98Play : public LevelBatchPlay {};

// Rows 91 to 98: three stars up to 80 moves, two up to 91, one from 92; on level 91 the cross
// (tile 17) takes the moves past the fewest 54 without unsolving the board.
TEST_F(Levels91To98Play, StarBandsOfTheRows) {
    const struct {
        int spare, stars;
    } cases[] = {{0, 3}, {26, 3}, {27, 2}, {37, 2}, {38, 1}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(54 + c.spare) + " moves");
        ASSERT_NO_FATAL_FAILURE(expectStarsOfAWinIn(lh, level(91), 54 + c.spare, 17, c.stars));
        leave("menu_wybierz_poziom_7");
    }
}

// Five minutes on the time counter; every panel's menu opens the chapter 7 screen, the FAILED
// panel's too, though no layout names a chapter for it.
TEST_F(Levels91To98Play, FiveMinutesAndEveryMenuOpensChapterSeven) {
    for (int n : {91, 95, 98}) expectTimeLimitAndEveryMenuOpening(n, 300000, "menu_wybierz_poziom_7");
}

// From level 91 through the next-level buttons to level 99 in the real game: row 95's "POTEM" is
// no advert break, level 98 opens gra_99 and passes it nothing. Level 91 is won with 55 moves (one
// spare tap on its cross), three stars on its panel but two on the chapter 7 screen, which rates
// it by its own bounds (68 and 54); the other levels, won in their fewest moves, get three there,
// and the win of level 98 opens junction 9.
TEST(Levels91To98, NextLevelButtonsLeadFromNinetyOneToNinetyNine) {
    auto game = gameOn(91);
    Game& g = *game;
    auto& scenes = g.engine().scenes();
    winChain(g, 91, 98, {{91, 17}});
    EXPECT_EQ(55, json::parse(g.data.read("baza_danych.json"))["ruchy_"][90]);

    ASSERT_TRUE(scenes.gotoScene("menu_wybierz_poziom_7"));
    ASSERT_TRUE(g.settle("menu_wybierz_poziom_7"));
    auto file = [&](const std::string& n) { return dynamic_cast<eng::Image&>(*g.h->find(n)).file(); };
    EXPECT_EQ("zasoby/gwiazdki_2.png", file("stars_1"));
    for (int k = 2; k <= 8; ++k) EXPECT_EQ("zasoby/gwiazdki_3.png", file("stars_" + std::to_string(k))) << k;
    EXPECT_EQ("zasoby/rura_1_c.png", file("junction_9")) << "level 99 open";
    EXPECT_EQ(1, g.h->find("label_9")->alpha);
    EXPECT_TRUE(g.h->find("junction_9")->hasTapListeners());
    EXPECT_FALSE(g.h->find("junction_10")->hasTapListeners());
}

// Level 93 solved, the batch's most unusual board: fed in its top row, drained from its second
// row, with one run drawn down from under its left column and one down to its top edge over
// column 4. The board dragged down and right for the feed, the valve caught mid-blink and the run
// above, then up and right for the run below with its coupling. Written to <build>/shots/.
TEST(Levels91To98, ScreenshotsOfLevel93Solved) {
    auto game = gameOn(93);
    Game& g = *game;
    ASSERT_TRUE(g.settle("gra_93"));
    LevelState* s = levelOn(g, 93);
    ASSERT_NE(nullptr, s);
    solveInView(g, *s);
    ASSERT_EQ(Turning::tileCount(*s), Turning::countRight(*s));
    const double W = g.engine().W(), H = g.engine().H();
    // The object's centre lies on the screen, below the title bar.
    auto onScreen = [&](const eng::Object& o) {
        const auto b = o.contentBounds();
        EXPECT_GT(b.x + b.w / 2, 0);
        EXPECT_LT(b.x + b.w / 2, W);
        EXPECT_GT(b.y + b.h / 2, s->bar->height);
        EXPECT_LT(b.y + b.h / 2, H);
    };
    dragBoardTo(g, *s, 200, kDragLimit);
    onScreen(*s->network.valve());
    onScreen(*s->network.extra[1]->children().back());
    g.h->stepUntil([&] { return valveExposure(*s) > 2; }, 3000);
    takeShot(*g.h, "level_93_solved_feed_and_run_above.png");
    dragBoardTo(g, *s, 200, -kDragLimit);
    onScreen(*s->network.extra[0]->children()[0]);
    onScreen(*s->network.extra[0]->children()[1]);
    takeShot(*g.h, "level_93_solved_run_below.png");
}

}  // namespace
}  // namespace tarnvik::test
