// A disk that fills up or fails, a game killed half way through start-up, and leftovers of earlier
// runs, met by the real binary: whatever happens, the player's save keeps a readable file at its
// name and every level won stays won.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/records.h"
#include "app_support.h"
#include "engine/platform/testing.h"
#include "support/game.h"
#include "support/save_record.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kAsidePrefix = std::string(tarnvik::kSaveFile) + ".bad-";
const std::string kTemporary = std::string(".") + tarnvik::kSaveFile + ".tmp";

// Levels 1 to 5 won, each in 10 + its number moves, and one entry of a level nobody plays that
// the merge cannot take: enough for start-up to keep a copy aside and write the record anew.
std::string progressWithADroppedValue() {
    json j = apptest::soundSaveRecord();
    for (int level = 1; level <= 5; ++level) {
        j["poziom_"][level - 1] = 1;
        j["ruchy_"][level - 1] = 10 + level;
    }
    j["ruchy_"][899] = 1.5;
    return j.dump();
}

// The first level of 1 to 5 that the save at the folder's name no longer holds as won, or "".
std::string lostLevel(const eng::TempDir& data) {
    if (!data.exists(tarnvik::kSaveFile)) return "the save is gone";
    const json f = json::parse(data.read(tarnvik::kSaveFile), nullptr, false);
    if (!f.is_object() || !f.contains("poziom_") || !f.contains("ruchy_")) return "the save holds no record";
    for (int level = 1; level <= 5; ++level)
        if (f["poziom_"][level - 1] != 1 || f["ruchy_"][level - 1] != 10 + level) return "level " + std::to_string(level) + " is lost";
    return "";
}

std::vector<std::string> starting(const eng::TempDir& data, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& f : data.files())
        if (f.rfind(prefix, 0) == 0) out.push_back(f);
    return out;
}

// The next start on a sound disk: it merges the save again, writes it whole and finds every level.
void expectNextStartKeepsEveryLevel(const eng::TempDir& data) {
    const apptest::BinaryRun again = apptest::runBinary(data.path());
    ASSERT_EQ(0, again.rc) << again.out;
    EXPECT_EQ(std::string::npos, again.out.find("BRAK DANYCH TWORZE NOWE")) << again.out;
    EXPECT_EQ("", lostLevel(data));
    EXPECT_EQ("", tarnvik::test::saveRecordProblem(json::parse(data.read(tarnvik::kSaveFile), nullptr, false)));
    EXPECT_TRUE(starting(data, kTemporary).empty()) << "what the cut-short run left is gone";
}

TEST(HostileDisk, ASaveWhoseValuesAreDroppedKeepsItsFileWhateverTheWritesMeet) {
    struct Case {
        const char* what;
        std::string fault, path;
        bool copyKept;      // a copy of the save lies aside after the run
        int rc;             // 137: killed
        const char* line;   // a console line the run prints
    };
    const Case cases[] = {
        {"the copy meets a full disk", "write:28", ".bad-", false, 0,
         "; no copy could be kept aside (No space left on device), so it is left as it is and not written over in this run"},
        {"the copy cannot be synced", "fsync:5", ".bad-", false, 0,
         "; no copy could be kept aside (Input/output error), so it is left as it is and not written over in this run"},
        {"the merged record meets a full disk", "write:28", kTemporary, true, 0, "TABLE STORE: could not write baza_danych.json: No space left on device"},
        {"the merged record cannot be synced", "fsync:5", kTemporary, true, 0, "TABLE STORE: could not write baza_danych.json: Input/output error"},
        {"killed between the copy and the write", "kill-open", kTemporary, true, 128 + 9, nullptr},
        {"killed as the merged record would replace the save", "kill-rename", std::string("/") + tarnvik::kSaveFile, true, 128 + 9, nullptr},
    };
    const std::string save = progressWithADroppedValue();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::TempDir data;
        data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
        data.write(tarnvik::kSaveFile, save);
        const apptest::BinaryRun run = apptest::runBinary(data.path(), "wait 3000\nquit\n", "", apptest::faultEnvironment(c.fault, c.path));
        ASSERT_EQ(c.rc, run.rc) << run.out;
        // Compared as a truth, not printed: a save is some kilobytes.
        EXPECT_TRUE(save == data.read(tarnvik::kSaveFile)) << "the save is at its name as it was";
        const auto kept = starting(data, kAsidePrefix);
        if (c.copyKept) {
            ASSERT_EQ(1u, kept.size()) << run.out;
            EXPECT_TRUE(save == data.read(kept[0])) << "the copy holds every byte";
        } else {
            EXPECT_TRUE(kept.empty()) << "no partial copy is left";
        }
        if (c.line) {
            EXPECT_EQ(1u, apptest::linesWith(run.out, c.line).size()) << run.out;
        }
        if (!c.copyKept) {
            EXPECT_EQ(std::string::npos, run.out.find("could not write")) << "nothing is written over the save: " << run.out;
        }
        expectNextStartKeepsEveryLevel(data);
    }
}

// A real full disk: a small file system of its own, filled to the last byte. Mounting needs root.
class FullDisk : public ::testing::Test {
protected:
    eng::TempDir mountPoint;
    bool mounted = false;
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "a file system of its own is mounted by root only; the fault shim covers the rest";
        if (::mount("tarnvik-test", mountPoint.path().c_str(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "tmpfs cannot be mounted here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override {
        if (mounted) ::umount2(mountPoint.path().c_str(), MNT_DETACH);
    }
    // Fills the file system until a write fails.
    void fill() {
        std::ofstream f(mountPoint.path() / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (f.write(block.data(), block.size())) f.flush();
    }
};

TEST_F(FullDisk, TheSaveStaysUntouchedAndTheGamePlaysOnThenTheNextStartKeepsEveryLevel) {
    const fs::path dir = mountPoint.path() / "data";
    fs::create_directories(dir);
    const std::string save = progressWithADroppedValue();
    std::ofstream(dir / tarnvik::kSettingsFile) << tarnvik::test::kAcceptedSettings;
    std::ofstream(dir / tarnvik::kSaveFile, std::ios::binary) << save;
    fill();

    eng::TempDir work;
    const fs::path marker = work.path() / "played.png";
    // A screenshot goes to another disk: it shows the run went on past start-up.
    const apptest::BinaryRun run = apptest::runBinary(dir, "wait 4000\nshot " + marker.string() + "\nquit\n");
    ASSERT_EQ(0, run.rc) << run.out;
    std::ifstream in(dir / tarnvik::kSaveFile, std::ios::binary);
    EXPECT_TRUE(save == std::string(std::istreambuf_iterator<char>(in), {})) << "the save as it was";
    EXPECT_EQ(1u, apptest::linesWith(run.out, "no copy could be kept aside (No space left on device)").size()) << run.out;
    EXPECT_TRUE(fs::exists(marker)) << "play went on";
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == tarnvik::kSaveFile || name == tarnvik::kSettingsFile) << name << " was left";
    }

    fs::remove(mountPoint.path() / "filler");
    const apptest::BinaryRun again = apptest::runBinary(dir);
    ASSERT_EQ(0, again.rc) << again.out;
    const json f = json::parse(std::ifstream(dir / tarnvik::kSaveFile), nullptr, false);
    EXPECT_EQ("", tarnvik::test::saveRecordProblem(f));
    for (int level = 1; level <= 5; ++level) EXPECT_EQ(1, f["poziom_"][level - 1]) << "level " << level;
}

// What lies at temporary names, from a run that died mid-write or a version of the game that used
// one fixed name, never keeps a save from being written; leftover files of the game's own tables
// go, anything else stays.
TEST(HostileDisk, WhatLiesAtTemporaryNamesNeverBlocksASave) {
    eng::TempDir data;
    data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    data.write(tarnvik::kSaveFile, progressWithADroppedValue());
    fs::create_directories(data.path() / kTemporary / "inside");
    const std::string oldSettingsTemporary = std::string(".") + tarnvik::kSettingsFile + ".tmp";
    data.write(oldSettingsTemporary, "{\"pierwsze");
    data.write(kTemporary + "-4242-1", "{\"poziom_\": [");
    data.write(kTemporary + "-4242-2", "");
    // A player's own files whose names only look like a save's temporary file.
    const std::vector<std::string> players = {".notes.txt.tmp", ".notatki.json.tmp-1-1", ".moje.json.tmp"};
    for (const auto& f : players) data.write(f, "the player's own");

    const apptest::BinaryRun run = apptest::runBinary(data.path());
    ASSERT_EQ(0, run.rc) << run.out;
    EXPECT_EQ("", lostLevel(data)) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("could not write")) << run.out;
    EXPECT_TRUE(fs::is_directory(data.path() / kTemporary / "inside")) << "a folder is none of the game's leftovers";
    EXPECT_FALSE(data.exists(kTemporary + "-4242-1"));
    EXPECT_FALSE(data.exists(kTemporary + "-4242-2"));
    EXPECT_FALSE(data.exists(oldSettingsTemporary));
    EXPECT_EQ(3u, apptest::linesWith(run.out, ", left by a save that was cut short").size()) << run.out;
    for (const auto& f : players) EXPECT_EQ("the player's own", data.read(f)) << f << ": a name of no table of the game's is left alone";
}

// A save the player made private stays private when it is written anew, and so does its copy.
TEST(HostileDisk, ARewrittenSaveAndItsCopyKeepThePermissionBitsOfTheFile) {
    struct Case {
        const char* what;
        std::string save;
        mode_t mode;
    };
    const Case cases[] = {
        {"a private save the merge copies aside", progressWithADroppedValue(), 0600},
        {"a save readable by the group, merged cleanly", apptest::soundSaveRecord().dump(), 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::TempDir data;
        data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
        data.write(tarnvik::kSaveFile, c.save);
        fs::permissions(data.path() / tarnvik::kSaveFile, static_cast<fs::perms>(c.mode));
        const apptest::BinaryRun run = apptest::runBinary(data.path());
        ASSERT_EQ(0, run.rc) << run.out;
        ASSERT_NE(c.save, data.read(tarnvik::kSaveFile)) << "the save was written anew";
        auto modeOf = [&](const std::string& f) {
            struct stat st {};
            EXPECT_EQ(0, ::stat((data.path() / f).c_str(), &st));
            return st.st_mode & 07777;
        };
        EXPECT_EQ(c.mode, modeOf(tarnvik::kSaveFile));
        for (const auto& kept : starting(data, kAsidePrefix)) EXPECT_EQ(c.mode, modeOf(kept)) << kept;
    }
}

}  // namespace
