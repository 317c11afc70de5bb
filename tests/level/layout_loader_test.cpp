/*
 * Checks that layouts are read strictly and that one bad file stops all the levels from being
 * registered. The first tests hand JSON straight to parseLayout and look at the layout or the
 * error it returns. The Registration tests write files into a temporary resource folder and call
 * registerLevelScenes on it, while the start-up test lets the game's own hooks do this and reads
 * the exit code. Errors have one form throughout: the path, the field at fault, then the reason,
 * compared in full.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "src/game_hooks.h"
#include "level_fixture.h"

namespace tarnvik::test {
namespace {

// The rule only labels a failure. The function spoils one thing in a valid layout, and the line is
// the whole expected error, path included.
struct BrokenCase {
    const char* rule;
    std::function<void(json&)> breakIt;
    std::string line;
};

TEST(LayoutLoader, EachBrokenRuleAnswersWithItsOneLine) {
    const std::string f = "levels/gra_5.json";
    // Indexes in the messages count from 0, and ranges include both ends, so -10000 is the
    // furthest allowed offset and -10001 is refused. Text taken from the file is echoed up to 80
    // characters and then cut with three dots, which keeps a huge name, or a line break after the
    // cut, out of the one-line error. The keyed piece case removes two pieces from position 2,
    // which covers 2 and 3, and the keyed piece is at 3.
    const std::vector<BrokenCase> cases = {
        {"accepted count", [](json& j) { j["accepted"].erase(8); }, f + ": accepted: needs 9 entries (rows x cols), has 8"},
        {"accepted set size", [](json& j) { j["accepted"][4] = {0, 180, 180}; }, f + ": accepted[4]: needs exactly four whole numbers, has 3"},
        {"accepted not whole", [](json& j) { j["accepted"][2][1] = 90.5; }, f + ": accepted[2][1]: must be a whole number"},
        {"tiles count", [](json& j) { j["tiles"].push_back(nullptr); }, f + ": tiles: needs 9 entries (rows x cols), has 10"},
        {"start rotation 45", [](json& j) { j["tiles"][3]["rotation"] = 45; }, f + ": tiles[3].rotation: 45 is not 0, 90, 180 or 270"},
        {"unknown tile piece", [](json& j) { j["tiles"][1]["piece"] = "q"; }, f + ": tiles[1].piece: unknown piece \"q\""},
        {"network letter on a tile", [](json& j) { j["tiles"][1]["piece"] = "j"; }, f + ": tiles[1].piece: unknown piece \"j\""},
        {"missing field", [](json& j) { j.erase("outlet_offset"); }, f + ": outlet_offset: missing"},
        {"missing tile rotation", [](json& j) { j["tiles"][0].erase("rotation"); }, f + ": tiles[0].rotation: missing"},
        {"unknown field", [](json& j) { j["feed_ofset"] = {0, 0}; }, f + ": feed_ofset: unknown field"},
        {"unknown flag", [](json& j) { j["flags"]["fast_water"] = true; }, f + ": flags.fast_water: unknown flag"},
        {"flag of the wrong type", [](json& j) { j["flags"]["tutorial"] = 1; }, f + ": flags.tutorial: must be true or false"},
        {"unknown printout", [](json& j) { j["flags"]["console_printouts"] = {"advert", "noise"}; },
         f + ": flags.console_printouts[1]: unknown printout \"noise\""},
        {"chapter out of range", [](json& j) { j["flags"]["failed_menu_chapter"] = 9; }, f + ": flags.failed_menu_chapter: 9 is not within 1 to 8"},
        {"rows as a last index", [](json& j) { j["rows"] = 1; }, f + ": rows: 1 is not within 2 to 8"},
        {"fewer cols than rows", [](json& j) { j["cols"] = 2; }, f + ": cols: must not be fewer than rows"},
        {"number against file name", [](json& j) { j["number"] = 6; }, f + ": number: 6 does not match the file name"},
        {"offset not a pair", [](json& j) { j["feed_offset"] = {0}; }, f + ": feed_offset: needs exactly two numbers"},
        {"unknown network piece", [](json& j) { j["extra_runs"] = {{{"offset", {0, 0}}, {"pieces", {{{"piece", "zz"}, {"x", 0}, {"y", 0}}}}}}; },
         f + ": extra_runs[0].pieces[0].piece: unknown piece \"zz\""},
        {"unknown run", [](json& j) { j["network_changes"] = {{{"run", "drain"}, {"position", 0}, {"remove", 0}, {"insert", json::array()}}}; },
         f + ": network_changes[0].run: must be \"feed\" or \"outlet\""},
        {"keyed piece removed", [](json& j) { j["network_changes"] = {{{"run", "feed"}, {"position", 2}, {"remove", 2}, {"insert", json::array()}}}; },
         f + ": network_changes[0].remove: would remove the keyed piece at position 3"},
        {"position past the run", [](json& j) { j["network_changes"] = {{{"run", "outlet"}, {"position", 19}, {"remove", 0}, {"insert", json::array()}}}; },
         f + ": network_changes[0].position: 19 is not within 0 to 18"},
        {"scene name too long to be one", [](json& j) { j["flags"]["next_target"] = std::string(50000, 'a'); },
         f + ": flags.next_target: \"" + std::string(80, 'a') + "...\" is not a scene name"},
        {"feed offset far off", [](json& j) { j["feed_offset"] = {1e308, 0}; }, f + ": feed_offset[0]: 1e+308 is not within -10000 to 10000"},
        {"outlet offset far off", [](json& j) { j["outlet_offset"] = {0, -10001}; }, f + ": outlet_offset[1]: -10001 is not within -10000 to 10000"},
        {"extra run piece far off", [](json& j) { j["extra_runs"] = {{{"offset", {0, 0}}, {"pieces", {{{"piece", "i"}, {"x", 1e300}, {"y", 0}}}}}}; },
         f + ": extra_runs[0].pieces[0].x: 1e+300 is not within -10000 to 10000"},
        {"extra run offset far off", [](json& j) { j["extra_runs"] = {{{"offset", {0, -1e20}}, {"pieces", {{{"piece", "i"}, {"x", 0}, {"y", 0}}}}}}; },
         f + ": extra_runs[0].offset[1]: -1e+20 is not within -10000 to 10000"},
        {"inserted piece far off",
         [](json& j) { j["network_changes"] = {{{"run", "feed"}, {"position", 0}, {"remove", 0}, {"insert", {{{"piece", "e"}, {"x", 0}, {"y", 20000.5}}}}}}; },
         f + ": network_changes[0].insert[0].y: 20000.5 is not within -10000 to 10000"},
        {"unknown field of a long name", [](json& j) { j["flags"][std::string(300, 'k')] = 1; },
         f + ": flags." + std::string(80, 'k') + "...: unknown flag"},
        {"piece name echoed within bounds", [](json& j) { j["tiles"][1]["piece"] = std::string(300, 'q') + "\n"; },
         f + ": tiles[1].piece: unknown piece \"" + std::string(80, 'q') + "...\""},
    };
    for (auto& c : cases) {
        // Every case starts from a new valid layout, so the error can come only from the one thing
        // it breaks. The number 5 has to agree with the file name in the path, since the parser
        // compares the two.
        json j = plainLayout(5, 3, 3);
        c.breakIt(j);
        auto r = parseLayout(j, f);
        EXPECT_FALSE(r.layout) << c.rule;
        EXPECT_EQ(c.line, r.error) << c.rule;
    }
}

// Values must come through the parser without being tidied up, and flags that the layout leaves
// out must get their defaults.
TEST(LayoutLoader, KeepsValuesAsWritten) {
    json j = plainLayout(2, 3, 4);
    // Null is a valid entry that keeps its place in the list: it arrives as an empty optional, and
    // the tiles after it keep their indexes.
    j["tiles"][4] = nullptr;
    j["tiles"][5] = {{"piece", "e"}, {"rotation", 270}};
    j["accepted"][5] = {720, 90, 90, 90};
    // This replaces the whole flags object, so the alphas, tutorial and time source checked below
    // are what the parser supplies for absent flags.
    j["flags"] = {{"console_printouts", {"frame_logging", "advert"}}, {"failed_menu_chapter", 3}, {"next_target", "menu_wybierz_poziom_8"}};
    auto r = parseLayout(j, "levels/gra_2.json");
    // Ends the test on an error, because the next line dereferences the optional.
    ASSERT_TRUE(r.layout) << r.error;
    const auto& l = *r.layout;
    EXPECT_EQ(2, l.number);
    EXPECT_EQ("LEVEL 2", l.title);
    EXPECT_EQ(3, l.rows);
    EXPECT_EQ(4, l.cols);
    EXPECT_FALSE(l.tiles[4].has_value());
    EXPECT_EQ("e", l.tiles[5]->piece);
    EXPECT_EQ(270, l.tiles[5]->rotation);
    EXPECT_EQ((std::array<int, 4>{720, 90, 90, 90}), l.accepted[5]) << "a 720 is stored, not folded to 0";
    EXPECT_TRUE(l.flags.printout("advert"));
    EXPECT_TRUE(l.flags.printout("frame_logging"));
    EXPECT_EQ(3, *l.flags.failedMenuChapter);
    EXPECT_EQ("menu_wybierz_poziom_8", *l.flags.nextTarget);
    EXPECT_EQ(0.877, l.flags.frameAlpha);
    EXPECT_EQ(0.5888, l.flags.backdropAlpha);
    EXPECT_FALSE(l.flags.tutorial);
    EXPECT_FALSE(l.flags.timeSourceMs);
}

// A resource folder of its own: the real fonts are not needed to load layouts.
class Registration : public ::testing::Test {
protected:
    void write(const std::string& name, const json& j) {
        // The folder is made here and not in a set-up step, so a test that writes nothing runs
        // without a levels folder. Making it again for a second file does no harm.
        std::filesystem::create_directories(res.path() / "levels");
        res.write("levels/" + name, j.dump());
    }
    // Only builds the harness; it passes no game hooks and does not call the harness's own boot.
    // Registration therefore happens when a test calls registerLevelScenes, and files must be in
    // the folder by that call.
    std::unique_ptr<eng::Harness> boot() {
        eng::Harness::Options o;
        o.contentWidth = 640;
        o.contentHeight = 360;
        o.resourceDir = res.path();
        return std::make_unique<eng::Harness>(o);
    }
    eng::TempDir res;
};

TEST_F(Registration, OneSceneForEachLayoutFile) {
    // The numbers have gaps on purpose of the check: a scene depends on its own file, not on an
    // unbroken series.
    write("gra_0.json", plainLayout(0, 2, 2));
    write("gra_3.json", plainLayout(3, 3, 3));
    write("gra_12.json", plainLayout(12, 4, 4));
    // A file that is not JSON by its extension is passed over without an error.
    res.write("levels/README.md", "not a layout");
    auto h = boot();
    ASSERT_TRUE(registerLevelScenes(h->engine().scenes()));
    // The names come in text order, not by number, so gra_12 stands before gra_3.
    EXPECT_EQ((std::vector<std::string>{"gra_0", "gra_12", "gra_3"}), h->engine().scenes().registeredNames());
}

TEST_F(Registration, ABrokenFileStopsWithOneLineAndRegistersNothing) {
    write("gra_1.json", plainLayout(1, 3, 3));
    json bad = plainLayout(2, 3, 3);
    // The faulty file lies between two good ones, so neither an earlier nor a later level may be
    // registered because of its place in the order.
    bad["accepted"][7] = {0, 0, 180};
    write("gra_2.json", bad);
    write("gra_3.json", plainLayout(3, 3, 3));
    auto h = boot();
    size_t before = h->console().size();
    EXPECT_FALSE(registerLevelScenes(h->engine().scenes()));
    // Exactly one new line, counted from the size before the call. The check ends the test if it
    // fails, as the line after it reads the last entry.
    ASSERT_EQ(before + 1, h->console().size());
    EXPECT_EQ("levels/gra_2.json: accepted[7]: needs exactly four whole numbers, has 3", h->console().back());
    EXPECT_TRUE(h->engine().scenes().registeredNames().empty()) << "never a half-registered set of levels";
}

TEST_F(Registration, UnreadableFilesAndNamesAreReported) {
    std::filesystem::create_directories(res.path() / "levels");
    // The text stops in the middle of an object, so there is no field to blame and the error names
    // the file as a whole.
    res.write("levels/gra_4.json", "{ \"number\": 4, ");
    auto h = boot();
    EXPECT_FALSE(registerLevelScenes(h->engine().scenes()));
    EXPECT_EQ("levels/gra_4.json: (file): is not valid JSON", h->console().back());

    // Removed so that the next call, on the same harness, can fail only because of the file
    // written below.
    std::filesystem::remove(res.path() / "levels/gra_4.json");
    // The content is valid and its number 7 equals 07 as a value; the leading zero alone makes the
    // name unacceptable.
    write("gra_07.json", plainLayout(7, 3, 3));
    EXPECT_FALSE(registerLevelScenes(h->engine().scenes()));
    EXPECT_EQ("levels/gra_07.json: (file): the name is not gra_<number>.json", h->console().back());
}

// Files that once brought start-up down instead of stopping it with the one line and code 1.
TEST_F(Registration, HostileFilesStopStartUpWithTheirOneLineAndCodeOne) {
    // Each function puts one bad entry into a folder that already holds a good level. It takes the
    // folder and not just JSON, because some entries are a directory or a link.
    struct Case {
        const char* what;
        std::function<void(eng::TempDir&)> lay;
        std::string line;
    };
    // The name with eleven digits is beyond a 32-bit int, and reading it must still end in the
    // ordinary mismatch with the 5 inside the file. The link's target is relative to its own
    // folder, so it leads back to itself and opening it cannot succeed. The other entries are
    // well-formed files whose values go past a limit.
    const Case cases[] = {
        {"a number past any whole number type in the name",
         [](eng::TempDir& r) { r.write("levels/gra_99999999999.json", plainLayout(5, 3, 3).dump()); },
         "levels/gra_99999999999.json: number: 5 does not match the file name"},
        {"a folder with a layout's name",
         [](eng::TempDir& r) { std::filesystem::create_directories(r.path() / "levels/gra_9.json/inside"); },
         "levels/gra_9.json: (file): is not a regular file"},
        {"a layout whose name links to itself",
         [](eng::TempDir& r) { std::filesystem::create_symlink("gra_4.json", r.path() / "levels/gra_4.json"); },
         "levels/gra_4.json: (file): cannot be read: its path loops through symbolic links"},
        {"a next-level scene of 60,000 letters",
         [](eng::TempDir& r) {
             json j = plainLayout(2, 3, 3);
             // A valid text value in JSON, and only the scene name rule refuses it. The error
             // repeats the first 80 letters, so the console line stays short whatever the length.
             j["flags"]["next_target"] = std::string(60000, 'g');
             r.write("levels/gra_2.json", j.dump());
         },
         "levels/gra_2.json: flags.next_target: \"" + std::string(80, 'g') + "...\" is not a scene name"},
        {"a piece far off the screen",
         [](eng::TempDir& r) {
             json j = plainLayout(3, 3, 3);
             // A finite double that JSON can carry, but far past the limit of 10000 either way.
             j["feed_offset"] = {0, 1e308};
             r.write("levels/gra_3.json", j.dump());
         },
         "levels/gra_3.json: feed_offset[1]: 1e+308 is not within -10000 to 10000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the harness and so destroyed after it, which keeps both folders in place
        // for as long as it runs. New ones for each case stop files from one case reaching the
        // next.
        eng::TempDir own, data;
        std::filesystem::create_directories(own.path() / "levels");
        own.write("levels/gra_1.json", plainLayout(1, 3, 3).dump());
        c.lay(own);
        eng::Harness::Options o;
        o.contentWidth = 640;
        o.contentHeight = 360;
        o.resourceDir = own.path();
        o.dataDir = data.path();
        // With the game's hooks the harness goes through the real start-up, so this covers what
        // follows a failed registration as well: the request to quit and the exit code.
        eng::Harness h(o, hooks());
        h.boot();
        EXPECT_TRUE(h.engine().quitRequested());
        EXPECT_EQ(1, h.engine().exitCode());
        // Must hold before the last line is read, since back on an empty console is undefined.
        ASSERT_FALSE(h.console().empty());
        // The error has to be the last thing printed, with nothing after it.
        EXPECT_EQ(c.line, h.console().back());
        // Counts only lines that begin with the layouts' folder, so start-up may print other
        // lines, but a second layout error would fail.
        EXPECT_EQ(1, std::count_if(h.console().begin(), h.console().end(), [](const std::string& l) { return l.rfind("levels/", 0) == 0; }))
            << "one line";
    }
}

TEST_F(Registration, AMissingFolderIsReported) {
    // Nothing has been written, so the resource folder exists without a levels folder in it. That
    // counts as a failure, not as a game with no levels.
    auto h = boot();
    EXPECT_FALSE(registerLevelScenes(h->engine().scenes()));
    EXPECT_EQ("levels/: the folder of level layouts is missing", h->console().back());
}

}  // namespace
}  // namespace tarnvik::test
