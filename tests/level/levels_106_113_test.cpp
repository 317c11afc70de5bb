// Levels 106 to 113 in the real level scene: the first 8 x 8 boards of chapter 8, each with a
// second straight laid over the burst pipe (the burst plays beneath it, the steam rises over it),
// levels that print nothing to the console, the six-minute limit and the star bands of rows 106
// to 113, chapter 8 menus from every panel, and the way from the chapter 8 screen's first junction
// through the next-level buttons to level 114.
#include <map>

#include "level/turning.h"
#include "level/win.h"
#include "level_fixture.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

std::string levelName(int n) { return "gra_" + std::to_string(n); }

struct BoardCase {
    int level, feedRow, outletRow;
};

// As the levels describe them in words.
const std::vector<BoardCase> kBoards = {
    {106, 7, 7}, {107, 2, 2}, {108, 0, 7}, {109, 0, 7}, {110, 7, 3}, {111, 6, 7}, {112, 3, 4}, {113, 0, 7},
};

void PrintTo(const BoardCase& c, std::ostream* os) { *os << "level " << c.level; }

class Levels106To113Board : public ::testing::TestWithParam<BoardCase> {};

TEST_P(Levels106To113Board, CentredWithTheFeedRunsSecondStraightOverTheBurstPipe) {
    const auto& c = GetParam();
    LevelHarness lh;
    lh.add(layoutFile(c.level));
    auto& s = lh.enter(levelName(c.level));
    ASSERT_EQ(64u, s.board.tiles.size());
    const auto first = lh.centreOf(*s.board.tiles.front()), last = lh.centreOf(*s.board.tiles.back());
    EXPECT_DOUBLE_EQ(lh.e().W() / 2, (first.x + last.x) / 2) << "the grid's centre on the screen's centre";
    EXPECT_DOUBLE_EQ(lh.e().H() / 2, (first.y + last.y) / 2);
    EXPECT_EQ(720, s.board.backdrop->width);
    EXPECT_EQ(720, s.board.backdrop->height);
    EXPECT_EQ(32u, s.board.frame.size());

    // The feed run: the standard pieces moved to the feed row, with one more straight at position
    // 5 on the burst pipe's place; the supply pipes follow it at 6 to 14.
    const double fy = 80.0 * c.feedRow;
    struct Piece {
        std::string letter;
        double x, y;
        int rotation;
    };
    std::vector<Piece> feed = {
        {"i", -80, fy, 180}, {"zasilanie_silnik", -200, fy + 40, 0}, {"k", -200, fy - 80, 90},
        {"j", -200, fy - 80, 90}, {"i", -200, fy - 160, 90}, {"i", -200, fy - 160, 90},
    };
    for (int y = -240; y >= -720; y -= 80) feed.push_back({"i", -200, fy + y, 90});
    feed.push_back({"i", -200, fy - 720, 90});
    feed.push_back({"i", -200, fy - 800, 90});
    ASSERT_EQ(15u, s.network.feed->numChildren());
    for (size_t k = 0; k < feed.size(); ++k) {
        SCOPED_TRACE("feed piece " + std::to_string(k));
        const auto& p = dynamic_cast<const eng::Image&>(*s.network.feed->children()[k]);
        EXPECT_EQ(feed[k].letter, letterOf(p));
        EXPECT_EQ(feed[k].x, boardPos(p).x);
        EXPECT_EQ(feed[k].y, boardPos(p).y);
        EXPECT_EQ(feed[k].rotation, p.rotation);
        EXPECT_EQ(k == 1 ? 160 : 80, p.width);
    }
    // The scene reaches the valve and the burst pipe by key, never the straight laid over it.
    EXPECT_EQ(s.network.feed->children()[3], s.network.valve());
    EXPECT_EQ(s.network.feed->children()[4], s.network.burstPipe());
    EXPECT_EQ(31, expectRunningKeys(s.network, {s.network.feed.get(), s.network.outlet.get()})) << "the straight takes a running key";

    // The outlet run as standard, out of the outlet row's right edge.
    ASSERT_EQ(19u, s.network.outlet->numChildren());
    const double oy = 80.0 * c.outletRow;
    EXPECT_EQ(640, boardPos(*s.network.outlet->children().front()).x);
    EXPECT_EQ(oy, boardPos(*s.network.outlet->children().front()).y);
    EXPECT_EQ(720, boardPos(*s.network.needle()).x);
    EXPECT_EQ(oy - 88, boardPos(*s.network.needle()).y);
    EXPECT_TRUE(s.network.extra.empty());

    // Nothing printed; every other flag at its default, the FAILED panel's menu included.
    EXPECT_TRUE(s.layout.flags.consolePrintouts.empty());
    auto others = s.layout.flags;
    others.consolePrintouts = LayoutFlags{}.consolePrintouts;
    expectDefaultFlags(others);
}

INSTANTIATE_TEST_SUITE_P(Levels106To113, Levels106To113Board, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<BoardCase>& i) { return levelName(i.param.level); });

// Nothing of these levels goes to the console from the scene's create through a whole win, not
// the frame logging of the board's right edge.
TEST(Levels106To113, PrintNothingFromCreateThroughAWin) {
    for (int n = 106; n <= 113; ++n) EXPECT_EQ(std::vector<std::string>{}, consoleThroughAWin(n)) << "level " << n;
}

// Tiles the levels single out, tapped four times from the start: whether each counts as right at
// the start and after each tap, and its rotation, which never reaches 360.
TEST(Levels106To113, SingledOutTilesAreRightAtTheirStatedRotations) {
    struct Case {
        int level, tile;
        std::vector<bool> right;  // at the start and after taps 1 to 4
    };
    const std::vector<Case> cases = {
        {106, 8, {false, false, true, false, false}},   // `l` at 90, right at 270 alone
        {106, 60, {false, false, false, true, false}},  // `l` at 90, right at 0 alone
        {106, 2, {true, false, true, false, true}},     // `i` at 180, right at 0 or 180
        {107, 29, {true, true, true, true, true}},      // the cross: every tap a move, never wrong
        {107, 17, {true, false, false, false, true}},   // `d` right at its start 180 alone
        {107, 2, {false, true, false, true, false}},    // `n` at 270: the first tap gives 0
        {108, 4, {false, false, false, true, false}},   // `g` at 270 passes 0 and 90 to 180
        {109, 62, {false, false, true, false, false}},  // cap `a` at 270, right at 90
        {110, 12, {false, false, false, true, false}},  // cap `a` at 90, right at 0: the third tap
        {111, 61, {true, false, false, false, true}},   // the one `l`, right at its start 0
        {112, 0, {false, false, false, true, false}},   // `e` at 90: the third tap gives 0
        {113, 8, {false, false, true, false, false}},   // cap `a` at 0, right at 180
    };
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", tile " + std::to_string(c.tile));
        expectRightThroughFourTaps(c.level, c.tile, c.right);
    }
}

class Levels106To113Play : public LevelBatchPlay {
protected:
    // The stand-in scene that a button opened, once its change has run.
    StubScene& opened(const std::string& name) {
        EXPECT_EQ(name, lh.scenes().currentName());
        lh.h().stepMs(1100);
        return dynamic_cast<StubScene&>(*lh.scenes().loaded(name));
    }
};

// Rows 106 to 113: three stars up to 92 moves, two up to 111, one from 112; on level 107 the cross
// (tile 29) takes the moves past the fewest 59 without unsolving the board.
TEST_F(Levels106To113Play, StarBandsOfTheRows) {
    for (int moves : {59, 92, 93, 111, 112}) {
        SCOPED_TRACE(std::to_string(moves) + " moves");
        ASSERT_NO_FATAL_FAILURE(expectStarsOfAWinIn(lh, level(107), moves, 29, moves <= 92 ? 3 : moves < 112 ? 2 : 1));
        lh.tapObject(button("complete_menu"));
        opened("menu_wybierz_poziom_8");
    }
}

// Six minutes on the time counter, then the burst: its frames play on the burst pipe beneath the
// straight laid over it, which keeps its own picture, and the steam puffs rise over both. The
// FAILED panel's menu opens the chapter 8 screen, though no layout names a chapter for it.
TEST_F(Levels106To113Play, SixMinutesThenTheBurstBeneathTheSecondStraight) {
    constexpr double kLimit = 360000;
    for (int n : {106, 111, 113}) {
        SCOPED_TRACE("level " + std::to_string(n));
        auto& s = level(n);
        const auto& feed = *s.network.feed;
        auto burst = s.network.burstPipe();
        auto over = std::dynamic_pointer_cast<eng::Image>(feed.children()[5]);
        ASSERT_TRUE(over);
        lh.stepTo(kLimit - 17);
        EXPECT_FALSE(s.loss.started);
        lh.stepTo(kLimit);
        ASSERT_TRUE(s.loss.started);
        lh.stepTo(kLimit + 2950);
        EXPECT_EQ("zasoby/rura_1_bum_6.png", burst->file());
        EXPECT_EQ("zasoby/rura_1_i.png", over->file());
        EXPECT_TRUE(over->isVisible);
        EXPECT_EQ(1, over->alpha);
        EXPECT_LT(feed.indexOf(burst.get()), feed.indexOf(over.get())) << "the straight is drawn over the burst";
        lh.stepTo(kLimit + 3500);
        ASSERT_GT(s.loss.puffsHeld(), 0u);
        for (auto& puff : s.loss.pool) {
            if (!puff) continue;
            EXPECT_EQ(&feed, puff->parent());
            EXPECT_LT(feed.indexOf(over.get()), feed.indexOf(puff.get())) << "steam over the straight";
            EXPECT_EQ(over->x, puff->x);
            EXPECT_EQ(over->y, puff->y);
        }
        lh.stepTo(kLimit + 7950 - 17);
        EXPECT_FALSE(s.panels.failed.group->isVisible);
        lh.stepTo(kLimit + 7950);
        ASSERT_TRUE(s.panels.failed.group->isVisible);
        lh.tapObject(button("failed_menu"));
        opened("menu_wybierz_poziom_8");
    }
}

// The PAUSED and COMPLETE! panels' menus open the chapter 8 screen; every retry opens the restart
// scene with the level's own name and number.
TEST_F(Levels106To113Play, EveryMenuOpensChapterEightAndEveryRetryNamesTheLevel) {
    const eng::Params restart108 = {{"poziom", "gra_108"}, {"ops_obecny_poziom", 108}};
    auto& paused = level(108);
    lh.tapObject(*paused.pauseButton);
    lh.tapObject(button("paused_menu"));
    opened("menu_wybierz_poziom_8");

    auto& pausedAgain = level(108);
    lh.tapObject(*pausedAgain.pauseButton);
    lh.tapObject(button("paused_retry"));
    EXPECT_EQ(restart108, opened("gra_menu_przejsciowe").params);

    auto& won = level(108);
    lh.solve(won);
    lh.tapObject(*won.network.valve());
    lh.h().stepMs(kWinTurnMs + 100);
    ASSERT_TRUE(won.panels.complete.group->isVisible);
    lh.tapObject(button("complete_menu"));
    opened("menu_wybierz_poziom_8");

    auto& wonAgain = level(108);
    lh.solve(wonAgain);
    lh.tapObject(*wonAgain.network.valve());
    lh.h().stepMs(kWinTurnMs + 100);
    lh.tapObject(button("complete_retry"));
    EXPECT_EQ(restart108, opened("gra_menu_przejsciowe").params);

    auto& failed = level(112);
    lh.stepTo(360000 + 8000);
    ASSERT_TRUE(failed.panels.failed.group->isVisible);
    lh.tapObject(button("failed_retry"));
    EXPECT_EQ((eng::Params{{"poziom", "gra_112"}, {"ops_obecny_poziom", 112}}), opened("gra_menu_przejsciowe").params);
}

// In the real game: the chapter 8 screen's first junction opens level 106; each level, won in its
// fewest moves, leads on by its next-level button without an advert break, level 113 to gra_114
// with no scene parameters. The save file holds every count, and the chapter 8 screen then opens
// junction 9 and rates the wins by bounds of its own: three stars on every COMPLETE! panel, but
// one for 110 (76 moves) and 111 (81) and two for 113 (78) there.
TEST(Levels106To113, FromTheFirstJunctionOfChapterEightToLevel114) {
    GameOptions o;
    o.scene = "menu_wybierz_poziom_8";
    Game g(o);
    g.engine().ads().script.loadSucceeds = false;
    auto& scenes = g.engine().scenes();
    ASSERT_TRUE(g.settle("menu_wybierz_poziom_8"));
    g.tapInView(*g.h->find("junction_1"));
    ASSERT_NO_FATAL_FAILURE(winChain(g, 106, 113));

    // Each won in its fewest moves.
    const std::map<int, int> fewest = {{106, 52}, {107, 59}, {108, 58}, {109, 54}, {110, 76}, {111, 81}, {112, 48}, {113, 78}};
    auto saved = json::parse(g.data.read("baza_danych.json"));
    for (auto [n, moves] : fewest) {
        EXPECT_EQ(1, saved["poziom_"][n - 1]) << n;
        EXPECT_EQ(moves, saved["ruchy_"][n - 1]) << n;
    }

    ASSERT_TRUE(scenes.gotoScene("menu_wybierz_poziom_8"));
    ASSERT_TRUE(g.settle("menu_wybierz_poziom_8"));
    auto file = [&](const std::string& n) { return dynamic_cast<eng::Image&>(*g.h->find(n)).file(); };
    const int stars[] = {3, 3, 3, 3, 1, 1, 3, 2};
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ("zasoby/gwiazdki_" + std::to_string(stars[k - 1]) + ".png", file("stars_" + std::to_string(k))) << k;
    EXPECT_EQ("zasoby/rura_1_c.png", file("junction_9")) << "level 114 open";
    EXPECT_TRUE(g.h->find("junction_9")->hasTapListeners());
    EXPECT_FALSE(g.h->find("junction_10")->hasTapListeners());
}

// Level 111 solved, the batch's most unusual board: its solved pipes form two networks that never
// meet, one from the feed at row 6 and one to the outlet at row 7, and the valve opens all the
// same. The board is dragged up and right for the bottom rows, the feed and the blinking valve,
// then up and left for the bottom right corner, where the feed's pipes turn up a column short of
// the outlet. Written to <build>/shots/.
TEST(Levels106To113, ScreenshotOfLevel111Solved) {
    auto game = gameOn(111);
    Game& g = *game;
    LevelState* s = shown(g, 111);
    ASSERT_NE(nullptr, s);
    solveInView(g, *s);
    ASSERT_EQ(Turning::tileCount(*s), Turning::countRight(*s));
    dragBoardTo(g, *s, 200, -200);
    g.h->stepUntil([&] { return valveExposure(*s) > 2; }, 3000);
    takeShot(*g.h, "level_111_solved_feed.png");
    dragBoardTo(g, *s, -200, -200);
    takeShot(*g.h, "level_111_solved_outlet.png");
    g.tapInView(*s->network.valve());
    EXPECT_TRUE(s->win.started);
}

}  // namespace
}  // namespace tarnvik::test
