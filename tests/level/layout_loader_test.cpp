#include <functional>
#include <string>
#include <vector>

#include "level_fixture.h"

namespace tarnvik::test {
namespace {

struct BrokenCase {
    const char* rule;
    std::function<void(json&)> breakIt;
    std::string line;
};

TEST(LayoutLoader, EachBrokenRuleAnswersWithItsOneLine) {
    const std::string f = "levels/gra_5.json";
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
    };
    for (auto& c : cases) {
        json j = plainLayout(5, 3, 3);
        c.breakIt(j);
        auto r = parseLayout(j, f);
        EXPECT_FALSE(r.layout) << c.rule;
        EXPECT_EQ(c.line, r.error) << c.rule;
    }
}

TEST(LayoutLoader, KeepsValuesAsWritten) {
    json j = plainLayout(2, 3, 4);
    j["tiles"][4] = nullptr;
    j["tiles"][5] = {{"piece", "e"}, {"rotation", 270}};
    j["accepted"][5] = {720, 90, 90, 90};
    j["flags"] = {{"console_printouts", {"frame_logging", "advert"}}, {"failed_menu_chapter", 3}, {"next_target", "menu_wybierz_poziom_8"}};
    auto r = parseLayout(j, "levels/gra_2.json");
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
        std::filesystem::create_directories(res.path() / "levels");
        res.write("levels/" + name, j.dump());
    }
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
    write("gra_0.json", plainLayout(0, 2, 2));
    write("gra_3.json", plainLayout(3, 3, 3));
    write("gra_12.json", plainLayout(12, 4, 4));
    res.write("levels/README.md", "not a layout");
    auto h = boot();
    ASSERT_TRUE(registerLevelScenes(h->engine().scenes()));
    EXPECT_EQ((std::vector<std::string>{"gra_0", "gra_12", "gra_3"}), h->engine().scenes().registeredNames());
}

TEST_F(Registration, ABrokenFileStopsWithOneLineAndRegistersNothing) {
    write("gra_1.json", plainLayout(1, 3, 3));
    json bad = plainLayout(2, 3, 3);
    bad["accepted"][7] = {0, 0, 180};
    write("gra_2.json", bad);
    write("gra_3.json", plainLayout(3, 3, 3));
    auto h = boot();
    size_t before = h->console().size();
    EXPECT_FALSE(registerLevelScenes(h->engine().scenes()));
    ASSERT_EQ(before + 1, h->console().size());
    EXPECT_EQ("levels/gra_2.json: accepted[7]: needs exactly four whole numbers, has 3", h->console().back());
    EXPECT_TRUE(h->engine().scenes().registeredNames().empty()) << "never a half-registered set of levels";
}

TEST_F(Registration, UnreadableFilesAndNamesAreReported) {
    std::filesystem::create_directories(res.path() / "levels");
    res.write("levels/gra_4.json", "{ \"number\": 4, ");
    auto h = boot();
    EXPECT_FALSE(registerLevelScenes(h->engine().scenes()));
    EXPECT_EQ("levels/gra_4.json: (file): is not valid JSON", h->console().back());

    std::filesystem::remove(res.path() / "levels/gra_4.json");
    write("gra_07.json", plainLayout(7, 3, 3));
    EXPECT_FALSE(registerLevelScenes(h->engine().scenes()));
    EXPECT_EQ("levels/gra_07.json: (file): the name is not gra_<number>.json", h->console().back());
}

TEST_F(Registration, AMissingFolderIsReported) {
    auto h = boot();
    EXPECT_FALSE(registerLevelScenes(h->engine().scenes()));
    EXPECT_EQ("levels/: the folder of level layouts is missing", h->console().back());
}

}  // namespace
}  // namespace tarnvik::test
