// Random play through the real game: taps anywhere, drags, loose touch phases and jumps to every
// registered scene, a few game minutes a sequence, each from a save of its own. Whatever happens,
// the save file must still read back as a sound record, and no progress may be lost.
//
// Built for the sanitizer pass only, where a slip that happens to work elsewhere shows. Every
// sequence is made from its seed alone; a failing seed is printed and replays with
//   TARNVIK_SOAK_SEED=<seed> build-asan/tests/soak_tests
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "app/advert_break_scene.h"
#include "app/records.h"
#include "app/restart_scene.h"
#include "support/game.h"
#include "support/save_record.h"

using nlohmann::json;

namespace {

// 8 shards of 40 sequences of three game minutes: 320 sequences, 960 game minutes in all.
constexpr int kShards = 8;
constexpr int kSequencesPerShard = 40;
constexpr int kGameFrames = 3 * 60 * 60;
constexpr uint64_t kFirstSeed = 2700;

// A save as a player could have left it: chapters done in order, some levels beyond, a few
// completion entries of 2 (which no scene counts as completed), any skin, sound on or off.
json seededSave(std::mt19937_64& rng) {
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    std::vector<int> done(999, 0), moves(999, 0);
    const int reached = below(121);
    for (int k = 1; k <= 999; ++k) {
        const bool completed = k <= reached ? below(10) != 0 : below(40) == 0;
        done[k - 1] = completed ? 1 : below(30) == 0 ? 2 : 0;
        if (completed) moves[k - 1] = 1 + below(200);
    }
    return {{"poziom_", done},
            {"ruchy_", moves},
            {"poziom_dzwieku", below(2)},
            {"wybrany_jezyk", "jezyk_en"},
            {"sklep_typ_rur", 1 + below(3)},
            {"sklep_typ_tla", 1}};
}

// What the saved file says about progress against what the sequence began with: a completed level
// stays completed, a best move count never rises, and only a win changes an entry.
std::string progressLost(const json& before, const json& after) {
    for (int k = 0; k < 999; ++k) {
        const long long d0 = before["poziom_"][k], d1 = after["poziom_"][k];
        const long long m0 = before["ruchy_"][k], m1 = after["ruchy_"][k];
        const std::string entry = " of level " + std::to_string(k + 1);
        if (d1 != d0 && d1 != 1) return "completion" + entry + " went from " + std::to_string(d0) + " to " + std::to_string(d1);
        if (m1 != m0 && (d1 != 1 || m1 == 0 || (m0 > 0 && m1 > m0)))
            return "best moves" + entry + " went from " + std::to_string(m0) + " to " + std::to_string(m1);
    }
    return "";
}

// One sequence; "" when the save came through sound.
std::string playSequence(uint64_t seed) {
    std::mt19937_64 rng(seed);
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    auto between = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };

    const json save = seededSave(rng);
    tarnvik::test::GameOptions o;
    o.seed = seed;
    o.save = save.dump();
    // Now and then a first launch, so that the consent gate takes the taps.
    if (below(8) == 0) o.settings.reset();
    tarnvik::test::Game g(o);
    eng::Engine& e = g.engine();
    const double W = e.W(), H = e.H();
    const std::vector<std::string> scenes = e.scenes().registeredNames();
    std::vector<int> levels;  // the level scenes there are, which the restart and advert-break scenes lead back to
    for (const auto& name : scenes)
        if (name.rfind("gra_", 0) == 0 && name.find_first_not_of("0123456789", 4) == std::string::npos) levels.push_back(std::stoi(name.substr(4)));
    const eng::Effect effects[] = {eng::Effect::None,      eng::Effect::Fade,       eng::Effect::CrossFade, eng::Effect::SlideLeft,
                                   eng::Effect::SlideRight, eng::Effect::SlideUp,    eng::Effect::SlideDown, eng::Effect::ZoomOutInFade};
    const eng::TouchPhase phases[] = {eng::TouchPhase::Began, eng::TouchPhase::Moved, eng::TouchPhase::Ended, eng::TouchPhase::Cancelled};

    const int64_t end = e.frameCount() + kGameFrames;
    while (e.frameCount() < end && !e.quitRequested()) {
        const int pick = below(100);
        if (pick < 50) {
            g.h->tap(between(0, W), between(0, H));
        } else if (pick < 65) {
            g.h->drag(between(0, W), between(0, H), between(0, W), between(0, H), between(0, 900));
        } else if (pick < 85) {
            // Phases in any order, as a confused touch screen might send them.
            g.h->touch(phases[below(4)], between(0, W), between(0, H));
        } else if (pick < 90) {
            const std::string& name = scenes[static_cast<size_t>(below(static_cast<int>(scenes.size())))];
            eng::Params params = eng::Params::object();
            if ((name == tarnvik::kRestartScene || name == tarnvik::kAdvertBreakScene) && !levels.empty() && below(4) != 0) {
                const int level = levels[static_cast<size_t>(below(static_cast<int>(levels.size())))];
                params = {{"poziom", "gra_" + std::to_string(level)}, {"ops_obecny_poziom", level}};
            }
            e.scenes().gotoScene(name, effects[below(8)], below(3) == 0 ? 0 : between(50, 2000), params);
            g.h->step();
        }
        g.h->stepMs(below(3) == 0 ? 0 : between(0, 1500));
    }

    if (!g.data.exists(tarnvik::kSaveFile)) {
        // Only a game that never got past the consent gate has no save.
        return g.h->consoleHas("DANE SA WCZYTUJE...") ? "the save file is gone" : "";
    }
    const json after = json::parse(g.data.read(tarnvik::kSaveFile), nullptr, false);
    if (after.is_discarded()) return "the save file does not parse";
    if (auto p = tarnvik::test::saveRecordProblem(after, 2); !p.empty()) return p;
    return progressLost(save, after);
}

void playAndCheck(uint64_t seed) {
    // On stderr before the sequence, so that even a sanitizer's abort leaves the seed behind.
    std::fprintf(stderr, "soak: sequence %llu\n", static_cast<unsigned long long>(seed));
    const std::string problem = playSequence(seed);
    EXPECT_EQ("", problem) << "soak sequence " << seed << " failed; replay it with TARNVIK_SOAK_SEED=" << seed
                           << " build-asan/tests/soak_tests";
}

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, RandomPlayLeavesASoundSave) {
    if (const char* one = std::getenv("TARNVIK_SOAK_SEED")) {
        if (GetParam() != 0) GTEST_SKIP() << "replaying one seed";
        playAndCheck(std::strtoull(one, nullptr, 10));
        return;
    }
    for (int i = 0; i < kSequencesPerShard; ++i) playAndCheck(kFirstSeed + static_cast<uint64_t>(GetParam() * kSequencesPerShard + i));
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, kShards));

}  // namespace
