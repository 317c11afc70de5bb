#include "engine/platform/runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <variant>

#include "engine/base/files.h"
#include "engine/base/frame_log.h"
#include "engine/base/script.h"
#include "engine/platform/driver.h"
#include "engine/platform/script_player.h"
#include "engine/platform/window_events.h"
#include "engine/platform/window_pacing.h"
#include "engine/save/folder_lock.h"

namespace eng {

namespace {

// A side of --window: digits only, 1 to kMaxWindowSide.
bool parseSide(const std::string& s, int& out) {
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(s);
    return out >= 1 && out <= kMaxWindowSide;
}

bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    return x != std::string::npos && parseSide(s.substr(0, x), w) && parseSide(s.substr(x + 1), h);
}

// Why a script could not be read, in one line.
std::string scriptRefusal(const std::filesystem::path& file, const FileRead& r) {
    return "cannot read script " + echoed(file.string(), 200) + ": it " + refusalReason(r);
}

}  // namespace

std::string usageLine(const std::string& program) {
    return "usage: " + program +
           " [--window WxH] [--headless] [--data-dir DIR] [--script FILE] [--seed N] [--scene NAME] [--meter] [--res-dir DIR] [--help]";
}

std::string helpText(const std::string& program) {
    return usageLine(program) + "\n" +
           "  --window WxH     the screen's pixel size, each side 1 to " + std::to_string(kMaxWindowSide) +
           " (default: full screen on a display, 1920x1080 headless)\n"
           "  --headless       no window: software rendering, silent audio, a fixed 60 fps clock\n"
           "  --data-dir DIR   where the save file and the settings file are kept (default: the user's data folder)\n"
           "  --script FILE    drive the game from a script; the run ends when the script runs out\n"
           "  --seed N         seed of the random numbers\n"
           "  --scene NAME     once start-up has shown its first scene, change to NAME with a 100 ms fade\n"
           "  --meter          show the performance meter\n"
           "  --res-dir DIR    resource folder (default: res/ beside the executable)\n"
           "  --help           print this and stop\n"
           "In a window: F11 or Alt+Enter switches between full screen and a window, Escape leaves full screen,\n"
           "the mouse wheel scrolls; closing the window quits.\n";
}

std::optional<RunOptions> parseArgs(int argc, const char* const* argv, std::string* error) {
    RunOptions o;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--meter") o.meter = true;
        else if (a == "--help") o.help = true;
        else if (a == "--window") {
            if (!value(v) || !parseSize(v, o.width, o.height))
                return fail("--window needs WIDTHxHEIGHT in pixels, each side 1 to " + std::to_string(kMaxWindowSide));
        } else if (a == "--data-dir") {
            if (!value(v)) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--res-dir") {
            if (!value(v)) return fail("--res-dir needs a folder");
            o.resourceDir = v;
        } else if (a == "--script") {
            if (!value(v)) return fail("--script needs a file");
            o.script = v;
        } else if (a == "--scene") {
            if (!value(v)) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            try {
                size_t used = 0;
                o.seed = std::stoull(v, &used);
                if (used != v.size()) return fail("--seed needs a number");
            } catch (...) {
                return fail("--seed needs a number");
            }
        } else {
            return fail("unknown option " + a);
        }
    }
    return o;
}

std::filesystem::path defaultResourceDir() {
    char* base = SDL_GetBasePath();
    std::filesystem::path p = base ? std::filesystem::path(base) / "res" : std::filesystem::path("res");
    SDL_free(base);
    return p;
}

void changeSceneAfterStart(Engine& e, const std::string& name) {
    auto done = std::make_shared<bool>(false);
    auto id = std::make_shared<ListenerId>(0);
    *id = e.addFrameListener([&e, name, done, id] {
        if (*done) return;
        auto& s = e.scenes();
        if (s.currentName().empty() || s.transitioning()) return;
        *done = true;
        s.gotoScene(name, Effect::Fade, 100);
        e.removeFrameListener(*id);
    });
}

namespace {

// What the command line asks for: the options and the script they name, read whole before
// anything starts.
struct Launch {
    RunOptions opts;
    std::optional<std::vector<ScriptCommand>> script;
};

// The launch, or the exit code of a run that ends at its command line (help, a bad option or an
// unreadable script), having said why.
std::variant<Launch, int> readLaunch(int argc, char** argv) {
    std::string err;
    const std::string program = argc > 0 && argv[0] ? std::filesystem::path(argv[0]).filename().string() : "tarnvik";
    auto opts = parseArgs(argc, argv, &err);
    if (!opts) {
        std::fprintf(stderr, "%s\n%s\n", err.c_str(), usageLine(program).c_str());
        return 2;
    }
    if (opts->help) {
        std::fputs(helpText(program).c_str(), stdout);
        return 0;
    }
    Launch launch{*opts, std::nullopt};
    if (opts->script.empty()) return launch;
    // A script is a few hundred bytes; a device, a pipe or a huge file in its place would
    // otherwise be read for ever or until memory runs out.
    const FileRead file = readRegularFile(opts->script);
    if (file.status != FileRead::Status::Ok) {
        std::fprintf(stderr, "%s\n", scriptRefusal(opts->script, file).c_str());
        return 2;
    }
    launch.script = parseScript(file.bytes, &err);
    if (!launch.script) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 2;
    }
    return launch;
}

// Takes the data folder for this game; false when another game holds it, having said so.
bool holdDataFolder(FolderLock& lock, const std::filesystem::path& dataDir, bool headless) {
    std::string lockError;
    switch (lock.acquire(dataDir, &lockError)) {
        case FolderLock::Result::Held: break;
        case FolderLock::Result::InUse: {
            const std::string line = "Another Tarnvik game is running on the data folder " + echoed(dataDir.string(), 200) +
                                     "; this one does not start, so that neither loses the other's progress.";
            std::fprintf(stderr, "%s\n", line.c_str());
            if (!headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tarnvik", line.c_str(), nullptr);
            return false;
        }
        case FolderLock::Result::Unavailable:
            // Played on through the folder's descriptor where it could be opened; where it could
            // not, each save fails and says so. Refusing to play would not help.
            std::fprintf(stderr, "WARNING: the data folder %s cannot be locked (%s): do not start a second game on it\n",
                         echoed(dataDir.string(), 200).c_str(), lockError.c_str());
            break;
    }
    return true;
}

// The engine's configuration for the options: the screen's size, the content area on it, the back
// end that draws it and the data folder's descriptor (-1: none opened yet).
EngineConfig makeConfig(const RunOptions& opts, const std::filesystem::path& dataDir, int dataFolder, const GameHooks& hooks) {
    EngineConfig cfg;
    cfg.headless = opts.headless;
    cfg.resourceDir = opts.resourceDir.empty() ? defaultResourceDir() : opts.resourceDir;
    cfg.dataDir = dataDir;
    cfg.dataFolder = dataFolder;
    cfg.firstScene = hooks.firstScene;
    if (opts.width > 0) {
        cfg.pixelWidth = opts.width;
        cfg.pixelHeight = opts.height;
    } else if (!opts.headless) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            cfg.pixelWidth = mode.w;
            cfg.pixelHeight = mode.h;
        }
        cfg.fullScreen = true;
    }
    if (opts.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Point area = hooks.contentArea(cfg.pixelWidth, cfg.pixelHeight);
    cfg.contentWidth = area.x;
    cfg.contentHeight = area.y;

    if (const char* b = std::getenv("TARNVIK_BACKEND")) {
        // Benchmarks and tests only: which back end draws the window.
        if (std::string(b) == "raster") cfg.backend = Backend::Raster;
        else if (std::string(b) == "textures") cfg.backend = Backend::Textures;
    }
    return cfg;
}

// Whether a turn belongs to a scene's entry: a change was under way when it began, or one was
// applied or is under way when it ends (the turn that ends a transition belongs to the entry it
// completes).
class EntryWatch {
public:
    explicit EntryWatch(Engine& e) : e_(e), changes_(e.scenes().changesApplied()), changing_(e.scenes().transitioning()) {}
    bool operator()() const {
        return changing_ || changes_ != e_.scenes().changesApplied() || e_.scenes().transitioning();
    }

private:
    Engine& e_;
    uint64_t changes_;
    bool changing_;
};

// Steps as fast as it can; a run being timed draws a frame a second, as a screenshot would.
void runHeadless(Engine& e, ScriptPlayer& player, FrameLog* log) {
    bool running = true;
    uint64_t taps = e.input().tapsMade();
    while (running && !e.quitRequested()) {
        const EntryWatch entry(e);
        running = player.step();
        if (log && e.frameCount() % 60 == 0) {
            double t0 = steadyMs();
            e.render();
            const double t1 = steadyMs();
            const int made = static_cast<int>(e.input().tapsMade() - taps);
            taps = e.input().tapsMade();
            log->frame({.endMs = t1, .workMs = t1 - t0, .drawn = true, .entry = entry(), .presentMs = t1, .taps = made}, e.scenes().currentName());
        }
    }
}

// Steps on the wall clock and draws what changed, standing still while the window is away.
void runWindow(Engine& e, WindowEvents& events, ScriptPlayer& player, FrameLog* log) {
    WindowPacing pacing(e, events);
    bool running = true;
    // A window closed while minimised takes no more steps that could see the quit.
    while (running && !e.quitRequested()) {
        const EntryWatch entry(e);
        const int steps = pacing.stepsDue();
        if (steps == 0) continue;
        double t0 = steadyMs();
        const auto started = std::chrono::steady_clock::now();
        const uint64_t taps = e.input().tapsMade();
        events.poll();
        // Minimised meanwhile: the game stands still from here on.
        if (events.away()) continue;
        for (int i = 0; i < steps && running; ++i) running = player.step();
        if (!running) break;
        const double making = e.textureMakingMs();
        bool drawn = e.drawFrame(started);
        if (log) {
            double t1 = steadyMs();
            log->frame({.endMs = t1,
                        .workMs = t1 - t0,
                        .drawn = drawn,
                        .entry = entry(),
                        .leftOut = e.picturesLeftOut(),
                        .held = e.heldForPictures(),
                        .textureMs = e.textureMakingMs() - making,
                        .presentMs = drawn ? steadyMs(e.presentedAt()) : -1,
                        .taps = static_cast<int>(e.input().tapsMade() - taps)},
                       e.scenes().currentName());
        }
    }
}

// Boots the game on the configuration and plays it to its end; the run's exit code.
int runGame(const EngineConfig& cfg, const Launch& launch, bool folderHeld, const GameHooks& hooks) {
    const RunOptions& opts = launch.opts;
    Engine e(cfg);
    // One that could not open has said why.
    if (e.quitRequested()) return e.exitCode();
    e.random().fixedSeed = opts.seed;
    // Only the game holding the folder may clear it: another's save could be under way.
    if (folderHeld) e.store().removeLeftovers(hooks.tables);
    Driver d(e);
    hooks.boot(e, opts);
    if (!opts.scene.empty()) changeSceneAfterStart(e, opts.scene);
    auto log = FrameLog::fromEnvironment();
    WindowEvents events(e, d);
    ScriptPlayer player(e, d, launch.script ? &*launch.script : nullptr);
    if (opts.headless) runHeadless(e, player, log.get());
    else runWindow(e, events, player, log.get());
    return e.exitCode();
}

}  // namespace

int runMain(int argc, char** argv, const GameHooks& hooks) {
    auto read = readLaunch(argc, argv);
    if (const int* code = std::get_if<int>(&read)) return *code;
    const Launch& launch = std::get<Launch>(read);
    const std::filesystem::path dataDir = launch.opts.dataDir.empty() ? defaultDataDir() : launch.opts.dataDir;
    // Held to the end of the run, the engine's last save included.
    FolderLock folderLock;
    if (!holdDataFolder(folderLock, dataDir, launch.opts.headless)) return kFolderInUseExit;
    int code = 1;
    // The lock's descriptor serves every file of the folder: the game's saves go to the folder it
    // holds, wherever that folder is moved while it plays.
    // Memory, a thread or the window gone where no refusal can answer for it: the run ends with
    // its line, its saves as they were written, rather than on a signal.
    try {
        code = runGame(makeConfig(launch.opts, dataDir, folderLock.folder(), hooks), launch, folderLock.held(), hooks);
    } catch (const std::exception& e) {
        cannotGoOn(e);
    }
    SDL_Quit();
    return code;
}

}  // namespace eng
