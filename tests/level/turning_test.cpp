/*
 * Taps tiles and follows a turn from the tap to its check. The tap sets the rotation lock, counts
 * the move and plays the sound; after 300 ms the rotation list takes the new angle, the lock opens
 * and the right tiles are counted. That count, with the input lock, decides whether the blink
 * timer's ticks, 1200 ms apart from create on, make the valve blink. A blink changes the exposure
 * of the valve's effect, and a check that finds the board solved replaces that effect.
 */
#include "level_fixture.h"

namespace tarnvik::test {
namespace {

const char* kTurnSound = "zasoby/obrot_rura.wav";

// 3 x 3 straights; tile 0 is right at 90 only, so one tap solves the board.
json oneTapLayout() {
    json j = plainLayout(1, 3, 3);
    j["accepted"][0] = {90, 90, 90, 90};
    // Tile 8 starts at 270 and is right at all four rotations, so it can be turned through the
    // wrap from 360 to 0 without spoiling a solved board.
    j["tiles"][8] = {{"piece", "e"}, {"rotation", 270}};
    j["accepted"][8] = {0, 90, 180, 270};
    return j;
}

class TurningTest : public ::testing::Test {
protected:
    void SetUp() override {
        lh.add(oneTapLayout());
        s = &lh.enter("gra_1");
    }
    void tapTile(int i) { lh.tapObject(*s->board.tiles[static_cast<size_t>(i)]); }
    double valveExposure() { return s->network.valve()->effect() ? s->network.valve()->effect()->exposure : -1; }
    LevelHarness lh;
    LevelState* s = nullptr;
};

TEST_F(TurningTest, AnAcceptedTapTurnsAQuarterOver300msCountsAndSounds) {
    tapTile(3);
    EXPECT_TRUE(s->turning.rotationLock);
    EXPECT_EQ(1, s->moves.count) << "counted at the tap";
    ASSERT_EQ(1u, lh.plays(kTurnSound));
    EXPECT_EQ(5, lh.e().audio().history().back().channel);
    EXPECT_EQ(0, s->board.rotations[3]) << "the list changes only at the end of the turn";
    lh.h().stepMs(150);
    EXPECT_NEAR(45, s->board.tiles[3]->rotation, 1.6);
    lh.h().stepMs(150);
    EXPECT_EQ(90, s->board.tiles[3]->rotation);
    EXPECT_EQ(90, s->board.rotations[3]);
    EXPECT_FALSE(s->turning.rotationLock);
}

TEST_F(TurningTest, TapsDuringATurnAreIgnoredEntirely) {
    tapTile(3);
    lh.h().step(3);
    tapTile(4);
    tapTile(3);
    EXPECT_EQ(1, s->moves.count);
    EXPECT_EQ(1u, lh.plays(kTurnSound));
    EXPECT_EQ(0, s->board.tiles[4]->rotation);
    lh.h().stepMs(300);
    tapTile(4);
    EXPECT_EQ(2, s->moves.count) << "accepted once the first turn has ended";
    EXPECT_EQ(2u, lh.plays(kTurnSound));
}

TEST_F(TurningTest, TapsUnderTheInputLockAreIgnoredEntirely) {
    s->lock.set();
    tapTile(3);
    lh.h().stepMs(400);
    EXPECT_EQ(0, s->moves.count);
    EXPECT_EQ(0u, lh.plays(kTurnSound));
    EXPECT_EQ(0, s->board.tiles[3]->rotation);
    EXPECT_FALSE(s->turning.rotationLock);
    EXPECT_EQ("0000", s->moves.shown());
}

TEST_F(TurningTest, AFullTurnComesBackTo0) {
    tapTile(8);
    lh.h().stepMs(300);
    EXPECT_EQ(0, s->board.tiles[8]->rotation) << "360 becomes 0";
    EXPECT_EQ(0, s->board.rotations[8]);
    for (int k = 0; k < 4; ++k) {
        tapTile(7);
        lh.h().stepMs(300);
    }
    EXPECT_EQ(0, s->board.rotations[7]);
    EXPECT_EQ(5, s->moves.count) << "four taps come back to the start and count four moves";
}

TEST_F(TurningTest, TheValveBlinksOnlyWhileTheBoardIsSolvedAndUnlocked) {
    // Not solved: the first tick, 1200 ms after create, shows nothing.
    lh.stepTo(1200 - 17);
    EXPECT_EQ(0, s->turning.blinkTimer->count());
    lh.stepTo(1200);
    EXPECT_EQ(1, s->turning.blinkTimer->count());
    EXPECT_EQ(nullptr, s->network.valve()->effect());

    tapTile(0);
    lh.h().stepMs(300);
    EXPECT_EQ(tarnvik::Turning::tileCount(*s), s->turning.rightCount);
    ASSERT_NE(nullptr, s->network.valve()->effect());
    EXPECT_EQ(0, valveExposure());

    // The second tick falls at 2400. The exposure climbs to 5 in 500 ms and falls back in the next
    // 500, so 250 ms in it is 2.5.
    lh.stepTo(2400 + 250);
    EXPECT_EQ(2, s->turning.blinkTimer->count());
    EXPECT_NEAR(2.5, valveExposure(), 1e-9);
    lh.stepTo(2400 + 500);
    EXPECT_EQ(5, valveExposure());
    lh.stepTo(2400 + 750);
    EXPECT_NEAR(2.5, valveExposure(), 1e-9);
    lh.stepTo(2400 + 1000);
    EXPECT_EQ(0, valveExposure());

    // Locked: the tick at 3600 ms does nothing; the valve stays armed.
    s->lock.set();
    lh.stepTo(3600 + 250);
    EXPECT_EQ(3, s->turning.blinkTimer->count());
    EXPECT_EQ(0, valveExposure());
    s->lock.clear();
    lh.stepTo(4800 + 250);
    EXPECT_NEAR(2.5, valveExposure(), 1e-9) << "blinks again once the lock is clear";
    lh.stepTo(4800 + 1000);

    // A turn that leaves a tile wrong: the tick during the turn still blinks (the rotation lock
    // is not consulted), the ticks after its check do not.
    tapTile(0);
    // Tile 0 leaves 90 at about 5800, so the tick at 6000 still finds the old count and starts a
    // blink. The check at about 6100 lowers the count, yet the blink runs on and shows 2.5 at
    // 6250.
    lh.stepTo(6000 + 250);
    EXPECT_TRUE(s->turning.rotationLock || s->turning.rightCount < tarnvik::Turning::tileCount(*s));
    EXPECT_NEAR(2.5, valveExposure(), 1e-9);
    EXPECT_LT(s->turning.rightCount, tarnvik::Turning::tileCount(*s));
    lh.stepTo(7200 + 250);
    EXPECT_EQ(6, s->turning.blinkTimer->count());
    EXPECT_EQ(0, valveExposure());
}

TEST_F(TurningTest, TurningATileRightAtEveryRotationRefreshesTheValveEffect) {
    tapTile(0);
    lh.h().stepMs(300);
    auto first = s->network.valve()->effect();
    lh.stepTo(1200 + 250);  // a blink under way
    EXPECT_GT(valveExposure(), 1);
    tapTile(8);  // right at every rotation
    lh.stepTo(1200 + 250 + 300 + 17);
    EXPECT_NE(first, s->network.valve()->effect()) << "a fresh effect at each check that finds all right";
    EXPECT_EQ(0, valveExposure());
    // The old blink would have run until 2200, and this step reaches about 2267, before the tick
    // at 2400; a zero here means that the old blink does not reach the new effect.
    lh.h().stepMs(500);
    EXPECT_EQ(0, valveExposure()) << "the running blink no longer shows";
}

TEST_F(TurningTest, ABoardRightFromTheStartDoesNotBlinkBeforeTheFirstTurn) {
    LevelHarness other;
    other.add(plainLayout(2, 3, 3));
    auto& st = other.enter("gra_2");
    // Long enough for the ticks at 1200 and 2400. The count comes from the check after a turn, so
    // it stays 0 here although all nine tiles are right.
    other.h().stepMs(2500);
    EXPECT_EQ(0, st.turning.rightCount);
    EXPECT_EQ(nullptr, st.network.valve()->effect());
}

TEST_F(TurningTest, TheValveCheckCountsTheRotationListAfresh) {
    // Eight of nine are right at the start, with tile 0 at 0 instead of 90. Writing the list
    // without a turn brings the ninth.
    EXPECT_EQ(8, tarnvik::Turning::countRight(*s));
    s->board.rotations[0] = 90;
    EXPECT_EQ(9, tarnvik::Turning::countRight(*s)) << "reads the list, not the displayed rotation";
    EXPECT_EQ(0, s->turning.rightCount) << "and leaves the after-rotation count alone";
}

}  // namespace
}  // namespace tarnvik::test
