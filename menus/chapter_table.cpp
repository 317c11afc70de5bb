/*
 * Answers chapter questions from the chapter number and one fixed table, with no state that
 * changes. Junctions and chapters count from 1, while the table's rows and columns count from 0.
 */
#include "menus/chapter_table.h"

#include <array>

namespace tarnvik {

namespace {

// Rows by junction, columns by chapter; both bounds are stored, B is never worked out.
constexpr std::array<std::array<StarBounds, kChapters>, kJunctions> kBounds{{
    {{{10, 8}, {19, 15}, {28, 22}, {45, 36}, {63, 50}, {60, 48}, {68, 54}, {68, 54}}},
    {{{20, 16}, {27, 21}, {32, 25}, {30, 24}, {77, 61}, {42, 33}, {92, 73}, {92, 73}}},
    {{{17, 13}, {39, 31}, {34, 27}, {42, 33}, {59, 47}, {42, 33}, {90, 72}, {90, 72}}},
    {{{14, 11}, {20, 16}, {35, 28}, {40, 32}, {45, 36}, {67, 53}, {70, 56}, {70, 56}}},
    {{{20, 16}, {39, 31}, {39, 31}, {43, 34}, {50, 40}, {69, 55}, {50, 40}, {50, 40}}},
    {{{30, 24}, {32, 25}, {39, 31}, {43, 34}, {55, 44}, {65, 52}, {67, 53}, {67, 53}}},
    {{{29, 23}, {52, 41}, {38, 30}, {49, 39}, {67, 53}, {72, 57}, {85, 68}, {85, 68}}},
    {{{25, 20}, {35, 28}, {50, 40}, {38, 30}, {54, 43}, {70, 56}, {83, 66}, {83, 66}}},
    {{{24, 19}, {47, 37}, {49, 39}, {43, 34}, {48, 38}, {72, 57}, {68, 54}, {68, 54}}},
    {{{32, 25}, {34, 27}, {44, 35}, {42, 33}, {50, 40}, {60, 48}, {108, 86}, {108, 86}}},
    {{{33, 26}, {32, 25}, {39, 31}, {32, 25}, {69, 55}, {75, 60}, {93, 74}, {93, 74}}},
    {{{29, 23}, {47, 37}, {49, 39}, {33, 26}, {53, 42}, {87, 69}, {110, 88}, {110, 88}}},
    {{{23, 18}, {40, 32}, {32, 25}, {42, 33}, {48, 38}, {93, 74}, {109, 87}, {109, 87}}},
    {{{23, 18}, {35, 28}, {47, 37}, {44, 35}, {60, 48}, {79, 63}, {107, 85}, {107, 85}}},
    {{{35, 28}, {28, 22}, {37, 29}, {57, 45}, {89, 71}, {77, 61}, {83, 66}, {83, 66}}},
}};

}  // namespace

// Chapter 2's first junction is level 15 * 1 + 1 = 16 and opens "gra_16"; chapter 1's second opens
// "gra_2".
std::string Chapter::junctionScene(int junction) const {
    if (number == 1 && junction == 1) return "gra_0";
    return "gra_" + std::to_string(level(junction));
}

ArrowEvent Chapter::forwardEvent() const {
    if (number <= 3) return ArrowEvent::Tap;
    if (number <= 7) return ArrowEvent::Touch;
    return ArrowEvent::Never;
}

// Neither index is checked, so junction must be 1 to 15 and number 1 to 8. Junction 1 of chapter 2
// reads row 0, column 1: {19, 15}.
StarBounds Chapter::bounds(int junction) const { return kBounds[junction - 1][number - 1]; }

// Any number is accepted. On chapter 8 the level-select screen makes chapter 9 just for its scene
// name; bounds() must not be called on such a chapter.
Chapter chapter(int number) { return Chapter{number}; }

}  // namespace tarnvik
