// The data folder renamed, reached through a link pointed elsewhere, or deleted while a game
// plays on it, as a player tidying up or a sync tool would, and a second game started at the old
// name meanwhile: the first game's win goes to the folder it holds, wherever that now lies, and
// never into the second game's; a folder deleted takes no more saves, and says so.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/records.h"
#include "app_support.h"
#include "game_process.h"
#include "level/level_fixture.h"
#include "support/game.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A script that, after `startMs`, enters level `n`, solves it in its fewest moves, opens its valve
// and quits once the win is saved. The taps are where a headless game of the same content area
// (16:9, as the game's window of 320x180) shows the level's tiles and valve.
std::string winScript(int n, int startMs) {
    auto g = tarnvik::test::gameOn(n);
    const tarnvik::LevelState* s = tarnvik::test::shown(*g, n);
    EXPECT_NE(nullptr, s);
    if (!s) return "quit\n";
    const double W = g->engine().W(), H = g->engine().H();
    auto tap = [&](const eng::Object& o) {
        const auto b = o.contentBounds();
        const double x = b.x + b.w / 2, y = b.y + b.h / 2;
        EXPECT_TRUE(x > 0 && x < W && y > 0 && y < H) << "on screen without a drag: " << x << " " << y;
        return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
    };
    std::string script = "wait " + std::to_string(startMs) + "\nscene gra_" + std::to_string(n) + "\nwait 2500\n";
    const auto need = tarnvik::test::tapsToSolve(s->layout);
    for (size_t i = 0; i < need.size(); ++i)
        for (int k = 0; k < need[i]; ++k) script += tap(*s->board.tiles[i]) + "wait " + std::to_string(int(tarnvik::kTurnMs) + 100) + "\n";
    return script + tap(*s->network.valve()) + "wait " + std::to_string(int(tarnvik::kWinTurnMs) + 700) + "\nquit\n";
}

// A player's save with level `won` won in 10 + its number moves.
std::string saveWith(int won) {
    json j = apptest::soundSaveRecord();
    j["poziom_"][won - 1] = 1;
    j["ruchy_"][won - 1] = 10 + won;
    return j.dump();
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A data folder at `dir` with the terms accepted and a save of level `won` won.
void playersFolder(const fs::path& dir, int won) {
    fs::create_directories(dir);
    std::ofstream(dir / tarnvik::kSettingsFile) << tarnvik::test::kAcceptedSettings;
    std::ofstream(dir / tarnvik::kSaveFile, std::ios::binary) << saveWith(won);
}

enum class Change {
    Renamed,      // the folder given to the game is renamed
    Repointed,    // the game is given a link to the folder, and the link is pointed at another
    Deleted,      // the folder given to the game is deleted, with all it holds
};

struct Case {
    const char* name;
    Change change;
    bool second;       // a second game starts at the name the first was given, and saves there
    bool lockless;     // the first game's folder cannot be locked (a file system without locks)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HostileFolder : public ::testing::TestWithParam<Case> {};

TEST_P(HostileFolder, TheFirstGamesWinGoesToTheFolderItHoldsAndNeverToAnother) {
    const Case& c = GetParam();
    eng::TempDir base, work;
    const fs::path given = c.change == Change::Repointed ? base.path() / "link" : base.path() / "data";
    const fs::path first = c.change == Change::Repointed ? base.path() / "first" : given;
    playersFolder(first, 2);
    if (c.change == Change::Repointed) fs::create_directory_symlink(first, given);

    apptest::GameProcess::Options o;
    o.script = winScript(1, 2000);
    if (c.lockless) o.environment = apptest::faultEnvironment("flock:37", first.string());
    apptest::GameProcess game(given, work.path(), o);
    ASSERT_TRUE(game.started()) << game.out();
    // Paused once its merged record is written, so that what the test does next comes before its win.
    for (int i = 0; i < 600 && read(first / tarnvik::kSaveFile) == saveWith(2); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Compared as a truth, not printed: a save is some kilobytes.
    ASSERT_TRUE(saveWith(2) != read(first / tarnvik::kSaveFile)) << "the first game never wrote its merged record";
    game.pause();

    fs::path held = first;  // where the folder the first game holds now lies
    fs::path second = given;  // the folder the second game gets at the given name
    switch (c.change) {
        case Change::Renamed:
            held = base.path() / "data-moved";
            fs::rename(first, held);
            break;
        case Change::Repointed:
            second = base.path() / "second";
            fs::remove(given);
            fs::create_directory_symlink(second, given);
            break;
        case Change::Deleted:
            held.clear();
            fs::remove_all(first);
            break;
    }
    const auto heldBefore = held.empty() ? decltype(apptest::snapshot(held)){} : apptest::snapshot(held);
    if (c.second) {
        playersFolder(second, 3);
        const apptest::BinaryRun run = apptest::runBinary(given);
        ASSERT_EQ(0, run.rc) << run.out;
        ASSERT_NE(std::string::npos, run.out.find("DANE SA WCZYTUJE...")) << "the second game played: " << run.out;
        if (!held.empty()) {
            EXPECT_TRUE(heldBefore == apptest::snapshot(held)) << "nothing the second game wrote went into the first one's folder";
        }
    }
    const auto secondBefore = c.second ? apptest::snapshot(second) : decltype(apptest::snapshot(second)){};

    game.resume();
    ASSERT_EQ(0, game.finish()) << game.out();
    const std::string out = game.out();
    if (c.lockless) {
        EXPECT_EQ(1u, apptest::linesWith(out, "cannot be locked (").size()) << out;
    }
    if (held.empty()) {
        EXPECT_EQ(1u, apptest::linesWith(out, "TABLE STORE: could not write baza_danych.json: the data folder was deleted while the game ran, "
                                              "and none is made in its place").size())
            << out;
        EXPECT_EQ(1u, apptest::linesWith(out, "progress of level 1 could not be saved to baza_danych.json").size()) << out;
    } else {
        EXPECT_EQ(std::string::npos, out.find("could not")) << out;
        const json saved = json::parse(read(held / tarnvik::kSaveFile), nullptr, false);
        ASSERT_TRUE(saved.is_object()) << "the first game's folder holds its save";
        EXPECT_EQ(1, saved["poziom_"][0]) << "the first game's win is in the folder it held";
        EXPECT_EQ(1, saved["poziom_"][1]) << "and its earlier progress";
        EXPECT_EQ(12, saved["ruchy_"][1]);
        EXPECT_EQ(0, saved["poziom_"][2]) << "and nothing of the second game's";
    }
    if (c.second) {
        EXPECT_TRUE(secondBefore == apptest::snapshot(second)) << "the second game's folder is as it left it";
    } else {
        std::error_code ec;
        EXPECT_FALSE(fs::exists(fs::symlink_status(given, ec))) << "nothing was made at the old name";
    }
}

const Case kCases[] = {
    {"Renamed", Change::Renamed, true, false},
    {"RenamedWithoutLocks", Change::Renamed, true, true},
    {"LinkPointedElsewhere", Change::Repointed, true, false},
    {"Deleted", Change::Deleted, false, false},
    {"DeletedAndMadeAnewByASecondGame", Change::Deleted, true, false},
};

INSTANTIATE_TEST_SUITE_P(, HostileFolder, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
