#pragma once
// The game binary's command line and main loop, windowed or headless.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/engine.h"

namespace eng {

struct RunOptions {
    bool headless = false;
    int width = 0, height = 0;  // 0: full-screen on the display (1920x1080 headless)
    std::filesystem::path dataDir, script, resourceDir;
    std::optional<uint64_t> seed;
    std::string scene;
    bool meter = false;
    bool help = false;  // print the options and stop
};

// The exit code of a game started on a data folder that another running game holds.
inline constexpr int kFolderInUseExit = 3;

// The largest side --window takes: a frame beyond it would not fit in memory anyway.
inline constexpr int kMaxWindowSide = 16384;

struct GameHooks {
    // The content area (W, H: W the long side) for a screen of pw x ph pixels.
    std::function<Point(int pw, int ph)> contentArea;
    // Registers the scenes and runs start-up.
    std::function<void(Engine&, const RunOptions&)> boot;
    // The tables the game keeps in its data folder: what a save of one of them cut short left at
    // its temporary name is removed at start-up, and nothing else.
    std::vector<std::string> tables;
    // The scene start-up shows first once any gate is passed (EngineConfig::firstScene).
    std::string firstScene;
};

// Null with a message for an unknown or malformed option.
std::optional<RunOptions> parseArgs(int argc, const char* const* argv, std::string* error);
// One line naming every option, and the options with what each means (for --help).
std::string usageLine(const std::string& program);
std::string helpText(const std::string& program);
// The resource folder beside the executable ("res"), unless given.
std::filesystem::path defaultResourceDir();

// Parses the command line, boots the game and runs it; the process's exit code.
int runMain(int argc, char** argv, const GameHooks& hooks);

// After the first scene has been shown, changes once to `name` with a 100 ms fade.
void changeSceneAfterStart(Engine& e, const std::string& name);

}  // namespace eng
