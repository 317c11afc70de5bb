/*
 * Sets up an engine with a driver for tests and gives them scratch folders. The constructor turns
 * the options into an engine configuration, builds the engine and then the driver on top of it;
 * boot() is a separate call, so a test can work on the engine before the game starts. Input goes
 * through the driver and game time moves on only when frames are stepped, which is why the tap and
 * touch helpers each step one. Lookups read the engine's stage and console directly, and files are
 * read back from the data folder on disk.
 */
#include "engine/platform/testing.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#ifndef TARNVIK_RES_DIR
#define TARNVIK_RES_DIR "res"
#endif

namespace eng {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100; ++i) {
        auto p = base / ("tarnvik-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::error_code ec;
        // True only when this call made the folder, so a name that already exists is passed over
        // and another number drawn.
        if (std::filesystem::create_directory(p, ec)) {
            path_ = p;
            return;
        }
    }
    path_ = base / "tarnvik-fallback";
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code a failed removal is ignored; an exception leaving a destructor would end
    // the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::read(const std::string& file) const {
    std::ifstream in(path_ / file, std::ios::binary);
    std::stringstream ss;
    // A file that cannot be opened reads as an empty string, so use exists() to tell it from an
    // empty one.
    ss << in.rdbuf();
    return ss.str();
}

void TempDir::write(const std::string& file, const std::string& data) const {
    std::ofstream out(path_ / file, std::ios::binary);
    out << data;
}

bool TempDir::exists(const std::string& file) const { return std::filesystem::exists(path_ / file); }

std::vector<std::string> TempDir::files() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
    // Directory iteration has no specified order; sorting lets tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
}

std::filesystem::path Harness::buildResources() { return TARNVIK_RES_DIR; }

Harness::Harness(Options o, GameHooks hooks) : hooks_(std::move(hooks)) {
    if (o.dataDir.empty()) {
        // Owned only in this case: a folder the caller names outlives the harness, so a second one
        // can start on the same data.
        ownData_ = std::make_unique<TempDir>();
        dataDir_ = ownData_->path();
    } else {
        dataDir_ = o.dataDir;
    }
    EngineConfig cfg;
    cfg.headless = !o.window;
    cfg.backend = o.backend;
    // A test's window never shows on the desktop (a video driver named in the environment wins).
    if (o.window) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    cfg.pixelWidth = o.pixelWidth;
    cfg.pixelHeight = o.pixelHeight;
    cfg.resourceDir = o.resourceDir.empty() ? buildResources() : o.resourceDir;
    cfg.dataDir = dataDir_;
    cfg.echoConsole = o.echo;
    cfg.firstScene = hooks_.firstScene;
    // The width alone decides; with neither a width nor a content-area hook, the configuration's
    // own defaults stay.
    if (o.contentWidth > 0) {
        cfg.contentWidth = o.contentWidth;
        cfg.contentHeight = o.contentHeight;
    } else if (hooks_.contentArea) {
        Point p = hooks_.contentArea(o.pixelWidth, o.pixelHeight);
        cfg.contentWidth = p.x;
        cfg.contentHeight = p.y;
    }
    engine_ = std::make_unique<Engine>(cfg);
    engine_->random().fixedSeed = o.seed;
    engine_->random().seed(o.seed);
    driver_ = std::make_unique<Driver>(*engine_);
}

Harness::~Harness() {
    // The driver was built on the engine, so it goes first; the temporary folder, a member, is
    // removed only after both.
    driver_.reset();
    engine_.reset();
}

void Harness::boot(const RunOptions& run) {
    if (hooks_.boot) hooks_.boot(*engine_, run);
    if (!run.scene.empty()) changeSceneAfterStart(*engine_, run.scene);
}

bool Harness::stepUntil(const std::function<bool()>& done, double maxMs) {
    int limit = Driver::framesFor(maxMs);
    // Asks before each step and once more after the last: a limit of 3 means at most three steps
    // and four checks.
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

void Harness::tap(double x, double y) {
    driver_->tap(x, y);
    step();
}

void Harness::touch(TouchPhase p, double x, double y) {
    driver_->touch(p, x, y);
    step();
}

void Harness::tapObject(const Object& o) {
    // Bounds at x 100 with width 40 are tapped at x 120; only the point is passed on, not the
    // object.
    Rect b = o.contentBounds();
    tap(b.x + b.w / 2, b.y + b.h / 2);
}

bool Harness::tapNamed(const std::string& name) {
    Object* o = find(name);
    if (!o) return false;
    tapObject(*o);
    return true;
}

Object* Harness::find(const std::string& name) { return findByName(engine_->stage(), name); }

std::vector<Object*> Harness::findAll(const std::string& name) { return findAllByName(engine_->stage(), name); }

bool Harness::consoleHas(const std::string& line) const {
    auto& l = console();
    // Matches a whole line exactly, not a part of one.
    return std::find(l.begin(), l.end(), line) != l.end();
}

std::string Harness::readData(const std::string& file) const {
    std::ifstream in(dataDir_ / file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace eng
