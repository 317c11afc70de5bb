// The tutorial scene from its real layout file.
#include "level_fixture.h"

namespace tarnvik::test {
namespace {

// Enters the tutorial, level 0. Four overlays hold the level at its start: the input lock is set,
// and the board drag, the pause button and the clock wait until the last one is tapped away, so
// tests of play call dismissAll first. Level 1 is a stub, because the complete panel's next button
// leads there.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        lh.stubTargets();
        lh.stub("gra_1");
        ASSERT_TRUE(registerLevelScenes(lh.scenes()));
        s = &lh.enter("gra_0");
    }
    eng::Group& overlay(int k) { return *s->tutorial.overlays[static_cast<size_t>(k - 1)]; }
    // Gives 0 when no overlay shows, the overlay's number, counted from 1, when one does, and -1
    // when several do.
    int shownOverlay() {
        int shown = 0;
        for (int k = 1; k <= 4; ++k)
            if (overlay(k).isVisible) shown = shown ? -1 : k;
        return shown;
    }
    // Through all four overlays, each tapped as soon as it takes taps.
    void dismissAll() {
        // An overlay's 500 ms wait starts when it appears, so the four cannot be tapped away at
        // once: the whole takes about 2000 ms. The centre of the screen lies on a dark part of
        // each of them.
        for (int k = 1; k <= 4; ++k) {
            lh.h().stepMs(500);
            lh.h().tap(320, 180);
        }
        ASSERT_EQ(0, shownOverlay());
    }
    LevelHarness lh;
    LevelState* s = nullptr;
};

TEST_F(TutorialTest, StartsHeldBehindItsFirstOverlay) {
    EXPECT_EQ("TUTORIAL", s->title);
    EXPECT_EQ("gra_0", s->params.poziom);
    EXPECT_EQ(0, s->params.ops_obecny_poziom);
    EXPECT_EQ(1, shownOverlay());
    EXPECT_TRUE(s->lock.isSet());
    EXPECT_FALSE(s->drag.registered());
    EXPECT_FALSE(s->pauseButton->hasTouchListeners());
    EXPECT_FALSE(s->time.running());
    EXPECT_EQ(45000, s->time.limitMs);
    lh.h().stepMs(3000);
    EXPECT_EQ(0, s->time.needle->rotation) << "the needle stands at 0 while the overlays show";
    // Drawing order: pause button < overlays 1-4 < arrow < panels < water.
    auto& v = *s->view;
    EXPECT_LT(v.indexOf(s->pauseButton.get()), v.indexOf(&overlay(1)));
    for (int k = 1; k < 4; ++k) EXPECT_LT(v.indexOf(&overlay(k)), v.indexOf(&overlay(k + 1)));
    EXPECT_LT(v.indexOf(&overlay(4)), v.indexOf(s->tutorial.arrow.get()));
    EXPECT_LT(v.indexOf(s->tutorial.arrow.get()), v.indexOf(s->panels.failed.group.get()));
    // Hint arrow and hand.
    EXPECT_EQ(320 - 240, s->tutorial.arrow->x);
    EXPECT_EQ(180 - 100, s->tutorial.arrow->y);
    EXPECT_EQ(-140, s->tutorial.arrow->rotation);
    auto& hand = *s->tutorial.hand;
    EXPECT_EQ(s->board.group.get(), hand.parent());
    auto& g = *s->board.group;
    EXPECT_LT(g.indexOf(s->board.shades[3].get()), g.indexOf(&hand));
    EXPECT_LT(g.indexOf(&hand), g.indexOf(s->board.centreMarker.get()));
    // The hand lies in the board's group, so its place is compared on the screen: its centre is at
    // (290, 240), 10 right of and 20 below tile 2's centre at (280, 220).
    auto p = lh.centreOf(hand);
    EXPECT_NEAR(640 - 350, p.x, 1e-9);
    EXPECT_NEAR(360 - 120, p.y, 1e-9);
    auto t2 = lh.centreOf(*s->board.tiles[2]);
    EXPECT_NEAR(t2.x + 10, p.x, 1e-9);
    EXPECT_NEAR(t2.y + 20, p.y, 1e-9);
    auto& list = lh.scene("gra_0")->module().timers.entries();
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(s->tutorial.handTimer, list[0]) << "the hint-hand timer comes before the valve blink's";
}

TEST_F(TutorialTest, OverlaysTakeTapsOnlyAfter500msAndOnlyOnTheirDarkParts) {
    lh.h().stepMs(400);
    lh.h().tap(320, 180);
    EXPECT_EQ(1, shownOverlay()) << "too early";
    lh.h().stepMs(100);
    lh.h().tap(29, 25);
    EXPECT_EQ(1, shownOverlay()) << "the time counter's dial is left uncovered";
    lh.h().tap(320, 180);
    EXPECT_EQ(2, shownOverlay());
    lh.h().tap(320, 180);
    EXPECT_EQ(2, shownOverlay()) << "overlay 2 waits its own 500 ms";
    lh.h().stepMs(500);
    lh.h().tap(320, 300);
    EXPECT_EQ(3, shownOverlay());
    EXPECT_EQ(320 - 150, s->tutorial.arrow->x);
    EXPECT_TRUE(s->tutorial.arrow->isVisible);
    lh.h().stepMs(500);
    lh.h().tap(128, 25);
    EXPECT_EQ(3, shownOverlay()) << "the move counter is left uncovered";
    lh.h().tap(30, 25);
    EXPECT_EQ(4, shownOverlay());
    EXPECT_FALSE(s->tutorial.arrow->isVisible);
    // Tiles, drags and the pause button do nothing meanwhile.
    lh.h().stepMs(200);
    lh.h().drag(300, 300, 400, 300, 100);
    EXPECT_EQ(320, s->board.group->x);
    EXPECT_EQ(0, s->moves.count);
    lh.h().tap(615, 25);
    EXPECT_FALSE(s->panels.paused.group->isVisible);
    lh.h().stepMs(500);
    lh.h().tap(615, 25);  // overlay 4 covers everything: this tap dismisses it
    EXPECT_EQ(0, shownOverlay());
    EXPECT_FALSE(s->panels.paused.group->isVisible);
}

TEST_F(TutorialTest, TheLastOverlayStartsTheFull45Seconds) {
    dismissAll();
    // The 45000 ms run from the last dismissal, not from entry: after some 2000 ms of overlays the
    // loss comes at about 47000.
    const double startedAt = lh.msSinceEnter();
    EXPECT_FALSE(s->lock.isSet());
    EXPECT_TRUE(s->drag.registered());
    EXPECT_TRUE(s->time.running());
    EXPECT_TRUE(s->pauseButton->hasTouchListeners());
    lh.stepTo(startedAt + 45000 - 17);
    EXPECT_FALSE(s->loss.started);
    lh.stepTo(startedAt + 45000);
    ASSERT_TRUE(s->loss.started);
    // The board jumps so the burst pipe shows near the middle, and stays there.
    EXPECT_EQ(320 + 240, s->board.group->x);
    EXPECT_EQ(180 + 160, s->board.group->y);
    EXPECT_FALSE(s->drag.registered());
    auto burst = lh.centreOf(*s->network.burstPipe());
    EXPECT_NEAR(320, burst.x, 1e-9);
    EXPECT_NEAR(180 - 40, burst.y, 1e-9);
    lh.h().drag(300, 300, 200, 200, 100);
    EXPECT_EQ(560, s->board.group->x);
    lh.h().stepMs(8000);
    EXPECT_TRUE(s->panels.failed.group->isVisible);
}

TEST_F(TutorialTest, TheHandBlinksThenMovesToTheValveOnceSolved) {
    auto& hand = *s->tutorial.hand;
    // The first blink starts at 1600 and is at its top 700 ms later, so 350 ms in alpha is 0.5,
    // and after 1400 ms it is back at 0.
    lh.stepTo(1600 + 350);
    EXPECT_NEAR(0.5, hand.alpha, 0.01) << "blinking under the overlays";
    lh.stepTo(1600 + 1400);
    EXPECT_EQ(0, hand.alpha);
    dismissAll();
    const double tapped = lh.msSinceEnter();
    EXPECT_TRUE(s->tutorial.showing());
    lh.stepTo(tapped + 6000);
    EXPECT_FALSE(s->tutorial.showing()) << "6000 ms after the last overlay";
    lh.h().stepMs(3200);
    EXPECT_EQ(0, hand.alpha) << "no blink while not showing";

    lh.solve(*s);
    EXPECT_EQ(5, s->moves.count);
    // Solving brings the hand back after its 6000 ms have run out. Its x and y are in the board's
    // group, its centre on the screen, where the hand at (140, 60) lies 60 right of the valve at
    // (80, 60).
    lh.h().stepMs(1200);
    EXPECT_TRUE(s->tutorial.showing());
    EXPECT_EQ(320 - 460, hand.x);
    EXPECT_EQ(180 - 260, hand.y);
    EXPECT_EQ(-90, hand.rotation);
    auto p = lh.centreOf(hand), v = lh.centreOf(*s->network.valve());
    EXPECT_NEAR(640 - 500, p.x, 1e-9);
    EXPECT_NEAR(360 - 300, p.y, 1e-9);
    EXPECT_NEAR(v.x + 60, p.x, 1e-9);
    EXPECT_NEAR(v.y, p.y, 1e-9);
}

TEST_F(TutorialTest, ItsWinAlwaysShowsThreeStarsAndWritesNothing) {
    dismissAll();
    lh.moves(*s, 32, 1);  // tile 1 turned round eight times: 32 spare moves, and still right
    lh.solve(*s);
    ASSERT_GT(s->moves.count, 24);
    lh.tapObject(*s->network.valve());
    ASSERT_TRUE(s->win.started);
    EXPECT_FALSE(s->tutorial.showing());
    lh.h().stepMs(5100);
    EXPECT_TRUE(s->panels.complete.group->isVisible);
    EXPECT_EQ("zasoby/gwiazdki_duze_3.png", s->panels.stars->file());
    // Both the save file and the records in memory are checked: the file must not exist, and entry
    // 0 must stay 0.
    EXPECT_FALSE(std::filesystem::exists(lh.h().dataDir() / "baza_danych.json"));
    EXPECT_EQ(0, dane().ruchy_[0]);
    EXPECT_EQ(0, dane().poziom_[0]);
    lh.tapObject(*lh.h().find("complete_next"));
    EXPECT_EQ("gra_1", lh.scenes().currentName());
}

TEST_F(TutorialTest, EveryMenuButtonOpensChapterOne) {
    // The pause button has no touch listeners until the overlays are gone, so they are dismissed
    // first.
    dismissAll();
    lh.tapObject(*s->pauseButton);
    lh.tapObject(*lh.h().find("paused_menu"));
    EXPECT_EQ("menu_wybierz_poziom_1", lh.scenes().currentName());
}

}  // namespace
}  // namespace tarnvik::test
