// Each shipped scene, in the real game, played to a win by taps alone.
#include "level/win.h"
#include "level_fixture.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

TEST(ShippedLevels, EachIsWonByTapsAloneAndRecordedInTheSaveFile) {
    for (int n = 0; n <= 8; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        GameOptions o;
        o.scene = "gra_" + std::to_string(n);
        Game g(o);
        ASSERT_TRUE(g.settle(o.scene));
        auto* s = dynamic_cast<LevelScene*>(g.engine().scenes().loaded(o.scene))->state();
        ASSERT_NE(nullptr, s);
        auto tap = [&](const eng::Object& ob) {
            auto b = ob.contentBounds();
            g.h->tap(b.x + b.w / 2, b.y + b.h / 2);
        };
        if (n == 0)
            for (int k = 1; k <= 4; ++k) {
                g.h->stepMs(500);
                g.h->tap(g.engine().W() / 2, g.engine().H() / 2);
            }
        const std::string before = g.data.read("baza_danych.json");
        auto taps = tapsToSolve(s->layout);
        long long made = 0;
        for (size_t i = 0; i < taps.size(); ++i)
            for (int k = 0; k < taps[i]; ++k) {
                tap(*s->board.tiles[i]);
                g.h->stepMs(300);
                ++made;
            }
        EXPECT_EQ(made, s->moves.count);
        tap(*s->network.valve());
        ASSERT_TRUE(s->win.started);
        g.h->stepMs(5100);
        EXPECT_TRUE(s->panels.complete.group->isVisible);
        const auto& row = dane_flash().dane[static_cast<size_t>(n)];
        const int stars = n == 0 ? 3 : starRating(made, row.three_star_moves, row.two_star_moves);
        EXPECT_EQ(starPicture(stars), s->panels.stars->file());
        if (n == 0) {
            EXPECT_EQ(before, g.data.read("baza_danych.json")) << "the tutorial writes nothing";
            continue;
        }
        auto saved = json::parse(g.data.read("baza_danych.json"));
        EXPECT_EQ(1, saved["poziom_"][n - 1]);
        EXPECT_EQ(made, saved["ruchy_"][n - 1]);
        for (int other = 1; other <= 9; ++other) {
            if (other == n) continue;
            EXPECT_EQ(0, saved["poziom_"][other - 1]) << other;
        }
    }
}

}  // namespace
}  // namespace tarnvik::test
