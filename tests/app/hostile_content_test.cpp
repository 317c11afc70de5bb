// Save, settings and layout files whose bytes read as JSON but hold more, or other, than the game
// takes, run through the real binary: what the game cannot take is never lost unseen, and no such
// file lets the consent gate pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/records.h"
#include "app_support.h"
#include "engine/base/files.h"
#include "engine/platform/testing.h"
#include "support/game.h"
#include "support/save_record.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kAsidePrefix = std::string(tarnvik::kSaveFile) + ".bad-";

// A sound save with progress: level 1 won in 9 moves, sound off, pipe skin 2.
json progress() {
    json j = apptest::soundSaveRecord();
    j["poziom_"][0] = 1;
    j["ruchy_"][0] = 9;
    return j;
}

std::string withChange(const std::function<void(json&)>& change) {
    json j = progress();
    change(j);
    return j.dump();
}

// The save's text with `members` (JSON text) added before its closing brace.
std::string withMembers(const std::string& members) {
    const std::string s = progress().dump();
    return s.substr(0, s.size() - 1) + ", " + members + "}";
}

json writtenSave(const eng::TempDir& data) { return json::parse(data.read(tarnvik::kSaveFile), nullptr, false); }

eng::TempDir acceptedFolder() {
    eng::TempDir d;
    d.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    return d;
}

TEST(HostileContent, ASaveWhoseValuesTheMergeDropsIsKeptAsItWasBeforeTheRecordIsWritten) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string dropped;  // the fields the console names; "": nothing dropped, nothing kept aside
        std::function<void(const json&)> expect;
    };
    const Case cases[] = {
        {"lists of strings", withChange([](json& j) { j["poziom_"] = json(std::vector<std::string>(999, "1")); }), "poziom_",
         [](const json& f) {
             EXPECT_EQ(json(std::vector<int>(999, 0)), f["poziom_"]);
             EXPECT_EQ(9, f["ruchy_"][0]) << "what could be taken is";
         }},
        {"one entry below zero", withChange([](json& j) { j["ruchy_"][3] = -1; }), "ruchy_",
         [](const json& f) {
             EXPECT_EQ(9, f["ruchy_"][0]);
             EXPECT_EQ(0, f["ruchy_"][3]);
         }},
        {"the sound as text and a language as a number", withChange([](json& j) {
             j["poziom_dzwieku"] = "0";
             j["wybrany_jezyk"] = 5;
         }),
         "poziom_dzwieku, wybrany_jezyk",
         [](const json& f) {
             EXPECT_EQ(1, f["poziom_dzwieku"]);
             EXPECT_EQ(1, f["poziom_"][0]);
         }},
        {"skins that do not exist", withChange([](json& j) {
             j["sklep_typ_rur"] = 7;
             j["sklep_typ_tla"] = 2;
         }),
         "sklep_typ_rur, sklep_typ_tla", [](const json& f) { EXPECT_EQ(1, f["sklep_typ_rur"]); }},
        {"a list given twice", withMembers("\"poziom_\": [0]"), "poziom_ (given more than once)",
         [](const json& f) {
             EXPECT_EQ(0, f["poziom_"][0]) << "the last of the two is taken";
             EXPECT_EQ(9, f["ruchy_"][0]);
         }},
        {"fields missing, short and long lists, whole numbers with a point, an unknown member", withChange([](json& j) {
             j.erase("poziom_dzwieku");
             j["ruchy_"] = json::array({9.0, 4});
             j["poziom_"] = json(std::vector<int>(1200, 1));
             j["stare"] = {{"a", "b"}};
         }),
         "",
         [](const json& f) {
             EXPECT_EQ(9, f["ruchy_"][0]);
             EXPECT_EQ(4, f["ruchy_"][1]);
             EXPECT_EQ(0, f["ruchy_"][2]);
             EXPECT_EQ(json(std::vector<int>(999, 1)), f["poziom_"]);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::TempDir data = acceptedFolder();
        data.write(tarnvik::kSaveFile, c.bytes);
        const apptest::BinaryRun run = apptest::runBinary(data.path());
        ASSERT_EQ(0, run.rc) << run.out;
        const auto lines = apptest::linesWith(run.out, "dropped from the record");
        const std::string aside = apptest::asideFile(data, kAsidePrefix);
        if (c.dropped.empty()) {
            EXPECT_TRUE(aside.empty()) << "nothing the file held is lost: nothing to keep";
            EXPECT_TRUE(lines.empty()) << run.out;
        } else {
            ASSERT_FALSE(aside.empty()) << run.out;
            EXPECT_EQ(c.bytes, data.read(aside)) << "every byte kept";
            ASSERT_EQ(1u, lines.size()) << run.out;
            EXPECT_EQ("TABLE STORE: baza_danych.json holds values the game cannot use, dropped from the record: " + c.dropped +
                          "; a copy kept aside as " + aside,
                      lines[0]);
        }
        EXPECT_EQ(std::string::npos, run.out.find("BRAK DANYCH TWORZE NOWE")) << "the file was read, not taken as missing";
        const json f = writtenSave(data);
        EXPECT_EQ("", tarnvik::test::saveRecordProblem(f));
        c.expect(f);
    }
}

// The JSON parser takes a NUL byte for the end of its input: without a check, the first value
// would pass as the whole file and the next write would drop the rest.
TEST(HostileContent, BytesAfterTheValueMakeADataFileUnreadable) {
    const std::string nul(1, '\0');
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"a save, a NUL and more", tarnvik::kSaveFile, progress().dump() + nul + " {\"poziom_\": [1, 1, 1]}"},
        {"a save and a NUL", tarnvik::kSaveFile, progress().dump() + "\n" + nul},
        {"a save and a second value", tarnvik::kSaveFile, progress().dump() + " {}"},
        {"accepted settings, a NUL and more", tarnvik::kSettingsFile, std::string(tarnvik::test::kAcceptedSettings) + nul + "junk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::TempDir data;
        const bool save = std::string(c.file) == tarnvik::kSaveFile;
        if (save) data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
        data.write(c.file, c.bytes);
        const apptest::BinaryRun run = apptest::runBinary(data.path());
        ASSERT_EQ(0, run.rc) << run.out;
        const std::string aside = apptest::asideFile(data, std::string(c.file) + ".bad-");
        ASSERT_FALSE(aside.empty()) << run.out;
        EXPECT_EQ(c.bytes, data.read(aside)) << "every byte kept, the NUL and what follows it too";
        EXPECT_EQ(1u, apptest::linesWith(run.out, std::string(c.file) + " cannot be read; moved aside as " + aside).size()) << run.out;
        if (save) {
            EXPECT_NE(std::string::npos, run.out.find("BRAK DANYCH TWORZE NOWE")) << run.out;
            EXPECT_EQ(tarnvik::SaveRecord{}.toJson(), writtenSave(data));
        } else {
            EXPECT_FALSE(data.exists(tarnvik::kSaveFile)) << "the gate waits: the start sequence never ran";
        }
    }
}

TEST(HostileContent, AnOversizedSaveIsKeptAsideUnreadAndStartUpStaysQuick) {
    eng::TempDir data = acceptedFolder();
    // Sound JSON, so that only its size makes it unusable.
    const std::string big = withMembers("\"stare\": \"" + std::string(2 << 20, 'x') + "\"");
    data.write(tarnvik::kSaveFile, big);
    const apptest::BinaryRun run = apptest::runBinary(data.path());
    ASSERT_EQ(0, run.rc) << run.out;
    const std::string aside = apptest::asideFile(data, kAsidePrefix);
    ASSERT_FALSE(aside.empty()) << run.out;
    EXPECT_TRUE(data.read(aside) == big) << "every byte kept";
    EXPECT_EQ(1u, apptest::linesWith(run.out, "baza_danych.json is larger than " + std::to_string(eng::kMaxFileBytes) + " bytes; moved aside").size())
        << run.out;
    EXPECT_EQ(tarnvik::SaveRecord{}.toJson(), writtenSave(data));
    // As quick as a start-up on a sound save of a few kilobytes, run right after it.
    eng::TempDir plain = acceptedFolder();
    plain.write(tarnvik::kSaveFile, progress().dump());
    const apptest::BinaryRun baseline = apptest::runBinary(plain.path());
    ASSERT_EQ(0, baseline.rc) << baseline.out;
    EXPECT_LT(run.seconds, baseline.seconds + 1.0);
}

// A save just under the size cap made of the smallest objects there are once held start-up for
// minutes, the parser's time growing with the square of their number. Each of the 350,000 objects
// is still made and freed three times (the merge reads the file thrice): some 0.4 s more than a
// plain start-up in the release build, 8 to 9 s more in the sanitizer build.
TEST(HostileContent, ASaveOfAMillionBytesOfEmptyObjectsStartsUpAsQuicklyAsAPlainOne) {
    const size_t rest = withChange([](json& j) { j["poziom_"] = json::array(); }).size();
    const std::string objects = withChange([&](json& j) { j["poziom_"] = json(std::vector<json>((eng::kMaxFileBytes - rest) / 3, json::object())); });
    ASSERT_LE(objects.size(), eng::kMaxFileBytes);
    ASSERT_GT(objects.size(), eng::kMaxFileBytes - 10);
    // The faster of two start-ups on each save, taken in turn, each on a folder of its own.
    double fastest[2] = {1e9, 1e9};
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < 2; ++k) {
            eng::TempDir data = acceptedFolder();
            data.write(tarnvik::kSaveFile, k == 0 ? progress().dump() : objects);
            const apptest::BinaryRun run = apptest::runBinary(data.path());
            ASSERT_EQ(0, run.rc) << run.out;
            fastest[k] = std::min(fastest[k], run.seconds);
        }
    }
    // Weighed by the time the objects add, not by a multiple of a plain start-up, which the
    // sanitizer build has taken anywhere from under one second to two: the parse this guards
    // against took minutes.
    const double added = TARNVIK_HAS_ASAN ? 15.0 : 2.0;
    EXPECT_LT(fastest[1], fastest[0] + added) << fastest[1] << " s on the save of objects, " << fastest[0] << " s on a plain one";
}

// A settings record that gives a field twice records nothing for that field: the gate passes only
// on one unmistakable acceptance of the current terms.
TEST(HostileContent, ASettingsFieldGivenTwiceRecordsNothing) {
    struct Case {
        const char* what;
        std::string bytes;
        bool passes;
    };
    const Case cases[] = {
        {"refused, then accepted", R"({"pierwsze_uruchomienie": false, "zaakceptowano_regulamin": false, "regulamin_wersja": "4", "zaakceptowano_regulamin": true})", false},
        {"version 3, then 4", R"({"zaakceptowano_regulamin": true, "regulamin_wersja": "3", "regulamin_wersja": "4"})", false},
        {"the first-run flag twice, which the gate does not read",
         R"({"pierwsze_uruchomienie": true, "pierwsze_uruchomienie": false, "zaakceptowano_regulamin": true, "regulamin_wersja": "4"})", true},
        {"a field twice inside another member",
         R"({"stare": {"regulamin_wersja": "3", "regulamin_wersja": "3"}, "zaakceptowano_regulamin": true, "regulamin_wersja": "4"})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::TempDir data;
        data.write(tarnvik::kSettingsFile, c.bytes);
        const apptest::BinaryRun run = apptest::runBinary(data.path());
        ASSERT_EQ(0, run.rc) << run.out;
        EXPECT_EQ(c.passes, data.exists(tarnvik::kSaveFile)) << "the start sequence ran only past the gate\n" << run.out;
        EXPECT_EQ(c.bytes, data.read(tarnvik::kSettingsFile)) << "nothing is written before Agree";
    }
}

// Each run's resource folder holds the real layout of level 1 and a level 2 that breaks the rule.
TEST(HostileContent, ALayoutWithMoreThanOneRecordOrOfHugeSizeStopsStartUpWithItsLine) {
    const fs::path levels = fs::path(TARNVIK_RES_DIR) / "levels";
    const std::string level2 = [&] {
        std::ifstream in(levels / "gra_2.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    ASSERT_FALSE(level2.empty());
    json huge = json::parse(level2);
    huge["title"] = std::string(2 << 20, 'T');
    struct Case {
        const char* what;
        std::string bytes;
        std::string line;
    };
    const Case cases[] = {
        {"a title of 2 MB", huge.dump(), "levels/gra_2.json: (file): is larger than " + std::to_string(eng::kMaxFileBytes) + " bytes"},
        {"a NUL and a second layout after the first", level2 + std::string(1, '\0') + level2, "levels/gra_2.json: (file): is not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::TempDir res, data;
        fs::create_directories(res.path() / "levels");
        fs::copy_file(levels / "gra_1.json", res.path() / "levels/gra_1.json");
        res.write("levels/gra_2.json", c.bytes);
        data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
        const apptest::BinaryRun run = apptest::runBinary(data.path(), "quit\n", "--res-dir \"" + res.path().string() + "\"");
        EXPECT_EQ(1, run.rc) << run.out;
        const auto lines = apptest::linesWith(run.out, "levels/");
        ASSERT_EQ(1u, lines.size()) << run.out;
        EXPECT_EQ(c.line, lines[0]);
    }
}

// A levels folder that gives no layout would leave the game with no level at all, found out only
// as a level is entered.
TEST(HostileContent, ALevelsFolderThatCannotBeListedOrHoldsNoLayoutStopsStartUpWithItsLine) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& levels)> lay;
        std::string environment;
        std::string line;
    };
    const std::string empty = "levels/: the folder of level layouts holds no layout (gra_<number>.json)";
    std::vector<Case> cases = {
        {"an empty folder", [](const fs::path&) {}, "", empty},
        {"a folder of other files", [](const fs::path& l) { std::ofstream(l / "README.md") << "layouts go here"; }, "", empty},
    };
    eng::TempDir res;
    const fs::path levels = res.path() / "levels";
    // One the game may not list: the C library's answer made for it, since root may list any.
    cases.push_back({"a folder the game may not list", nullptr, apptest::faultEnvironment("open:13", levels.string()),
                     "levels/: the folder of level layouts cannot be read: Permission denied"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(levels);
        fs::create_directories(levels);
        if (c.lay) c.lay(levels);
        else fs::copy_file(fs::path(TARNVIK_RES_DIR) / "levels/gra_1.json", levels / "gra_1.json");
        eng::TempDir data;
        data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
        const apptest::BinaryRun run = apptest::runBinary(data.path(), "quit\n", "--res-dir \"" + res.path().string() + "\"", c.environment);
        EXPECT_EQ(1, run.rc) << run.out;
        EXPECT_EQ(std::vector<std::string>{c.line}, apptest::linesWith(run.out, "levels/")) << run.out;
    }
}

}  // namespace
