/*
 * Runs level 1 to its time limit and checks what follows: the lock, the burst pipe's frames, the
 * leak loop, the puffs, the flood and the FAILED panel, with pauses, a win, drags and a scene
 * change cutting across them. The needle's sweep shows the clock, and the loss starts as it
 * reaches 360 degrees. Times are measured from scene entry through stepTo, and several due moments
 * are tested twice, one 17 ms frame early and then on the dot.
 */
#include "level_fixture.h"

namespace tarnvik::test {
namespace {

constexpr double kLimit = 80000;  // row 1 of the level table

class TimeAndLoss : public ::testing::Test {
protected:
    void SetUp() override {
        lh.stubTargets();
        json j = plainLayout(1, 3, 3);
        j["accepted"][0] = {90, 90, 90, 90};  // one tap solves the board
        lh.add(j);
        s = &lh.enter("gra_1");
    }
    eng::Object& named(const std::string& n) { return *lh.h().find(n); }
    // An object without an effect gives -1, which keeps a valve that was not armed apart from an
    // armed one resting at exposure 0.
    double exposureOf(const std::string& n) {
        auto fx = named(n).effect();
        return fx ? fx->exposure : -1;
    }
    LevelHarness lh;
    LevelState* s = nullptr;
};

TEST_F(TimeAndLoss, TimesOutExactlyAtTheLimit) {
    lh.stepTo(kLimit / 2);
    EXPECT_NEAR(180, s->time.needle->rotation, 1e-9) << "an even pace over the limit";
    lh.stepTo(kLimit - 17);
    EXPECT_FALSE(s->loss.started);
    EXPECT_FALSE(s->lock.isSet());
    lh.stepTo(kLimit);
    EXPECT_TRUE(s->loss.started);
    EXPECT_TRUE(s->lock.isSet());
    EXPECT_EQ(360, s->time.needle->rotation);
}

TEST_F(TimeAndLoss, APauseMovesTheTimeOutByExactlyItsLength) {
    lh.stepTo(10000);
    lh.tapObject(*s->pauseButton);
    const double pausedAt = lh.msSinceEnter();
    const double angle = s->time.needle->rotation;
    lh.stepTo(10000 + 7000);
    EXPECT_EQ(angle, s->time.needle->rotation) << "held while paused";
    lh.tapObject(named("paused_resume"));
    const double resumedAt = lh.msSinceEnter();
    // The limit is pushed back by the time between the two taps: paused near 10000 and resumed
    // near 17000, the loss falls due near 87000 ms instead of 80000.
    const double due = kLimit + (resumedAt - pausedAt);
    lh.stepTo(due - 17);
    EXPECT_FALSE(s->loss.started);
    lh.stepTo(due);
    EXPECT_TRUE(s->loss.started);
}

TEST_F(TimeAndLoss, AValveTapInTheFrameOfTheTimeOutWinsAndNoLossFollows) {
    lh.tapObject(*s->board.tiles[0]);
    // One frame short of the limit, so the valve tap and the time-out compete for the same frame;
    // the win must take hold first and stop the needle.
    lh.stepTo(kLimit - 17);
    ASSERT_FALSE(s->loss.started);
    lh.tapObject(*s->network.valve());  // taps come before animations in a frame
    EXPECT_TRUE(s->win.started);
    const double needle = s->time.needle->rotation;
    lh.h().stepMs(9000);
    EXPECT_FALSE(s->loss.started);
    EXPECT_EQ(needle, s->time.needle->rotation) << "the time needle stays where it was";
    EXPECT_FALSE(named("panel_failed").isVisible);
    EXPECT_TRUE(named("panel_complete").isVisible);
}

TEST_F(TimeAndLoss, AfterTheTimeOutTapsAreIgnored) {
    // A turn takes 300 ms, so one begun 200 ms before the limit ends about 100 ms after it, with
    // the lock already set.
    lh.stepTo(kLimit - 200);
    lh.tapObject(*s->board.tiles[0]);  // a turn under way at the time-out finishes
    lh.stepTo(kLimit + 200);
    EXPECT_EQ(90, s->board.rotations[0]);
    EXPECT_EQ(1, s->moves.count);
    lh.tapObject(*s->board.tiles[4]);
    lh.h().stepMs(400);
    EXPECT_EQ(1, s->moves.count);
    EXPECT_EQ(0, s->board.tiles[4]->rotation);
    lh.tapObject(*s->network.valve());
    EXPECT_FALSE(s->win.started) << "the board is solved, but the lock holds";
    lh.tapObject(*s->pauseButton);
    EXPECT_FALSE(named("panel_paused").isVisible) << "the pause handler is gone";
    // Blink ticks come every 1200 ms, so one fell at 80400. A blink begun there would last until
    // 81400 and still show at 81300, so an exposure of 0 means that the tick did nothing.
    lh.stepTo(kLimit + 1300);
    EXPECT_EQ(0, exposureOf("valve")) << "an armed valve does not blink under the lock";
}

TEST_F(TimeAndLoss, TheBurstAndTheFloodKeepTheirTimes) {
    auto& burst = *s->network.burstPipe();
    const size_t historyBefore = lh.e().audio().history().size();
    lh.stepTo(kLimit);
    ASSERT_TRUE(s->loss.started);
    for (auto& p : s->board.frame) EXPECT_EQ(0, p->alpha);
    for (auto& sh : s->board.shades) EXPECT_FALSE(sh->isVisible);
    EXPECT_FALSE(s->board.backdrop->isVisible);
    auto& hist = lh.e().audio().history();
    ASSERT_EQ(historyBefore + 1, hist.size());
    EXPECT_EQ("zasoby/dzwiek_bum.wav", hist.back().file);
    EXPECT_EQ(2, hist.back().channel) << "the first free channel";

    struct Frame {
        double at;
        std::string file;
    };
    const std::vector<Frame> frames = {{450, "bum_1"}, {950, "bum_2"}, {1450, "bum_3"}, {1950, "bum_4"}, {2450, "bum_5"}, {2950, "bum_6"}};
    // The first frame comes 450 ms after the time-out and the rest 500 ms apart; the check one
    // frame earlier shows that no picture comes too soon.
    for (auto& f : frames) {
        lh.stepTo(kLimit + f.at - 17);
        EXPECT_NE("zasoby/rura_1_" + f.file + ".png", burst.file()) << f.at;
        lh.stepTo(kLimit + f.at);
        EXPECT_EQ("zasoby/rura_1_" + f.file + ".png", burst.file()) << f.at;
    }
    EXPECT_EQ("zasoby/dzwiek_wyciek_petla.wav", hist.back().file);
    EXPECT_EQ(-1, hist.back().loops);
    EXPECT_EQ(0u, s->loss.puffsHeld());
    lh.stepTo(kLimit + 3000);
    ASSERT_EQ(1u, s->loss.puffsHeld()) << "the first puff 50 ms after burst frame 6";
    auto puff = s->loss.pool[0];
    EXPECT_EQ(s->network.feed.get(), puff->parent());
    EXPECT_EQ(burst.x, puff->x);
    EXPECT_EQ(burst.y, puff->y);
    EXPECT_EQ(0.05, puff->xScale);
    EXPECT_EQ(0.8, puff->alpha);
    EXPECT_EQ(50, puff->width);
    EXPECT_EQ(2u, lh.scene("gra_1")->module().timers.entries().size()) << "blink timer, then puff timer";

    // The panel is due 5000 ms after burst frame 6 at 2950; the board keeps its drag until then
    // and loses it in the same frame.
    lh.stepTo(kLimit + 7950 - 17);
    EXPECT_FALSE(named("panel_failed").isVisible);
    EXPECT_TRUE(s->drag.registered()) << "the board can be dragged through the flood";
    lh.stepTo(kLimit + 7950);
    EXPECT_TRUE(named("panel_failed").isVisible);
    EXPECT_EQ(1, s->water->alpha);
    EXPECT_EQ(180, s->water->y);
    EXPECT_FALSE(s->drag.registered());
    EXPECT_EQ(s->water.get(), s->view->children().back().get()) << "the water lies over the panel";
}

TEST_F(TimeAndLoss, DragsMoveTheBurstWithTheBoardUntilTheFailedPanel) {
    lh.stepTo(kLimit + 3500);
    lh.h().drag(300, 300, 350, 250, 100);
    // The drag moves by (+50, -50), so the board goes from (320, 180) to (370, 130).
    EXPECT_EQ(370, s->board.group->x);
    EXPECT_EQ(130, s->board.group->y);
    lh.stepTo(kLimit + 8000);
    lh.h().drag(300, 300, 200, 200, 100);
    EXPECT_EQ(370, s->board.group->x) << "after the FAILED panel opened, drags do nothing";
}

TEST_F(TimeAndLoss, PuffsStoppedByThePanelKeepTheirSlots) {
    lh.stepTo(kLimit + 7950);
    const size_t stuck = s->loss.puffsHeld();
    EXPECT_GE(stuck, 18u);
    EXPECT_LE(stuck, 21u);
    // The copied pointers let a slot that was refilled later show up as a different puff. Empty
    // slots are noted as -1 and skipped below, since later puffs may fill them.
    std::vector<std::shared_ptr<eng::Image>> frozen(s->loss.pool.begin(), s->loss.pool.end());
    std::vector<double> alphas;
    for (auto& p : frozen) alphas.push_back(p ? p->alpha : -1);
    lh.h().stepMs(3000);
    for (size_t i = 0; i < frozen.size(); ++i) {
        if (!frozen[i]) continue;
        EXPECT_EQ(frozen[i], s->loss.pool[i]) << "slot " << i;
        EXPECT_EQ(alphas[i], frozen[i]->alpha) << "stopped where it stood";
    }
    EXPECT_GE(s->loss.puffsHeld(), stuck) << "later puffs fill only the free slots";
}

TEST_F(TimeAndLoss, AFullPoolMakesNoPuff) {
    // Calls spawnPuff directly to fill the 25 slots without waiting for the puff timer. The 26th
    // call finds no free slot and must add no child to the feed.
    for (int i = 0; i < 25; ++i) s->loss.spawnPuff(*s, 0, 0);
    EXPECT_EQ(25u, s->loss.puffsHeld());
    size_t children = s->network.feed->numChildren();
    s->loss.spawnPuff(*s, 0, 0);
    EXPECT_EQ(children, s->network.feed->numChildren());
    lh.h().stepMs(1000);
    EXPECT_EQ(0u, s->loss.puffsHeld()) << "each slot empties when its puff's animation ends";
    EXPECT_EQ(children - 25, s->network.feed->numChildren());
}

TEST_F(TimeAndLoss, ATimeOutWithin200msOfAResumeKeepsTheLockSet) {
    lh.stepTo(kLimit - 100);
    lh.tapObject(*s->pauseButton);
    lh.h().stepMs(1000);
    lh.tapObject(named("paused_resume"));
    EXPECT_TRUE(s->lock.isSet());
    // Long enough to use up the 100 ms left, short enough to come before the 200 ms unlock that
    // the resume scheduled; the 500 ms after it pass the moment at which that unlock would have
    // cleared the lock.
    lh.h().stepMs(150);
    EXPECT_TRUE(s->loss.started) << "about 100 ms were left";
    lh.h().stepMs(500);
    EXPECT_TRUE(s->lock.isSet()) << "the delayed unlock was dropped";
    lh.tapObject(*s->board.tiles[0]);
    EXPECT_EQ(0, s->moves.count);
}

TEST_F(TimeAndLoss, LeavingTheSceneStopsTheLoss) {
    lh.stepTo(kLimit + 4000);
    const std::string leakFile = "zasoby/dzwiek_wyciek_petla.wav";
    int leakChannel = 0;
    // The loop's channel is not fixed, so it is looked up by file; 0 means not found.
    for (int ch = 2; ch <= eng::kChannels; ++ch)
        if (lh.e().audio().playingFile(ch) == leakFile) leakChannel = ch;
    ASSERT_NE(0, leakChannel);
    auto puffTimer = s->loss.puffTimer;
    lh.stepTo(kLimit + 8000);
    lh.tapObject(named("failed_menu"));
    lh.h().step();
    EXPECT_FALSE(lh.e().audio().isPlaying(leakChannel)) << "the hide stops the leak loop";
    EXPECT_FALSE(puffTimer->active());
    const size_t children = s->network.feed->numChildren();
    lh.h().stepMs(300);
    EXPECT_EQ(children, s->network.feed->numChildren()) << "no further puff is made";
}

}  // namespace
}  // namespace tarnvik::test
