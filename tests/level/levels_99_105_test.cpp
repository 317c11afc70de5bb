// Levels 99 to 105 in the real level scene: the last 7 x 7 board of chapter 7 and its first 8 x 8
// boards, the runs where each level puts them (level 102 fed and drained beside its top row),
// level 104's fainter frame, its drawn-only run above the last column and its minimum-moves report
// at every build, level 105's straight over the burst pipe (the burst plays beneath it, the steam
// rises over it), the rows' time limits and star bands, and the way on from level 99 into chapter 8.
#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "level/drag.h"
#include "level/loss.h"
#include "level/turning.h"
#include "level/win.h"
#include "level_fixture.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

std::string levelName(int n) { return "gra_" + std::to_string(n); }

const eng::Image& imageAt(const eng::Group& g, size_t i) { return dynamic_cast<const eng::Image&>(*g.children()[i]); }

eng::Point centreOf(const eng::Object& o) {
    const auto b = o.contentBounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
}

void expectAt(eng::Point want, eng::Point got, const std::string& what) {
    EXPECT_EQ(want.x, got.x) << what;
    EXPECT_EQ(want.y, got.y) << what;
}

// Where the levels put their network, in board coordinates (the tile at row r and column c at
// (80c, 80r)): as they state it, or as their feed and outlet rows give it where they state only
// the rows.
struct BoardCase {
    int level, size;
    eng::Point feedPipe, valve, burstPipe, outletPipe, needle;
};

const std::vector<BoardCase> kBoards = {
    {99, 7, {-80, 0}, {-200, -80}, {-200, -160}, {560, 80}, {640, -8}},
    {100, 8, {-80, 560}, {-200, 480}, {-200, 400}, {640, 160}, {720, 72}},
    {101, 8, {-80, 0}, {-200, -80}, {-200, -160}, {640, 560}, {720, 472}},
    {102, 8, {-80, 0}, {-200, -80}, {-200, -160}, {640, 0}, {720, -88}},
    {103, 8, {-80, 0}, {-200, -80}, {-200, -160}, {640, 480}, {720, 392}},
    {104, 8, {-80, 160}, {-200, 80}, {-200, 0}, {640, 560}, {720, 472}},
    {105, 8, {-80, 560}, {-200, 480}, {-200, 400}, {640, 320}, {720, 232}},
};

void PrintTo(const BoardCase& c, std::ostream* os) { *os << "level " << c.level; }

class Levels99To105Board : public ::testing::TestWithParam<BoardCase> {};

TEST_P(Levels99To105Board, CentredWithItsNetworkWhereTheLevelPutsItAndOnlyItsOwnFlags) {
    const auto& c = GetParam();
    LevelHarness lh;
    lh.add(layoutFile(c.level));
    auto& s = lh.enter(levelName(c.level));
    const auto tiles = static_cast<size_t>(c.size * c.size);
    ASSERT_EQ(tiles, s.board.tiles.size());
    const auto last = tiles - 1, lastInRow = static_cast<size_t>(c.size - 1);
    EXPECT_EQ(80.0 * (c.size - 1), s.board.tiles[last]->x);
    EXPECT_EQ(80.0 * (c.size - 1), s.board.tiles[last]->y);
    EXPECT_EQ(80.0 * (c.size - 1), s.board.tiles[lastInRow]->x);
    EXPECT_EQ(0, s.board.tiles[lastInRow]->y);
    // The grid's centre on the screen's centre, between tiles when the board is even.
    const auto first = lh.centreOf(*s.board.tiles.front()), end = lh.centreOf(*s.board.tiles[last]);
    EXPECT_DOUBLE_EQ(lh.e().W() / 2, (first.x + end.x) / 2);
    EXPECT_DOUBLE_EQ(lh.e().H() / 2, (first.y + end.y) / 2);

    expectAt(c.feedPipe, boardPos(*s.network.feed->children().front()), "feed run's first pipe");
    expectAt(c.valve, boardPos(*s.network.valve()), "valve");
    expectAt(c.valve, boardPos(imageAt(*s.network.feed, 2)), "valve seat");
    EXPECT_EQ("k", letterOf(imageAt(*s.network.feed, 2)));
    expectAt(c.burstPipe, boardPos(*s.network.burstPipe()), "burst pipe");
    expectAt(c.outletPipe, boardPos(*s.network.outlet->children().front()), "outlet run's first pipe");
    expectAt(c.needle, boardPos(*s.network.needle()), "pressure needle");
    EXPECT_EQ(c.level == 105 ? 15u : 14u, s.network.feed->numChildren());
    EXPECT_EQ(19u, s.network.outlet->numChildren());
    EXPECT_EQ(c.level == 104 ? 1u : 0u, s.network.extra.size());

    // Level 104 alone frames its board fainter and reports its minimum moves; the others print
    // nothing; every other flag at its default, the FAILED panel's menu included.
    const auto& f = s.layout.flags;
    EXPECT_EQ(c.level == 104 ? std::vector<std::string>{"minimum_moves_report"} : std::vector<std::string>{}, f.consolePrintouts);
    EXPECT_EQ(c.level == 104 ? 0.8 : 0.877, f.frameAlpha);
    EXPECT_FALSE(f.tutorial);
    EXPECT_FALSE(f.timeSourceMs);
    EXPECT_FALSE(f.nextTarget);
    EXPECT_FALSE(f.failedMenuChapter);
    EXPECT_EQ(0.5888, f.backdropAlpha);
}

INSTANTIATE_TEST_SUITE_P(Levels99To105, Levels99To105Board, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<BoardCase>& i) { return levelName(i.param.level); });

// Level 102's outlet leaves its top row: the gauge stands level with the valve, one row above the
// top row and 360 above the board's centre, and the drain runs down beside the right edge.
TEST(Levels99To105, Level102DrainsFromItsTopRowWithTheGaugeLevelWithTheValve) {
    LevelHarness lh;
    lh.add(layoutFile(102));
    auto& s = lh.enter("gra_102");
    struct Piece {
        const char* letter;
        double x, y;
    };
    std::vector<Piece> want = {{"i", 640, 0}, {"g", 720, 0}, {"e", 800, 0}, {"b2", 720, -80}, {"a_wskazowka", 720, -88}};
    for (double y = 80; y <= 560; y += 80) want.push_back({"i", 800, y});
    want.push_back({"n", 800, 620});
    for (double y = 700; y <= 1100; y += 80) want.push_back({"i", 800, y});
    ASSERT_EQ(want.size(), s.network.outlet->numChildren());
    for (size_t i = 0; i < want.size(); ++i) {
        const auto& p = imageAt(*s.network.outlet, i);
        EXPECT_EQ(want[i].letter, letterOf(p)) << "piece " << i;
        expectAt({want[i].x, want[i].y}, boardPos(p), "outlet piece " + std::to_string(i));
    }
    const double centreY = (s.board.tiles.front()->y + s.board.tiles.back()->y) / 2;
    EXPECT_EQ(280, centreY);
    EXPECT_EQ(centreY - 360, boardPos(*s.network.valve()).y);
    EXPECT_EQ(boardPos(*s.network.valve()).y, boardPos(imageAt(*s.network.outlet, 3)).y);
}

// Tiles whose accepted sets the levels single out, tapped four times from the start: whether each
// counts as right at the start and after each tap.
TEST(Levels99To105, SingledOutTilesAreRightAtTheirStoredValuesOnly) {
    struct Case {
        int level, tile;
        std::vector<bool> right;  // at the start and after taps 1 to 4
    };
    const std::vector<Case> cases = {
        {99, 4, {false, true, false, false, false}},   // `l` at 270, right at 0 only, not at 180
        {99, 40, {false, true, false, false, false}},  // `l` at 90, right at 180 only, not at 0
        {99, 15, {true, true, true, true, true}},      // a cross: every tap a move, never wrong
        {99, 3, {true, false, true, false, true}},     // a straight right at the start: again after two
        {99, 6, {true, false, false, false, true}},    // the cap right at the start: again after four
        {100, 22, {true, true, true, true, true}},     // the cross of level 100
        {101, 1, {false, false, false, true, false}},  // `l` at 90, right at 0 only: three taps
        {101, 43, {true, false, false, false, true}},  // `r` starting at its only accepted value
        {101, 35, {true, false, true, false, true}},   // `i` starting at 270, which is accepted
        {104, 10, {false, true, false, false, false}}, // `l` at 90, right at 180 only
        {104, 16, {true, false, false, false, true}},  // `l` at 0, right at 0 only, not at 180
        {105, 39, {true, false, false, false, true}},  // `l` ending the outlet's row, right at 0 only
        {105, 34, {true, true, true, true, true}},     // the `p` cross starting at 180
    };
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", tile " + std::to_string(c.tile));
        LevelHarness lh;
        lh.add(layoutFile(c.level));
        auto& s = lh.enter(levelName(c.level));
        const auto tile = static_cast<size_t>(c.tile);
        const int others = Turning::countRight(s) - (c.right[0] ? 1 : 0);
        for (size_t k = 1; k < c.right.size(); ++k) {
            lh.moves(s, 1, tile);
            EXPECT_EQ(others + (c.right[k] ? 1 : 0), Turning::countRight(s)) << "after tap " << k;
        }
        EXPECT_EQ(4, s.moves.count);
    }
}

// Level 104 frames its board at 0.8 through play, a pause and its resume; the win and the loss set
// every piece to 0. Level 105 keeps the default.
TEST(Levels99To105, FrameAlphaHoldsThroughPlayUntilTheWinOrTheLoss) {
    for (auto [n, alpha] : {std::pair{104, 0.8}, std::pair{105, 0.877}}) {
        SCOPED_TRACE("level " + std::to_string(n));
        auto frameAt = [](const LevelState& s, double a) {
            ASSERT_EQ(32u, s.board.frame.size()) << "2 x (8 + 8) pieces";
            for (size_t i = 0; i < s.board.frame.size(); ++i) EXPECT_EQ(a, s.board.frame[i]->alpha) << "piece " << i;
        };
        LevelHarness lh;
        lh.stubTargets();
        lh.add(layoutFile(n));
        auto& won = lh.enter(levelName(n));
        frameAt(won, alpha);
        lh.moves(won, 2, 0);
        lh.tapObject(*won.pauseButton);
        lh.tapObject(*lh.h().find("paused_resume"));
        lh.h().stepMs(300);
        frameAt(won, alpha);
        lh.moves(won, 2, 0);
        lh.solve(won);
        frameAt(won, alpha);
        lh.tapObject(*won.network.valve());
        ASSERT_TRUE(won.win.started);
        frameAt(won, 0);

        lh.scenes().gotoScene("menu_wybierz_poziom_7");
        lh.h().step();
        auto& lost = lh.enter(levelName(n));
        frameAt(lost, alpha);
        lh.stepTo(360000);
        ASSERT_TRUE(lost.loss.started);
        frameAt(lost, 0);
    }
}

// Level 104's run stands in column 7 above the board, a group of its own after the outlet run and
// before the frame: the coupling eight tile heights above row 0, then seven straights down to the
// one just over tile (row 0, col 7), whose upward opening it meets.
TEST(Levels99To105, Level104RunStandsAboveItsLastColumn) {
    LevelHarness lh;
    lh.add(layoutFile(104));
    auto& s = lh.enter("gra_104");
    ASSERT_EQ(1u, s.network.extra.size());
    const auto& run = *s.network.extra[0];
    const auto& board = *s.board.group;
    EXPECT_LT(board.indexOf(s.network.outlet.get()), board.indexOf(&run));
    EXPECT_LT(board.indexOf(&run), board.indexOf(s.board.frame.front().get()));
    EXPECT_EQ(560, run.x);
    EXPECT_EQ(-640, run.y);
    ASSERT_EQ(8u, run.numChildren());
    for (size_t k = 0; k < 8; ++k) {
        const auto& p = imageAt(run, k);
        EXPECT_EQ(k == 0 ? "n" : "i", letterOf(p)) << "piece " << k;
        EXPECT_EQ(90, p.rotation) << "piece " << k;
        EXPECT_EQ(80, p.width) << "piece " << k;
        EXPECT_EQ(80, p.height) << "piece " << k;
        expectAt({560, -640 + 80.0 * static_cast<double>(k)}, boardPos(p), "piece " + std::to_string(k));
    }
    const auto tile = lh.centreOf(*s.board.tiles[7]), end = lh.centreOf(*run.children().back());
    EXPECT_DOUBLE_EQ(tile.x, end.x);
    EXPECT_DOUBLE_EQ(tile.y - 80, end.y);
    EXPECT_EQ("r", letterOf(*s.board.tiles[7]));
    EXPECT_EQ(90, s.board.tiles[7]->rotation) << "its upward opening at the start";
}

// The run is drawn only: in the real game, with the board dragged down to its limit, a tap on
// each of its pieces that shows turns nothing and counts no move; the run moves with the board.
TEST(Levels99To105, Level104RunAnswersNoTapAndMovesWithTheBoard) {
    auto game = gameOn(104);
    Game& g = *game;
    LevelState* s = shown(g, 104);
    ASSERT_NE(nullptr, s);
    auto& run = *s->network.extra[0];
    const auto tileBefore = centreOf(*s->board.tiles[7]);
    const auto pieceBefore = centreOf(*run.children().back());
    dragBoardTo(g, *s, -kDragLimit, kDragLimit);
    const auto tileAfter = centreOf(*s->board.tiles[7]);
    EXPECT_EQ(kDragLimit, tileAfter.y - tileBefore.y);
    EXPECT_DOUBLE_EQ(tileAfter.x - tileBefore.x, centreOf(*run.children().back()).x - pieceBefore.x);
    EXPECT_DOUBLE_EQ(tileAfter.y - tileBefore.y, centreOf(*run.children().back()).y - pieceBefore.y);

    const auto rotations = s->board.rotations;
    int tapped = 0;
    for (auto& piece : run.children()) {
        const auto at = centreOf(*piece);
        if (at.y < s->bar->height || at.y > g.engine().H()) continue;
        g.h->tapObject(*piece);
        g.h->stepMs(300);
        EXPECT_EQ(90, piece->rotation);
        ++tapped;
    }
    EXPECT_GE(tapped, 1) << "the run's lower end shows over the board";
    EXPECT_EQ(0, s->moves.count);
    EXPECT_EQ(rotations, s->board.rotations);
}

// Without the lines of start-up's advert set-up, which asks for an interstitial every 4000 ms
// whatever scene shows (and no load succeeds in these games): its retry line and the six lines of
// each failed load's event.
std::vector<std::string> withoutAdvertRequests(const std::vector<std::string>& lines) {
    const std::vector<std::string> failedLoad = {"true", "adsRequest", "house", "no fill", "interstitial", ""};
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size();) {
        if (lines[i] == "error loading interstitial trying again...") {
            ++i;
        } else if (i + failedLoad.size() <= lines.size() &&
                   std::equal(failedLoad.begin(), failedLoad.end(), lines.begin() + static_cast<long>(i))) {
            i += failedLoad.size();
        } else {
            out.push_back(lines[i++]);
        }
    }
    return out;
}

const std::vector<std::string> kReport = {"KONIEC *******************", "ILOSC RUR: 64", "MINIMALNA LICZBA RUCHOW: 85"};

// The whole console of level 104 in the real game: entered from level 103's next-level button, it
// prints the report's three lines once at create, before any tap and with the counter at 0, and
// nothing more through a win. Each retry builds it anew and prints them again, after the restart
// scene's line naming the level, with the fewest moves from the start rotations whatever the board
// was left at.
TEST(Levels99To105, Level104ReportsItsMinimumMovesAtEveryBuild) {
    auto game = gameOn(103);
    Game& g = *game;
    ASSERT_NE(nullptr, shown(g, 103));
    std::vector<std::string> entering;
    ASSERT_NO_FATAL_FAILURE(winAndGoOn(g, 103, "gra_104", &entering));
    LevelState* s = levelOn(g, 104);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(kReport, withoutAdvertRequests(entering));
    EXPECT_EQ(0, s->moves.count);
    EXPECT_EQ(12, Turning::countRight(*s));

    auto& console = g.h->console();
    size_t before = console.size();
    auto since = [&] {
        return withoutAdvertRequests(std::vector<std::string>(console.begin() + static_cast<long>(before), console.end()));
    };
    solveInView(g, *s);
    ASSERT_NO_FATAL_FAILURE(winInView(g, *s));
    EXPECT_EQ(85, s->moves.count);
    EXPECT_EQ(std::vector<std::string>{}, since()) << "nothing more through the win";

    std::vector<std::string> again = {"gra_104"};
    again.insert(again.end(), kReport.begin(), kReport.end());
    before = console.size();
    g.h->tapObject(*g.h->find("complete_retry"));
    s = shown(g, 104);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(again, since()) << "retried from the COMPLETE! panel";
    EXPECT_EQ(0, s->moves.count);

    for (size_t i : {0u, 1u, 2u}) tapsInView(g, *s, i, 1);
    g.h->tapObject(*s->pauseButton);
    before = console.size();
    g.h->tapObject(*g.h->find("paused_retry"));
    s = shown(g, 104);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(again, since()) << "retried from the PAUSED panel after three taps";
    EXPECT_EQ(0, s->moves.count);
}

// Level 105's feed run: the straight inserted at position 5 stands at the burst pipe's size,
// rotation and place, right after it and before the supply pipe; it takes the next running key,
// and 1002 stays with the burst pipe under it.
TEST(Levels99To105, Level105DrawsAStraightOverItsBurstPipe) {
    LevelHarness lh;
    lh.add(layoutFile(105));
    auto& s = lh.enter("gra_105");
    const auto& feed = *s.network.feed;
    ASSERT_EQ(15u, feed.numChildren());
    const auto& burst = imageAt(feed, 4);
    const auto& over = imageAt(feed, 5);
    EXPECT_EQ(s.network.burstPipe().get(), &burst);
    EXPECT_EQ(kBurstPipeKey, burst.fields.at("key"));
    EXPECT_EQ("i", letterOf(over));
    for (const eng::Image* p : {&burst, &over}) {
        EXPECT_EQ(-200, p->x);
        EXPECT_EQ(-160, p->y);
        EXPECT_EQ(90, p->rotation);
        EXPECT_EQ(80, p->width);
        EXPECT_EQ(80, p->height);
    }
    // Running keys in drawing order: 0 to 2 before the valve, 3 for the straight, 4 to 12 for the
    // supply pipe (its pieces now 6 to 14), then 13 to 30 for the outlet run.
    EXPECT_EQ(3, over.fields.at("key"));
    EXPECT_EQ(31, expectRunningKeys(s.network, {&feed, s.network.outlet.get()}));
    for (size_t i = 6; i < 15; ++i) EXPECT_EQ(-200, imageAt(feed, i).x) << "piece " << i;
    EXPECT_EQ(-240, imageAt(feed, 6).y);
    EXPECT_EQ(-800, imageAt(feed, 14).y);
}

// The loss of level 105 in the real scene: the burst frames play in the burst pipe's picture
// beneath the straight, which keeps its own picture, and every steam puff is drawn over it at the
// burst pipe's place.
TEST(Levels99To105, Level105BurstsBeneathTheStraightAndSteamsOverIt) {
    LevelHarness lh;
    lh.stubTargets();
    lh.add(layoutFile(105));
    auto& s = lh.enter("gra_105");
    auto& feed = *s.network.feed;
    const auto burst = s.network.burstPipe();
    const auto over = std::dynamic_pointer_cast<eng::Image>(feed.children()[5]);
    ASSERT_NE(nullptr, over);
    const std::string straight = over->file();
    lh.stepTo(360000 - 17);
    EXPECT_FALSE(s.loss.started);
    lh.stepTo(360000);
    ASSERT_TRUE(s.loss.started);
    for (int frame = 1; frame <= 6; ++frame) {
        SCOPED_TRACE("bum_" + std::to_string(frame));
        const std::string want = pipePicture(1, "bum_" + std::to_string(frame));
        ASSERT_TRUE(lh.h().stepUntil([&] { return burst->file() == want; }, 600));
        EXPECT_LT(feed.indexOf(burst.get()), feed.indexOf(over.get()));
        EXPECT_EQ(straight, over->file());
        EXPECT_TRUE(over->isVisible);
        EXPECT_EQ(1, over->alpha);
    }
    lh.h().stepMs(1000);
    ASSERT_GE(s.loss.puffsHeld(), 10u);
    for (auto& puff : s.loss.pool) {
        if (!puff) continue;
        EXPECT_EQ(&feed, puff->parent());
        EXPECT_GT(feed.indexOf(puff.get()), feed.indexOf(over.get()));
        EXPECT_EQ(burst->x, puff->x);
        EXPECT_EQ(burst->y, puff->y);
    }
    EXPECT_EQ(straight, over->file());
    lh.h().stepMs(kFloodMs);
    EXPECT_TRUE(s.panels.failed.group->isVisible);
}

class Levels99To105Play : public LevelBatchPlay {
protected:
    // Moves beyond the fewest that keep the solved board solved: on a cross where the level has
    // one, otherwise two at a time on a straight that is right at two opposite rotations.
    void spend(LevelState& s, int spare) {
        const auto& acc = s.layout.accepted;
        auto tileWith = [&](size_t distinct) {
            for (size_t i = 0; i < acc.size(); ++i)
                if (std::set<int>(acc[i].begin(), acc[i].end()).size() == distinct) return i;
            return acc.size();
        };
        const size_t cross = tileWith(4);
        if (cross < acc.size()) return lh.moves(s, spare, cross);
        ASSERT_EQ(0, spare % 2) << "a board without a cross is won with the parity of its fewest moves";
        lh.moves(s, spare, tileWith(2));
    }
};

// Row 99: three stars up to 80 moves, two below 92; rows 100 and 101: up to 92, below 108; rows
// 102 to 105: up to 92, below 112. Level 104 has no cross, so its wins take an odd count.
TEST_F(Levels99To105Play, StarBandsOfTheRows) {
    const struct {
        int level, moves, stars;
    } cases[] = {
        {99, 54, 3}, {99, 80, 3}, {99, 81, 2}, {99, 91, 2}, {99, 92, 1},
        {100, 86, 3}, {100, 92, 3}, {100, 93, 2}, {100, 107, 2}, {100, 108, 1},
        {104, 85, 3}, {104, 91, 3}, {104, 93, 2}, {104, 111, 2}, {104, 113, 1},
        {105, 66, 3}, {105, 92, 3}, {105, 93, 2}, {105, 111, 2}, {105, 112, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.moves) + " moves");
        auto& s = level(c.level);
        lh.solve(s);
        spend(s, c.moves - static_cast<int>(s.moves.count));
        ASSERT_EQ(c.moves, s.moves.count);
        lh.tapObject(*s.network.valve());
        ASSERT_TRUE(s.win.started);
        lh.h().stepMs(kWinTurnMs + 100);
        EXPECT_EQ(c.stars, s.win.stars);
        EXPECT_EQ(starPicture(c.stars), s.panels.stars->file());
        leave("menu_wybierz_poziom_7");
    }
}

// Five minutes on level 99's time counter, six on the others'; every panel's menu opens the
// chapter 7 screen, the FAILED panel's too, though no layout names a chapter for it.
TEST_F(Levels99To105Play, TimeLimitsAndEveryMenuOpensChapterSeven) {
    expectTimeLimitAndEveryMenuOpening(99, 300000, "menu_wybierz_poziom_7");
    for (int n : {100, 104, 105}) expectTimeLimitAndEveryMenuOpening(n, 360000, "menu_wybierz_poziom_7");
}

// From level 99 through the next-level buttons into chapter 8 in the real game: the "POTEM" of
// rows 100 and 105 is no advert break, and level 105 opens gra_106, passing it nothing. Level 105
// is won with 67 moves (one spare tap on its cross): three stars on its panel, two on the chapter
// 7 screen, which rates it by its own bounds (83 and 66); the others, won in their fewest moves,
// get three there. Its completion lights the screen's forward arrow, which a touch turns to the
// chapter 8 screen, and the start screen's valve now opens chapter 8.
TEST(Levels99To105, NextLevelButtonsLeadFromNinetyNineIntoChapterEight) {
    auto game = gameOn(99);
    Game& g = *game;
    auto& scenes = g.engine().scenes();
    winChain(g, 99, 105, {{105, 34}});
    EXPECT_EQ(67, json::parse(g.data.read("baza_danych.json"))["ruchy_"][104]);

    ASSERT_TRUE(scenes.gotoScene("menu_wybierz_poziom_7"));
    ASSERT_TRUE(g.settle("menu_wybierz_poziom_7"));
    auto file = [&](const std::string& n) { return dynamic_cast<eng::Image&>(*g.h->find(n)).file(); };
    for (int k = 9; k <= 14; ++k) EXPECT_EQ("zasoby/gwiazdki_3.png", file("stars_" + std::to_string(k))) << k;
    EXPECT_EQ("zasoby/gwiazdki_2.png", file("stars_15"));
    EXPECT_EQ("zasoby/rura_1_c_w.png", file("junction_15")) << "level 105 filled with water";
    auto& arrow = *g.h->find("arrow_next");
    const auto at = centreOf(arrow);
    g.h->touch(eng::TouchPhase::Began, at.x, at.y);
    g.h->touch(eng::TouchPhase::Ended, at.x, at.y);
    EXPECT_TRUE(g.settle("menu_wybierz_poziom_8", 2000));

    ASSERT_TRUE(scenes.gotoScene("menu_ekran_start"));
    ASSERT_TRUE(g.settle("menu_ekran_start"));
    g.h->tapObject(*g.h->find("start_valve"));
    EXPECT_TRUE(g.settle("menu_wybierz_poziom_8", 5000));
}

// Level 104 solved, the batch's most unusual board: fed in row 2, drained from row 7, its frame at
// 0.8 and its run coming down to the top of column 7. The board dragged down and left to bring
// the run's end and the frame's top right corner into view; then right for the feed, the valve
// caught mid-blink. Level 105 left to time out, the board dragged right and up to its feed: the
// burst frames showing round the straight over them, then the steam over both. Written to
// <build>/shots/.
TEST(Levels99To105, ScreenshotsOfLevel104SolvedAndLevel105Bursting) {
    {
        auto game = gameOn(104);
        Game& g = *game;
        LevelState* s = shown(g, 104);
        ASSERT_NE(nullptr, s);
        solveInView(g, *s);
        ASSERT_EQ(Turning::tileCount(*s), Turning::countRight(*s));
        dragBoardTo(g, *s, -kDragLimit, kDragLimit);
        takeShot(*g.h, "level_104_solved_run_above.png");
        dragBoardTo(g, *s, kDragLimit, 0);
        g.h->stepUntil([&] { return valveExposure(*s) > 2; }, 3000);
        takeShot(*g.h, "level_104_solved_feed.png");
    }
    auto game = gameOn(105);
    Game& g = *game;
    LevelState* s = shown(g, 105);
    ASSERT_NE(nullptr, s);
    dragBoardTo(g, *s, kDragLimit, -kDragLimit / 2);
    ASSERT_TRUE(g.h->stepUntil([&] { return s->loss.started; }, 370000));
    ASSERT_TRUE(g.h->stepUntil([&] { return s->network.burstPipe()->file() == pipePicture(1, "bum_4"); }, 3000));
    takeShot(*g.h, "level_105_bursting_under_its_straight.png");
    ASSERT_TRUE(g.h->stepUntil([&] { return s->loss.puffsHeld() >= 15; }, 3000));
    takeShot(*g.h, "level_105_steam_over_its_straight.png");
}

}  // namespace
}  // namespace tarnvik::test
