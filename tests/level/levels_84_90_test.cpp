// Levels 84 to 90 in the real level scene: the last 6 x 7 boards and the first 7 x 7 ones, the
// outlet branch that levels 88 and 89 send back to the board's right edge, level 84's start
// rotations on the console (the only level of these that prints anything), level 88's T-piece that
// also counts as right where it breaks the network, the way on into chapter 7, and a picture of
// level 88 solved.
#include "level/turning.h"
#include "level/win.h"
#include "level_fixture.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

constexpr int kCols = 7;

// A place as a pair, so that a failed check prints both numbers.
std::pair<double, double> xy(eng::Point p) { return {p.x, p.y}; }

struct BoardCase {
    int level, rows, feedRow, outletRow;
    int extraColumn;  // the column the extra run hangs below, -1 for none
    double timeMs;
};

// As the levels describe them in words.
const BoardCase kBoards[] = {
    {84, 6, 0, 2, -1, 240000}, {85, 6, 2, 3, -1, 240000}, {86, 7, 2, 3, 3, 300000}, {87, 7, 5, 3, 1, 300000},
    {88, 7, 0, 3, 2, 300000},  {89, 7, 6, 0, -1, 300000}, {90, 7, 0, 6, 2, 300000},
};
void PrintTo(const BoardCase& c, std::ostream* os) { *os << "level " << c.level; }

class Levels84To90Board : public ::testing::TestWithParam<BoardCase> {};

TEST_P(Levels84To90Board, FollowsItsSizeAndRowsAndPrintsNothingButLevel84s) {
    const BoardCase c = GetParam();
    LevelHarness lh;
    lh.add(layoutFile(c.level));
    const size_t before = lh.h().console().size();
    auto& s = lh.enter("gra_" + std::to_string(c.level));
    const auto& b = s.board;

    // Laid row by row from the top-left tile, 80 apart, and every one of them counted by the check.
    ASSERT_EQ(static_cast<size_t>(c.rows * kCols), b.tiles.size());
    EXPECT_EQ(c.rows * kCols, Turning::tileCount(s));
    for (size_t i = 0; i < b.tiles.size(); ++i) {
        EXPECT_EQ(80.0 * (static_cast<int>(i) % kCols), b.tiles[i]->x) << "tile " << i;
        EXPECT_EQ(80.0 * (static_cast<int>(i) / kCols), b.tiles[i]->y) << "tile " << i;
    }
    EXPECT_EQ(640, b.backdrop->width);
    EXPECT_EQ(80.0 * (c.rows + 1), b.backdrop->height);
    EXPECT_EQ(240, b.backdrop->x);
    EXPECT_EQ(40.0 * (c.rows - 1), b.backdrop->y);
    ASSERT_EQ(static_cast<size_t>(2 * (c.rows + kCols)), b.frame.size());
    EXPECT_EQ(-40, b.frame.front()->x);
    EXPECT_EQ(-40, b.frame.front()->y);
    EXPECT_EQ(80.0 * kCols - 40, b.frame.back()->x);
    EXPECT_EQ(80.0 * c.rows - 40, b.frame.back()->y);
    auto first = lh.centreOf(*b.tiles.front()), last = lh.centreOf(*b.tiles.back());
    EXPECT_NEAR(320, (first.x + last.x) / 2, 1e-9) << "the grid's centre on the screen's";
    EXPECT_NEAR(180, (first.y + last.y) / 2, 1e-9);

    // The feed pipe against the left edge of its row, the outlet pipe against the right of its own.
    EXPECT_EQ(std::pair(-80.0, 80.0 * c.feedRow), xy(boardPos(*s.network.feed->children().front())));
    EXPECT_EQ(std::pair(80.0 * kCols, 80.0 * c.outletRow), xy(boardPos(*s.network.outlet->children().front())));

    // The extra run: nine straights hanging from just below the bottom row, 80 apart, the coupling
    // second from the top.
    ASSERT_EQ(c.extraColumn < 0 ? 0u : 1u, s.network.extra.size());
    if (c.extraColumn >= 0) {
        const auto& run = s.network.extra.front()->children();
        ASSERT_EQ(9u, run.size());
        for (size_t k = 0; k < run.size(); ++k) {
            const auto& piece = dynamic_cast<const eng::Image&>(*run[k]);
            EXPECT_EQ(k == 1 ? "n" : "i", letterOf(piece)) << "piece " << k;
            EXPECT_EQ(std::pair(80.0 * c.extraColumn, 80.0 * (c.rows + static_cast<int>(k))), xy(boardPos(piece))) << "piece " << k;
            EXPECT_EQ(90, piece.rotation) << "piece " << k;
        }
    }

    EXPECT_EQ(c.timeMs, s.time.limitMs);
    // Level 84's lines are read whole below; the others have the frame logging switched off.
    if (c.level != 84) {
        EXPECT_EQ(std::vector<std::string>{}, lh.consoleFrom(before));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels84To90, Levels84To90Board, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<BoardCase>& i) { return "gra_" + std::to_string(i.param.level); });

// One piece of a run in the run's own coordinates, before its offset.
struct RunPiece {
    std::string letter;
    double x, y, rotation;
};

// The outlet run with the drain's second and third straights given way to the branch: a straight
// turned the other way, the T-piece, and a coupling and a straight back to the board.
std::vector<RunPiece> branchedOutletRun() {
    std::vector<RunPiece> run = {{"i", 320, 80, 0},   {"g", 400, 80, 0},   {"e", 480, 80, 90},
                                 {"b2", 400, 0, 0},   {"a_wskazowka", 400, -8, -150}, {"i", 480, 160, 90},
                                 {"i", 480, 240, 270}, {"d", 480, 320, 270}, {"n", 400, 320, 0}, {"i", 320, 320, 0}};
    for (double y : {400, 480, 560, 640}) run.push_back({"i", 480, y, 90});
    run.push_back({"n", 480, 700, 90});
    for (double y : {780, 860, 940, 1020, 1100, 1180}) run.push_back({"i", 480, y, 90});
    return run;
}

struct BranchCase {
    int level;
    double dx, dy;   // the outlet offset
    int branchTile;  // the tile whose right edge the branch comes back to
    size_t extraPieces;
};

TEST(Levels84To90, OutletBranchesOf88And89ComeBackToTheRightEdgeThreeRowsBelowTheOutlet) {
    const BranchCase cases[] = {{88, 240, 160, 48, 9}, {89, 240, -80, 27, 0}};
    const auto want = branchedOutletRun();
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelHarness lh;
        lh.add(layoutFile(c.level));
        auto& s = lh.enter("gra_" + std::to_string(c.level));
        const auto& outlet = s.network.outlet->children();
        ASSERT_EQ(want.size(), outlet.size());
        for (size_t k = 0; k < want.size(); ++k) {
            SCOPED_TRACE("outlet position " + std::to_string(k));
            const auto& img = dynamic_cast<const eng::Image&>(*outlet[k]);
            EXPECT_EQ(want[k].letter, letterOf(img));
            EXPECT_EQ(std::pair(want[k].x + c.dx, want[k].y + c.dy), xy(boardPos(img)));
            EXPECT_EQ(want[k].rotation, img.rotation);
            EXPECT_EQ(80, img.width);
            EXPECT_EQ(80, img.height);
        }
        EXPECT_EQ(s.network.needle().get(), outlet[4].get());
        const auto& tile = *s.board.tiles[static_cast<size_t>(c.branchTile)];
        EXPECT_EQ(std::pair(tile.x + 80, tile.y), xy(boardPos(*outlet[9]))) << "the branch's last straight";
        EXPECT_EQ(boardPos(*outlet[9]).y, boardPos(*outlet[7]).y) << "the T-piece level with that row";
        EXPECT_EQ(boardPos(*outlet[7]).y - 240, boardPos(*outlet[0]).y) << "three rows below the outlet";

        // Running keys in making order over the feed run, the outlet run and the extra run; the
        // branch takes the next ones like any other piece but the three fixed ones.
        std::vector<const eng::Group*> runs = {s.network.feed.get(), s.network.outlet.get()};
        for (auto& x : s.network.extra) runs.push_back(x.get());
        const int next = expectRunningKeys(s.network, runs);
        EXPECT_EQ(static_cast<int>(14 + 21 + c.extraPieces) - 3, next);
        EXPECT_EQ(static_cast<size_t>(next + 3), s.network.table.size());
    }
}

TEST(Levels84To90, Level84PrintsItsStartRotationsThenTheFrameLoggingAndNothingMoreUpToItsWin) {
    LevelHarness lh;
    lh.stubTargets();
    // An interstitial loaded for the win: its showing is no line of this level's.
    lh.loadInterstitial();
    lh.add(layoutFile(84));
    const size_t before = lh.h().console().size();
    auto& s = lh.enter("gra_84");
    // Tile 0 first, as the level lists them.
    std::vector<std::string> want = {"90", "90", "270", "270", "90", "0",  "0",   "0",  "90", "0",   "270",
                                     "90", "90", "0",   "0",   "90", "90", "90",  "90", "90", "180", "0",
                                     "90", "180", "90", "270", "0",  "0",  "0",   "90", "0",  "270", "270",
                                     "90", "0",  "90",  "90",  "180", "90", "90", "270", "0"};
    ASSERT_EQ(42u, want.size());
    // Top row of 8 pieces, then a left and a right piece for each of the five inner rows.
    for (const char* l : {"logging10", "logging12", "logging14", "logging16", "logging18"}) want.push_back(l);
    EXPECT_EQ(want, lh.consoleFrom(before));

    // Printed from a copy: play starts from the very rotations printed.
    for (size_t i = 0; i < 42; ++i) EXPECT_EQ(std::stoi(want[i]), s.board.rotations[i]) << "tile " << i;
    EXPECT_EQ(0, s.moves.count);
    EXPECT_EQ(7, Turning::countRight(s));

    lh.solve(s);
    lh.tapObject(*s.network.valve());
    ASSERT_TRUE(s.win.started);
    lh.h().stepMs(kWinTurnMs + 2500);
    ASSERT_TRUE(s.panels.complete.group->isVisible);
    EXPECT_EQ(57, s.moves.count);
    EXPECT_EQ(3, s.win.stars);
    EXPECT_EQ(1, lh.e().ads().shows());
    EXPECT_EQ(want, lh.consoleFrom(before)) << "the level writes nothing else";
}

// Row 90's "POTEM" leads straight on like "NIE": the next-level button opens the first level of
// chapter 7, with no advert break.
TEST(Levels84To90, Level90sNextLevelButtonLeadsIntoChapter7) {
    LevelHarness lh;
    lh.stubTargets();
    lh.stub("gra_91");
    lh.add(layoutFile(90));
    auto& s = lh.enter("gra_90");
    lh.solve(s);
    lh.tapObject(*s.network.valve());
    lh.h().stepMs(kWinTurnMs + 100);
    ASSERT_TRUE(s.panels.complete.group->isVisible);
    lh.tapObject(*lh.h().find("complete_next"));
    EXPECT_EQ("gra_91", lh.scenes().currentName());
    lh.h().stepMs(500);
    EXPECT_TRUE(lh.scenes().transitioning()) << "a slide of 1000 ms";
    lh.h().stepMs(600);
    EXPECT_FALSE(lh.scenes().transitioning());
    EXPECT_EQ(nullptr, lh.scenes().loaded("gra_menu_reklama")) << "no advert break";
}

// Level 88, the batch's most unusual network (a 7 x 7 board, the outlet branch back to its bottom
// row and an extra run below it), solved in the real game: a picture of it, dragged up and left so
// that the branch, the drain pipe and the top of the extra run show (written to <build>/shots/).
// Then tile 1, a T-piece, turned on from 180 to its other right rotation, 0, where it opens up past
// the board's top edge and turns its closed side to the cap below: the board is still won, and
// recorded with the two moves more.
TEST(Levels84To90, Level88SolvedPicturedAndWonWithItsTopRowTPieceOpenTowardsTheTopEdge) {
    auto game = gameOn(88);
    Game& g = *game;
    auto* s = shown(g, 88);
    ASSERT_NE(nullptr, s);
    solveInView(g, *s);
    ASSERT_EQ(Turning::tileCount(*s), Turning::countRight(*s));
    // Board point (440, 480), between the extra run's column and the branch's T-piece on the bottom
    // row, brought as near the screen's centre as the drag allows (240 from the centred place).
    dragBoardTo(g, *s, -200, -240);
    takeShot(*g.h, "level_88_solved.png");

    ASSERT_EQ(180, s->board.rotations[1]);
    for (int k = 0; k < 2; ++k) {
        g.tapInView(*s->board.tiles[1]);
        g.h->stepMs(300);
        EXPECT_EQ(k == 0 ? 48 : 49, Turning::countRight(*s)) << "at " << s->board.rotations[1];
    }
    ASSERT_EQ(0, s->board.rotations[1]);
    EXPECT_TRUE(g.h->stepUntil([&] { return valveExposure(*s) > 2; }, 2 * kBlinkPeriodMs)) << "the valve blinks";
    ASSERT_NO_FATAL_FAILURE(winInView(g, *s));
    EXPECT_EQ(3, s->win.stars);
    auto saved = json::parse(g.data.read("baza_danych.json"));
    EXPECT_EQ(76, saved["ruchy_"][88 - 1]);
    EXPECT_EQ(1, saved["poziom_"][88 - 1]);
}

}  // namespace
}  // namespace tarnvik::test
