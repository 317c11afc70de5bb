#pragma once
// The whole game booted headless straight into a level scene, for the level batches' tests that
// play through the real start-up, drags and scene changes.
#include <string>

#include "level_fixture.h"
#include "support/game.h"

namespace tarnvik::test {

// The real game entered at a level scene; no advert ever loads to cover it.
struct RealGame {
    explicit RealGame(const std::string& scene) : g(at(scene)) { g.engine().ads().script.loadSucceeds = false; }
    static GameOptions at(const std::string& scene) {
        GameOptions o;
        o.scene = scene;
        return o;
    }
    // The level scene once it is on screen and settled.
    LevelState* level(const std::string& scene) {
        if (!g.settle(scene)) return nullptr;
        auto* ls = dynamic_cast<LevelScene*>(g.engine().scenes().loaded(scene));
        return ls ? ls->state() : nullptr;
    }
    // The fewest taps, each on a tile dragged into view first, each turn let end.
    void solve(LevelState& s) {
        auto taps = tapsToSolve(s.layout);
        for (size_t i = 0; i < taps.size(); ++i)
            for (int k = 0; k < taps[i]; ++k) {
                g.tapInView(*s.board.tiles[i]);
                g.h->stepMs(300);
            }
    }
    Game g;
};

}  // namespace tarnvik::test
