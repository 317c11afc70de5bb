// Two copies of the game started on one data folder, as a desktop player double-clicking twice
// would: the second one does not play on it and changes nothing there, and the folder is free
// again as soon as the first one ends, even by a crash.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "app/records.h"
#include "app_support.h"
#include "engine/save/folder_lock.h"
#include "engine/platform/runner.h"
#include "engine/platform/testing.h"
#include "support/game.h"

namespace fs = std::filesystem;

namespace {

// Every entry of the folder with its bytes and its time of change.
std::map<std::string, std::pair<std::string, fs::file_time_type>> snapshot(const fs::path& dir) {
    std::map<std::string, std::pair<std::string, fs::file_time_type>> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] = {std::string(std::istreambuf_iterator<char>(in), {}), fs::last_write_time(e.path())};
    }
    return out;
}

// A game binary started in the background on `data`, playing until it is killed (or its script,
// far longer than any test, runs out). A window (on the test's video driver) keeps the game's
// clock to the wall's, where a headless run would play its script through in a moment. Its
// output lands in `log`.
class RunningGame {
public:
    RunningGame(const fs::path& data, const fs::path& work) : log_(work / "first.txt") {
        std::ofstream(work / "long.txt") << "wait 600000\nquit\n";
        const fs::path pidFile = work / "first.pid";
        const std::string cmd = "sh -c 'echo $$ > \"$0\"; exec \"$@\"' \"" + pidFile.string() + "\" \"" TARNVIK_GAME_BIN "\" --window 320x180 --data-dir \"" +
                                data.string() + "\" --script \"" + (work / "long.txt").string() + "\" > \"" + log_.string() + "\" 2>&1 &";
        EXPECT_EQ(0, std::system(cmd.c_str()));
        for (int i = 0; i < 600 && pid_ <= 0; ++i) {
            std::ifstream(pidFile) >> pid_;
            if (pid_ <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~RunningGame() { kill(); }

    // True once the game has merged its save, which it does only with the folder held.
    bool started(double seconds = 60) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            std::ifstream in(log_);
            const std::string out(std::istreambuf_iterator<char>(in), {});
            if (out.find("DANE SA WCZYTUJE...") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void kill() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        pid_ = -1;
    }

private:
    fs::path log_;
    pid_t pid_ = -1;
};

// True once nobody holds the folder's lock, tried without ever holding it for longer than a look.
bool freed(const fs::path& data, double seconds = 30) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        const int fd = ::open((data / eng::FolderLock::kFileName).c_str(), O_RDONLY | O_CLOEXEC);
        const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) ::close(fd);
        if (free) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(TwoGames, TheSecondOnAFolderInUseSaysSoAndTouchesNothingAndACrashFreesTheFolder) {
    eng::TempDir data, work;
    data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    const std::string save = apptest::soundSaveRecord().dump();
    data.write(tarnvik::kSaveFile, save);
    RunningGame first(data.path(), work.path());
    ASSERT_TRUE(first.started()) << "the first game never merged its save";
    // The merge writes the record back as it ends; from then on the start screen writes nothing.
    for (int i = 0; i < 1200 && data.read(tarnvik::kSaveFile) == save; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(data.read(tarnvik::kSaveFile) == save) << "the first game never wrote its merged record";

    const auto before = snapshot(data.path());
    const apptest::BinaryRun second = apptest::runBinary(data.path());
    EXPECT_EQ(eng::kFolderInUseExit, second.rc) << second.out;
    const auto lines = apptest::linesWith(second.out, "Another Tarnvik game is running on the data folder " + data.path().string());
    EXPECT_EQ(1u, lines.size()) << second.out;
    EXPECT_EQ(std::string::npos, second.out.find("DANE SA WCZYTUJE...")) << "the second game never reached its save";
    EXPECT_TRUE(before == snapshot(data.path())) << "not a byte, not a time of change, not a name changed";

    // A crash, the worst way to end: the system lets go of the lock all the same.
    first.kill();
    ASSERT_TRUE(freed(data.path()));
    const apptest::BinaryRun third = apptest::runBinary(data.path());
    EXPECT_EQ(0, third.rc) << third.out;
    EXPECT_NE(std::string::npos, third.out.find("DANE SA WCZYTUJE...")) << third.out;
}

// A folder the lock cannot be taken in (here a folder at the lock's own name) does not keep the
// player from playing: the game warns, and plays.
TEST(TwoGames, AFolderThatCannotBeLockedIsPlayedOnWithAWarning) {
    eng::TempDir data;
    data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    fs::create_directories(data.path() / eng::FolderLock::kFileName);
    const apptest::BinaryRun run = apptest::runBinary(data.path());
    EXPECT_EQ(0, run.rc) << run.out;
    EXPECT_EQ(1u, apptest::linesWith(run.out, "WARNING: the data folder " + data.path().string() + " cannot be locked").size()) << run.out;
    EXPECT_TRUE(data.exists(tarnvik::kSaveFile)) << "the game started and saved";
}

}  // namespace
