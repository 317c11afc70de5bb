/*
 * Prints a level's start rotations and minimum-move count to the console when the layout's flags
 * name them. Both move printouts rest on countMinimumMoves: the trace hands it callbacks that
 * print during the count, while the report hands it none and prints totals alone. The accepted
 * table, not the rotations list, sets how many tiles are counted.
 */
#include "level/printouts.h"

#include <string>

#include "engine/base/console.h"

namespace tarnvik {

namespace {

// Each value on a line of its own, in tile order.
void printStartRotations(const std::vector<int>& rotations, size_t tiles) {
    for (size_t i = 0; i < tiles && i < rotations.size(); ++i) eng::print(std::to_string(rotations[i]));
}

void printMinimumMovesTrace(const std::vector<int>& rotations, const std::vector<std::array<int, 4>>& accepted) {
    MinimumMovesListener trace;
    trace.tileStarts = [](int) { eng::print(std::string(39, '-')); };
    trace.compared = [](int tile, int rotation, int value) {
        eng::print("AKTUALNE " + std::to_string(tile) + " = " + std::to_string(rotation));
        eng::print("DOCELOWE : " + std::to_string(value));
    };
    const MinimumMovesCount c = countMinimumMoves(rotations, accepted, trace);
    eng::print(std::string(19, '*'));
    eng::print(std::to_string(c.matched));
    eng::print(std::to_string(c.turns));
    // With an unmatched tile the turns include its four fruitless ones, so the total is announced
    // as a result only when every tile matched.
    if (c.matched == static_cast<int>(accepted.size())) {
        eng::print("RUCHY POLICZONE");
        eng::print(std::to_string(c.turns));
    }
}

// The short form: only the totals, and only when every tile can be brought right.
void printMinimumMovesReport(const std::vector<int>& rotations, const std::vector<std::array<int, 4>>& accepted) {
    const MinimumMovesCount c = countMinimumMoves(rotations, accepted);
    if (c.matched != static_cast<int>(accepted.size())) return;
    eng::print("KONIEC " + std::string(19, '*'));
    eng::print("ILOSC RUR: " + std::to_string(c.matched));
    eng::print("MINIMALNA LICZBA RUCHOW: " + std::to_string(c.turns));
}

}  // namespace

MinimumMovesCount countMinimumMoves(std::vector<int> rotations, const std::vector<std::array<int, 4>>& accepted,
                                    const MinimumMovesListener& listener) {
    MinimumMovesCount c;
    // Gives each tile of the accepted table a rotation to index: a missing one counts as 0, and
    // surplus ones are cut off.
    rotations.resize(accepted.size(), 0);
    for (size_t t = 0; t < accepted.size(); ++t) {
        const int tile = static_cast<int>(t);
        // Either callback may be empty, and calling an empty std::function throws, hence the
        // tests.
        if (listener.tileStarts) listener.tileStarts(tile);
        bool marked = false;
        // A tile at 270 that accepts only 90 turns to 0, then to 90, and matches on the third pass
        // with two turns counted. Once marked, the remaining passes neither compare nor turn.
        for (int pass = 0; pass < 4; ++pass) {
            for (int value : accepted[t]) {
                if (marked) break;
                if (listener.compared) listener.compared(tile, rotations[t], value);
                if (rotations[t] == value) {
                    ++c.matched;
                    marked = true;
                }
            }
            if (marked) continue;
            // Straight from 270 to 0: 360 never arises.
            rotations[t] = (rotations[t] + 90) % 360;
            ++c.turns;
        }
    }
    return c;
}

void printStartPrintouts(const LayoutFlags& flags, const std::vector<int>& rotations,
                         const std::vector<std::array<int, 4>>& accepted) {
    if (flags.printout("start_rotations")) printStartRotations(rotations, accepted.size());
    if (flags.printout("minimum_moves_trace")) printMinimumMovesTrace(rotations, accepted);
    if (flags.printout("minimum_moves_report")) printMinimumMovesReport(rotations, accepted);
}

}  // namespace tarnvik
