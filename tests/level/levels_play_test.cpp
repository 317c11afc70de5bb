// Each shipped level, in the real game, played to a win by taps alone (dragging the board to reach
// what lies off screen) and recorded in the save file.
#include <filesystem>
#include <regex>

#include "level/win.h"
#include "level_fixture.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

// The pattern refuses leading zeros, so each number has a single spelling: gra_7.json yields 7,
// while gra_07.json is skipped and cannot produce a second test named gra_7.
std::vector<int> shippedLevels() {
    std::vector<int> out;
    static const std::regex name("gra_(0|[1-9][0-9]*)\\.json");
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(TARNVIK_SOURCE_DIR) / "levels")) {
        std::smatch m;
        const std::string f = e.path().filename().string();
        if (std::regex_match(f, m, name)) out.push_back(std::stoi(m[1].str()));
    }
    // Directory iteration has no specified order; sorting by number keeps the test order stable,
    // with 9 ahead of 10.
    std::sort(out.begin(), out.end());
    return out;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, IsWonByTapsAloneAndRecordedInTheSaveFile) {
    const int n = GetParam();
    GameOptions o;
    o.scene = "gra_" + std::to_string(n);
    Game g(o);
    ASSERT_TRUE(g.settle(o.scene));
    auto* s = dynamic_cast<LevelScene*>(g.engine().scenes().loaded(o.scene))->state();
    ASSERT_NE(nullptr, s);
    // These taps on the screen's centre are left out of made, so the move count compared below
    // must not include them.
    if (n == 0)
        for (int k = 1; k <= 4; ++k) {
            g.h->stepMs(500);
            g.h->tap(g.engine().W() / 2, g.engine().H() / 2);
        }
    const std::string before = g.data.read("baza_danych.json");
    // Taken once from the starting layout, with one tap count per tile, so the turns made below do
    // not alter the plan.
    auto taps = tapsToSolve(s->layout);
    long long made = 0;
    for (size_t i = 0; i < taps.size(); ++i)
        for (int k = 0; k < taps[i]; ++k) {
            g.tapInView(*s->board.tiles[i]);
            g.h->stepMs(300);
            ++made;
        }
    ASSERT_EQ(made, s->moves.count) << "every tap reached its tile";
    ASSERT_EQ(s->board.tiles.size(), static_cast<size_t>(Turning::countRight(*s)));
    g.tapInView(*s->network.valve());
    ASSERT_TRUE(s->win.started);
    g.h->stepMs(5100);
    EXPECT_TRUE(s->panels.complete.group->isVisible);
    // The table is indexed by the level number itself, the saved arrays by one less: level 9 reads
    // dane[9] but poziom_[8].
    const auto& row = dane_flash().dane[static_cast<size_t>(n)];
    const int stars = n == 0 ? 3 : starRating(made, row.three_star_moves, row.two_star_moves);
    EXPECT_EQ(starPicture(stars), s->panels.stars->file());
    // Returning here also keeps level 0 from indexing the saved arrays at -1.
    if (n == 0) {
        EXPECT_EQ(before, g.data.read("baza_danych.json")) << "the tutorial writes nothing";
        return;
    }
    auto saved = json::parse(g.data.read("baza_danych.json"));
    EXPECT_EQ(1, saved["poziom_"][n - 1]);
    EXPECT_EQ(made, saved["ruchy_"][n - 1]);
    // With this level's own flag already checked to be 1, a sum of 1 leaves nothing for the
    // others.
    int completed = 0;
    for (auto& f : saved["poziom_"]) completed += f.get<int>();
    EXPECT_EQ(1, completed) << "only this level is marked completed";
}

// The folder is listed when the test program runs, so a new layout file gets its own test without
// a change here.
INSTANTIATE_TEST_SUITE_P(EveryLayoutFile, ShippedLevel, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<int>& i) { return "gra_" + std::to_string(i.param); });

}  // namespace
}  // namespace tarnvik::test
