/*
 * Fills one row per level from two compact lists of level ranges and a rule for the advert flag.
 * The table is a single shared object; until the fill has run, its rows hold zeros and empty
 * flags.
 */
#include "app/level_table.h"

namespace tarnvik {

LevelTable& dane_flash() {
    static LevelTable t;
    return t;
}

void fillLevelTable() {
    struct Run {
        int from, to, three, two;
    };
    // Star bounds by runs of equal rows, both ends included.
    static const Run stars[] = {
        {0, 5, 16, 24},    {6, 9, 24, 32},    {10, 12, 32, 44},  {13, 14, 24, 32},  {15, 15, 32, 44},  {16, 17, 24, 32},
        {18, 18, 32, 44},  {19, 19, 16, 24},  {20, 21, 32, 44},  {22, 22, 44, 60},  {23, 23, 32, 44},  {24, 24, 44, 60},
        {25, 26, 32, 44},  {27, 28, 44, 60},  {29, 29, 32, 44},  {30, 31, 24, 32},  {32, 37, 32, 44},  {38, 42, 44, 60},
        {43, 43, 32, 44},  {44, 44, 44, 60},  {45, 45, 32, 44},  {46, 46, 44, 60},  {47, 47, 32, 44},  {48, 59, 44, 60},
        {60, 61, 60, 72},  {62, 62, 72, 80},  {63, 63, 60, 72},  {64, 64, 44, 60},  {65, 65, 60, 72},  {66, 66, 44, 60},
        {67, 74, 60, 72},  {75, 75, 80, 92},  {76, 85, 60, 72},  {86, 99, 80, 92},  {100, 101, 92, 108}, {102, 120, 92, 112},
    };
    struct Time {
        int from, to, ms;
    };
    static const Time times[] = {{0, 19, 80000}, {20, 60, 120000}, {61, 79, 200000}, {80, 85, 240000}, {86, 99, 300000}, {100, 120, 360000}};
    auto& rows = dane_flash().dane;
    // The ranges in each list join without gaps from 0 to 120, which must stay so: a level outside
    // them would keep bounds or a time limit of 0. Level 75, for example, gets 80 and 92 moves and
    // 200000 ms.
    for (int n = 0; n <= kLastLevel; ++n) {
        LevelParams p;
        for (auto& r : stars)
            if (n >= r.from && n <= r.to) {
                p.three_star_moves = r.three;
                p.two_star_moves = r.two;
            }
        for (auto& t : times)
            if (n >= t.from && n <= t.to) p.time_limit_ms = t.ms;
        // Every fifth level from 5 to 105 gets "POTEM"; 0, 110, 115 and 120 are multiples of five
        // too but fall outside the range and get "NIE".
        p.advert_flag = (n >= 5 && n <= 105 && n % 5 == 0) ? "POTEM" : "NIE";
        rows[n] = p;
    }
}

}  // namespace tarnvik
