// Levels 67 to 75 in the real level scene: the last 6x6 boards of chapter 5, with extra runs below
// and above the board (two in one level for the first time, 69 and 71: fifty network pieces), the
// straights that count at one of their two look-alike rotations only, the star bands at the move
// counts these boards allow, the chapter 5 menus, and the way on to level 76 and chapter 6.
#include <algorithm>
#include <set>

#include "level/drag.h"
#include "level/turning.h"
#include "level/win.h"
#include "level_fixture.h"
#include "menus/chapter_table.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

// One extra run as a level tables it: its offset, its letters from the top and the tile that its
// piece nearest the board stands against.
struct ExtraRunCase {
    double dx, dy;
    std::string letters;
    int tile;
};

struct NetworkCase {
    int level, feedRow, outletRow;
    std::vector<ExtraRunCase> extra;
};

const std::vector<NetworkCase> kNetworks = {
    {67, 2, 3, {{160, 480, "iiiiiiiiiii", 32}}},
    {68, 3, 0, {{0, 480, "iiiiiiiiiii", 30}}},
    {69, 3, 2, {{0, 480, "iniiiiiii", 30}, {0, -640, "niiiiiii", 0}}},
    {70, 0, 1, {{80, 480, "iniiiiiii", 31}}},
    {71, 0, 2, {{160, 480, "iniiiiiii", 32}, {160, -640, "niiiiiii", 2}}},
    {72, 0, 1, {{320, -640, "niiiiiii", 4}}},
    {73, 0, 5, {}},
    {74, 1, 4, {}},
    {75, 1, 4, {}},
};

void PrintTo(const NetworkCase& c, std::ostream* os) { *os << "level " << c.level; }

class Levels67To75Network : public ::testing::TestWithParam<NetworkCase> {};

void expectAt(double x, double y, const eng::Image& img) {
    EXPECT_EQ(x, boardPos(img).x);
    EXPECT_EQ(y, boardPos(img).y);
}

TEST_P(Levels67To75Network, RunsStandWhereTheLevelTablesThemWithKeysInLayingOrder) {
    const auto& c = GetParam();
    LevelHarness lh;
    lh.add(layoutFile(c.level));
    auto& s = lh.enter("gra_" + std::to_string(c.level));
    ASSERT_EQ(36u, s.board.tiles.size());

    // The standard runs, placed by the offsets alone: into the left edge of the feed row, out of
    // the right edge of the outlet row, the valve a row above the feed, the needle on the gauge
    // above the outlet.
    ASSERT_EQ(14u, s.network.feed->numChildren());
    ASSERT_EQ(19u, s.network.outlet->numChildren());
    const auto& feedPipe = dynamic_cast<const eng::Image&>(*s.network.feed->children().front());
    const auto& outletPipe = dynamic_cast<const eng::Image&>(*s.network.outlet->children().front());
    expectAt(-80, 80.0 * c.feedRow, feedPipe);
    expectAt(-200, 80.0 * c.feedRow - 80, *s.network.valve());
    expectAt(480, 80.0 * c.outletRow, outletPipe);
    expectAt(560, 80.0 * c.outletRow - 88, *s.network.needle());

    // Every extra run as tabled: upright 80 x 80 pieces one below the other, the piece nearest the
    // board on screen right next to the tile it stands against.
    ASSERT_EQ(c.extra.size(), s.network.extra.size());
    size_t pieces = 33;
    for (size_t r = 0; r < c.extra.size(); ++r) {
        SCOPED_TRACE("extra run " + std::to_string(r + 1));
        const auto& want = c.extra[r];
        const auto& run = *s.network.extra[r];
        ASSERT_EQ(want.letters.size(), run.numChildren());
        pieces += run.numChildren();
        for (size_t k = 0; k < run.numChildren(); ++k) {
            SCOPED_TRACE("piece " + std::to_string(k));
            const auto& img = dynamic_cast<const eng::Image&>(*run.children()[k]);
            EXPECT_EQ(std::string(1, want.letters[k]), letterOf(img));
            expectAt(want.dx, want.dy + 80.0 * static_cast<double>(k), img);
            EXPECT_EQ(90, img.rotation);
            EXPECT_EQ(80, img.width);
            EXPECT_EQ(80, img.height);
        }
        const bool below = want.dy > 0;
        const auto& nearest = *(below ? run.children().front() : run.children().back());
        const auto tile = lh.centreOf(*s.board.tiles[static_cast<size_t>(want.tile)]);
        const auto piece = lh.centreOf(nearest);
        const double tileHeight = s.board.tiles[static_cast<size_t>(want.tile)]->contentBounds().h;
        EXPECT_NEAR(tile.x, piece.x, 1e-9);
        EXPECT_NEAR(tile.y + (below ? tileHeight : -tileHeight), piece.y, 1e-9);
    }
    EXPECT_EQ(pieces, s.network.table.size());
    if (c.extra.size() == 2) {
        EXPECT_EQ(50u, pieces) << "the largest network of the game";
    }

    // Running keys go on over the feed run, the outlet run and the extra runs in list order; the
    // valve, the burst pipe and the needle keep their fixed keys.
    std::vector<const eng::Group*> order{s.network.feed.get(), s.network.outlet.get()};
    for (auto& g : s.network.extra) order.push_back(g.get());
    EXPECT_EQ(static_cast<int>(pieces) - 3, expectRunningKeys(s.network, order));

    // Drawing order in the board group: the tiles, the feed run, the outlet run, the extra runs in
    // list order, then the frame and the shades over them all.
    const auto& board = *s.board.group;
    std::vector<const eng::Object*> drawn{s.board.tiles.back().get()};
    drawn.insert(drawn.end(), order.begin(), order.end());
    drawn.push_back(s.board.frame.front().get());
    for (auto& shade : s.board.shades) drawn.push_back(shade.get());
    for (size_t k = 1; k < drawn.size(); ++k) EXPECT_LT(board.indexOf(drawn[k - 1]), board.indexOf(drawn[k])) << "step " << k;

    // No variant flag: the FAILED panel's menu keeps the level's own chapter.
    expectDefaultFlags(s.layout.flags);
}

INSTANTIATE_TEST_SUITE_P(Levels67To75, Levels67To75Network, ::testing::ValuesIn(kNetworks),
                         [](const ::testing::TestParamInfo<NetworkCase>& i) { return "gra_" + std::to_string(i.param.level); });

// A straight right at one rotation of its pair only, brought to the other one with every other
// tile right: every pipe looks joined, yet the valve does not blink and a tap on it does nothing,
// until two more taps bring the tile to its own rotation.
TEST(Levels67To75, AStraightAtItsLookAlikeRotationLeavesTheBoardUnsolved) {
    const struct {
        int level;
        size_t tile;
        int taps;  // from the start rotation to the look-alike one
    } cases[] = {
        {67, 23, 1}, {67, 31, 1}, {67, 34, 3}, {68, 29, 3}, {68, 31, 3}, {69, 19, 3}, {69, 22, 1},
        {70, 22, 3}, {70, 23, 3}, {70, 31, 0}, {71, 3, 3},  {72, 0, 3},  {72, 15, 0}, {72, 17, 0},
        {72, 18, 1}, {72, 19, 3}, {73, 17, 2}, {73, 19, 2}, {74, 11, 3}, {75, 11, 3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " tile " + std::to_string(c.tile));
        LevelHarness lh;
        lh.stubTargets();
        lh.add(layoutFile(c.level));
        auto& s = lh.enter("gra_" + std::to_string(c.level));
        auto need = tapsToSolve(s.layout);
        for (size_t i = 0; i < need.size(); ++i)
            if (i != c.tile) lh.moves(s, need[i], i);
        lh.moves(s, c.taps, c.tile);
        expectLookAlikeUntilTurnedOn(lh, s, c.tile);
    }
}

// What the levels state of their tiles: the straights right at both rotations of their pair and
// the crosses; every other tile is right at one rotation alone. So a tile that is right is right
// again two taps later, four, or at once for a cross.
TEST(Levels67To75, EachTileIsRightAtTheRotationsTheLevelStates) {
    const struct {
        int level;
        std::set<int> twoRotations, crosses;
    } cases[] = {
        {68, {1, 2, 7, 11, 14, 17, 23, 32, 33, 34}, {}},
        {69, {1, 9, 14, 20, 21, 27, 28, 33, 34}, {}},
        {70, {2, 4, 16, 17, 19, 24, 27, 29, 33, 34}, {14}},
        {71, {0, 1, 4, 8, 31, 33, 34}, {}},
        {72, {21, 23, 24, 26, 27, 29, 31, 32, 33, 34}, {}},
        {73, {1, 2, 3, 4, 7, 8, 9, 11, 13, 14, 16, 23, 25, 27, 28, 31, 33, 34, 35}, {26}},
        {74, {}, {19, 25}},
        {75, {22}, {}},
    };
    for (auto& c : cases) {
        const auto l = loadedLayout(c.level);
        for (int i = 0; i < l.tileCount(); ++i) {
            SCOPED_TRACE("level " + std::to_string(c.level) + " tile " + std::to_string(i));
            const auto& a = l.accepted[static_cast<size_t>(i)];
            const std::set<int> values(a.begin(), a.end());
            EXPECT_EQ(c.crosses.count(i) ? 4u : c.twoRotations.count(i) ? 2u : 1u, values.size());
            if (c.twoRotations.count(i)) {
                EXPECT_EQ(180, *values.rbegin() - *values.begin());
            }
        }
    }
}

// The boards won at the move counts the star bounds turn on: past the fewest moves a cross costs
// one spare tap, a straight right at both rotations of its pair two, any other tile four.
TEST(Levels67To75, StarBandsAtTheMoveCountsTheBoardsAllow) {
    const struct {
        int level;
        size_t tile;
        int spare;
        long long moves;
        int stars;
    } cases[] = {
        {67, 12, 7, 60, 3},  {67, 12, 8, 61, 2},  {67, 12, 18, 71, 2}, {67, 12, 19, 72, 1},  // a cross
        {69, 1, 22, 60, 3},  {69, 1, 24, 62, 2},  {69, 1, 32, 70, 2},  {69, 1, 34, 72, 1},   // a straight
        {71, 2, 4, 59, 3},   {71, 0, 6, 61, 2},   {71, 0, 16, 71, 2},  {71, 2, 16, 71, 2},  {71, 0, 18, 73, 1},
        {73, 26, 22, 60, 3}, {73, 26, 23, 61, 2}, {73, 26, 34, 72, 1},
        {75, 22, 8, 79, 3},  {75, 0, 8, 79, 3},   {75, 22, 10, 81, 2}, {75, 22, 20, 91, 2}, {75, 22, 22, 93, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.moves) + " moves");
        LevelHarness lh;
        lh.stubTargets();
        lh.add(layoutFile(c.level));
        auto& s = lh.enter("gra_" + std::to_string(c.level));
        lh.solve(s);
        lh.moves(s, c.spare, c.tile);
        ASSERT_EQ(c.moves, s.moves.count);
        ASSERT_EQ(Turning::tileCount(s), Turning::countRight(s));
        lh.tapObject(*s.network.valve());
        ASSERT_TRUE(s.win.started);
        EXPECT_EQ(c.stars, s.win.stars);
        lh.h().stepMs(kWinTurnMs + 100);
        EXPECT_EQ(starPicture(c.stars), s.panels.stars->file());
        EXPECT_EQ(c.moves, dane().ruchy_[static_cast<size_t>(c.level)]);
    }
}

// Each level runs for 200 seconds. No layout names a chapter for the FAILED panel, so its menu,
// like the PAUSED panel's, leads to chapter 5, the levels' own.
TEST(Levels67To75, TwoHundredSecondsThenFailedAndBothMenusLeadToChapterFive) {
    for (int n = 67; n <= 75; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        LevelHarness lh;
        lh.stubTargets();
        lh.add(layoutFile(n));

        auto& paused = lh.enter("gra_" + std::to_string(n));
        lh.tapObject(*paused.pauseButton);
        lh.tapObject(*lh.h().find("paused_menu"));
        EXPECT_EQ("menu_wybierz_poziom_5", lh.scenes().currentName()) << "PAUSED";
        lh.h().stepMs(1100);

        auto& failed = lh.enter("gra_" + std::to_string(n));
        lh.stepTo(200000 - 17);
        EXPECT_FALSE(failed.loss.started);
        lh.stepTo(200000);
        EXPECT_TRUE(failed.loss.started);
        lh.stepTo(200000 + 8000);
        ASSERT_TRUE(failed.panels.failed.group->isVisible);
        lh.tapObject(*lh.h().find("failed_menu"));
        EXPECT_EQ("menu_wybierz_poziom_5", lh.scenes().currentName()) << "FAILED";
    }
}

// The chapter 5 screen rates a best with bounds of its own, whose three-star bound is each board's
// fewest moves; the COMPLETE! panel rates the same win by the level's row.
TEST(Levels67To75, TheChapterScreensThreeStarBoundIsTheFewestMoves) {
    for (int n = 67; n <= 75; ++n) EXPECT_EQ(fewestMoves(loadedLayout(n)), chapter(5).bounds(n - 60).three) << "level " << n;
}

// In the real game from level 67 through the next-level buttons: each level opens the next one at
// once ("POTEM" on rows 70 and 75 is no advert break), level 75 opens level 76, the first of
// chapter 6, and the save file gathers every win.
TEST(Levels67To75, NextLevelButtonsLeadFromSixtySevenToSeventySix) {
    auto game = gameOn(67);
    Game& g = *game;
    ASSERT_NO_FATAL_FAILURE(winChain(g, 67, 75));
}

// A first win a few moves past the fewest: three stars on the COMPLETE! panel by the level's row,
// and, through the panel's menu button, two at the level's junction on the chapter 5 screen.
TEST(Levels67To75, APanelsThreeStarsShowAsTwoOnTheChapterScreen) {
    const struct {
        int level;
        size_t tile;
        int spare;
        long long moves;
    } cases[] = {{67, 12, 1, 54}, {74, 19, 7, 55}, {75, 0, 4, 75}};
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        auto game = gameOn(c.level);
        Game& g = *game;
        LevelState* s = shown(g, c.level);
        ASSERT_NE(nullptr, s);
        solveInView(g, *s);
        tapsInView(g, *s, c.tile, c.spare);
        ASSERT_EQ(c.moves, s->moves.count);
        ASSERT_NO_FATAL_FAILURE(winInView(g, *s));
        EXPECT_EQ(starPicture(3), s->panels.stars->file());
        g.h->tapObject(*g.h->find("complete_menu"));
        ASSERT_TRUE(g.settle("menu_wybierz_poziom_5"));
        auto* stars = dynamic_cast<eng::Image*>(g.h->find("stars_" + std::to_string(c.level - 60)));
        ASSERT_NE(nullptr, stars);
        EXPECT_EQ("zasoby/gwiazdki_2.png", stars->file());
    }
}

// Level 75 is the last of chapter 5: once it is won, the chapter 5 screen's forward arrow lights
// and leads to chapter 6, and the start screen's valve opens chapter 6 from then on.
TEST(Levels67To75, WinningSeventyFiveOpensChapterSix) {
    auto game = gameOn(75);
    Game& g = *game;
    LevelState* s = shown(g, 75);
    ASSERT_NE(nullptr, s);
    solveInView(g, *s);
    ASSERT_NO_FATAL_FAILURE(winInView(g, *s));
    g.h->tapObject(*g.h->find("complete_menu"));
    ASSERT_TRUE(g.settle("menu_wybierz_poziom_5"));
    auto* arrow = dynamic_cast<eng::Image*>(g.h->find("arrow_next"));
    ASSERT_NE(nullptr, arrow);
    ASSERT_TRUE(arrow->effect());
    EXPECT_EQ(0, arrow->effect()->exposure);
    g.h->tapObject(*arrow);
    ASSERT_TRUE(g.settle("menu_wybierz_poziom_6"));
    g.h->tapObject(*g.h->find("back_button"));
    ASSERT_TRUE(g.settle("menu_ekran_start"));
    g.h->tapObject(*g.h->find("start_valve"));
    EXPECT_TRUE(g.settle("menu_wybierz_poziom_6"));
}

// Level 69 solved in the real game, the first board with two extra runs: dragged right to its limit
// and down, to show the run above column 0 beside the feed with the valve caught mid-blink, then up
// to its limit to show the run below. Written to <build>/shots/ for a person to look at.
TEST(Levels67To75, ScreenshotsOfLevelSixtyNineSolved) {
    auto game = gameOn(69);
    Game& g = *game;
    LevelState* s = shown(g, 69);
    ASSERT_NE(nullptr, s);
    solveInView(g, *s);
    ASSERT_EQ(Turning::tileCount(*s), Turning::countRight(*s));
    dragBoardTo(g, *s, kDragLimit, 180);
    g.h->stepUntil([&] { return valveExposure(*s) > 2; }, 3000);
    takeShot(*g.h, "level_69_solved_top.png");
    dragBoardTo(g, *s, 0, -kDragLimit);
    takeShot(*g.h, "level_69_solved_bottom.png");
}

}  // namespace
}  // namespace tarnvik::test
