// What levels 39 to 48 add to the level scene: feeds from above, two inlets and a longer feed
// from the left, drawn from the real layout files; the start-rotation printout and the
// minimum-moves trace of level 44; a picture of the two-inlet level solved.
#include <algorithm>
#include <map>

#include "level_fixture.h"

namespace tarnvik::test {
namespace {

struct FeedPiece {
    int key;
    std::string letter;
    double x, y;  // board coordinates
    double rotation;
};

struct FeedCase {
    int level;
    size_t pieces;  // in the feed run
    std::vector<FeedPiece> want;
};

TEST(Levels39To48, FeedRunsStandWhereTheLevelsPutThem) {
    const FeedCase cases[] = {
        {39, 15, {{0, "e", 80, -80, 90}, {1, "i", 0, -80, 180}, {2, "zasilanie_silnik", -120, -40, 0},
                  {kValveKey, "j", -120, -160, 90}, {kBurstPipeKey, "i", -120, -240, 90}}},
        {40, 16, {{0, "e", 160, -80, 90}, {1, "i", 80, -80, 180}, {2, "i", 0, -80, 180}, {3, "zasilanie_silnik", -120, -40, 0},
                  {kValveKey, "j", -120, -160, 90}, {kBurstPipeKey, "i", -120, -240, 90}}},
        // Seven pieces in place of the first straight: a T-piece that feeds tile 0 from above and
        // tile 10 from the left.
        {41, 20, {{0, "e", 0, -80, 90}, {1, "i", -80, -80, 180}, {2, "d", -160, -80, 180}, {3, "n", -160, 0, 90},
                  {4, "i", -160, 80, 90}, {5, "e", -160, 160, 270}, {6, "i", -80, 160, 0}, {7, "zasilanie_silnik", -280, -40, 0},
                  {8, "k", -280, -160, 90}, {kValveKey, "j", -280, -160, 90}, {kBurstPipeKey, "i", -280, -240, 90}}},
        {42, 16, {{0, "i", -80, 80, 180}, {1, "n", -160, 80, 180}, {2, "i", -240, 80, 180}, {3, "zasilanie_silnik", -360, 120, 0},
                  {kValveKey, "j", -360, 0, 90}, {kBurstPipeKey, "i", -360, -80, 90}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelHarness lh;
        lh.add(layoutFile(c.level));
        auto& s = lh.enter("gra_" + std::to_string(c.level));
        EXPECT_EQ(c.pieces, s.network.feed->numChildren());
        EXPECT_EQ(19u, s.network.outlet->numChildren());
        // The inserted pieces come first in the feed group, so the standard ones are drawn over them.
        EXPECT_EQ(s.network.table.at(0).get(), s.network.feed->children().front().get());
        for (auto& w : c.want) {
            auto it = s.network.table.find(w.key);
            ASSERT_NE(it, s.network.table.end()) << "key " << w.key;
            const eng::Image& img = *it->second;
            EXPECT_EQ(w.letter, letterOf(img)) << "key " << w.key;
            EXPECT_EQ(w.x, img.parent()->x + img.x) << "key " << w.key;
            EXPECT_EQ(w.y, img.parent()->y + img.y) << "key " << w.key;
            EXPECT_EQ(w.rotation, img.rotation) << "key " << w.key;
        }
    }
}

// Two lines per comparison of tile `tile` at `rotation` with each of `values`, in order.
void compared(std::vector<std::string>& out, int tile, int rotation, std::initializer_list<int> values) {
    for (int v : values) {
        out.push_back("AKTUALNE " + std::to_string(tile) + " = " + std::to_string(rotation));
        out.push_back("DOCELOWE : " + std::to_string(v));
    }
}

const std::string kTileLine(39, '-');
const std::string kTotalsLine(19, '*');

TEST(Levels39To48, Level44PrintsItsStartRotationsAndMinimumMovesTraceBeforeTheFrameLogging) {
    LevelHarness lh;
    json file = layoutFile(44);
    lh.add(file);
    const size_t before = lh.h().console().size();
    auto& s = lh.enter("gra_44");

    // The start column of the tile table, top to bottom.
    const std::vector<int> starts = {0, 90, 90, 90, 180, 180, 180, 90, 180, 90, 90, 270, 90,
                                     180, 180, 90, 90, 90, 180, 90, 90, 270, 180, 180, 90};
    // Comparisons printed per tile: a tile matching in pass k at its j-th value prints 4(k-1)+j.
    std::map<int, int> comparisons;
    for (int t : {0, 9, 10, 12, 15, 16, 17, 19}) comparisons[t] = 1;
    for (int t : {8, 14, 20, 21}) comparisons[t] = 5;
    comparisons[18] = 7;
    for (int t : {4, 6, 22, 23}) comparisons[t] = 9;
    for (int t : {1, 2, 3, 5, 7, 11, 13, 24}) comparisons[t] = 13;

    std::vector<std::string> want;
    for (int r : starts) want.push_back(std::to_string(r));
    for (int t = 0; t < 25; ++t) {
        want.push_back(kTileLine);
        for (int c = 0; c < comparisons[t]; ++c)
            compared(want, t, (starts[static_cast<size_t>(t)] + 90 * (c / 4)) % 360, {file["accepted"][t][c % 4].get<int>()});
    }
    for (const char* l : {"*******************", "25", "37", "RUCHY POLICZONE", "37"}) want.push_back(l);
    ASSERT_EQ(405u, want.size());
    for (const char* l : {"logging8", "logging10", "logging12", "logging14"}) want.push_back(l);
    EXPECT_EQ(want, lh.consoleFrom(before));

    // Nothing of it reaches play: the board, the list the checks read and the counter are as built.
    EXPECT_EQ(0, s.moves.count);
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i], s.board.tiles[i]->rotation) << "tile " << i;
        EXPECT_EQ(starts[i], s.board.rotations[i]) << "tile " << i;
    }
    EXPECT_EQ(8, Turning::countRight(s));
}

TEST(Levels39To48, TraceGoesFourPassesRoundAndClosesWithoutATotalWhenATileNeverMatches) {
    LevelHarness lh;
    json j = plainLayout(44, 2, 2);
    j["tiles"] = {{{"piece", "i"}, {"rotation", 0}}, nullptr, {{"piece", "e"}, {"rotation", 270}}, {{"piece", "d"}, {"rotation", 180}}};
    j["accepted"] = {{0, 0, 180, 180}, {720, 720, 720, 720}, {0, 0, 0, 0}, {90, 270, 180, 0}};
    // Listed out of order, and without the frame logging.
    j["flags"]["console_printouts"] = {"minimum_moves_trace", "start_rotations"};
    lh.add(j);
    const size_t before = lh.h().console().size();
    lh.enter("gra_44");

    std::vector<std::string> want = {"0", "0", "270", "180", kTileLine};
    compared(want, 0, 0, {0});
    want.push_back(kTileLine);
    for (int r : {0, 90, 180, 270}) compared(want, 1, r, {720, 720, 720, 720});
    want.push_back(kTileLine);
    compared(want, 2, 270, {0, 0, 0, 0});
    compared(want, 2, 0, {0});
    want.push_back(kTileLine);
    compared(want, 3, 180, {90, 270, 180});
    for (const char* l : {"*******************", "3", "5"}) want.push_back(l);
    EXPECT_EQ(want, lh.consoleFrom(before));
}

TEST(Levels39To48, EveryNewBuildOfLevel44PrintsItAllAgain) {
    GameOptions o;
    o.scene = "gra_44";
    Game g(o);
    ASSERT_TRUE(g.settle("gra_44"));
    auto* s = levelOn(g, 44);
    ASSERT_NE(nullptr, s);
    auto& console = g.h->console();
    auto first = std::find(console.begin(), console.end(), kTileLine) - 25;
    ASSERT_GE(first, console.begin());
    const std::vector<std::string> build(first, first + 409);
    EXPECT_EQ("logging14", build.back());

    g.tapInView(*s->board.tiles[1]);
    g.h->stepMs(300);
    g.h->tapObject(*s->pauseButton);
    const size_t before = console.size();
    g.h->tapObject(*g.h->find("paused_retry"));
    ASSERT_TRUE(g.settle("gra_44"));
    std::vector<std::string> again(console.begin() + static_cast<long>(before), console.end());
    ASSERT_FALSE(again.empty());
    EXPECT_EQ("gra_44", again.front()) << "the restart scene names the level";
    again.erase(again.begin());
    EXPECT_EQ(build, again) << "the same lines, from the start rotations, whatever the board was left at";
}

TEST(Levels39To48, ShotOfLevel41SolvedWithBothInlets) {
    GameOptions o;
    o.scene = "gra_41";
    Game g(o);
    g.engine().ads().script.loadSucceeds = false;
    ASSERT_TRUE(g.settle("gra_41"));
    auto* s = levelOn(g, 41);
    ASSERT_NE(nullptr, s);
    solveInView(g, *s);
    ASSERT_EQ(25, Turning::countRight(*s));
    // The board dragged right and down so that the T-piece and the valve show beside the board.
    g.bringIntoView(*s->network.table.at(2));
    g.h->stepUntil([&] { return s->network.valve()->effect() && s->network.valve()->effect()->exposure > 2; }, 3000);
    takeShot(*g.h, "level_41_solved.png");
}

}  // namespace
}  // namespace tarnvik::test
