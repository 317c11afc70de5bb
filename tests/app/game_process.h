#pragma once
// A game binary playing in the background while a test does something beside it: a second game
// on the same folder, the folder moved or deleted under it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>

extern char** environ;

namespace apptest {

// Every entry of a folder with its bytes and its time of change.
inline std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] = {std::string(std::istreambuf_iterator<char>(in), {}), std::filesystem::last_write_time(e.path())};
    }
    return out;
}

// The game binary on `data` in a window (on the test's video driver), which keeps the game's clock
// to the wall's where a headless run would play its script through in a moment. The script is by
// default far longer than any test. Its output lands in `work`/game.txt.
class GameProcess {
public:
    struct Options {
        std::string script = "wait 600000\nquit\n";
        std::string environment;  // assignments for the game's environment, quoted where needed
        std::string as;           // a command the game runs under, or nothing
    };

    GameProcess(const std::filesystem::path& data, const std::filesystem::path& work, const Options& o) : log_(work / "game.txt") {
        const auto script = work / "game_script.txt";
        std::ofstream(script) << o.script;
        const std::string cmd = o.environment + " exec " + o.as + " \"" TARNVIK_GAME_BIN "\" --window 320x180 --data-dir \"" + data.string() +
                                "\" --script \"" + script.string() + "\" > \"" + log_.string() + "\" 2>&1";
        const char* argv[] = {"sh", "-c", cmd.c_str(), nullptr};
        if (::posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    }
    GameProcess(const std::filesystem::path& data, const std::filesystem::path& work) : GameProcess(data, work, Options{}) {}
    ~GameProcess() { kill(); }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    std::string out() const {
        std::ifstream in(log_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // True once the game has merged its save, which it does only with the folder held.
    bool started(double seconds = 60) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (out().find("DANE SA WCZYTUJE...") != std::string::npos) return true;
            if (!running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Stops the game where it is, and lets it go on: its clock takes up again after the pause.
    void pause() {
        if (pid_ > 0) ::kill(pid_, SIGSTOP);
    }
    void resume() {
        if (pid_ > 0) ::kill(pid_, SIGCONT);
    }
    // The exit code once the game has ended by itself, within `seconds`; -1 when it was killed or
    // had to be.
    int finish(double seconds = 60) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
            if (running()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill();
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    // A crash, the worst way to end.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::kill(pid_, SIGCONT);
        ::waitpid(pid_, &status_, 0);
        pid_ = -1;
    }

private:
    // False once the game has ended, its status kept.
    bool running() const {
        if (pid_ <= 0) return false;
        if (::waitpid(pid_, &status_, WNOHANG) != pid_) return true;
        pid_ = -1;
        return false;
    }

    std::filesystem::path log_;
    mutable pid_t pid_ = -1;
    mutable int status_ = -1;
};

}  // namespace apptest
