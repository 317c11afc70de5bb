// What levels 76 to 83 add to the level scene, from their layout files: the first 6 x 7 boards,
// outlets through the bottom edge behind an inserted elbow (78, 79) with a run below level 79,
// the start rotations printed at create in 81 to 83, tiles that count as right where they meet
// nothing or as wrong where they look right, the way on from level 76 to 84, and a picture of
// level 79 solved.
#include <map>

#include "level/turning.h"
#include "level/win.h"
#include "level_fixture.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

std::string sceneOf(int level) { return "gra_" + std::to_string(level); }

using Place = std::pair<double, double>;
Place placeOf(const eng::Object& o) {
    const auto p = boardPos(o);
    return {p.x, p.y};
}

// Each level as its layout is described: the board, the cells just outside it where the feed
// comes in and the outlet run begins (board coordinates), and whether it prints its start
// rotations.
struct Shape {
    int level, rows, cols;
    Place feed, outlet;
    size_t outletPieces;
    bool startRotations;
};
const Shape kShapes[] = {
    {76, 6, 6, {-80, 0}, {480, 400}, 19, false},   // top row in, bottom row out
    {77, 6, 6, {-80, 400}, {480, 240}, 19, false}, // bottom row in, row 3 out
    {78, 6, 6, {-80, 400}, {400, 480}, 20, false}, // out below the last column
    {79, 6, 6, {-80, 0}, {400, 480}, 20, false},
    {80, 6, 7, {-80, 80}, {560, 400}, 19, false},  // the first 6 x 7 board
    {81, 6, 7, {-80, 400}, {560, 400}, 19, true},
    {82, 6, 7, {-80, 0}, {560, 400}, 19, true},
    {83, 6, 7, {-80, 160}, {560, 240}, 19, true},
};
void PrintTo(const Shape& c, std::ostream* os) { *os << "level " << c.level; }

class Levels76To83Shape : public ::testing::TestWithParam<Shape> {};

TEST_P(Levels76To83Shape, BoardChromeRunEndsAndConsoleFollowTheBoardSize) {
    const Shape c = GetParam();
    const json file = layoutFile(c.level);
    LevelHarness lh;
    lh.add(file);
    const size_t before = lh.h().console().size();
    auto& s = lh.enter(sceneOf(c.level));
    const double R = c.rows, C = c.cols;

    ASSERT_EQ(static_cast<size_t>(c.rows * c.cols), s.board.tiles.size());
    for (size_t i = 0; i < s.board.tiles.size(); ++i) {
        EXPECT_EQ(80.0 * static_cast<double>(i % static_cast<size_t>(c.cols)), s.board.tiles[i]->x) << "tile " << i;
        EXPECT_EQ(80.0 * static_cast<double>(i / static_cast<size_t>(c.cols)), s.board.tiles[i]->y) << "tile " << i;
    }
    // Backdrop 40 beyond the tiles on every side, shades from the frame's outer edge on.
    EXPECT_EQ(80 * (C + 1), s.board.backdrop->width);
    EXPECT_EQ(80 * (R + 1), s.board.backdrop->height);
    EXPECT_EQ(40 * (C - 1), s.board.backdrop->x);
    EXPECT_EQ(40 * (R - 1), s.board.backdrop->y);
    auto& shade = s.board.shades;
    EXPECT_EQ(-80, shade[0]->x + shade[0]->width / 2);
    EXPECT_EQ(80 * C, shade[1]->x - shade[1]->width / 2);
    EXPECT_EQ(-80, shade[2]->y + shade[2]->height / 2);
    EXPECT_EQ(80 * R, shade[3]->y - shade[3]->height / 2);
    for (size_t k : {2u, 3u}) EXPECT_EQ(80 * (C + 1), shade[k]->width) << "shade " << k;
    ASSERT_EQ(static_cast<size_t>(2 * (c.rows + c.cols)), s.board.frame.size());
    EXPECT_EQ(80 * C - 40, s.board.frame.back()->x);
    EXPECT_EQ(80 * R - 40, s.board.frame.back()->y);
    // Midway between the first and the last tile centres lies at the screen centre.
    const auto first = lh.centreOf(*s.board.tiles.front()), last = lh.centreOf(*s.board.tiles.back());
    EXPECT_DOUBLE_EQ(lh.e().W() / 2, (first.x + last.x) / 2);
    EXPECT_DOUBLE_EQ(lh.e().H() / 2, (first.y + last.y) / 2);

    EXPECT_EQ(14u, s.network.feed->numChildren());
    EXPECT_EQ(c.outletPieces, s.network.outlet->numChildren());
    EXPECT_EQ(c.feed, placeOf(*s.network.feed->children().front()));
    EXPECT_EQ(c.outlet, placeOf(*s.network.outlet->children().front()));

    // Start rotations in tile order, then a frame logging line after each inner right-hand piece.
    std::vector<std::string> want;
    if (c.startRotations)
        for (auto& t : file["tiles"]) want.push_back(std::to_string(t["rotation"].get<int>()));
    for (int k = 1; k < c.rows; ++k) want.push_back("logging" + std::to_string(c.cols + 1 + 2 * k));
    EXPECT_EQ(want, lh.consoleFrom(before));
}

INSTANTIATE_TEST_SUITE_P(EachLevel, Levels76To83Shape, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) { return sceneOf(i.param.level); });

struct RunPiece {
    int key;
    std::string letter;
    double x, y, rotation;  // board coordinates
};

// The outlet of levels 78 and 79 leaves below the bottom-right tile through the inserted elbow,
// which turns it right into the standard run: that run lies one row below the board, keyed on
// from the feed's twelve running keys, one higher than without the elbow.
TEST(Levels76To83, BottomOutletsTurnRightBelowTheLastColumnThroughTheInsertedElbow) {
    std::vector<RunPiece> outlet = {{12, "e", 400, 480, 270},       {13, "i", 480, 480, 0},   {14, "g", 560, 480, 0},
                                    {15, "e", 640, 480, 90},        {16, "b2", 560, 400, 0},  {kNeedleKey, "a_wskazowka", 560, 392, -150}};
    for (int k = 0; k < 7; ++k) outlet.push_back({17 + k, "i", 640, 560.0 + 80 * k, 90});
    outlet.push_back({24, "n", 640, 1100, 90});
    for (int k = 0; k < 6; ++k) outlet.push_back({25 + k, "i", 640, 1180.0 + 80 * k, 90});
    for (int level : {78, 79}) {
        SCOPED_TRACE("level " + std::to_string(level));
        LevelHarness lh;
        lh.add(layoutFile(level));
        auto& s = lh.enter(sceneOf(level));
        const auto& pieces = s.network.outlet->children();
        ASSERT_EQ(outlet.size(), pieces.size());
        for (size_t k = 0; k < outlet.size(); ++k) {
            SCOPED_TRACE("outlet piece " + std::to_string(k));
            const auto& img = dynamic_cast<const eng::Image&>(*pieces[k]);
            EXPECT_EQ(s.network.table.at(outlet[k].key).get(), &img);
            EXPECT_EQ(outlet[k].letter, letterOf(img));
            EXPECT_EQ(Place(outlet[k].x, outlet[k].y), placeOf(img));
            EXPECT_EQ(outlet[k].rotation, img.rotation);
            EXPECT_EQ(80, img.width);
        }
        // The elbow is right under the last tile of the bottom row.
        EXPECT_EQ(s.board.tiles.back()->x, boardPos(*pieces[0]).x);
        EXPECT_EQ(s.board.tiles.back()->y + 80, boardPos(*pieces[0]).y);
    }
}

// Level 79's nine pipes hang below tile 33, made after the outlet run and under the frame, keyed
// on after the outlet's last piece.
TEST(Levels76To83, Level79RunHangsBelowColumnThreeAfterTheOutlet) {
    LevelHarness lh;
    lh.add(layoutFile(79));
    auto& s = lh.enter("gra_79");
    ASSERT_EQ(1u, s.network.extra.size());
    const eng::Group& board = *s.board.group;
    const eng::Group& run = *s.network.extra[0];
    EXPECT_EQ(board.indexOf(s.network.outlet.get()) + 1, board.indexOf(&run));
    EXPECT_LT(board.indexOf(&run), board.indexOf(s.board.frame.front().get()));
    ASSERT_EQ(9u, run.numChildren());
    EXPECT_EQ(14u + 20u + 9u, s.network.table.size());
    const eng::Object& tile33 = *s.board.tiles[33];
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE("run piece " + std::to_string(k));
        const auto& img = dynamic_cast<const eng::Image&>(*run.children()[static_cast<size_t>(k)]);
        EXPECT_EQ(s.network.table.at(31 + k).get(), &img);
        EXPECT_EQ(k == 1 ? "n" : "i", letterOf(img));
        EXPECT_EQ(Place(tile33.x, tile33.y + 80 * (k + 1)), placeOf(img));
        EXPECT_EQ(90, img.rotation);
    }
}

// A tile tapped four times from its start: whether it is right at the start and after each tap.
struct RightCase {
    int level, tile;
    std::vector<bool> right;
};

TEST(Levels76To83, TilesAreRightAtTheValuesTheirSetsStoreWhateverTheyLookLike) {
    const std::vector<RightCase> cases = {
        {76, 25, {false, false, true, false, false}}, // `l` at 270 looks right, only 90 is
        {76, 8, {true, true, true, true, true}},      // the cross
        {77, 11, {false, true, false, false, false}}, // `i` right at 90 only, not at 270
        {77, 10, {true, false, true, false, true}},   // elbow right at 270 as at 90
        {78, 30, {true, false, false, false, true}},  // `i` right at 0 only, not at 180
        {78, 31, {false, true, false, false, false}}, // `i` right at 0 only, not at 180
        {78, 34, {false, true, false, true, false}},  // elbow right at 180 and at 0
        {81, 9, {true, true, true, true, true}},      // the cross
        {82, 11, {true, true, true, true, true}},     // the cross
        {83, 27, {true, true, true, true, true}},     // the cross in front of the outlet
    };
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", tile " + std::to_string(c.tile));
        expectRightThroughFourTaps(c.level, c.tile, c.right);
    }
}

// Won with the elbow at the rotation where its openings meet nothing: 77's is left there by the
// fewest moves, 78's takes two taps past them. The win compares rotations only.
TEST(Levels76To83, BoardsWithTheElbowThatMeetsNothingAreWon) {
    struct Case {
        int level, tile, extraTaps, rotation, moves;
    };
    for (const Case& c : {Case{77, 10, 0, 270, 33}, Case{78, 34, 2, 0, 35}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        auto game = gameOn(c.level);
        Game& g = *game;
        auto* s = shown(g, c.level);
        ASSERT_NE(nullptr, s);
        solveInView(g, *s);
        for (int k = 0; k < c.extraTaps; ++k) {
            g.tapInView(*s->board.tiles[static_cast<size_t>(c.tile)]);
            g.h->stepMs(300);
        }
        ASSERT_EQ(c.rotation, s->board.rotations[static_cast<size_t>(c.tile)]);
        ASSERT_EQ(Turning::tileCount(*s), Turning::countRight(*s));
        EXPECT_TRUE(g.h->stepUntil([&] { return valveExposure(*s) > 2; }, 2 * kBlinkPeriodMs)) << "the valve blinks";
        g.tapInView(*s->network.valve());
        ASSERT_TRUE(s->win.started);
        EXPECT_EQ(3, s->win.stars);
        g.h->stepMs(kWinTurnMs + 100);
        auto saved = json::parse(g.data.read("baza_danych.json"));
        EXPECT_EQ(1, saved["poziom_"][c.level - 1]);
        EXPECT_EQ(c.moves, saved["ruchy_"][c.level - 1]);
    }
}

// The lines level 81 writes each time it is built: its start rotations as the level tables them,
// row by row, then the frame logging of a 6 x 7 board.
std::vector<std::string> level81Build() {
    const int starts[] = {90, 90, 270, 270, 90, 0,  0,   0,  90, 0,  270, 90, 90,  270, 0,   0,  90, 90, 90, 90, 180,
                          90, 90, 180, 0,   270, 0, 0,   0,  90, 0,  270, 270, 90, 0,   90,  90, 180, 90, 90, 270, 90};
    std::vector<std::string> out;
    for (int r : starts) out.push_back(std::to_string(r));
    for (const char* l : {"logging10", "logging12", "logging14", "logging16", "logging18"}) out.push_back(l);
    return out;
}

// The fewest moves each level states.
const std::map<int, int> kFewest = {{76, 48}, {77, 33}, {78, 33}, {79, 53}, {80, 55}, {81, 52}, {82, 57}, {83, 56}};

// Levels 76 to 83 played in a row in the real game, each won in its fewest moves and left by its
// next-level button: none passes through the advert break ("POTEM" on row 80 leads straight on),
// level 81 writes exactly its build lines while it is entered, 83 leads on to 84, and the save
// file holds every win.
TEST(Levels76To83, NextLevelButtonsLeadFrom76To84) {
    auto game = gameOn(76);
    Game& g = *game;
    std::vector<std::string> entering81;
    ASSERT_NO_FATAL_FAILURE(winChain(g, 76, 83, {}, {{80, &entering81}}));
    EXPECT_EQ(level81Build(), entering81);
    auto saved = json::parse(g.data.read("baza_danych.json"));
    for (int n = 76; n <= 83; ++n) {
        EXPECT_EQ(1, saved["poziom_"][n - 1]) << n;
        EXPECT_EQ(kFewest.at(n), saved["ruchy_"][n - 1]) << n;
    }
}

// A retry builds level 81 anew: the restart scene names it, then the same build lines come from
// the start rotations, whatever the board was left at.
TEST(Levels76To83, EveryNewBuildOfLevel81PrintsItsStartRotationsAgain) {
    auto game = gameOn(81);
    Game& g = *game;
    auto* s = shown(g, 81);
    ASSERT_NE(nullptr, s);
    for (size_t tile : {0u, 0u, 20u}) {
        g.tapInView(*s->board.tiles[tile]);
        g.h->stepMs(300);
    }
    g.h->tapObject(*s->pauseButton);
    const size_t before = g.h->console().size();
    g.h->tapObject(*g.h->find("paused_retry"));
    ASSERT_TRUE(g.settle("gra_81"));
    std::vector<std::string> again(g.h->console().begin() + static_cast<long>(before), g.h->console().end());
    ASSERT_FALSE(again.empty());
    EXPECT_EQ("gra_81", again.front()) << "the restart scene names the level";
    again.erase(again.begin());
    EXPECT_EQ(level81Build(), again);
    s = levelOn(g, 81);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(0, s->moves.count);
    EXPECT_EQ(90, s->board.rotations[0]);
    EXPECT_EQ(180, s->board.rotations[20]);
}

// Level 79, the batch's most unusual network, solved in the real game: the board dragged up as
// far as it goes and to the left, so that the bottom rows show with the outlet turning right below
// the last column down into the drain, and the run hanging below column 3. Written to
// <build>/shots/.
TEST(Levels76To83, ShotOfLevel79SolvedWithItsBottomOutletAndRun) {
    auto game = gameOn(79);
    Game& g = *game;
    auto* s = shown(g, 79);
    ASSERT_NE(nullptr, s);
    solveInView(g, *s);
    ASSERT_EQ(Turning::tileCount(*s), Turning::countRight(*s));
    const double W = g.engine().W(), H = g.engine().H();
    const double mx = s->drag.x0 - 200 - s->board.group->x, my = s->drag.y0 - 240 - s->board.group->y;
    g.h->drag(W / 2 - mx / 2, H / 2 - my / 2, W / 2 + mx / 2, H / 2 + my / 2, 200);
    g.h->step();
    ASSERT_EQ(s->drag.x0 - 200, s->board.group->x);
    ASSERT_EQ(s->drag.y0 - 240, s->board.group->y);
    takeShot(*g.h, "level_79_solved.png");
}

}  // namespace
}  // namespace tarnvik::test
