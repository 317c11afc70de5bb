// What levels 114 to 120 add to the level scene, from their layout files: the 8 x 8 boards of the
// second half of chapter 8 with a second straight inserted over the burst pipe (the burst frames
// play beneath it, the steam rises over it), levels that print nothing but level 120's minimum-moves
// report at every build, tiles right at their stored values only, the six-minute limit with every
// menu to chapter 8 and the star bands of rows 114 to 120, and the way from level 113 through
// level 120 back to the chapter 8 screen.
#include <algorithm>
#include <map>

#include "level/loss.h"
#include "level/turning.h"
#include "level/win.h"
#include "level_fixture.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

std::string sceneOf(int n) { return "gra_" + std::to_string(n); }

// True when `a` is drawn beneath `b`: earlier in the drawing order of the display tree.
bool drawnBeneath(const eng::Object& a, const eng::Object& b) {
    auto chain = [](const eng::Object& o) {
        std::vector<const eng::Object*> c;
        for (const eng::Object* p = &o; p; p = p->parent()) c.push_back(p);
        std::reverse(c.begin(), c.end());
        return c;
    };
    const auto ca = chain(a), cb = chain(b);
    size_t k = 0;
    while (k < ca.size() && k < cb.size() && ca[k] == cb[k]) ++k;
    if (k == 0 || k == ca.size() || k == cb.size()) return false;  // apart, or one holds the other
    const eng::Group& common = *ca[k]->parent();
    return common.indexOf(ca[k]) < common.indexOf(cb[k]);
}

// The real game headed for level n, with an advert service that answers no request while the test
// runs, so that start-up's advert listener prints nothing.
std::unique_ptr<Game> quietGameOn(int n) {
    auto g = gameOn(n);
    EXPECT_EQ(0, g->engine().ads().loadRequests()) << "no request is under way with another script";
    g->engine().ads().script.loadSucceeds = true;
    g->engine().ads().script.loadDelayMs = 1e9;
    return g;
}

// The console lines of a quiet game from line `first` on, but for start-up's advert retry, which
// prints its line every 4000 ms while no advert is loaded: what the scenes print.
std::vector<std::string> scenesPrinted(const std::vector<std::string>& lines, size_t first = 0) {
    std::vector<std::string> out;
    for (size_t k = first; k < lines.size(); ++k)
        if (lines[k] != "error loading interstitial trying again...") out.push_back(lines[k]);
    return out;
}

// The minimum-moves report level 120's Part gives: all 64 tiles matched in 70 turns.
const std::vector<std::string> kLevel120Report = {"KONIEC *******************", "ILOSC RUR: 64", "MINIMALNA LICZBA RUCHOW: 70"};

struct BoardCase {
    int level, feedRow, outletRow;
};
// As the levels describe them in words.
const BoardCase kBoards[] = {{114, 0, 7}, {115, 0, 7}, {116, 0, 7}, {117, 0, 7}, {118, 2, 0}, {119, 0, 7}, {120, 3, 0}};
void PrintTo(const BoardCase& c, std::ostream* os) { *os << "level " << c.level; }

class Levels114To120Board : public ::testing::TestWithParam<BoardCase> {};

// The feed run as the levels draw it, in board coordinates: the standard run with one straight put
// in at position 5, on the burst pipe's place and made right after it, which takes the next running
// key like any piece without a key of its own.
TEST_P(Levels114To120Board, FeedRunCarriesASecondStraightOverTheBurstPipe) {
    const auto& c = GetParam();
    LevelHarness lh;
    lh.add(layoutFile(c.level));
    auto& s = lh.enter(sceneOf(c.level));
    ASSERT_EQ(64u, s.board.tiles.size());
    const auto first = lh.centreOf(*s.board.tiles.front()), last = lh.centreOf(*s.board.tiles.back());
    EXPECT_DOUBLE_EQ(lh.e().W() / 2, (first.x + last.x) / 2);
    EXPECT_DOUBLE_EQ(lh.e().H() / 2, (first.y + last.y) / 2);

    struct Piece {
        std::string letter;
        double x, y, rotation;
    };
    std::vector<Piece> feed = {{"i", -80, 0, 180},   {"zasilanie_silnik", -200, 40, 0}, {"k", -200, -80, 90},
                               {"j", -200, -80, 90}, {"i", -200, -160, 90},             {"i", -200, -160, 90}};
    for (int k = 0; k < 7; ++k) feed.push_back({"i", -200, -240.0 - 80 * k, 90});
    feed.push_back({"i", -200, -720, 90});
    feed.push_back({"i", -200, -800, 90});
    const double fy = 80.0 * c.feedRow;
    const auto& pieces = s.network.feed->children();
    ASSERT_EQ(feed.size(), pieces.size());
    for (size_t k = 0; k < feed.size(); ++k) {
        SCOPED_TRACE("feed piece " + std::to_string(k));
        const auto& img = dynamic_cast<const eng::Image&>(*pieces[k]);
        EXPECT_EQ(feed[k].letter, letterOf(img));
        EXPECT_EQ(feed[k].x, boardPos(img).x);
        EXPECT_EQ(feed[k].y + fy, boardPos(img).y);
        EXPECT_EQ(feed[k].rotation, img.rotation);
        EXPECT_EQ(feed[k].letter == "zasilanie_silnik" ? 160 : 80, img.width);
    }
    EXPECT_EQ(pieces[3].get(), s.network.valve().get());
    EXPECT_EQ(pieces[4].get(), s.network.burstPipe().get());
    EXPECT_TRUE(drawnBeneath(*s.network.burstPipe(), *pieces[5]));

    // The outlet run is the standard one, its first pipe against the right of its row's last tile.
    ASSERT_EQ(19u, s.network.outlet->numChildren());
    const auto& outletPipe = *s.network.outlet->children().front();
    EXPECT_EQ(640, boardPos(outletPipe).x);
    EXPECT_EQ(80.0 * c.outletRow, boardPos(outletPipe).y);
    EXPECT_EQ(15 + 19 - 3, expectRunningKeys(s.network, {s.network.feed.get(), s.network.outlet.get()}));
    EXPECT_EQ(15u + 19u, s.network.table.size());
    EXPECT_TRUE(s.network.extra.empty());

    // Only level 120 leads elsewhere than the next level and prints; every other flag keeps its
    // default, the FAILED panel's menu included.
    const auto& f = s.layout.flags;
    if (c.level == 120) {
        EXPECT_EQ(std::optional<std::string>("menu_wybierz_poziom_8"), f.nextTarget);
        EXPECT_EQ(std::vector<std::string>{"minimum_moves_report"}, f.consolePrintouts);
    } else {
        EXPECT_FALSE(f.nextTarget);
        EXPECT_TRUE(f.consolePrintouts.empty());
    }
    EXPECT_FALSE(f.tutorial);
    EXPECT_FALSE(f.timeSourceMs);
    EXPECT_FALSE(f.failedMenuChapter);
    EXPECT_EQ(0.877, f.frameAlpha);
    EXPECT_EQ(0.5888, f.backdropAlpha);

    const auto& row = dane_flash().dane[static_cast<size_t>(c.level)];
    EXPECT_EQ(92, row.three_star_moves);
    EXPECT_EQ(112, row.two_star_moves);
    EXPECT_EQ(360000, row.time_limit_ms);
    EXPECT_EQ("NIE", row.advert_flag);
}

INSTANTIATE_TEST_SUITE_P(Levels114To120, Levels114To120Board, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<BoardCase>& i) { return sceneOf(i.param.level); });

// When the six minutes have run out: each burst frame shows on the burst pipe beneath the inserted
// straight, which keeps its picture; the steam puffs rise at the burst pipe's place over it; the
// FAILED panel opens 450 + 5 x 500 + 5000 ms after the time ran out. Levels 114 and 120, fed at
// rows 0 and 3.
TEST(Levels114To120, BurstPlaysBeneathTheInsertedStraightAndSteamRisesOverIt) {
    for (int n : {114, 120}) {
        SCOPED_TRACE("level " + std::to_string(n));
        LevelHarness lh;
        lh.stubTargets();
        lh.add(layoutFile(n));
        auto& s = lh.enter(sceneOf(n));
        const auto burst = s.network.burstPipe();
        const auto& straight = *s.network.feed->children().at(5);
        const auto& straightImg = dynamic_cast<const eng::Image&>(straight);
        const double limit = 360000;
        lh.stepTo(limit);
        ASSERT_TRUE(s.loss.started);
        for (int frame = 1; frame <= 6; ++frame) {
            SCOPED_TRACE("burst frame " + std::to_string(frame));
            lh.stepTo(limit + kFirstBurstMs + kBurstFrameMs * (frame - 1) + 100);
            EXPECT_EQ(pipePicture(1, "bum_" + std::to_string(frame)), burst->file());
            EXPECT_EQ(pipePicture(1, "i"), straightImg.file());
            EXPECT_EQ(boardPos(*burst).x, boardPos(straight).x);
            EXPECT_EQ(boardPos(*burst).y, boardPos(straight).y);
            EXPECT_TRUE(drawnBeneath(*burst, straight));
        }
        lh.stepTo(limit + kFirstBurstMs + 5 * kBurstFrameMs + 500);
        ASSERT_GT(s.loss.puffsHeld(), 0u);
        for (auto& puff : s.loss.pool)
            if (puff) {
                EXPECT_TRUE(drawnBeneath(straight, *puff));
                EXPECT_EQ(boardPos(*burst).x, boardPos(*puff).x);
                EXPECT_EQ(boardPos(*burst).y, boardPos(*puff).y);
            }
        if (n == 120) {
            // The board dragged right and down as far as it goes, for the burst pipe above the feed.
            const double W = lh.e().W(), H = lh.e().H();
            lh.h().drag(10, 10, W - 10, H - 10, 200);
            lh.h().step();
            takeShot(lh.h(), "level_120_steam_over_the_inserted_straight.png");
        }
        const double opens = limit + kFirstBurstMs + 5 * kBurstFrameMs + kFloodMs;
        lh.stepTo(opens - 50);
        EXPECT_FALSE(s.panels.failed.group->isVisible);
        lh.stepTo(opens + 50);
        EXPECT_TRUE(s.panels.failed.group->isVisible);
    }
}

// From create through a whole win, levels 114 to 119 print nothing, not even the frame logging of
// the board's right edge; level 120 prints its minimum-moves report and nothing else (that it comes
// at create shows where the level is entered, below).
TEST(Levels114To120, OnlyLevel120PrintsAndOnlyItsReport) {
    for (int n = 114; n <= 120; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        EXPECT_EQ(n == 120 ? kLevel120Report : std::vector<std::string>{}, consoleThroughAWin(n));
    }
}

// Tiles that the levels single out, tapped four times from the start: whether each counts as right
// at the start and after each tap.
TEST(Levels114To120, SingledOutTilesAreRightAtTheirStoredValuesOnly) {
    struct Case {
        int level, tile;
        std::vector<bool> right;  // at the start and after taps 1 to 4
    };
    const std::vector<Case> cases = {
        {114, 63, {true, false, false, false, true}},   // `l` right at 0 only: not at 180
        {114, 42, {true, true, true, true, true}},      // a cross, right whatever its rotation
        {115, 32, {false, true, false, false, false}},  // `l` at 270, right at 0 only
        {116, 3, {false, true, false, true, false}},    // `m` at 270, right at 0 and at 180
        {117, 48, {true, false, false, false, true}},   // `l` that starts right at 270: not at 90
        {120, 25, {false, false, false, true, false}},  // `l` at 90, right at 0 only: not at 180
        {120, 55, {false, true, false, false, false}},  // `l` at 180, right at 270 only: not at 90
    };
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", tile " + std::to_string(c.tile));
        expectRightThroughFourTaps(c.level, c.tile, c.right);
    }
}

class Levels114To120Play : public LevelBatchPlay {};

// Six minutes on the time counter, and every panel's menu opens the chapter 8 screen, the FAILED
// panel's too, though no layout names a chapter for it.
TEST_F(Levels114To120Play, SixMinutesAndEveryMenuOpensChapterEight) {
    for (int n : {114, 117, 120}) expectTimeLimitAndEveryMenuOpening(n, 360000, "menu_wybierz_poziom_8");
}

// Rows 114 to 120: three stars up to 92 moves, two from 93 to 111, one from 112; on level 114 a
// cross (tile 42) takes the moves past the fewest 58 without unsolving the board.
TEST_F(Levels114To120Play, StarBandsOfTheRows) {
    const struct {
        int spare, stars;
    } cases[] = {{0, 3}, {34, 3}, {35, 2}, {53, 2}, {54, 1}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(58 + c.spare) + " moves");
        ASSERT_NO_FATAL_FAILURE(expectStarsOfAWinIn(lh, level(114), 58 + c.spare, 42, c.stars));
        leave("menu_wybierz_poziom_8");
    }
}

// From level 113's next-level button through levels 114 to 120 and on to the chapter 8 screen in
// the real game, each level won in its fewest moves: no advert break on the way, level 120 writes only
// its report while it comes in and nothing of its own after, and its next-level button leads back
// to the chapter 8 screen. That screen rates levels 114 and 115 by bounds of its own (two stars for
// 58 moves, three for 60) and draws level 120's outlet pipes filled.
TEST(Levels114To120, NextLevelButtonsLeadFrom113ThroughTheLastLevelBackToChapterEight) {
    auto game = quietGameOn(113);
    Game& g = *game;
    ASSERT_TRUE(g.settle("gra_113"));
    std::vector<std::string> entering120;
    for (int n = 113; n <= 119; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        ASSERT_NO_FATAL_FAILURE(winAndGoOn(g, n, sceneOf(n + 1), n == 119 ? &entering120 : nullptr));
    }
    EXPECT_EQ(kLevel120Report, scenesPrinted(entering120));
    const size_t entered = g.h->console().size();
    ASSERT_NO_FATAL_FAILURE(winAndGoOn(g, 120, "menu_wybierz_poziom_8"));
    EXPECT_EQ((std::vector<std::string>{"CALL ONE MENU"}), scenesPrinted(g.h->console(), entered))
        << "from the first tap to the chapter screen only the advert pacing, which finds no advert loaded";

    const std::map<int, int> fewest = {{114, 58}, {115, 60}, {116, 70}, {117, 74}, {118, 58}, {119, 77}, {120, 70}};
    auto saved = json::parse(g.data.read("baza_danych.json"));
    for (auto [n, moves] : fewest) {
        EXPECT_EQ(1, saved["poziom_"][n - 1]) << n;
        EXPECT_EQ(moves, saved["ruchy_"][n - 1]) << n;
    }
    auto file = [&](const std::string& n) { return dynamic_cast<eng::Image&>(*g.h->find(n)).file(); };
    EXPECT_EQ("zasoby/gwiazdki_2.png", file("stars_9"));
    EXPECT_EQ("zasoby/gwiazdki_3.png", file("stars_10"));
    EXPECT_EQ("zasoby/rura_1_i_w.png", file("piece_70")) << "the outlet pipes below level 120 filled";
}

// Each new build of level 120 prints the report again: after a retry from the PAUSED panel with
// tiles turned, and after a retry from the COMPLETE! panel of a win. The restart scene names the
// level first; the board is back at its start rotations.
TEST(Levels114To120, EveryNewBuildOfLevel120PrintsItsReportAgain) {
    for (const std::string retry : {"paused_retry", "complete_retry"}) {
        SCOPED_TRACE(retry);
        auto game = quietGameOn(120);
        Game& g = *game;
        auto* s = shown(g, 120);
        ASSERT_NE(nullptr, s);
        const auto starts = s->board.rotations;
        if (retry == "paused_retry") {
            tapsInView(g, *s, 0, 2);
            tapsInView(g, *s, 25, 1);
            g.h->tapObject(*s->pauseButton);
        } else {
            solveInView(g, *s);
            ASSERT_NO_FATAL_FAILURE(winInView(g, *s));
        }
        const size_t before = g.h->console().size();
        g.h->tapObject(*g.h->find(retry));
        ASSERT_TRUE(g.settle("gra_120"));
        std::vector<std::string> want = {"gra_120"};
        want.insert(want.end(), kLevel120Report.begin(), kLevel120Report.end());
        EXPECT_EQ(want, scenesPrinted(g.h->console(), before));
        s = levelOn(g, 120);
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(0, s->moves.count);
        EXPECT_EQ(starts, s->board.rotations);
    }
}

// Level 120, the last level and the board of the prototypes to come, solved in the real game: the
// board dragged right and down to show the feed coming in at row 3 with the valve mid-blink, then
// left and down for the outlet leaving row 0. Written to <build>/shots/.
TEST(Levels114To120, ShotsOfLevel120Solved) {
    auto game = gameOn(120);
    Game& g = *game;
    auto* s = shown(g, 120);
    ASSERT_NE(nullptr, s);
    solveInView(g, *s);
    ASSERT_EQ(Turning::tileCount(*s), Turning::countRight(*s));
    dragBoardTo(g, *s, 240, 120);
    EXPECT_TRUE(g.h->stepUntil([&] { return valveExposure(*s) > 2; }, 3000));
    takeShot(*g.h, "level_120_solved_feed.png");
    dragBoardTo(g, *s, -240, 240);
    takeShot(*g.h, "level_120_solved_outlet.png");
}

}  // namespace
}  // namespace tarnvik::test
