/*
 * Plays levels to their win through a harness and checks what follows: the star rating, the freeze
 * of play, the completion step and the advert. The fixture enters a board, makes moves and taps
 * the valve, which starts a turn of 5000 ms; the panel and the save come when it ends. So tests
 * step 5100 ms before they read results, from the file through `saved()` and from memory through
 * `dane()`. A level played again has to be left first, while its layout is added once.
 */
#include <set>

#include "level/win.h"
#include "level_fixture.h"

namespace tarnvik::test {
namespace {

// The three-star bound is inclusive and the two-star bound exclusive. In row 0, 16 moves still
// earn three stars and 17 earn two; reaching `two_star_moves` itself already drops the rating to
// one.
TEST(StarRating, BoundariesOfRows0_6And120) {
    fillLevelTable();
    for (int row : {0, 6, 120}) {
        const auto& p = dane_flash().dane[static_cast<size_t>(row)];
        EXPECT_EQ(3, starRating(0, p.three_star_moves, p.two_star_moves)) << row;
        EXPECT_EQ(3, starRating(p.three_star_moves, p.three_star_moves, p.two_star_moves)) << row;
        EXPECT_EQ(2, starRating(p.three_star_moves + 1, p.three_star_moves, p.two_star_moves)) << row;
        EXPECT_EQ(2, starRating(p.two_star_moves - 1, p.three_star_moves, p.two_star_moves)) << row;
        EXPECT_EQ(1, starRating(p.two_star_moves, p.three_star_moves, p.two_star_moves)) << row;
        EXPECT_EQ(1, starRating(10000, p.three_star_moves, p.two_star_moves)) << row;
    }
    // The loop takes its bounds from the table it tests, so it would also pass with wrong rows.
    // These literals pin the table's contents.
    EXPECT_EQ(16, dane_flash().dane[0].three_star_moves);
    EXPECT_EQ(24, dane_flash().dane[6].three_star_moves);
    EXPECT_EQ(112, dane_flash().dane[120].two_star_moves);
}

// Wins a board of crosses numbered `number` with `moves` moves; returns the scene state.
class Winning : public ::testing::Test {
protected:
    // Returns straight after the valve tap, with the win begun but not completed; callers step
    // time on themselves. Pass `add` as false when a layout of this number has been added already.
    LevelState& play(int number, int moves, bool add = true) {
        if (add) lh.add(crossLayout(number));
        auto& s = lh.enter("gra_" + std::to_string(number));
        lh.moves(s, moves);
        lh.tapObject(*s.network.valve());
        return s;
    }
    json saved() { return json::parse(lh.h().readData("baza_danych.json")); }
    void leave() {
        lh.scenes().gotoScene("menu_wybierz_poziom_1");
        lh.h().step();
    }
    void SetUp() override { lh.stubTargets(); }
    LevelHarness lh;
};

TEST_F(Winning, StarsOnThePanelFollowRowN) {
    struct Case {
        int level, moves, stars;
    };
    // Row 6: 24 and 32; row 120: 92 and 112.
    const std::vector<Case> cases = {{6, 24, 3}, {6, 25, 2}, {6, 32, 1}, {120, 92, 3}, {120, 93, 2}, {120, 111, 2}, {120, 112, 1}};
    // `insert().second` is true only the first time a level appears, so level 6 gets its layout
    // with the 24-move case and the 25- and 32-move cases reuse it.
    std::set<int> added;
    for (auto& c : cases) {
        auto& s = play(c.level, c.moves, added.insert(c.level).second);
        EXPECT_EQ(c.stars, s.win.stars);
        EXPECT_EQ("zasoby/gwiazdki_duze_" + std::to_string(c.stars) + ".png", s.panels.stars->file()) << c.level << "/" << c.moves;
        leave();
    }
}

TEST_F(Winning, TheWinStartFreezesThePlay) {
    lh.add(crossLayout(3));
    auto& s = lh.enter("gra_3");
    lh.moves(s, 2);
    lh.stepTo(5000);
    const double timeAngle = s.time.needle->rotation;
    // Sounds are checked relative to this size, so whatever played earlier does not matter: the
    // tap must add exactly two entries, at `before` and `before + 1`.
    const size_t before = lh.e().audio().history().size();
    lh.tapObject(*s.network.valve());
    ASSERT_TRUE(s.win.started);
    EXPECT_TRUE(s.lock.isSet());
    auto& hist = lh.e().audio().history();
    ASSERT_EQ(before + 2, hist.size());
    EXPECT_EQ("zasoby/dzwiek_zawor_2.wav", hist[before].file);
    EXPECT_EQ(3, hist[before].channel);
    EXPECT_EQ("zasoby/para.wav", hist[before + 1].file);
    EXPECT_EQ(4, hist[before + 1].channel);
    for (auto& p : s.board.frame) EXPECT_EQ(0, p->alpha);
    for (auto& sh : s.board.shades) EXPECT_FALSE(sh->isVisible);
    EXPECT_FALSE(s.board.backdrop->isVisible);
    EXPECT_EQ(0u, s.panels.pauseHandler);
    EXPECT_FALSE(s.pauseButton->hasTouchListeners());
    EXPECT_FALSE(s.time.running());
    EXPECT_TRUE(s.drag.registered()) << "the board can still be dragged";

    // Half of the 5000 ms turn: the valve is visibly moving, yet completion has not come, so the
    // checks below see the frozen play itself.
    lh.h().stepMs(2500);
    EXPECT_GT(s.network.valve()->rotation, 90);
    EXPECT_NEAR(timeAngle, s.time.needle->rotation, 1e-9) << "the time needle stays";
    // A second valve tap and tile taps change nothing.
    lh.tapObject(*s.network.valve());
    lh.tapObject(*s.board.tiles[1]);
    EXPECT_EQ(2, s.moves.count);
    lh.tapObject(*s.pauseButton);
    EXPECT_FALSE(s.panels.paused.group->isVisible);
}

TEST_F(Winning, TheCompletionStepSavesOpensThePanelAndFlashes) {
    lh.add(crossLayout(4));
    auto& s = lh.enter("gra_4");
    lh.moves(s, 3);
    lh.tapObject(*s.network.valve());
    const double tappedAt = lh.msSinceEnter();
    // 17 ms is just over one frame at 60 frames a second, so this stops shortly before the
    // completion step and the next `stepTo` crosses it.
    lh.stepTo(tappedAt + 5000 - 17);
    EXPECT_FALSE(s.panels.complete.group->isVisible);
    // With an empty folder the path below would be relative to the working directory, and the
    // file's absence would prove nothing.
    EXPECT_FALSE(lh.h().dataDir().empty());
    EXPECT_FALSE(std::filesystem::exists(lh.h().dataDir() / "baza_danych.json")) << "nothing reaches the file before the end";
    lh.stepTo(tappedAt + 5000);
    EXPECT_EQ(1000, s.network.valve()->rotation);
    EXPECT_EQ(150, s.network.needle()->rotation);
    EXPECT_TRUE(s.panels.complete.group->isVisible);
    auto j = saved();
    EXPECT_EQ(1, j["poziom_"][3]) << "entry 4 is the fourth element";
    EXPECT_EQ(3, j["ruchy_"][3]);
    // In memory the lists are indexed by level number, so level 4 is at 4 here but at 3 in the
    // file.
    EXPECT_EQ(1, dane().poziom_[4]);
    EXPECT_EQ("zasoby/dzwiek_poziom_ukonczony.wav", lh.e().audio().history().back().file);
    // The flash fades evenly over 2000 ms: 1 at the start, 0.5 after 1000 ms, then 0.
    EXPECT_EQ(1, s.panels.stars->effect()->exposure);
    lh.h().stepMs(1000);
    EXPECT_NEAR(0.5, s.panels.stars->effect()->exposure, 0.01);
    lh.h().stepMs(1000);
    EXPECT_EQ(0, s.panels.stars->effect()->exposure);
    EXPECT_FALSE(lh.h().consoleHas("pokaz reklame")) << "only a level with the advert printout says it";
}

TEST_F(Winning, TheBestMoveCountIsKept) {
    lh.add(crossLayout(5));
    struct Round {
        int moves, stored;
    };
    // The first 20 must replace the initial 0, which a plain minimum would keep. After that 30 is
    // worse and changes nothing, 20 is a tie, and 10 lowers the stored count.
    for (auto r : std::vector<Round>{{20, 20}, {30, 20}, {20, 20}, {10, 10}}) {
        play(5, r.moves, false);
        lh.h().stepMs(5100);
        auto j = saved();
        EXPECT_EQ(r.stored, j["ruchy_"][4]) << r.moves;
        EXPECT_EQ(1, j["poziom_"][4]);
        EXPECT_EQ(r.stored, dane().ruchy_[5]);
        leave();
    }
}

TEST_F(Winning, AFailedSaveSaysSoAndThePanelStillOpens) {
    // A directory with something in it now occupies the save file's path, so the file can be
    // neither opened for writing nor put in its place.
    std::filesystem::create_directories(lh.h().dataDir() / "baza_danych.json" / "blocked");
    auto& s = play(7, 1);
    lh.h().stepMs(5100);
    EXPECT_TRUE(lh.h().consoleHas("progress of level 7 could not be saved to baza_danych.json"));
    EXPECT_TRUE(s.panels.complete.group->isVisible);
}

TEST_F(Winning, ALoadedInterstitialIsShownAndLevelTwoSaysSo) {
    lh.loadInterstitial();
    auto& ads = lh.e().ads();
    json j = crossLayout(2);
    // The printout depends on the layout's own flags, so they are set before the layout is added,
    // and `play` is told not to add another.
    j["flags"]["console_printouts"] = {"frame_logging", "advert"};
    lh.add(j);
    play(2, 1, false);
    lh.h().stepMs(5100);
    EXPECT_EQ(1, ads.shows());
    EXPECT_TRUE(lh.h().consoleHas("pokaz reklame"));
}

// Whatever the input lock says, the valve of a level whose win has begun takes no more taps:
// neither while it turns nor once the COMPLETE! panel shows.
TEST_F(Winning, AWonLevelIsNotWonAgainWhenTheLockIsCleared) {
    lh.loadInterstitial();
    auto& s = play(5, 3);
    ASSERT_TRUE(s.win.started);
    lh.h().stepMs(1000);
    s.lock.clear();
    lh.tapObject(*s.network.valve());
    // Counted from the second tap, 1000 ms into the turn. A turn wrongly restarted by that tap
    // would also have ended by now, and its second completion sound would be counted below.
    lh.h().stepMs(kWinTurnMs + 500);
    EXPECT_TRUE(s.panels.complete.group->isVisible);
    EXPECT_EQ(1u, lh.plays("zasoby/dzwiek_zawor_2.wav")) << "one valve turn";
    EXPECT_EQ(1u, lh.plays("zasoby/dzwiek_poziom_ukonczony.wav")) << "one completion";
    EXPECT_EQ(1, lh.e().ads().shows());
    expectNoSecondWin(lh, [&] {
        s.lock.clear();
        lh.tapObject(*s.network.valve());
    });
}

TEST_F(Winning, NoInterstitialNoAdvert) {
    play(3, 1);
    lh.h().stepMs(5100);
    EXPECT_EQ(0, lh.e().ads().shows());
    EXPECT_FALSE(lh.h().consoleHas("pokaz reklame"));
}

TEST_F(Winning, AWinWithTenThousandMovesRatesAndStoresTheWholeCount) {
    lh.add(crossLayout(1));
    auto& s = lh.enter("gra_1");
    // The counter's own advance with the wheels let rest, as 10000 taps would leave it; the time
    // counter held so that it does not run out meanwhile.
    s.time.pause();
    for (int k = 0; k < 10000; ++k) {
        s.moves.advance();
        // 10000 rounds of 270 ms make 2700 seconds, or 45 minutes of game time.
        lh.h().stepMs(270);
    }
    lh.tapObject(*s.network.valve());
    lh.h().stepMs(5100);
    // The four-digit counter has wrapped round, but rating and saving must use the full count:
    // rated by the displayed 0, this win would earn three stars.
    EXPECT_EQ("0000", s.moves.shown());
    EXPECT_EQ(1, s.win.stars);
    EXPECT_EQ(10000, dane().ruchy_[1]);
}

}  // namespace
}  // namespace tarnvik::test
