#pragma once
// The level parameter table (`dane` of `dane_flash`): per level number 0 to 120 the two star
// bounds, the time limit and the advert flag. Filled at start-up, read-only afterwards.
#include <array>
#include <string>

namespace tarnvik {

struct LevelParams {
    int three_star_moves = 0;  // the most moves that still earn three stars
    int two_star_moves = 0;    // fewer moves than this (and more than three_star_moves) earn two
    int time_limit_ms = 0;
    std::string advert_flag;   // "NIE" or "POTEM"; only "TAK" would divert the next-level button
};

inline constexpr int kLastLevel = 120;

struct LevelTable {
    std::array<LevelParams, kLastLevel + 1> dane;
};

LevelTable& dane_flash();
// Fills rows 0 to 120.
void fillLevelTable();

}  // namespace tarnvik
