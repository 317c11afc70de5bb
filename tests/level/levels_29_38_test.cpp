// Levels 29 to 38 in the real level scene: the first pipe networks that change shape (a second
// outlet branch, an outlet through the bottom edge, a feed from above), the accepted sets that
// break a letter's usual rule, and what the keyed pieces do where these runs put them.

#include "level/win.h"
#include "level_fixture.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

// Pieces `from` to `to` of one run, in laying order, stand in a column from (x, y) on, `dy` apart.
struct Stretch {
    RunId run;
    int from, to;
    std::string letter;
    double x, y, dy;
    double rotation;
};
constexpr RunId F = RunId::Feed, O = RunId::Outlet;

struct RunsCase {
    int level;
    size_t feedPieces, outletPieces;
    int valveAt, needleAt;  // positions of the valve in the feed run and of the needle in the outlet run
    std::vector<Stretch> pieces;  // board coordinates, as the levels table them
};

// The standard feed run, laid from position `first` on and moved by (dx, dy).
std::vector<Stretch> standardFeed(int first, double dx, double dy) {
    return {{F, first, first, "i", -80 + dx, dy, 0, 180},
            {F, first + 1, first + 1, "zasilanie_silnik", -200 + dx, 40 + dy, 0, 0},
            {F, first + 2, first + 2, "k", -200 + dx, -80 + dy, 0, 90},
            {F, first + 3, first + 3, "j", -200 + dx, -80 + dy, 0, 90},
            {F, first + 4, first + 4, "i", -200 + dx, -160 + dy, 0, 90},
            {F, first + 5, first + 11, "i", -200 + dx, -240 + dy, -80, 90},
            {F, first + 12, first + 12, "i", -200 + dx, -720 + dy, 0, 90},
            {F, first + 13, first + 13, "i", -200 + dx, -800 + dy, 0, 90}};
}

std::vector<Stretch> join(std::vector<Stretch> a, const std::vector<Stretch>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The standard outlet run's head (pipe out, T-piece, elbow, gauge, needle) at board places.
std::vector<Stretch> outletHead(int first, double x, double y) {
    return {{O, first, first, "i", x, y, 0, 0},
            {O, first + 1, first + 1, "g", x + 80, y, 0, 0},
            {O, first + 2, first + 2, "e", x + 160, y, 0, 90},
            {O, first + 3, first + 3, "b2", x + 80, y - 80, 0, 0},
            {O, first + 4, first + 4, "a_wskazowka", x + 80, y - 88, 0, -150}};
}

// The drain pipe below the outlet elbow at (x, y): seven straights, a coupling 60 below the last,
// six straights more; `first` is the position of its first straight.
std::vector<Stretch> drain(int first, double x, double y) {
    return {{O, first, first + 6, "i", x, y + 80, 80, 90},
            {O, first + 7, first + 7, "n", x, y + 620, 0, 90},
            {O, first + 8, first + 13, "i", x, y + 700, 80, 90}};
}

const std::vector<RunsCase> kRuns = {
    // Standard runs, placed by the offsets alone.
    {29, 14, 19, 3, 4, join(standardFeed(0, 0, 320), join(outletHead(0, 400, 320), drain(5, 560, 320)))},
    {30, 14, 19, 3, 4, join(standardFeed(0, 0, 320), join(outletHead(0, 400, 0), drain(5, 560, 0)))},
    {31, 14, 19, 3, 4, join(standardFeed(0, 0, 80), join(outletHead(0, 400, 0), drain(5, 560, 0)))},
    {32, 14, 19, 3, 4, join(standardFeed(0, 0, 160), join(outletHead(0, 400, 160), drain(5, 560, 160)))},
    // A T-piece in place of the drain's second straight leads back to the right of tile 19.
    {33, 14, 21, 3, 4,
     join(standardFeed(0, 0, 320), join(outletHead(0, 400, 80),
                                        {{O, 5, 5, "i", 560, 160, 0, 90},
                                         {O, 6, 6, "d", 560, 240, 0, 270},
                                         {O, 7, 7, "n", 480, 240, 0, 0},
                                         {O, 8, 8, "i", 400, 240, 0, 0},
                                         {O, 9, 13, "i", 560, 320, 80, 90},
                                         {O, 14, 14, "n", 560, 700, 0, 90},
                                         {O, 15, 20, "i", 560, 780, 80, 90}}))},
    // The T-piece one further down, below a straight drawn at 270, leads back to the right of tile 24.
    {34, 14, 21, 3, 4,
     join(standardFeed(0, 0, 0), join(outletHead(0, 400, 80),
                                      {{O, 5, 5, "i", 560, 160, 0, 90},
                                       {O, 6, 6, "i", 560, 240, 0, 270},
                                       {O, 7, 7, "d", 560, 320, 0, 270},
                                       {O, 8, 8, "n", 480, 320, 0, 0},
                                       {O, 9, 9, "i", 400, 320, 0, 0},
                                       {O, 10, 13, "i", 560, 400, 80, 90},
                                       {O, 14, 14, "n", 560, 700, 0, 90},
                                       {O, 15, 20, "i", 560, 780, 80, 90}}))},
    // Out through the bottom of tile 23, turned right along the second row below the board.
    {35, 14, 22, 3, 7,
     join(standardFeed(0, 0, 0), join({{O, 0, 0, "i", 240, 400, 0, 270}, {O, 1, 1, "e", 240, 480, 0, 270}, {O, 2, 2, "i", 320, 480, 0, 0}},
                                      join(outletHead(3, 400, 480), drain(8, 560, 480))))},
    // Out through the bottom of tile 21: the gauge right under tile 24, the drain just right of the board.
    {36, 14, 22, 3, 7,
     join(standardFeed(0, 0, 320), join({{O, 0, 0, "i", 80, 400, 0, 90}, {O, 1, 1, "e", 80, 480, 0, 270}, {O, 2, 2, "i", 160, 480, 0, 0}},
                                        join(outletHead(3, 240, 480), drain(8, 400, 480))))},
    // Fed from above into tile 0, out through the bottom of tile 22.
    {37, 15, 22, 4, 7,
     join(join({{F, 0, 0, "e", 0, -80, 0, 90}}, standardFeed(1, 0, -80)),
          join({{O, 0, 0, "i", 160, 400, 0, 90}, {O, 1, 1, "e", 160, 480, 0, 270}, {O, 2, 2, "i", 240, 480, 0, 0}},
               join(outletHead(3, 320, 480), drain(8, 480, 480))))},
    // Fed from above into tile 0, out of the right of tile 4.
    {38, 15, 19, 4, 4,
     join(join({{F, 0, 0, "e", 0, -80, 0, 90}}, standardFeed(1, 0, -80)), join(outletHead(0, 400, 0), drain(5, 560, 0)))},
};

void PrintTo(const RunsCase& c, std::ostream* os) { *os << "level " << c.level; }

class LevelRuns : public ::testing::TestWithParam<RunsCase> {};

TEST_P(LevelRuns, StandWhereTheLevelTablesThemWithRunningKeysInLayingOrder) {
    const auto& c = GetParam();
    LevelHarness lh;
    lh.add(layoutFile(c.level));
    auto& s = lh.enter("gra_" + std::to_string(c.level));
    ASSERT_EQ(c.feedPieces, s.network.feed->numChildren());
    ASSERT_EQ(c.outletPieces, s.network.outlet->numChildren());
    EXPECT_TRUE(s.network.extra.empty());
    EXPECT_EQ(c.feedPieces + c.outletPieces, s.network.table.size());

    auto piece = [&](RunId run, int position) -> const eng::Image& {
        auto& g = run == RunId::Feed ? *s.network.feed : *s.network.outlet;
        return dynamic_cast<const eng::Image&>(*g.children().at(static_cast<size_t>(position)));
    };
    size_t tabled = 0;
    for (auto& st : c.pieces)
        for (int p = st.from; p <= st.to; ++p, ++tabled) {
            const auto& img = piece(st.run, p);
            SCOPED_TRACE((st.run == RunId::Feed ? "feed position " : "outlet position ") + std::to_string(p));
            EXPECT_EQ(st.letter, letterOf(img));
            EXPECT_EQ(st.x, boardPos(img).x);
            EXPECT_EQ(st.y + st.dy * (p - st.from), boardPos(img).y);
            EXPECT_EQ(st.rotation, img.rotation);
            const double size = st.letter == "zasilanie_silnik" ? 160 : 80;
            EXPECT_EQ(size, img.width);
            EXPECT_EQ(size, img.height);
        }
    EXPECT_EQ(c.feedPieces + c.outletPieces, tabled) << "every piece of both runs is tabled";

    // The keyed pieces are found where the runs put them; every other piece takes the next running
    // key, counted over the feed run and then the outlet run.
    EXPECT_EQ(&piece(RunId::Feed, c.valveAt), s.network.valve().get());
    EXPECT_EQ(&piece(RunId::Feed, c.valveAt + 1), s.network.burstPipe().get());
    EXPECT_EQ(&piece(RunId::Outlet, c.needleAt), s.network.needle().get());
    EXPECT_EQ(static_cast<int>(c.feedPieces + c.outletPieces) - 3,
              expectRunningKeys(s.network, {s.network.feed.get(), s.network.outlet.get()}));

    // Every variant flag at its default: the FAILED panel's menu keeps the level's own chapter.
    expectDefaultFlags(s.layout.flags);
}

INSTANTIATE_TEST_SUITE_P(Levels29To38, LevelRuns, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<RunsCase>& i) { return "gra_" + std::to_string(i.param.level); });

// A tile whose accepted set breaks its letter's usual rule, tapped four times from its start:
// whether it counts as right at the start and after each tap.
struct AcceptedCase {
    int level, tile;
    std::vector<bool> right;  // at the start and after taps 1 to 4
};

const std::vector<AcceptedCase> kAccepted = {
    {29, 22, {true, false, true, false, true}},   // T-piece right with its middle opening down or up
    {31, 12, {true, true, true, true, true}},     // a cross
    {32, 14, {false, false, true, false, false}}, // `l` right at 0 only, not at 180
    {34, 1, {true, true, false, false, true}},    // elbow stored 90, 90, 90, 180
    {35, 0, {true, false, true, false, true}},    // T-piece right at 0 and 180
    {35, 1, {false, true, false, false, false}},  // `i` right at 180 only
    {35, 19, {true, false, false, false, true}},  // `l` right at 90 only
    {36, 1, {false, true, false, true, false}},   // T-piece right at 0 and 180
    {36, 2, {false, true, false, false, false}},  // `m` right at 180 only
    {36, 15, {false, false, true, false, false}}, // `l` right at 270 only
    {38, 3, {false, false, false, true, false}},  // `l` right at 0 only
};

TEST(Levels29To38, TilesWithUnusualAcceptedSetsCountAsTheirLevelsStoreThem) {
    for (auto& c : kAccepted) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", tile " + std::to_string(c.tile));
        expectRightThroughFourTaps(c.level, c.tile, c.right);
    }
}

// The board solved with a tile at its other accepted rotation, one whose openings do not all meet:
// the valve still blinks and a tap on it wins, since the win compares rotations only.
struct OtherRotationCase {
    int level, tile, extraTaps, stars;
};

TEST(Levels29To38, BoardsWithATileAtItsOtherAcceptedRotationAreWon) {
    const std::vector<OtherRotationCase> cases = {
        {29, 22, 2, 3},  // 28 moves: the T-piece turned on to 0, middle opening up
        {34, 1, 1, 3},   // 29 moves: the elbow at 180, open towards the top edge
        {35, 0, 2, 3},   // 31 moves: the T-piece at 180, joined to the tile below
        {36, 1, 2, 2},   // 33 moves: the T-piece at 0, open towards the top edge
    };
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelHarness lh;
        lh.stubTargets();
        lh.add(layoutFile(c.level));
        auto& s = lh.enter("gra_" + std::to_string(c.level));
        lh.solve(s);
        lh.moves(s, c.extraTaps, static_cast<size_t>(c.tile));
        ASSERT_EQ(Turning::tileCount(s), Turning::countRight(s));
        EXPECT_TRUE(lh.h().stepUntil([&] { return valveExposure(s) > 2; }, 2 * kBlinkPeriodMs))
            << "the valve blinks";
        lh.tapObject(*s.network.valve());
        ASSERT_TRUE(s.win.started);
        EXPECT_EQ(c.stars, s.win.stars);
        lh.h().stepMs(kWinTurnMs + 100);
        EXPECT_EQ(1, dane().poziom_[static_cast<size_t>(c.level)]);
        EXPECT_EQ(s.moves.count, dane().ruchy_[static_cast<size_t>(c.level)]);
    }
}

// Fed from above, the burst pipe stands three rows above the board: the burst frames and the steam
// puffs show there, not where a feed from the left would put them.
TEST(Levels29To38, TopFeedBurstsAndSteamsAtItsRaisedBurstPipe) {
    LevelHarness lh;
    lh.stubTargets();
    lh.add(layoutFile(37));
    auto& s = lh.enter("gra_37");
    auto pipe = s.network.burstPipe();
    EXPECT_EQ(-200, boardPos(*pipe).x);
    EXPECT_EQ(-240, boardPos(*pipe).y);
    lh.stepTo(dane_flash().dane[37].time_limit_ms + 450 + 4 * 500 + 500 + 1000);
    ASSERT_TRUE(s.loss.started);
    EXPECT_EQ(pipePicture(1, "bum_6"), pipe->file());
    size_t puffs = 0;
    for (auto& o : s.network.feed->children())
        if (o->name == "puff") {
            ++puffs;
            EXPECT_EQ(-200, boardPos(dynamic_cast<const eng::Image&>(*o)).x);
            EXPECT_EQ(-240, boardPos(dynamic_cast<const eng::Image&>(*o)).y);
        }
    EXPECT_GT(puffs, 0u);
}

// Level 37, the batch's most unusual network (fed from above, drained through the bottom edge),
// solved in the real game; the board dragged one way to show the top feed with the valve caught
// mid-blink, then the other way to show the bottom outlet. Written to <build>/shots/.
TEST(Levels29To38, ScreenshotsOfLevel37Solved) {
    auto game = gameOn(37);
    Game& g = *game;
    ASSERT_TRUE(g.settle("gra_37"));
    auto* s = levelOn(g, 37);
    ASSERT_NE(nullptr, s);
    solveInView(g, *s);
    ASSERT_EQ(Turning::tileCount(*s), Turning::countRight(*s));
    dragBoardTo(g, *s, 240, 240);
    g.h->stepUntil([&] { return valveExposure(*s) > 2; }, 3000);
    takeShot(*g.h, "level_37_solved_top_feed.png");
    dragBoardTo(g, *s, -120, -240);
    takeShot(*g.h, "level_37_solved_bottom_outlet.png");
}

}  // namespace
}  // namespace tarnvik::test
