// What lies at the names the table store writes and moves files to, put there by a hostile hand or
// left by a broken tool, run through the real binary: the store never writes outside the data
// folder, never renames over anything, and never stops the game from starting.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/records.h"
#include "app_support.h"
#include "engine/base/files.h"
#include "support/game.h"
#include "support/save_record.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kSaveTmp = std::string(".") + tarnvik::kSaveFile + ".tmp";

// The data folder's entries whose names start with `prefix`, links included.
std::vector<fs::path> entriesStarting(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

TEST(StorePaths, TheTemporaryNameNeverLeadsOutOfTheDataFolder) {
    struct Case {
        const char* what;
        bool outsideExists;
        std::function<void(const fs::path& outside, const fs::path& tmp)> lay;
    };
    const Case cases[] = {
        {"a link to a file elsewhere", true, [](const fs::path& o, const fs::path& t) { fs::create_symlink(o, t); }},
        {"a link to a name elsewhere that nothing holds yet", false, [](const fs::path& o, const fs::path& t) { fs::create_symlink(o, t); }},
        {"a second name of a file elsewhere", true, [](const fs::path& o, const fs::path& t) { fs::create_hard_link(o, t); }},
    };
    const std::string notes = "the player's own notes\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::TempDir data, elsewhere;
        data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
        const fs::path outside = elsewhere.path() / "notes.txt";
        if (c.outsideExists) elsewhere.write("notes.txt", notes);
        c.lay(outside, data.path() / kSaveTmp);

        const apptest::BinaryRun run = apptest::runBinary(data.path());
        ASSERT_EQ(0, run.rc) << run.out;
        if (c.outsideExists) EXPECT_TRUE(notes == elsewhere.read("notes.txt")) << "the file elsewhere is untouched";
        else EXPECT_TRUE(elsewhere.files().empty()) << "nothing is created elsewhere";
        const json saved = json::parse(data.read(tarnvik::kSaveFile), nullptr, false);
        EXPECT_EQ("", tarnvik::test::saveRecordProblem(saved)) << "the save itself is written in the folder";
        EXPECT_EQ((std::vector<std::string>{tarnvik::kSaveFile, tarnvik::kSettingsFile}), data.files()) << "the temporary name is gone";
    }
}

// Links that lead nowhere but round in a loop, at every kept-aside name the run can pick.
TEST(StorePaths, LinksAtTheKeptAsideNamesAreSteppedOverNeverRenamedOver) {
    eng::TempDir data;
    data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    const std::string broken = "{\"poziom_\": [1, 1, 1,";
    data.write(tarnvik::kSaveFile, broken);
    const long long now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string prefix = std::string(tarnvik::kSaveFile) + ".bad-";
    int loops = 0;
    for (long long t = now - 1; t <= now + 60; ++t, ++loops) {
        const std::string name = prefix + std::to_string(t);
        fs::create_symlink(name, data.path() / name);
    }

    const apptest::BinaryRun run = apptest::runBinary(data.path());
    ASSERT_EQ(0, run.rc) << run.out;
    int links = 0;
    std::vector<fs::path> kept;
    for (const auto& p : entriesStarting(data.path(), prefix)) {
        if (fs::is_symlink(fs::symlink_status(p))) ++links;
        else kept.push_back(p);
    }
    EXPECT_EQ(loops, links) << "every link is still there";
    ASSERT_EQ(1u, kept.size()) << run.out;
    EXPECT_EQ(broken, data.read(kept[0].filename().string())) << "every byte kept";
    EXPECT_EQ(1u, apptest::linesWith(run.out, "moved aside as " + kept[0].filename().string()).size()) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("BRAK DANYCH TWORZE NOWE")) << "read as missing: the game starts on the defaults";
    EXPECT_EQ("", tarnvik::test::saveRecordProblem(json::parse(data.read(tarnvik::kSaveFile), nullptr, false)));
}

// A save that cannot be read, in a data folder so deep that the whole path of its kept-aside name
// (and of a temporary file beside it) passes the system's limit: the store works through the
// folder's descriptor, where only the names count, so it is moved aside and the game starts on
// the defaults. Where the folder refuses the move, the save stays as it is and nothing is written
// over it.
TEST(StorePaths, AnUnreadableSaveIsMovedAsideHoweverDeepItsFolderAndStaysWhereTheMoveIsRefused) {
    struct Case {
        const char* what;
        bool deep;
        std::string environment;
        bool moved;
    };
    const Case cases[] = {
        {"a folder whose kept-aside path is too long for the system", true, "", true},
        {"a folder that refuses the move", false, apptest::faultEnvironment("rename:13", ".bad-"), false},
    };
    const std::string broken = "{\"poziom_\": [1, 1, 1,";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::TempDir base, work;
        fs::path dir = base.path() / "data";
        if (c.deep) {
            // PATH_MAX counts the closing NUL: the save's path is 4095 bytes, "…json.bad-<time>" passes it.
            const size_t folderLength = 4095 - 1 - std::string(tarnvik::kSaveFile).size();
            dir = base.path();
            while (dir.string().size() + 1 + 200 + 1 + 1 <= folderLength) dir /= std::string(200, 'd');
            dir /= std::string(folderLength - dir.string().size() - 1, 'e');
            ASSERT_EQ(folderLength, dir.string().size());
        }
        fs::create_directories(dir);
        std::ofstream(dir / tarnvik::kSettingsFile) << tarnvik::test::kAcceptedSettings;
        std::ofstream(dir / tarnvik::kSaveFile, std::ios::binary) << broken;
        const fs::path marker = work.path() / "started.png";

        const apptest::BinaryRun run = apptest::runBinary(dir, "wait 4000\nshot " + marker.string() + "\nquit\n", "", c.environment);
        ASSERT_EQ(0, run.rc) << run.out;
        EXPECT_TRUE(fs::exists(marker)) << "the run went on past start-up";
        std::vector<std::string> entries, aside;
        for (const auto& e : fs::directory_iterator(dir)) entries.push_back(e.path().filename().string());
        std::sort(entries.begin(), entries.end());
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(aside), [](const std::string& f) { return f.rfind(std::string(tarnvik::kSaveFile) + ".bad-", 0) == 0; });
        std::ifstream in(dir / tarnvik::kSaveFile, std::ios::binary);
        const std::string save(std::istreambuf_iterator<char>(in), {});
        if (c.moved) {
            ASSERT_EQ(1u, aside.size()) << run.out;
            // Its whole path is too long for the test too: read through the folder.
            const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            EXPECT_EQ(broken, eng::readRegularFileAt(folder, aside[0]).bytes) << "every byte kept";
            ::close(folder);
            EXPECT_EQ(1u, apptest::linesWith(run.out, "cannot be read; moved aside as " + aside[0]).size()) << run.out;
            EXPECT_NE(std::string::npos, run.out.find("BRAK DANYCH TWORZE NOWE")) << run.out;
            EXPECT_EQ("", tarnvik::test::saveRecordProblem(json::parse(save, nullptr, false))) << "the defaults written in its place";
            EXPECT_EQ(std::string::npos, run.out.find("could not write")) << run.out;
            EXPECT_EQ((std::vector<std::string>{tarnvik::kSaveFile, aside[0], tarnvik::kSettingsFile}), entries) << "no temporary file left";
        } else {
            EXPECT_EQ(broken, save) << "the save as it was";
            EXPECT_EQ((std::vector<std::string>{tarnvik::kSaveFile, tarnvik::kSettingsFile}), entries) << "nothing added beside it";
            EXPECT_EQ(1u, apptest::linesWith(run.out, "TABLE STORE: baza_danych.json cannot be read and could not be moved aside: Permission denied").size())
                << run.out;
            EXPECT_NE(std::string::npos, run.out.find("SAVE FILE UNUSABLE: baza_danych.json is left as it is")) << run.out;
            EXPECT_EQ(std::string::npos, run.out.find("BRAK DANYCH TWORZE NOWE")) << run.out;
        }
    }
}

}  // namespace
