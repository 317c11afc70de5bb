#pragma once
// A bare engine (640 x 360 content units, fixed clock) with the menu scenes registered and plain
// stand-ins for the scenes the menus lead to, plus helpers to find, read and tap display objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/level_table.h"
#include "app/records.h"
#include "engine/platform/engine.h"
#include "engine/platform/testing.h"
#include "engine/scene/scroll_view.h"
#include "menus/register.h"

namespace menutest {

// Stands in for a level scene: counts its entries.
struct StandIn : eng::Scene {
    explicit StandIn(int* entries) : entries_(entries) {}
    void create(eng::Group& view, const eng::Params&) override {
        ++*entries_;
        eng::newRect(view, 10, 10, 10, 10)->name = "stand_in_" + sceneName();
    }
    int* entries_;
};

// A save file's text with the given levels completed, and everything else at its defaults.
inline std::string saveWith(const std::vector<int>& completed) {
    nlohmann::json j;
    std::vector<int> levels(999, 0);
    for (int l : completed) levels[static_cast<size_t>(l)] = 1;
    j["poziom_"] = levels;
    j["ruchy_"] = std::vector<int>(999, 0);
    j["poziom_dzwieku"] = 1;
    j["wybrany_jezyk"] = "jezyk_en";
    j["sklep_typ_rur"] = 1;
    j["sklep_typ_tla"] = 1;
    return j.dump();
}

inline eng::Harness::Options options(double w, double h) {
    eng::Harness::Options o;
    o.contentWidth = w;
    o.contentHeight = h;
    return o;
}

class MenuRig {
public:
    explicit MenuRig(double w = 640, double h = 360) : h_(options(w, h)) {
        tarnvik::fillLevelTable();
        tarnvik::setSaveDefaults();
        tarnvik::registerMenuScenes(scenes());
        for (int n = 0; n <= 120; ++n) {
            std::string name = "gra_" + std::to_string(n);
            scenes().registerScene(name, [this, name] { return std::make_unique<StandIn>(&entries_[name]); });
        }
    }

    eng::Harness& h() { return h_; }
    eng::Engine& e() { return h_.engine(); }
    eng::SceneManager& scenes() { return e().scenes(); }
    int entries(const std::string& scene) { return entries_[scene]; }

    // Enters a scene at once and lets it settle.
    void enter(const std::string& name) {
        ASSERT_TRUE(scenes().gotoScene(name));
        settle(name);
    }
    bool settle(const std::string& name, double maxMs = 10000) {
        return h_.stepUntil([&] { return h_.scene() == name && !scenes().transitioning(); }, maxMs);
    }

    eng::Object& obj(const std::string& name) {
        eng::Object* o = h_.find(name);
        if (!o) throw std::runtime_error("no object named " + name);
        return *o;
    }
    eng::Image& image(const std::string& name) { return dynamic_cast<eng::Image&>(obj(name)); }
    eng::Text& text(const std::string& name) { return dynamic_cast<eng::Text&>(obj(name)); }
    std::string file(const std::string& name) { return image(name).file(); }
    double exposure(const std::string& name) {
        auto fx = obj(name).effect();
        return fx ? fx->exposure : 0;
    }
    bool has(const std::string& name) { return h_.find(name) != nullptr; }

    // Taps the centre of the object as it shows on screen.
    void tap(const std::string& name) {
        eng::Rect b = obj(name).contentBounds();
        h_.tap(b.x + b.w / 2, b.y + b.h / 2);
    }
    void touch(eng::TouchPhase p, const std::string& name) {
        eng::Rect b = obj(name).contentBounds();
        h_.touch(p, b.x + b.w / 2, b.y + b.h / 2);
    }

    size_t lines() const { return h_.console().size(); }
    std::vector<std::string> linesSince(size_t from) const {
        auto& l = h_.console();
        return {l.begin() + static_cast<long>(std::min(from, l.size())), l.end()};
    }
    long count(const std::string& line, size_t from = 0) const {
        auto l = linesSince(from);
        return std::count(l.begin(), l.end(), line);
    }
    // Plays of a file since history entry `from`.
    long plays(const std::string& file, int channel, size_t from = 0) {
        auto& hist = e().audio().history();
        long n = 0;
        for (size_t i = from; i < hist.size(); ++i)
            if (hist[i].file == file && hist[i].channel == channel) ++n;
        return n;
    }
    size_t historySize() { return e().audio().history().size(); }

    nlohmann::json savedRecord() { return nlohmann::json::parse(h_.readData("baza_danych.json")); }
    bool saveExists() { return std::filesystem::exists(h_.dataDir() / "baza_danych.json"); }

private:
    eng::Harness h_;
    std::map<std::string, int> entries_;
};

inline std::string shotsDir() {
    auto d = std::filesystem::path(TARNVIK_BINARY_DIR) / "shots";
    std::filesystem::create_directories(d);
    return d.string();
}

}  // namespace menutest
