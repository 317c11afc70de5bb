#pragma once
// Test harness: boots the game (or a bare engine) headless with a fixed clock, steps frames, taps
// at content coordinates and reads back display, console and data-folder state.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/driver.h"
#include "engine/platform/engine.h"
#include "engine/platform/runner.h"

namespace eng {

// A fresh, empty folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string read(const std::string& file) const;
    void write(const std::string& file, const std::string& data) const;
    bool exists(const std::string& file) const;
    // The folder's entries, sorted, every one of them.
    std::vector<std::string> files() const;

private:
    std::filesystem::path path_;
};

class Harness {
public:
    struct Options {
        int pixelWidth = 1920, pixelHeight = 1080;
        std::filesystem::path resourceDir;  // empty: the build's resource folder
        std::filesystem::path dataDir;      // empty: a fresh temporary folder
        uint64_t seed = 1;
        bool echo = false;
        double contentWidth = 0, contentHeight = 0;  // 0: from the game's content-area rule
        // A real window (on SDL's dummy or offscreen video driver in tests) instead of none; its
        // events go through WindowEvents.
        bool window = false;
        std::optional<Backend> backend = std::nullopt;  // what draws the window; unset: the engine's choice
    };

    // `hooks` may be empty for an engine without a game.
    explicit Harness(Options o, GameHooks hooks = {});
    ~Harness();

    void boot(const RunOptions& run = {});
    Engine& engine() { return *engine_; }
    Driver& driver() { return *driver_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    void step(int frames = 1) { driver_->frames(frames); }
    void stepMs(double ms) { driver_->waitMs(ms); }
    // Steps until `done` holds or `maxMs` of game time has passed; true when it held.
    bool stepUntil(const std::function<bool()>& done, double maxMs = 60000);
    // Queued for the next frame, then that frame is stepped.
    void tap(double x, double y);
    void touch(TouchPhase p, double x, double y);
    void drag(double x1, double y1, double x2, double y2, double ms) { driver_->drag(x1, y1, x2, y2, ms); }
    // Taps the centre of an object's bounds; tapNamed is false when no object has that name.
    void tapObject(const Object& o);
    bool tapNamed(const std::string& name);

    Object* find(const std::string& name);
    std::vector<Object*> findAll(const std::string& name);
    const std::vector<std::string>& console() const { return engine_->console().lines(); }
    bool consoleHas(const std::string& line) const;
    std::string scene() const { return engine_->scenes().currentName(); }
    bool shot(const std::filesystem::path& png) { return engine_->saveFrame(png); }
    // The frame as a player would see it now (through the rasteriser): opaque ARGB pixels, row by row.
    using Frame = FramePixels;
    Frame grab() { return engine_->capture(Backend::Raster); }
    std::string readData(const std::string& file) const;

    // The build's resource folder, where tests find zasoby/, levels/ and the documents.
    static std::filesystem::path buildResources();

private:
    std::unique_ptr<TempDir> ownData_;
    std::filesystem::path dataDir_;
    GameHooks hooks_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Driver> driver_;
};

}  // namespace eng
