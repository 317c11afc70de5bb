/*
 * Checks the four-wheel move counter of a level: how it is built, how its digits carry, and that
 * taps on tiles drive it. The fixture builds a 3 by 3 level and enters it; the tests then call
 * advance directly or tap a tile, and read the wheels' y positions and the shown text. A wheel
 * rests at y -385 for 0 and 40 more for each further digit, so time has to be stepped until a roll
 * ends before a position can be compared exactly.
 */
#include "level_fixture.h"

namespace tarnvik::test {
namespace {

class MoveCounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        lh.add(plainLayout(1, 3, 3));
        s = &lh.enter("gra_1");
    }
    // Advances and lets the wheels come to rest, as a tap and its turn would.
    void advanceTo(long long n) {
        while (s->moves.count < n) {
            s->moves.advance();
            lh.h().stepMs(300);
        }
    }
    std::array<double, 4> ys() const {
        std::array<double, 4> a{};
        for (size_t i = 0; i < 4; ++i) a[i] = s->moves.wheels[i]->y;
        return a;
    }
    LevelHarness lh;
    LevelState* s = nullptr;
};

TEST_F(MoveCounterTest, BuiltAtRestUnderOneMask) {
    const double xs[4] = {76, 110, 145, 180}, maskXs[4] = {75, 110, 145, 179}, lineW[4] = {30, 30, 30, 32};
    for (size_t w = 0; w < 4; ++w) {
        auto& g = *s->moves.wheels[w];
        EXPECT_EQ(0, g.x);
        EXPECT_EQ(-385, g.y);
        EXPECT_EQ(maskXs[w], g.maskX);
        EXPECT_EQ(410, g.maskY);
        ASSERT_EQ(21u, g.numChildren());
        auto* lower = dynamic_cast<eng::Text*>(g.children()[10].get());
        ASSERT_NE(nullptr, lower);
        EXPECT_EQ("0", lower->text());
        EXPECT_EQ(xs[w], lower->x);
        EXPECT_EQ(410, lower->y);
        EXPECT_EQ(25, g.y + lower->y) << "the lower 0 in the window at screen y 25";
        auto* line = dynamic_cast<eng::Image*>(g.children()[11].get());
        ASSERT_NE(nullptr, line);
        EXPECT_EQ(lineW[w], line->width);
        EXPECT_EQ(390, line->y);
    }
    EXPECT_EQ("0000", s->moves.shown());
}

TEST_F(MoveCounterTest, CarriesRollTheHigherWheelsTogether) {
    struct Step {
        long long from;
        std::array<bool, 4> rolls;  // thousands .. units
        std::string before, after;
    };
    // Rows have to rise, because advanceTo only counts upwards and each row leaves the counter at
    // from + 1: the row for 8 ends at 9, where the second one begins.
    const std::vector<Step> steps = {
        {8, {false, false, false, true}, "0008", "0009"},
        {9, {false, false, true, true}, "0009", "0010"},
        {99, {false, true, true, true}, "0099", "0100"},
        {999, {true, true, true, true}, "0999", "1000"},
        {9999, {true, true, true, true}, "9999", "0000"},
        {10000, {false, false, false, true}, "0000", "0001"},
    };
    for (auto& st : steps) {
        advanceTo(st.from);
        ASSERT_EQ(st.before, s->moves.shown());
        auto rest = ys();
        s->moves.advance();
        lh.h().stepMs(130);  // half way through a roll
        for (size_t w = 0; w < 4; ++w) {
            if (st.rolls[w]) EXPECT_NEAR(rest[w] + 20, s->moves.wheels[w]->y, 1.0) << st.from << " wheel " << w;
            else EXPECT_EQ(rest[w], s->moves.wheels[w]->y) << st.from << " wheel " << w;
        }
        lh.h().stepMs(170);
        EXPECT_EQ(st.after, s->moves.shown()) << st.from;
        for (size_t w = 0; w < 4; ++w) {
            auto& g = *s->moves.wheels[w];
            // Rounds to the nearest digit position and then compares exactly, so drift shows:
            // -344.9 rounds to digit 1, which is -345, and fails.
            EXPECT_EQ(-385 + 40 * std::lround((g.y + 385) / 40), g.y) << "rests on an exact position";
            // The mask moves against its wheel: at digit 1 the wheel is at -345, so maskY has to
            // be 370.
            EXPECT_EQ(25, g.y + g.maskY) << "the window stays at screen y 25";
            EXPECT_NE(15, g.y) << "the upper 0 jumps back at once";
        }
    }
    EXPECT_EQ(10001, s->moves.count) << "the count goes on past what four digits show";
}

TEST_F(MoveCounterTest, TapsRollTheUnitsIntoTheTens) {
    for (int k = 0; k < 10; ++k) {
        lh.tapObject(*s->board.tiles[4]);
        lh.h().stepMs(300);
    }
    EXPECT_EQ(10, s->moves.count);
    EXPECT_EQ("0010", s->moves.shown());
    EXPECT_EQ(-385, s->moves.wheels[3]->y);
    // One carry has moved the tens wheel by a single digit, -385 + 40, while the units wheel is
    // back at the place of 0.
    EXPECT_EQ(-345, s->moves.wheels[2]->y);
}

}  // namespace
}  // namespace tarnvik::test
