#pragma once
// Developer printouts that read the board's start rotations: made at create, once the list of
// current rotations has been filled from the tiles and before the pipe network is drawn, when the
// layout's `console_printouts` flag names them. Console only: they work on a copy and change
// nothing that play reads.
#include <array>
#include <functional>
#include <vector>

#include "level/layout.h"

namespace tarnvik {

// What one run of the counting routine found.
struct MinimumMovesCount {
    int matched = 0;  // tiles that met one of their accepted values within four passes
    int turns = 0;    // quarter turns made on the way: the board's minimum moves when all matched
};

// Hears each step of the counting routine, so that a printout can trace it.
struct MinimumMovesListener {
    std::function<void(int tile)> tileStarts;
    std::function<void(int tile, int rotation, int accepted)> compared;
};

// The counting routine, on its own copy of the rotations, over the tiles of the accepted table
// in order: up to four passes per tile, each comparing the rotation with the accepted values in
// stored order (stopping at the first equal one) and, while still unmatched, turning it a quarter.
// A tile that never matches adds four turns and is not counted.
MinimumMovesCount countMinimumMoves(std::vector<int> rotations, const std::vector<std::array<int, 4>>& accepted,
                                    const MinimumMovesListener& listener = {});

// The printouts of this kind that `flags` names, in a fixed order whatever the order of the list:
// the start rotations, the minimum-moves trace, then the minimum-moves report.
void printStartPrintouts(const LayoutFlags& flags, const std::vector<int>& rotations,
                         const std::vector<std::array<int, 4>>& accepted);

}  // namespace tarnvik
