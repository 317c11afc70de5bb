// Save and settings files that a player's disk, a broken sync tool or a hostile hand may leave:
// none of them may stop the game from starting, and none may lose a byte of what was there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/records.h"
#include "app_support.h"
#include "support/game.h"

using nlohmann::json;
using apptest::asideFile;
using apptest::gateShown;
using tarnvik::test::Game;

namespace {

// A value nested `depth` arrays deep. Far past what the stack survives when it is copied or
// printed recursively, even without sanitizers.
std::string nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }
constexpr int kDeep = 300000;

// A sound save but for its pipe skin, with `members` (JSON text) added: a deep value cannot be
// built as a JSON value, since printing it would recurse as deep.
std::string soundSave(const std::string& members) {
    json j = apptest::soundSaveRecord();
    j.erase("sklep_typ_rur");
    std::string s = j.dump();
    return s.substr(0, s.size() - 1) + "," + members + "}";
}

TEST(HostileFiles, DeepNestingIsKeptAsideLikeAnUnparseableFile) {
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"a deep member of the save", tarnvik::kSaveFile, soundSave("\"sklep_typ_rur\": 2, \"stare\": " + nested(kDeep))},
        {"a deep pipe skin, which the console shows", tarnvik::kSaveFile, soundSave("\"sklep_typ_rur\": " + nested(kDeep))},
        {"a deep settings value, which the gate copies", tarnvik::kSettingsFile,
         R"({"pierwsze_uruchomienie": false, "zaakceptowano_regulamin": true, "regulamin_wersja": )" + nested(kDeep) + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tarnvik::test::GameOptions o;
        const bool save = std::string(c.file) == tarnvik::kSaveFile;
        if (save) o.save = c.bytes;
        else o.settings = c.bytes;
        Game g(o);
        const std::string aside = asideFile(g.data, std::string(c.file) + ".bad-");
        ASSERT_FALSE(aside.empty()) << "kept aside";
        EXPECT_EQ(c.bytes, g.data.read(aside)) << "every byte kept";
        EXPECT_TRUE(apptest::consoleMentions(*g.h, aside)) << "the move is logged";
        if (save) {
            // Treated as missing: the defaults are written and the game starts.
            EXPECT_TRUE(g.h->consoleHas("BRAK DANYCH TWORZE NOWE"));
            EXPECT_EQ(tarnvik::SaveRecord{}.toJson(), json::parse(g.data.read(tarnvik::kSaveFile)));
            EXPECT_TRUE(g.settle("menu_ekran_start"));
        } else {
            EXPECT_TRUE(gateShown(*g.h)) << "no settings: the gate asks again";
        }
    }
}

TEST(HostileFiles, AFolderInPlaceOfTheSaveIsLeftAloneAndSaidSo) {
    eng::TempDir data;
    data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    std::filesystem::create_directories(data.path() / tarnvik::kSaveFile / "inside");
    auto h = apptest::launch(data.path());
    EXPECT_TRUE(std::filesystem::is_directory(data.path() / tarnvik::kSaveFile / "inside")) << "never moved, never replaced";
    EXPECT_EQ((std::vector<std::string>{tarnvik::kSaveFile, tarnvik::kSettingsFile}), data.files());
    EXPECT_FALSE(h->consoleHas("BRAK DANYCH TWORZE NOWE")) << "nothing is created";
    EXPECT_FALSE(h->consoleHas("DANE SA WCZYTUJE..."));
    EXPECT_TRUE(std::any_of(h->console().begin(), h->console().end(), [](const std::string& l) {
        return l.find(tarnvik::kSaveFile) != std::string::npos && l.find("not a regular file") != std::string::npos;
    }));
    EXPECT_TRUE(h->consoleHas("SAVE FILE UNUSABLE: baza_danych.json is left as it is; progress of this run is not saved"));
    EXPECT_EQ(1, tarnvik::dane().sklep_typ_rur) << "the run goes on with the defaults";
    EXPECT_TRUE(apptest::settle(*h, "menu_ekran_start"));
    EXPECT_FALSE(tarnvik::saveDane()) << "later saves keep off it too";
    EXPECT_TRUE(std::filesystem::is_directory(data.path() / tarnvik::kSaveFile));
}

// A script's "scene" command can enter a scene while the consent gate waits, before the save was
// loaded: what that scene saves must not replace the player's progress with the defaults.
TEST(HostileFiles, AScenePastTheGateCannotWriteOverTheUnloadedSave) {
    json progress = apptest::soundSaveRecord();
    progress["poziom_"][0] = 1;
    progress["ruchy_"][0] = 9;
    tarnvik::test::GameOptions o;
    o.settings.reset();
    o.save = progress.dump();
    Game g(o);
    ASSERT_TRUE(gateShown(*g.h));
    ASSERT_TRUE(g.engine().scenes().gotoScene("menu_sklep", eng::Effect::Fade, 100));
    ASSERT_TRUE(g.settle("menu_sklep"));
    ASSERT_TRUE(g.h->tapNamed("store_button_1"));  // choosing a skin saves at once
    g.h->step(30);
    EXPECT_TRUE(g.h->consoleHas("SAVE HELD: baza_danych.json is not written before it has been loaded"));
    EXPECT_EQ(progress, json::parse(g.data.read(tarnvik::kSaveFile))) << "the file as the player left it";

    ASSERT_TRUE(g.h->tapNamed("consent_agree"));
    EXPECT_EQ(1, tarnvik::dane().poziom_[1]) << "the progress is merged once the terms are accepted";
    EXPECT_EQ(9, tarnvik::dane().ruchy_[1]);
    EXPECT_EQ(1, json::parse(g.data.read(tarnvik::kSaveFile))["poziom_"][0]);
    EXPECT_TRUE(tarnvik::saveDane()) << "from then on the scenes write as always";
}

TEST(HostileFiles, AFifoInPlaceOfADataFileNeitherBlocksNorIsWrittenOver) {
    for (const char* file : {tarnvik::kSaveFile, tarnvik::kSettingsFile}) {
        SCOPED_TRACE(file);
        eng::TempDir work, data;
        if (std::string(file) == tarnvik::kSaveFile) data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
        ASSERT_EQ(0, ::mkfifo((data.path() / file).c_str(), 0644));
        auto marker = work.path() / "started.png";
        auto script = work.path() / "run.txt";
        std::ofstream(script) << "wait 4000\nshot " << marker.string() << "\nquit\n";
        auto log = work.path() / "out.txt";
        // 137: killed by the timeout, so start-up blocked on the pipe.
        EXPECT_EQ(0, apptest::runGame(data.path(), script, log)) << work.read("out.txt");
        EXPECT_TRUE(std::filesystem::exists(marker)) << "the run went on past start-up";
        EXPECT_TRUE(std::filesystem::is_fifo(data.path() / file)) << "never replaced";
        const std::string out = work.read("out.txt");
        EXPECT_NE(std::string::npos, out.find(std::string(file) + " is not a regular file")) << out;
        EXPECT_EQ(std::string::npos, out.find("BRAK DANYCH TWORZE NOWE")) << out;
    }
}

}  // namespace
