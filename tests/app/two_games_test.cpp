// Two copies of the game started on one data folder, as a desktop player double-clicking twice
// would: the second one does not play on it and changes nothing there, and the folder is free
// again as soon as the first one ends, even by a crash.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/records.h"
#include "app_support.h"
#include "game_process.h"
#include "engine/platform/runner.h"
#include "engine/platform/testing.h"
#include "engine/save/folder_lock.h"
#include "support/game.h"

namespace fs = std::filesystem;

namespace {

// True once nobody holds the folder's lock, tried without ever holding it for longer than a look.
bool freed(const fs::path& data, double seconds = 30) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        const int fd = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) ::close(fd);
        if (free) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Fills `data` as a player's folder: the terms accepted and a sound save, which it returns.
std::string withTermsAcceptedAndASave(const eng::TempDir& data) {
    data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    const std::string save = apptest::soundSaveRecord().dump();
    data.write(tarnvik::kSaveFile, save);
    return save;
}

// True once a game started on `data` has written its merged record over `save`, as the merge does
// as it ends; from then on the start screen writes nothing.
bool wroteMergedRecord(const eng::TempDir& data, const std::string& save) {
    for (int i = 0; i < 1200 && data.read(tarnvik::kSaveFile) == save; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return data.read(tarnvik::kSaveFile) != save;
}

TEST(TwoGames, TheSecondOnAFolderInUseSaysSoAndTouchesNothingAndACrashFreesTheFolder) {
    eng::TempDir data, work;
    const std::string save = withTermsAcceptedAndASave(data);
    apptest::GameProcess first(data.path(), work.path());
    ASSERT_TRUE(first.started()) << "the first game never merged its save";
    ASSERT_TRUE(wroteMergedRecord(data, save)) << "the first game never wrote its merged record";

    const auto before = apptest::snapshot(data.path());
    const apptest::BinaryRun second = apptest::runBinary(data.path());
    EXPECT_EQ(eng::kFolderInUseExit, second.rc) << second.out;
    const auto lines = apptest::linesWith(second.out, "Another Tarnvik game is running on the data folder " + data.path().string());
    EXPECT_EQ(1u, lines.size()) << second.out;
    EXPECT_EQ(std::string::npos, second.out.find("DANE SA WCZYTUJE...")) << "the second game never reached its save";
    EXPECT_TRUE(before == apptest::snapshot(data.path())) << "not a byte, not a time of change, not a name changed";

    // A crash, the worst way to end: the system lets go of the lock all the same.
    first.kill();
    ASSERT_TRUE(freed(data.path()));
    const apptest::BinaryRun third = apptest::runBinary(data.path());
    EXPECT_EQ(0, third.rc) << third.out;
    EXPECT_NE(std::string::npos, third.out.find("DANE SA WCZYTUJE...")) << third.out;
}

// A player whom permission bits bind. Root passes them all, so a game run by root runs as
// nobody, on a folder given to nobody; a game run by anyone else runs as they are.
struct Player {
    std::string as;    // the command the game runs under, or nothing
    std::string skip;  // why no such player can be had here, or nothing
};

Player playerBoundByPermissions(const fs::path& data) {
    if (::geteuid() != 0) return {};
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) return {"", "running as root, and there is no user nobody to run the game as"};
    const std::string as = "setpriv --reuid=" + std::to_string(nobody->pw_uid) + " --regid=" + std::to_string(nobody->pw_gid) + " --clear-groups";
    if (std::system((as + " test -x \"" TARNVIK_GAME_BIN "\" 2>/dev/null").c_str()) != 0)
        return {"", "running as root, and the game cannot be run as nobody here (no setpriv, or the build out of nobody's reach)"};
    for (const auto& e : fs::recursive_directory_iterator(data)) EXPECT_EQ(0, ::lchown(e.path().c_str(), nobody->pw_uid, nobody->pw_gid));
    EXPECT_EQ(0, ::chown(data.c_str(), nobody->pw_uid, nobody->pw_gid));
    return {as, ""};
}

// Whatever lies at the name of the lock file of earlier versions, and a folder the game may not
// write in, the second game on a folder does not play. The lock file the first game finds it
// removes, a link without what it leads to; anything else there stays.
TEST(TwoGames, NothingAtTheOldLockFilesNameNorAReadOnlyFolderLetsASecondGamePlay) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& data, const fs::path& work)> make;
        bool boundByPermissions;  // the case holds for a player who is not root
        bool left;                // something lies at the old name once the first game has started
    };
    const fs::path old = eng::FolderLock::kOldFileName;
    const Case cases[] = {
        {"a folder at the old name", [&](const fs::path& d, const fs::path&) { fs::create_directories(d / old / "inside"); }, false, true},
        {"a link to a file at the old name",
         [&](const fs::path& d, const fs::path& w) {
             std::ofstream(w / "elsewhere") << "kept";
             fs::create_symlink(w / "elsewhere", d / old);
         },
         false, false},
        {"a link that leads nowhere at the old name", [&](const fs::path& d, const fs::path& w) { fs::create_symlink(w / "nothing", d / old); }, false, false},
        {"a named pipe at the old name", [&](const fs::path& d, const fs::path&) { ASSERT_EQ(0, ::mkfifo((d / old).c_str(), 0644)); }, false, true},
        {"the old lock file, mode 000",
         [&](const fs::path& d, const fs::path&) {
             std::ofstream(d / old);
             fs::permissions(d / old, fs::perms::none);
         },
         true, false},
        {"a read-only data folder", [](const fs::path& d, const fs::path&) { fs::permissions(d, static_cast<fs::perms>(0555)); }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::TempDir data, work;
        withTermsAcceptedAndASave(data);
        Player player;
        if (c.boundByPermissions) {
            player = playerBoundByPermissions(data.path());
            if (!player.skip.empty()) {
                std::printf("not tried: %s: %s\n", c.what, player.skip.c_str());
                continue;
            }
        }
        c.make(data.path(), work.path());
        {
            apptest::GameProcess::Options as;
            as.as = player.as;
            apptest::GameProcess first(data.path(), work.path(), as);
            ASSERT_TRUE(first.started()) << "the first game never merged its save";
            const apptest::BinaryRun second = apptest::runBinary(data.path(), "quit\n", "", player.as);
            EXPECT_EQ(eng::kFolderInUseExit, second.rc) << second.out;
            EXPECT_EQ(1u, apptest::linesWith(second.out, "Another Tarnvik game is running on the data folder").size()) << second.out;
            EXPECT_EQ(std::string::npos, second.out.find("cannot be locked")) << second.out;
            std::error_code ec;
            EXPECT_EQ(c.left, fs::exists(fs::symlink_status(data.path() / old, ec))) << "at the old name";
            if (fs::exists(work.path() / "elsewhere")) {
                EXPECT_EQ("kept", work.read("elsewhere")) << "what a link led to";
            }
        }
        fs::permissions(data.path(), static_cast<fs::perms>(0755));
    }
}

// Nothing in the folder holds it: a cleaner, or a player tidying the folder, who removes
// everything in it while a game plays lets no second game play on it.
TEST(TwoGames, AFolderEmptiedWhileAGamePlaysStaysHeld) {
    eng::TempDir data, work;
    const std::string save = withTermsAcceptedAndASave(data);
    apptest::GameProcess first(data.path(), work.path());
    ASSERT_TRUE(first.started()) << "the first game never merged its save";
    ASSERT_TRUE(wroteMergedRecord(data, save)) << "the first game never wrote its merged record";
    for (const auto& e : fs::directory_iterator(data.path())) fs::remove_all(e.path());
    data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    const apptest::BinaryRun second = apptest::runBinary(data.path());
    EXPECT_EQ(eng::kFolderInUseExit, second.rc) << second.out;
    EXPECT_EQ((std::vector<std::string>{tarnvik::kSettingsFile}), data.files()) << "the second game made nothing";
}

// A game of an earlier version holds its lock file: it is playing, so a game started beside it
// does not, and leaves that file alone. Once that game has ended, its lock file is removed.
TEST(TwoGames, AnOlderGameHoldingItsLockFileKeepsTheFolder) {
    eng::TempDir data;
    data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    const fs::path old = data.path() / eng::FolderLock::kOldFileName;
    const int held = ::open(old.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(0, ::flock(held, LOCK_EX | LOCK_NB));
    const apptest::BinaryRun beside = apptest::runBinary(data.path());
    EXPECT_EQ(eng::kFolderInUseExit, beside.rc) << beside.out;
    EXPECT_TRUE(fs::exists(old));
    EXPECT_FALSE(data.exists(tarnvik::kSaveFile)) << "the game beside it never reached its save";

    ::close(held);
    const apptest::BinaryRun after = apptest::runBinary(data.path());
    EXPECT_EQ(0, after.rc) << after.out;
    EXPECT_EQ((std::vector<std::string>{tarnvik::kSaveFile, tarnvik::kSettingsFile}), data.files()) << "the old lock file is gone, no new one made";
}

// Where the folder cannot be locked at all (a file system that takes no locks, a folder the player
// may enter but not list), the game does not keep the player from playing: it warns, and plays
// and saves through the folder's descriptor.
TEST(TwoGames, AFolderThatCannotBeLockedIsPlayedOnWithAWarning) {
    struct Case {
        const char* what;
        bool listable;
        const char* why;
    };
    const Case cases[] = {
        {"a file system without locks", true, "No locks available"},
        {"a folder the player may enter but not list", false, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::TempDir data;
        data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
        std::string environment = apptest::faultEnvironment("flock:37", data.path().string());
        if (!c.listable) {
            const Player player = playerBoundByPermissions(data.path());
            if (!player.skip.empty()) {
                std::printf("not tried: %s: %s\n", c.what, player.skip.c_str());
                continue;
            }
            environment = player.as;
            fs::permissions(data.path(), static_cast<fs::perms>(0300));
        }
        const apptest::BinaryRun run = apptest::runBinary(data.path(), "quit\n", "", environment);
        fs::permissions(data.path(), static_cast<fs::perms>(0755));
        EXPECT_EQ(0, run.rc) << run.out;
        EXPECT_EQ(1u, apptest::linesWith(run.out, "WARNING: the data folder " + data.path().string() + " cannot be locked (" + c.why + ")").size()) << run.out;
        EXPECT_EQ(std::string::npos, run.out.find("could not write")) << run.out;
        EXPECT_TRUE(data.exists(tarnvik::kSaveFile)) << "the game started and saved";
    }
}

}  // namespace
