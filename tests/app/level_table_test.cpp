/*
 * Checks the level table that fillLevelTable() writes into the state behind dane_flash(): star
 * bounds, time limit and advert flag for rows 0 to 120. One test compares chosen rows, one walks a
 * list of runs across the whole table and one counts the flags. Each test fills the table itself
 * before it reads, so a test can run alone or in any order.
 */
#include <gtest/gtest.h>

#include "app/level_table.h"

using tarnvik::dane_flash;

namespace {

struct Row {
    int three, two, ms;
    const char* flag;
};

// The flag points into the table's own string, so a Row must be used before that entry is changed
// or the table is filled again.
Row row(int n) {
    const auto& p = dane_flash().dane[n];
    return {p.three_star_moves, p.two_star_moves, p.time_limit_ms, p.advert_flag.c_str()};
}

void expectRow(int n, Row want) {
    Row got = row(n);
    EXPECT_EQ(want.three, got.three) << "row " << n;
    EXPECT_EQ(want.two, got.two) << "row " << n;
    EXPECT_EQ(want.ms, got.ms) << "row " << n;
    EXPECT_STREQ(want.flag, got.flag) << "row " << n;
}

TEST(LevelTable, EdgeRows) {
    tarnvik::fillLevelTable();
    expectRow(0, {16, 24, 80000, "NIE"});
    expectRow(5, {16, 24, 80000, "POTEM"});
    expectRow(19, {16, 24, 80000, "NIE"});
    expectRow(20, {32, 44, 120000, "POTEM"});
    expectRow(60, {60, 72, 120000, "POTEM"});  // the star bounds of the rows after it, the time of those before
    expectRow(61, {60, 72, 200000, "NIE"});
    expectRow(79, {60, 72, 200000, "NIE"});
    expectRow(80, {60, 72, 240000, "POTEM"});
    expectRow(100, {92, 108, 360000, "POTEM"});
    expectRow(101, {92, 108, 360000, "NIE"});
    expectRow(102, {92, 112, 360000, "NIE"});
    expectRow(105, {92, 112, 360000, "POTEM"});
    expectRow(110, {92, 112, 360000, "NIE"});
    expectRow(120, {92, 112, 360000, "NIE"});
}

TEST(LevelTable, EveryRowFollowsTheRunsOfEqualValues) {
    tarnvik::fillLevelTable();
    struct Run {
        int from, to, three, two, ms;
    };
    // Runs of equal star bounds and time limit, both ends included, as tabled.
    const Run runs[] = {
        {0, 5, 16, 24, 80000},      {6, 9, 24, 32, 80000},      {10, 12, 32, 44, 80000},    {13, 14, 24, 32, 80000},
        {15, 15, 32, 44, 80000},    {16, 17, 24, 32, 80000},    {18, 18, 32, 44, 80000},    {19, 19, 16, 24, 80000},
        {20, 21, 32, 44, 120000},   {22, 22, 44, 60, 120000},   {23, 23, 32, 44, 120000},   {24, 24, 44, 60, 120000},
        {25, 26, 32, 44, 120000},   {27, 28, 44, 60, 120000},   {29, 29, 32, 44, 120000},   {30, 31, 24, 32, 120000},
        {32, 37, 32, 44, 120000},   {38, 42, 44, 60, 120000},   {43, 43, 32, 44, 120000},   {44, 44, 44, 60, 120000},
        {45, 45, 32, 44, 120000},   {46, 46, 44, 60, 120000},   {47, 47, 32, 44, 120000},   {48, 59, 44, 60, 120000},
        {60, 60, 60, 72, 120000},   {61, 61, 60, 72, 200000},   {62, 62, 72, 80, 200000},   {63, 63, 60, 72, 200000},
        {64, 64, 44, 60, 200000},   {65, 65, 60, 72, 200000},   {66, 66, 44, 60, 200000},   {67, 74, 60, 72, 200000},
        {75, 75, 80, 92, 200000},   {76, 79, 60, 72, 200000},   {80, 85, 60, 72, 240000},   {86, 99, 80, 92, 300000},
        {100, 101, 92, 108, 360000}, {102, 120, 92, 112, 360000},
    };
    // The first row that no run has covered yet: after {0, 5} it is 6, where {6, 9} must start, so
    // a gap or an overlap stops the test.
    int next = 0;
    for (const auto& r : runs) {
        ASSERT_EQ(next, r.from) << "runs must cover every row once";
        for (int n = r.from; n <= r.to; ++n) {
            Row got = row(n);
            EXPECT_EQ(r.three, got.three) << "row " << n;
            EXPECT_EQ(r.two, got.two) << "row " << n;
            EXPECT_EQ(r.ms, got.ms) << "row " << n;
            // Keeps the two bounds in order as well, since each allowed gap is positive: 24 - 16 =
            // 8 in row 0, 112 - 92 = 20 in row 102.
            int gap = got.two - got.three;
            EXPECT_TRUE(gap == 8 || gap == 12 || gap == 16 || gap == 20) << "row " << n;
            // Goes by the row number alone, not by the run: rows 0, 110, 115 and 120 divide by
            // five too, but lie outside 5 to 105 and expect NIE.
            bool potem = n >= 5 && n <= 105 && n % 5 == 0;
            EXPECT_EQ(potem ? "POTEM" : "NIE", std::string(got.flag)) << "row " << n;
        }
        next = r.to + 1;
    }
    EXPECT_EQ(121, next);
}

TEST(LevelTable, NoRowAsksForAnAdvertBreak) {
    tarnvik::fillLevelTable();
    int potem = 0;
    for (int n = 0; n <= tarnvik::kLastLevel; ++n) {
        EXPECT_NE("TAK", dane_flash().dane[n].advert_flag);
        potem += dane_flash().dane[n].advert_flag == "POTEM";
    }
    // Rows 5, 10 and so on up to 105: (105 - 5) / 5 + 1 = 21.
    EXPECT_EQ(21, potem);
}

}  // namespace
