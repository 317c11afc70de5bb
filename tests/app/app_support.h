#pragma once
// Helpers shared by the start-up and scene-flow tests.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/game_hooks.h"
#include "engine/platform/engine.h"
#include "engine/platform/testing.h"
#include "support/game.h"

// clang says whether AddressSanitizer is on through __has_feature, gcc through a macro.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNVIK_HAS_ASAN 1
#endif
#endif
#ifndef TARNVIK_HAS_ASAN
#define TARNVIK_HAS_ASAN 0
#endif

namespace apptest {

// Boots the real game on an existing data folder (a second launch sees what the first wrote).
inline std::unique_ptr<eng::Harness> launch(const std::filesystem::path& dataDir, eng::RunOptions run = {}) {
    eng::Harness::Options o;
    o.dataDir = dataDir;
    auto h = std::make_unique<eng::Harness>(o, tarnvik::hooks());
    h->boot(run);
    return h;
}

// A save file's contents with every field sound: no progress, sound off, pipe skin 2.
inline nlohmann::json soundSaveRecord() {
    nlohmann::json j;
    j["poziom_"] = nlohmann::json(std::vector<int>(999, 0));
    j["ruchy_"] = nlohmann::json(std::vector<int>(999, 0));
    j["poziom_dzwieku"] = 0;
    j["wybrany_jezyk"] = "jezyk_en";
    j["sklep_typ_rur"] = 2;
    j["sklep_typ_tla"] = 1;
    return j;
}

// The game binary on a data folder, ended by `timeout` if it hangs; its output lands in `log`.
// `options` (already quoted where needed) go on its command line as they stand. Outside the sanitizer build (whose shadow memory
// needs a vast address space) the game gets at most 4 GB of it, so that a file making it read
// without end fails the test instead of filling the machine.
inline int runGame(const std::filesystem::path& data, const std::filesystem::path& script,
                   const std::filesystem::path& log = "/dev/null", const std::string& options = "", const std::string& environment = "",
                   bool headless = true) {
#if defined(__SANITIZE_ADDRESS__) || TARNVIK_HAS_ASAN
    const std::string limit;
#else
    const std::string limit = "ulimit -v 4000000; ";
#endif
    std::string cmd = limit + environment + " timeout -s KILL 60 \"" + std::string(TARNVIK_GAME_BIN) + "\"" + (headless ? " --headless" : "") + " --data-dir \"" + data.string() +
                      "\" --script \"" + script.string() + "\" " + options + " > \"" + log.string() + "\" 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One run of the game binary: its exit code, everything it printed and how long it took.
struct BinaryRun {
    int rc = -1;
    std::string out;
    double seconds = 0;
};

// The binary on a data folder with `script`, `options` added to its command line.
// `environment` (assignments, or a command the game is to run under, quoted where needed) goes
// before the command. Not headless, it opens a window (on SDL's dummy driver in the tests).
inline BinaryRun runBinary(const std::filesystem::path& data, const std::string& script = "quit\n", const std::string& options = "",
                           const std::string& environment = "", bool headless = true) {
    eng::TempDir work;
    work.write("run.txt", script);
    BinaryRun r;
    const auto start = std::chrono::steady_clock::now();
    r.rc = runGame(data, work.path() / "run.txt", work.path() / "out.txt", options, environment, headless);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.out = work.read("out.txt");
    return r;
}

// The environment that makes the game binary's file calls on paths holding `path` meet `fault`
// (tests/support/fault_shim.c): "write:ERRNO", "fsync:ERRNO", "open:ERRNO", "flock:ERRNO", "kill-open" or
// "kill-rename".
inline std::string faultEnvironment(const std::string& fault, const std::string& path) {
    // A sanitizer runtime that is a library of its own wants to come first; the shim passes its
    // calls on, so the order does not matter.
    return "LD_PRELOAD='" TARNVIK_FAULT_SHIM "' TARNVIK_FAULT='" + fault + "' TARNVIK_FAULT_PATH='" + path +
           "' ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:verify_asan_link_order=0\"";
}

// A resource folder at `to` of links to the files of `from` (the built one), its folders made
// anew, so that any file in it can be replaced without copying the rest.
inline void linkResources(const std::filesystem::path& to, const std::filesystem::path& from = TARNVIK_RES_DIR) {
    std::filesystem::create_directories(to);
    for (const auto& e : std::filesystem::directory_iterator(from)) {
        if (e.is_directory()) linkResources(to / e.path().filename(), e.path());
        else std::filesystem::create_symlink(e.path(), to / e.path().filename());
    }
}

// The game in a window of w x h pixels (on the tests' video driver) on the resource folder `res`
// and the data folder `data`, its terms accepted, booted.
inline std::unique_ptr<eng::Harness> windowedGame(const std::filesystem::path& res, const eng::TempDir& data, int w, int h) {
    data.write("ustawienia.json", tarnvik::test::kAcceptedSettings);
    eng::Harness::Options o;
    o.pixelWidth = w;
    o.pixelHeight = h;
    o.window = true;
    o.backend = eng::Backend::Textures;
    o.resourceDir = res;
    o.dataDir = data.path();
    auto harness = std::make_unique<eng::Harness>(o, tarnvik::hooks());
    eng::RunOptions run;
    run.width = w;
    run.height = h;
    harness->boot(run);
    return harness;
}

// The lines of `out` that hold `text`.
inline std::vector<std::string> linesWith(const std::string& out, const std::string& text) {
    std::vector<std::string> found;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(at, end - at);
        if (line.find(text) != std::string::npos) found.push_back(line);
        at = end + 1;
    }
    return found;
}

inline bool gateShown(eng::Harness& h) {
    auto* g = h.find("consent_gate");
    return g && g->effectivelyVisible();
}

// The one file of the folder whose name starts with `prefix` (a file kept aside), or "".
inline std::string asideFile(const eng::TempDir& d, const std::string& prefix) {
    std::string found;
    for (auto& f : d.files())
        if (f.rfind(prefix, 0) == 0) found = f;
    return found;
}

// True when a console line holds `text` anywhere.
inline bool consoleMentions(const eng::Harness& h, const std::string& text) {
    return std::any_of(h.console().begin(), h.console().end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

inline long count(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

// The console lines printed from index `from` on.
inline std::vector<std::string> linesFrom(const eng::Harness& h, size_t from) {
    auto& l = h.console();
    return std::vector<std::string>(l.begin() + static_cast<long>(std::min(from, l.size())), l.end());
}

// A scene standing in for a level or a menu in a bare engine: it counts how often its factory
// made it and how often create ran on each instance (its module state).
struct CountingScene : eng::Scene {
    int creates = 0;
    eng::Params lastParams;
    void create(eng::Group& view, const eng::Params& p) override {
        ++creates;
        lastParams = p;
        eng::newRect(view, 10, 10, 10, 10)->name = "probe_" + sceneName();
    }
};

struct SceneCounts {
    std::map<std::string, int> made;
    std::map<std::string, CountingScene*> latest;
};

inline void registerCounting(eng::SceneManager& s, const std::string& name, SceneCounts& c) {
    s.registerScene(name, [name, &c] {
        auto sc = std::make_unique<CountingScene>();
        ++c.made[name];
        c.latest[name] = sc.get();
        return sc;
    });
}

// A bare engine on a 640 x 360 content area.
inline eng::Harness::Options bareOptions() {
    eng::Harness::Options o;
    o.contentWidth = 640;
    o.contentHeight = 360;
    return o;
}

inline bool settle(eng::Harness& h, const std::string& name, double maxMs = 10000) {
    return h.stepUntil([&] { return h.scene() == name && !h.engine().scenes().transitioning(); }, maxMs);
}

}  // namespace apptest
