#pragma once
// A bare engine (640 x 360 content units, fixed clock) with the level table and save defaults,
// on which tests register level scenes from layouts they write themselves or from the real
// layout files, and enter them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/level_table.h"
#include "app/records.h"
#include "engine/platform/testing.h"
#include "level/layout.h"
#include "level/level_scene.h"
#include "level/register.h"
#include "level/turning.h"
#include "level/win.h"
#include "support/game.h"

namespace tarnvik::test {

using nlohmann::json;

// A valid record: every tile a straight `i` at 0, right at 0 and 180.
inline json plainLayout(int number, int rows, int cols) {
    json tiles = json::array(), acc = json::array();
    for (int i = 0; i < rows * cols; ++i) {
        tiles.push_back({{"piece", "i"}, {"rotation", 0}});
        acc.push_back({0, 0, 180, 180});
    }
    return {{"number", number},
            {"title", number == 0 ? "TUTORIAL" : "LEVEL " + std::to_string(number)},
            {"rows", rows},
            {"cols", cols},
            {"tiles", tiles},
            {"accepted", acc},
            {"feed_offset", {0, 0}},
            {"outlet_offset", {80 * cols - 320, 80 * rows - 160}},
            {"network_changes", json::array()},
            {"extra_runs", json::array()},
            {"flags", json::object()}};
}

// A layout file of levels/ as it stands.
inline json layoutFile(int number) {
    std::ifstream in(std::filesystem::path(TARNVIK_SOURCE_DIR) / "levels" / ("gra_" + std::to_string(number) + ".json"));
    return json::parse(in);
}

// A layout file of levels/ as the game loads it.
inline LevelLayout loadedLayout(int number) {
    auto r = parseLayout(layoutFile(number), "gra_" + std::to_string(number) + ".json");
    if (!r.layout) throw std::runtime_error(r.error);
    return *r.layout;
}

// Per tile, the fewest taps that bring it from its start rotation to one of its accepted values
// (-1 when none can be reached).
inline std::vector<int> tapsToSolve(const LevelLayout& l) {
    std::vector<int> out;
    for (int i = 0; i < l.tileCount(); ++i) {
        const int start = l.tiles[static_cast<size_t>(i)] ? l.tiles[static_cast<size_t>(i)]->rotation : 0;
        int need = -1;
        for (int k = 0; k < 4 && need < 0; ++k)
            for (int a : l.accepted[static_cast<size_t>(i)])
                if ((start + 90 * k) % 360 == a) need = k;
        out.push_back(need);
    }
    return out;
}

// The fewest moves that solve a layout: the sum of every tile's fewest taps.
inline int fewestMoves(const LevelLayout& l) {
    auto taps = tapsToSolve(l);
    return std::accumulate(taps.begin(), taps.end(), 0);
}

// Writes the screen to <build>/shots/<name>, for a person to look at, and checks that a picture
// with something in it came out.
inline void takeShot(eng::Harness& h, const std::string& name) {
    const auto dir = std::filesystem::path(TARNVIK_BINARY_DIR) / "shots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(h.shot(dir / name)) << name;
    EXPECT_GT(std::filesystem::file_size(dir / name), 10000u) << name;
}

// The picture's letter from "zasoby/rura_<skin>_<letter>.png".
inline std::string letterOf(const eng::Image& img) {
    const std::string& f = img.file();
    auto start = f.find('_', f.find("rura_") + 5) + 1;
    return f.substr(start, f.size() - 4 - start);
}

// Where a piece of a network run stands in board coordinates: its place in the run plus the run's
// offset.
inline eng::Point boardPos(const eng::Object& o) { return {o.parent()->x + o.x, o.parent()->y + o.y}; }

// A board of crosses, right at every rotation: any number of moves can be made before a win.
inline json crossLayout(int number) {
    json j = plainLayout(number, 2, 2);
    for (auto& t : j["tiles"]) t = {{"piece", "h"}, {"rotation", 0}};
    for (auto& a : j["accepted"]) a = {0, 90, 180, 270};
    return j;
}

// The real game headed for level n; no advert ever loads, so nothing covers the scene.
inline std::unique_ptr<Game> gameOn(int n) {
    GameOptions o;
    o.scene = "gra_" + std::to_string(n);
    auto g = std::make_unique<Game>(o);
    g->engine().ads().script.loadSucceeds = false;
    return g;
}

// The level scene `gra_<n>` of a whole game, once it is loaded.
inline LevelState* levelOn(Game& g, int n) {
    auto* scene = dynamic_cast<LevelScene*>(g.engine().scenes().loaded("gra_" + std::to_string(n)));
    return scene ? scene->state() : nullptr;
}

// Level n of a whole game once it is shown and no change is under way; null when it is not.
inline LevelState* shown(Game& g, int n) { return g.settle("gra_" + std::to_string(n)) ? levelOn(g, n) : nullptr; }

// How bright the valve's blink has it now.
inline double valveExposure(const LevelState& s) {
    return s.network.valve()->effect() ? s.network.valve()->effect()->exposure : 0;
}

// `n` taps on tile `i` in the real game, the board dragged to bring it into view first, each turn
// let end.
inline void tapsInView(Game& g, LevelState& s, size_t i, int n) {
    for (int k = 0; k < n; ++k) {
        g.tapInView(*s.board.tiles[i]);
        g.h->stepMs(300);
    }
}

// Solves the level on screen in the real game in its fewest moves, dragging the board as needed.
inline void solveInView(Game& g, LevelState& s) {
    auto need = tapsToSolve(s.layout);
    for (size_t i = 0; i < need.size(); ++i) tapsInView(g, s, i, need[i]);
}

// Every variant flag of a layout at its default.
inline void expectDefaultFlags(const LayoutFlags& f) {
    EXPECT_FALSE(f.tutorial);
    EXPECT_FALSE(f.timeSourceMs);
    EXPECT_EQ(std::vector<std::string>{"frame_logging"}, f.consolePrintouts);
    EXPECT_FALSE(f.nextTarget);
    EXPECT_FALSE(f.failedMenuChapter) << "the FAILED panel's menu keeps the level's own chapter";
    EXPECT_EQ(0.877, f.frameAlpha);
    EXPECT_EQ(0.5888, f.backdropAlpha);
}

// The valve, the burst pipe and the needle hold their fixed keys; every other piece of `runs`, in
// laying order, takes the next running key from 0 and is held under it. Gives the keys handed out.
inline int expectRunningKeys(const Network& net, const std::vector<const eng::Group*>& runs) {
    int next = 0;
    for (auto* g : runs)
        for (auto& o : g->children()) {
            const int key = static_cast<int>(o->fields.at("key"));
            if (o.get() == net.valve().get())
                EXPECT_EQ(kValveKey, key);
            else if (o.get() == net.burstPipe().get())
                EXPECT_EQ(kBurstPipeKey, key);
            else if (o.get() == net.needle().get())
                EXPECT_EQ(kNeedleKey, key);
            else
                EXPECT_EQ(next++, key);
            EXPECT_EQ(o.get(), net.table.at(key).get()) << "key " << key;
        }
    return next;
}

// Drags the board in the real game, a drag at a time, until it stands (dx, dy) from its centred
// place (each within the drag limit).
inline void dragBoardTo(Game& g, const LevelState& s, double dx, double dy) {
    const double W = g.engine().W(), H = g.engine().H();
    for (int k = 0; k < 4; ++k) {
        const double mx = s.drag.x0 + dx - s.board.group->x, my = s.drag.y0 + dy - s.board.group->y;
        if (std::abs(mx) < 1 && std::abs(my) < 1) break;
        g.h->drag(W / 2 - mx / 2, H / 2 - my / 2, W / 2 + mx / 2, H / 2 + my / 2, 200);
        g.h->step();
    }
    EXPECT_NEAR(s.drag.x0 + dx, s.board.group->x, 1) << "the board rests where it was dragged to";
    EXPECT_NEAR(s.drag.y0 + dy, s.board.group->y, 1) << "the board rests where it was dragged to";
}

// Taps the valve of a solved board in the real game and lets the win run until the COMPLETE!
// panel shows.
inline void winInView(Game& g, LevelState& s) {
    g.tapInView(*s.network.valve());
    ASSERT_TRUE(s.win.started);
    g.h->stepMs(kWinTurnMs + 100);
    ASSERT_TRUE(s.panels.complete.group->isVisible);
}

// Wins level n of a whole game in its fewest moves, checks the three stars they earn, and leaves
// by the next-level button, which must lead straight on to `next`, with no advert break between;
// `entering`, when given, receives the console lines from the button to the settled scene.
inline void winAndGoOn(Game& g, int n, const std::string& next, std::vector<std::string>* entering = nullptr) {
    auto* s = levelOn(g, n);
    ASSERT_NE(nullptr, s);
    solveInView(g, *s);
    ASSERT_NO_FATAL_FAILURE(winInView(g, *s));
    EXPECT_EQ(3, s->win.stars) << "the fewest moves earn three stars";
    const size_t before = g.h->console().size();
    g.h->tapObject(*g.h->find("complete_next"));
    EXPECT_EQ(next, g.engine().scenes().currentName()) << "no advert break";
    ASSERT_TRUE(g.settle(next));
    if (entering) entering->assign(g.h->console().begin() + static_cast<long>(before), g.h->console().end());
}

// A scene that only records that it was entered: stands in for the scenes a level changes to.
struct StubScene : eng::Scene {
    void create(eng::Group&, const eng::Params& p) override { params = p; }
    eng::Params params;
};

class LevelHarness {
public:
    explicit LevelHarness(double w = 640, double h = 360) : h_(opts(w, h)) {
        fillLevelTable();
        setSaveDefaults();
    }
    static eng::Harness::Options opts(double w, double h) {
        eng::Harness::Options o;
        o.contentWidth = w;
        o.contentHeight = h;
        return o;
    }

    eng::Harness& h() { return h_; }
    eng::Engine& e() { return h_.engine(); }
    eng::SceneManager& scenes() { return e().scenes(); }

    // Registers a scene for a layout given as JSON; fails the test when it breaks a rule.
    void add(const json& layout) {
        auto r = parseLayout(layout, "test layout");
        ASSERT_TRUE(r.layout) << r.error;
        auto l = std::make_shared<const LevelLayout>(*r.layout);
        scenes().registerScene(l->sceneName(), [l] { return std::make_unique<LevelScene>(l); });
    }
    void stub(const std::string& name) {
        if (!scenes().registered(name)) scenes().registerScene(name, [] { return std::make_unique<StubScene>(); });
    }
    // The scenes a level changes to, as stand-ins.
    void stubTargets() {
        stub("gra_menu_przejsciowe");
        stub("gra_menu_reklama");
        for (int c = 1; c <= 8; ++c) stub("menu_wybierz_poziom_" + std::to_string(c));
    }

    // Enters a scene at once (no transition) and steps one frame.
    LevelState& enter(const std::string& name) {
        EXPECT_TRUE(scenes().gotoScene(name));
        h_.step();
        enteredAt_ = e().clock().now();
        return state(name);
    }
    // Steps until `ms` have passed since the frame in which the latest enter() created its scene.
    void stepTo(double ms) {
        while (e().clock().now() < enteredAt_ + eng::msToTicks(ms)) h_.step();
    }
    double msSinceEnter() { return eng::ticksToMs(e().clock().now() - enteredAt_); }
    LevelScene* scene(const std::string& name) { return dynamic_cast<LevelScene*>(scenes().loaded(name)); }
    LevelState& state(const std::string& name) {
        auto* s = scene(name);
        if (!s || !s->state()) throw std::runtime_error("no level scene " + name);
        return *s->state();
    }

    eng::Point centreOf(const eng::Object& o) const {
        auto b = o.contentBounds();
        return {b.x + b.w / 2, b.y + b.h / 2};
    }
    void tapObject(const eng::Object& o) { h_.tapObject(o); }
    size_t plays(const std::string& file) {
        size_t n = 0;
        for (auto& p : h_.engine().audio().history())
            if (p.file == file) ++n;
        return n;
    }
    // Taps every tile of the scene's board the fewest times that solve it, each turn let end.
    void solve(LevelState& s) {
        auto taps = tapsToSolve(s.layout);
        for (size_t i = 0; i < taps.size(); ++i)
            for (int k = 0; k < taps[i]; ++k) {
                tapObject(*s.board.tiles[i]);
                h_.stepMs(300);
            }
    }
    // Makes `n` moves on tile `i` (a cross keeps the board as right as it was).
    void moves(LevelState& s, int n, size_t i = 0) {
        for (int k = 0; k < n; ++k) {
            tapObject(*s.board.tiles[i]);
            h_.stepMs(300);
        }
    }
    // An interstitial loaded at once, ready for a win to show it.
    void loadInterstitial() {
        auto& ads = e().ads();
        ads.script.initDelayMs = 0;
        ads.script.loadDelayMs = 0;
        ads.init([](const eng::AdEvent&) {}, "test", false);
        ads.load("interstitial", "unit");
        h_.step(2);
        ASSERT_TRUE(ads.isLoaded("interstitial"));
    }
    std::vector<std::string> consoleFrom(size_t first) const {
        auto& c = h_.console();
        return {c.begin() + static_cast<long>(std::min(first, c.size())), c.end()};
    }

private:
    eng::Harness h_;
    eng::Ticks enteredAt_ = 0;
};

// Solves an entered level in its fewest moves, taps tile `spareTile` (a cross, which stays right)
// until `moves` are made, and wins: the COMPLETE! panel's stars are `stars`, and its picture shows
// them.
inline void expectStarsOfAWinIn(LevelHarness& lh, LevelState& s, int moves, size_t spareTile, int stars) {
    lh.solve(s);
    lh.moves(s, moves - static_cast<int>(s.moves.count), spareTile);
    ASSERT_EQ(moves, s.moves.count);
    lh.tapObject(*s.network.valve());
    ASSERT_TRUE(s.win.started);
    lh.h().stepMs(kWinTurnMs + 100);
    EXPECT_EQ(stars, s.win.stars);
    EXPECT_EQ(starPicture(stars), s.panels.stars->file());
}

// Once a win has completed with a loaded interstitial shown, another advert loaded and the save
// file taken away: `again` taps the valve once more, as a player could, and the level is not won a
// second time: no valve sound, no completion, no advert and no save follow.
inline void expectNoSecondWin(LevelHarness& lh, const std::function<void()>& again) {
    auto& ads = lh.e().ads();
    const int shows = ads.shows();
    ads.close();
    ASSERT_NO_FATAL_FAILURE(lh.loadInterstitial());
    const auto save = lh.h().dataDir() / "baza_danych.json";
    ASSERT_TRUE(std::filesystem::remove(save)) << "the win saved";
    const size_t valve = lh.plays("zasoby/dzwiek_zawor_2.wav"), done = lh.plays("zasoby/dzwiek_poziom_ukonczony.wav");
    again();
    lh.h().stepMs(kWinTurnMs + 500);
    EXPECT_EQ(valve, lh.plays("zasoby/dzwiek_zawor_2.wav")) << "no second valve turn";
    EXPECT_EQ(done, lh.plays("zasoby/dzwiek_poziom_ukonczony.wav")) << "no second completion";
    EXPECT_EQ(shows, ads.shows()) << "no second advert";
    EXPECT_FALSE(std::filesystem::exists(save)) << "no second save";
}

// The brightest the valve gets over one blink period, once a blink that a tick started before the
// latest turn has had its 1000 ms.
inline double brightestValveOverOnePeriod(LevelHarness& lh, const LevelState& s) {
    lh.h().stepMs(1000);
    double most = 0;
    for (int k = 0; k < 26; ++k) {
        lh.h().stepMs(50);
        most = std::max(most, valveExposure(s));
    }
    return most;
}

// Taps one tile of a shipped level four times from the start, each turn let end: `right` says
// whether the tile counts as right at the start and after each tap. Its rotation steps a quarter a
// tap and is stored as 0, never 360; the other tiles stay as right as they were; every tap is a
// move.
inline void expectRightThroughFourTaps(int level, int tile, const std::vector<bool>& right) {
    ASSERT_EQ(5u, right.size());
    LevelHarness lh;
    lh.add(layoutFile(level));
    auto& s = lh.enter("gra_" + std::to_string(level));
    const auto t = static_cast<size_t>(tile);
    const int start = s.board.rotations[t];
    const int others = Turning::countRight(s) - (right[0] ? 1 : 0);
    for (int k = 1; k <= 4; ++k) {
        lh.moves(s, 1, t);
        const int want = (start + 90 * k) % 360;
        EXPECT_EQ(want, s.board.rotations[t]) << "after tap " << k;
        EXPECT_EQ(want, s.board.tiles[t]->rotation) << "after tap " << k;
        EXPECT_EQ(others + (right[static_cast<size_t>(k)] ? 1 : 0), Turning::countRight(s)) << "after tap " << k;
        EXPECT_EQ(k, s.moves.count) << "every tap is a move";
    }
}

// The console lines of a shipped level from its create through a win in its fewest moves, up to
// the COMPLETE! panel.
inline std::vector<std::string> consoleThroughAWin(int level) {
    LevelHarness lh;
    lh.stubTargets();
    lh.add(layoutFile(level));
    const size_t before = lh.h().console().size();
    auto& s = lh.enter("gra_" + std::to_string(level));
    lh.solve(s);
    lh.tapObject(*s.network.valve());
    EXPECT_TRUE(s.win.started);
    lh.h().stepMs(kWinTurnMs + 1000);
    EXPECT_TRUE(s.panels.complete.group->isVisible);
    return lh.consoleFrom(before);
}

// With every tile right but `tile`, which lies at the rotation opposite one it is right at: the
// pipes look joined, yet the valve does not blink and a tap on it does nothing and counts no move;
// two more taps make the tile right, the valve blinks and a tap on it wins.
inline void expectLookAlikeUntilTurnedOn(LevelHarness& lh, LevelState& s, size_t tile) {
    const auto& a = s.layout.accepted[tile];
    const int rotation = s.board.rotations[tile];
    ASSERT_EQ(a.end(), std::find(a.begin(), a.end(), rotation));
    ASSERT_NE(a.end(), std::find(a.begin(), a.end(), (rotation + 180) % 360)) << "lies opposite an accepted rotation";
    EXPECT_EQ(Turning::tileCount(s) - 1, Turning::countRight(s));
    EXPECT_EQ(0, brightestValveOverOnePeriod(lh, s)) << "no blink";
    const long long moves = s.moves.count;
    lh.tapObject(*s.network.valve());
    EXPECT_FALSE(s.win.started);
    EXPECT_EQ(moves, s.moves.count) << "a valve tap is no move";

    lh.moves(s, 2, tile);
    EXPECT_EQ(Turning::tileCount(s), Turning::countRight(s));
    EXPECT_GT(brightestValveOverOnePeriod(lh, s), 1) << "blinks once solved";
    lh.tapObject(*s.network.valve());
    EXPECT_TRUE(s.win.started);
}

// A batch's plays of its levels in one bare engine, the scenes a level changes to stood in for:
// each layout file registered once, its scene entered afresh each time.
class LevelBatchPlay : public ::testing::Test {
protected:
    void SetUp() override { lh.stubTargets(); }
    LevelState& level(int n) {
        if (added.insert(n).second) lh.add(layoutFile(n));
        return lh.enter("gra_" + std::to_string(n));
    }
    eng::Object& button(const std::string& n) { return *lh.h().find(n); }
    void leave(const std::string& menu) {
        lh.scenes().gotoScene(menu);
        lh.h().step();
    }
    // Level n's time runs out at `limitMs`, not a frame before; then the menu button of each panel
    // in turn (FAILED, PAUSED, COMPLETE!) opens `menu`.
    void expectTimeLimitAndEveryMenuOpening(int n, double limitMs, const std::string& menu) {
        SCOPED_TRACE("level " + std::to_string(n));
        auto& failed = level(n);
        lh.stepTo(limitMs - 17);
        EXPECT_FALSE(failed.loss.started);
        lh.stepTo(limitMs);
        EXPECT_TRUE(failed.loss.started);
        lh.stepTo(limitMs + 8000);
        ASSERT_TRUE(failed.panels.failed.group->isVisible);
        lh.tapObject(button("failed_menu"));
        EXPECT_EQ(menu, lh.scenes().currentName()) << "FAILED";
        lh.h().stepMs(1100);

        auto& paused = level(n);
        lh.tapObject(*paused.pauseButton);
        lh.tapObject(button("paused_menu"));
        EXPECT_EQ(menu, lh.scenes().currentName()) << "PAUSED";
        lh.h().stepMs(1100);

        auto& won = level(n);
        lh.solve(won);
        lh.tapObject(*won.network.valve());
        lh.h().stepMs(kWinTurnMs + 100);
        ASSERT_TRUE(won.panels.complete.group->isVisible);
        lh.tapObject(button("complete_menu"));
        EXPECT_EQ(menu, lh.scenes().currentName()) << "COMPLETE!";
        lh.h().stepMs(1100);
    }
    LevelHarness lh;
    std::set<int> added;
};

// The next-level chain in the real game, from level `first` to the scene of level last + 1, which
// is stood in for so that what it is handed can be read: each level, once shown, won through
// winAndGoOn, after one spare tap on the tile `spareTapOn` names for it (a cross, which stays
// right); then nothing handed to the scene after the last, and every win in the save file with the
// moves it took, but none for the level before the first or the one after the last. `entering`, for the levels it names, receives the console lines from their
// next-level button to the settled next scene.
inline void winChain(Game& g, int first, int last, const std::map<int, size_t>& spareTapOn = {},
                     const std::map<int, std::vector<std::string>*>& entering = {}) {
    const std::string after = "gra_" + std::to_string(last + 1);
    auto& scenes = g.engine().scenes();
    scenes.registerScene(after, [] { return std::make_unique<StubScene>(); });
    ASSERT_TRUE(g.settle("gra_" + std::to_string(first)));
    std::map<int, int> made;
    for (int n = first; n <= last; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        auto* s = levelOn(g, n);
        ASSERT_NE(nullptr, s);
        made[n] = fewestMoves(s->layout);
        if (auto it = spareTapOn.find(n); it != spareTapOn.end()) {
            tapsInView(g, *s, it->second, 1);
            ++made[n];
        }
        const auto lines = entering.find(n);
        ASSERT_NO_FATAL_FAILURE(
            winAndGoOn(g, n, "gra_" + std::to_string(n + 1), lines == entering.end() ? nullptr : lines->second));
    }
    EXPECT_TRUE(dynamic_cast<StubScene&>(*scenes.loaded(after)).params.empty());
    auto saved = json::parse(g.data.read("baza_danych.json"));
    for (int n = first; n <= last; ++n) {
        EXPECT_EQ(1, saved["poziom_"][n - 1]) << n;
        EXPECT_EQ(made[n], saved["ruchy_"][n - 1]) << n;
    }
    auto& won = saved["poziom_"];
    if (first > 1) {
        EXPECT_EQ(0, won[first - 2]) << first - 1;
    }
    if (static_cast<size_t>(last) < won.size()) {
        EXPECT_EQ(0, won[last]) << last + 1;
    }
}

}  // namespace tarnvik::test
