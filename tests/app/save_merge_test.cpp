/*
 * Starts the game on sound, spoiled, overlong and unreadable saves and checks what is taken over,
 * what falls back to a default and what is written back. Most tests hand the save's text to a
 * Game, whose construction runs the start, and then look at three places: the record behind
 * dane(), baza_danych.json as rewritten, and the console. That record is shared by the whole
 * process, so each case builds a new Game before it reads the record. The last test runs the game
 * binary instead, with writes that fail.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/records.h"
#include "app_support.h"
#include "support/game.h"

using nlohmann::json;
using tarnvik::dane;
using tarnvik::test::Game;

namespace {

// Pushed one by one onto json::array() so that the result is an array whatever the elements are:
// nlohmann's brace constructor makes an object when each element is a pair that starts with a
// string.
json list(std::initializer_list<json> head) {
    json a = json::array();
    for (auto& v : head) a.push_back(v);
    return a;
}

// A save file with every field sound, then `change` applied.
std::string saveWith(const std::function<void(json&)>& change) {
    // A copy for each call, so what one case spoils does not reach the next.
    json j = apptest::soundSaveRecord();
    change(j);
    return j.dump();
}

tarnvik::test::GameOptions withSave(std::string save) {
    tarnvik::test::GameOptions o;
    o.save = std::move(save);
    return o;
}

// Reads the disk anew at each call; text that is not JSON makes parse throw, which fails the test.
json written(Game& g) { return json::parse(g.data.read("baza_danych.json")); }

// Six entries and six known names together mean that no key is missing and none is left over. A
// failed ASSERT leaves this helper only, and the calling test goes on.
void expectWholeRecord(const json& f) {
    ASSERT_TRUE(f.is_object());
    EXPECT_EQ(6u, f.size());
    for (const char* k : {"poziom_", "ruchy_", "poziom_dzwieku", "wybrany_jezyk", "sklep_typ_rur", "sklep_typ_tla"})
        EXPECT_TRUE(f.contains(k)) << k;
    EXPECT_EQ(999u, f["poziom_"].size());
    EXPECT_EQ(999u, f["ruchy_"].size());
}

TEST(SaveMerge, FirstRunWritesTheDefaultsReadsThemBackAndWritesThemAgain) {
    Game g;
    auto& c = g.h->console();
    auto at = std::find(c.begin(), c.end(), "BRAK DANYCH TWORZE NOWE");
    ASSERT_NE(c.end(), at);
    // The two lines after `at` are read below, so three must remain from it on.
    ASSERT_GE(std::distance(at, c.end()), 3);
    EXPECT_EQ("DANE SA WCZYTUJE...", *(at + 1));
    // The pipe skin as read back from the file just written, here the default 1.
    EXPECT_EQ("1", *(at + 2));
    json f = written(g);
    expectWholeRecord(f);
    EXPECT_EQ(json(std::vector<int>(999, 0)), f["poziom_"]);
    EXPECT_EQ(1, f["poziom_dzwieku"]);
    EXPECT_EQ("jezyk_en", f["wybrany_jezyk"]);
    EXPECT_EQ(1, f["sklep_typ_rur"]);
    EXPECT_EQ(1, f["sklep_typ_tla"]);
}

TEST(SaveMerge, SoundFileIsMergedAndWrittenBackWhole) {
    Game g(withSave(saveWith([](json& j) {
        j["poziom_"][0] = 1;
        j["poziom_"][119] = 1;
        j["poziom_"][998] = 1;
        j["poziom_"][4] = 2;  // kept as it is: nothing counts it as completed
        j["ruchy_"][0] = 17;
        j["extra"] = "gone after the first start";
        j["poziom_"].push_back(1);  // beyond entry 999
    })));
    EXPECT_FALSE(g.h->consoleHas("BRAK DANYCH TWORZE NOWE"));
    EXPECT_TRUE(g.h->consoleHas("DANE SA WCZYTUJE..."));
    EXPECT_TRUE(g.h->consoleHas("2"));
    EXPECT_FALSE(g.h->consoleHas("logging"));
    auto& d = dane();
    // Index i of the file's list is entry i + 1 in the game, which counts levels from 1: index 0
    // lands in entry 1, 119 in 120 and 998 in 999.
    EXPECT_EQ(1, d.poziom_[1]);
    EXPECT_EQ(1, d.poziom_[120]);
    EXPECT_EQ(1, d.poziom_[999]);
    EXPECT_EQ(2, d.poziom_[5]);
    EXPECT_EQ(17, d.ruchy_[1]);
    // Sound 0 and pipe skin 2 both differ from their default of 1, so they can only have come from
    // the file.
    EXPECT_EQ(0, d.poziom_dzwieku);
    EXPECT_EQ(2, d.sklep_typ_rur);
    json f = written(g);
    expectWholeRecord(f);
    EXPECT_FALSE(f.contains("extra"));
    EXPECT_EQ(1, f["poziom_"][998]);
    EXPECT_EQ(0, f["poziom_dzwieku"]);
}

// One case: `change` spoils a sound record before the start, `expect` checks the record behind
// dane() after it.
struct Hostile {
    const char* what;
    std::function<void(json&)> change;
    std::function<void()> expect;
};

TEST(SaveMerge, HostileFieldsTakeTheirDefaults) {
    // Values are not converted: the text "2" and the fraction 2.5 both give pipe skin 1. The case
    // with skin 3 guards the other side, that a permitted value is not reset as well.
    const Hostile cases[] = {
        {"a path as pipe skin", [](json& j) { j["sklep_typ_rur"] = "../../../etc/passwd"; },
         [] { EXPECT_EQ(1, dane().sklep_typ_rur); }},
        {"pipe skin out of range", [](json& j) { j["sklep_typ_rur"] = 4; }, [] { EXPECT_EQ(1, dane().sklep_typ_rur); }},
        {"pipe skin zero", [](json& j) { j["sklep_typ_rur"] = 0; }, [] { EXPECT_EQ(1, dane().sklep_typ_rur); }},
        {"pipe skin 3 kept", [](json& j) { j["sklep_typ_rur"] = 3; }, [] { EXPECT_EQ(3, dane().sklep_typ_rur); }},
        {"pipe skin as text", [](json& j) { j["sklep_typ_rur"] = "2"; }, [] { EXPECT_EQ(1, dane().sklep_typ_rur); }},
        {"pipe skin fractional", [](json& j) { j["sklep_typ_rur"] = 2.5; }, [] { EXPECT_EQ(1, dane().sklep_typ_rur); }},
        {"background skin 2", [](json& j) { j["sklep_typ_tla"] = 2; }, [] { EXPECT_EQ(1, dane().sklep_typ_tla); }},
        {"background skin a path", [](json& j) { j["sklep_typ_tla"] = "x/../y"; }, [] { EXPECT_EQ(1, dane().sklep_typ_tla); }},
        {"unknown language", [](json& j) { j["wybrany_jezyk"] = "jezyk_pl"; }, [] { EXPECT_EQ("jezyk_en", dane().wybrany_jezyk); }},
        {"language as a path", [](json& j) { j["wybrany_jezyk"] = "../jezyk_en"; }, [] { EXPECT_EQ("jezyk_en", dane().wybrany_jezyk); }},
        {"sound 2", [](json& j) { j["poziom_dzwieku"] = 2; }, [] { EXPECT_EQ(1, dane().poziom_dzwieku); }},
        {"sound as text", [](json& j) { j["poziom_dzwieku"] = "0"; }, [] { EXPECT_EQ(1, dane().poziom_dzwieku); }},
        {"sound missing keeps its default", [](json& j) { j.erase("poziom_dzwieku"); }, [] { EXPECT_EQ(1, dane().poziom_dzwieku); }},
        {"a 3-entry completion list",
         [](json& j) { j["poziom_"] = list({1, 0, 1}); },
         [] {
             // A short list fills entries 1 to 3, and the rest up to 999 take 0.
             EXPECT_EQ(1, dane().poziom_[1]);
             EXPECT_EQ(0, dane().poziom_[2]);
             EXPECT_EQ(1, dane().poziom_[3]);
             EXPECT_EQ(0, dane().poziom_[4]);
             EXPECT_EQ(0, dane().poziom_[999]);
         }},
        {"strings and oddities where numbers belong",
         [](json& j) { j["ruchy_"] = list({"12", 30, nullptr, -4, 2.5, 7.0, true, json::object(), 1e300, 19}); },
         [] {
             // The leading 0 only lines want[k] up with entry k. Whole numbers from zero up are
             // kept, even when written as 7.0; the others become 0 in their own place, so 19 still
             // lands in entry 10.
             const long long want[] = {0, 0, 30, 0, 0, 0, 7, 0, 0, 0, 19};
             for (int k = 1; k <= 10; ++k) EXPECT_EQ(want[k], dane().ruchy_[k]) << "entry " << k;
         }},
        {"a list that is not a list", [](json& j) { j["poziom_"] = "1,1,1"; }, [] { EXPECT_EQ(0, dane().poziom_[1]); }},
        {"lists missing", [](json& j) { j.erase("poziom_"); j.erase("ruchy_"); },
         [] { EXPECT_EQ(0, dane().poziom_[1]); EXPECT_EQ(0, dane().ruchy_[1]); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game g(withSave(saveWith(c.change)));
        c.expect();
        json f = written(g);
        expectWholeRecord(f);
        // What was written back is what the game holds.
        EXPECT_EQ(dane().toJson(), f);
    }
}

TEST(SaveMerge, PipeSkinThatIsMissingOrUnusableIsLoggedAndTakenAsOne) {
    // What the file holds reaches the console cut to 80 characters, control characters escaped.
    struct {
        std::function<void(json&)> change;
        // The limit counts characters, not bytes: 79 z and one two-byte letter are printed whole,
        // while 80 z and that letter lose the letter and gain the dots. "/home/gracz/" has 12
        // characters, which leaves room for 68 k.
        std::string printed;
    } cases[] = {
        {[](json& j) { j.erase("sklep_typ_rur"); }, "nil"},
        {[](json& j) { j["sklep_typ_rur"] = "../x.png"; }, "../x.png"},
        {[](json& j) { j["sklep_typ_rur"] = 9; }, "9"},
        {[](json& j) { j["sklep_typ_rur"] = std::string(100000, 'x'); }, std::string(80, 'x') + "..."},
        {[](json& j) { j["sklep_typ_rur"] = "/home/gracz/" + std::string(200, 'k'); }, "/home/gracz/" + std::string(68, 'k') + "..."},
        {[](json& j) { j["sklep_typ_rur"] = "a\nb\tc\x1b[2J\x7f"; }, "a\\nb\\tc\\x1b[2J\\x7f"},
        {[](json& j) { j["sklep_typ_rur"] = std::string(79, 'z') + "\u0141"; }, std::string(79, 'z') + "\u0141"},
        {[](json& j) { j["sklep_typ_rur"] = std::string(80, 'z') + "\u0141"; }, std::string(80, 'z') + "..."},
        {[](json& j) { j["sklep_typ_rur"] = json(std::vector<int>(50000, 1)); }, [] {
             // Builds the first 80 characters of the list's compact text: an odd length adds "1"
             // and an even one ",", giving "[1,1,1" and so on.
             std::string s = "[";
             while (s.size() < 80) s += s.size() % 2 ? "1" : ",";
             return s + "...";
         }()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.printed);
        Game g(withSave(saveWith(c.change)));
        auto& l = g.h->console();
        auto at = std::find(l.begin(), l.end(), "DANE SA WCZYTUJE...");
        ASSERT_NE(l.end(), at);
        ASSERT_GE(std::distance(at, l.end()), 3);
        EXPECT_EQ(c.printed, *(at + 1));
        // This line follows only when the skin was replaced; the test with a sound file checks
        // that it is absent there.
        EXPECT_EQ("logging", *(at + 2));
        EXPECT_EQ(1, written(g)["sklep_typ_rur"]);
    }
}

TEST(SaveMerge, LongListsAreCutTo999) {
    // With all entries alike this proves the length and that no default crept in; that the tail is
    // what goes is shown by the value pushed beyond entry 999 in the sound file's test.
    Game g(withSave(saveWith([](json& j) {
        j["poziom_"] = json(std::vector<int>(1200, 1));
        j["ruchy_"] = json(std::vector<int>(1200, 5));
    })));
    json f = written(g);
    EXPECT_EQ(json(std::vector<int>(999, 1)), f["poziom_"]);
    EXPECT_EQ(json(std::vector<int>(999, 5)), f["ruchy_"]);
}

// A file that cannot be parsed, or parses to something that is not a record.
TEST(SaveMerge, FileWithoutARecordIsMovedAsideWithItsBytesIntactAndDefaultsWritten) {
    // The first text holds believable values, a won level and pipe skin 2, before it breaks off;
    // the 0 and 1 expected below show that nothing is salvaged from it. The other four are valid
    // JSON, but not objects.
    for (const std::string& broken : {std::string("{\"poziom_\": [1, 1, 1], \"sklep_typ_rur\": 2,\n  garbage\xff"),
                                     std::string("null"), std::string("5\n"), std::string("[1,2,3]"), std::string("\"tekst\"")}) {
        SCOPED_TRACE(broken);
        Game g(withSave(broken));
        // Only the start of the new name is fixed here, so the file is looked up by that prefix;
        // an empty result means none was found.
        const std::string aside = apptest::asideFile(g.data, "baza_danych.json.bad-");
        ASSERT_FALSE(aside.empty()) << "the unreadable save must be kept";
        EXPECT_EQ(broken, g.data.read(aside));
        EXPECT_TRUE(g.h->consoleHas("BRAK DANYCH TWORZE NOWE"));
        EXPECT_TRUE(apptest::consoleMentions(*g.h, aside)) << "the move is logged";
        json f = written(g);
        expectWholeRecord(f);
        EXPECT_EQ(0, f["poziom_"][0]);
        EXPECT_EQ(1, f["sklep_typ_rur"]);
    }
}

TEST(LanguageTable, TheOneTableHasItsTwelveTexts) {
    const auto& t = tarnvik::obtainLanguage();
    EXPECT_EQ(12u, t.size());
    // at() throws on a missing key, so an absent text fails the test just as a wrong one does.
    EXPECT_EQ("sedgwick_co", t.at("czcionka"));
    EXPECT_EQ("ŁATWY", t.at("latwy"));
    EXPECT_EQ("ROZDZIAŁ", t.at("rozdzial"));
    EXPECT_EQ("zeby_szybko_kopiowac", t.at("zeby_szybko_kopiowac"));
    EXPECT_TRUE(tarnvik::knownLanguage("jezyk_en"));
    EXPECT_FALSE(tarnvik::knownLanguage("jezyk_de"));
}

}  // namespace

namespace {

TEST(SaveMerge, DefaultsThatCannotBeWrittenStayInMemoryAndTheGameGoesOn) {
    // Every write of the save fails as on a disk giving I/O errors.
    eng::TempDir data, work;
    // The only file placed in the data folder, so the listing at the end may show nothing else.
    data.write("ustawienia.json", tarnvik::test::kAcceptedSettings);
    // Kept in a folder of its own, as a picture in the data folder would upset that listing.
    const std::string marker = (work.path() / "started.png").string();
    // The fault is aimed at the temporary file's name. The picture is taken only after the wait,
    // so its existence shows that the run outlived the failed save.
    const apptest::BinaryRun run =
        apptest::runBinary(data.path(), "wait 4000\nshot " + marker + "\n", "", apptest::faultEnvironment("write:5", ".baza_danych.json.tmp"));
    ASSERT_EQ(0, run.rc) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("BRAK DANYCH TWORZE NOWE")) << run.out;
    // Exactly one line: the failure must be told, and not repeated.
    EXPECT_EQ(1u, apptest::linesWith(run.out, "TABLE STORE: could not write baza_danych.json: Input/output error").size()) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("DANE SA WCZYTUJE...")) << "nothing came back: no merge";
    EXPECT_EQ((std::vector<std::string>{"ustawienia.json"}), data.files()) << "no save, no temporary file";
    EXPECT_TRUE(std::filesystem::exists(marker)) << "the game went on to the start screen";
}

}  // namespace
