// The level scene on the largest board: an 8 x 8 layout with 50 network pieces (the standard 33
// and two extra runs of 9 and 8). What create costs with warm caches, and what one frame costs
// while the valve blinks, logic alone and with a software-rendered 1920 x 1080 frame.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "app/level_table.h"
#include "app/records.h"
#include "engine/platform/testing.h"
#include "level/layout.h"
#include "level/level_scene.h"

namespace {

using nlohmann::json;

json bigLayout() {
    const char* letters[] = {"i", "e", "d", "h", "g", "a", "o", "n"};
    json tiles = json::array(), acc = json::array();
    for (int i = 0; i < 64; ++i) {
        tiles.push_back({{"piece", letters[i % 8]}, {"rotation", 90 * (i % 4)}});
        acc.push_back({0, 90, 180, 270});
    }
    // Tile 0 is right at 90 only: one tap solves the board.
    tiles[0]["rotation"] = 0;
    acc[0] = {90, 90, 90, 90};
    auto column = [](int n, int coupling) {
        json ps = json::array();
        for (int k = 0; k < n; ++k) ps.push_back({{"piece", k == coupling ? "n" : "i"}, {"x", 0}, {"y", 80 * k}, {"rotation", 90}});
        return ps;
    };
    return {{"number", 100},       {"title", "LEVEL 100"},
            {"rows", 8},           {"cols", 8},
            {"tiles", tiles},      {"accepted", acc},
            {"feed_offset", {0, 240}}, {"outlet_offset", {320, 400}},
            {"network_changes", json::array()},
            {"extra_runs", {{{"offset", {240, 640}}, {"pieces", column(9, 1)}}, {{"offset", {400, -640}}, {"pieces", column(8, 0)}}}},
            {"flags", {{"console_printouts", json::array()}, {"time_source", 3600000}}}};
}

struct Blank : eng::Scene {
    void create(eng::Group&, const eng::Params&) override {}
};

struct Fixture {
    std::unique_ptr<eng::Harness> h;
    explicit Fixture() {
        eng::Harness::Options o;
        o.contentWidth = 640;
        o.contentHeight = 360;
        h = std::make_unique<eng::Harness>(o);
        tarnvik::fillLevelTable();
        tarnvik::setSaveDefaults();
        auto r = tarnvik::parseLayout(bigLayout(), "bench layout");
        if (!r.layout) throw std::runtime_error(r.error);
        auto l = std::make_shared<const tarnvik::LevelLayout>(*r.layout);
        auto& sm = h->engine().scenes();
        sm.registerScene("gra_100", [l] { return std::make_unique<tarnvik::LevelScene>(l); });
        sm.registerScene("blank", [] { return std::make_unique<Blank>(); });
    }
    void enter(const std::string& name) {
        h->engine().scenes().gotoScene(name);
        h->step();
    }
    tarnvik::LevelState& state() {
        return *dynamic_cast<tarnvik::LevelScene*>(h->engine().scenes().loaded("gra_100"))->state();
    }
};

void BM_LevelCreate8x8(benchmark::State& st) {
    Fixture f;
    // Warm the caches: pictures decoded, fonts opened, sounds read once.
    f.enter("gra_100");
    f.h->engine().render();
    f.enter("blank");
    for (auto _ : st) {
        f.enter("gra_100");
        st.PauseTiming();
        f.enter("blank");
        st.ResumeTiming();
    }
    st.counters["network_pieces"] = static_cast<double>(f.state().network.table.size());
}
BENCHMARK(BM_LevelCreate8x8)->Unit(benchmark::kMillisecond);

// The board solved and the valve blinking: every frame runs the blink and the frame loop.
void blinking(Fixture& f) {
    f.enter("gra_100");
    auto& s = f.state();
    s.turning.tileTap(s, 0);
    f.h->stepMs(1300);
    if (s.turning.rightCount != 64 || !s.network.valve()->effect()) throw std::runtime_error("valve not armed");
    // Held, so however many frames the benchmark takes the time never runs out.
    s.time.pause();
}

void BM_LevelFrameBlinking(benchmark::State& st) {
    Fixture f;
    blinking(f);
    for (auto _ : st) f.h->step();
}
BENCHMARK(BM_LevelFrameBlinking)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameBlinkingRendered(benchmark::State& st) {
    Fixture f;
    blinking(f);
    f.h->engine().render();
    for (auto _ : st) {
        f.h->step();
        f.h->engine().render();
    }
}
BENCHMARK(BM_LevelFrameBlinkingRendered)->Unit(benchmark::kMillisecond);

}  // namespace
