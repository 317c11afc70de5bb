// The scene list is read as outside input: each name in its one spelling, once, and the list
// written by the build reads back as it was.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/render/scene_list.h"

namespace {

TEST(SceneListNames, EachNameIsTakenOnceInItsOneSpelling) {
    std::string why;
    const auto list = eng::parseSceneList(R"({"scenes": {"gra_1": {
        "shown": ["zasoby/./tlo.jpg", "zasoby//tlo.jpg", "zasoby/inne/../tlo.jpg", "./zasoby/bar.png"],
        "hidden": ["zasoby/tlo.jpg", "zasoby/./woda.png", "zasoby/woda.png"]}},
        "sounds": {"gra_1": ["zasoby/./klik.wav", "zasoby/klik.wav"]},
        "sizes": {"zasoby/tlo.jpg": [1, 1]}})",
                                          &why);
    ASSERT_TRUE(list) << why;
    const eng::ScenePictureNames& p = list->scenes.at("gra_1");
    EXPECT_EQ(p.shown, (std::vector<std::string>{"zasoby/tlo.jpg", "zasoby/bar.png"}));
    EXPECT_EQ(p.hidden, std::vector<std::string>{"zasoby/woda.png"}) << "a shown file is not hidden too";
    EXPECT_EQ(list->sounds.at("gra_1"), std::vector<std::string>{"zasoby/klik.wav"});
    const auto again = eng::parseSceneList(eng::sceneListText(*list), &why);
    ASSERT_TRUE(again) << why;
    EXPECT_EQ(again->scenes.at("gra_1").shown, p.shown);
    EXPECT_EQ(again->scenes.at("gra_1").hidden, p.hidden);
    EXPECT_EQ(again->sounds, list->sounds);
}

std::vector<std::string> manyNames(const std::string& stem, size_t n) {
    std::vector<std::string> out;
    for (size_t i = 0; i < n; ++i) out.push_back(stem + std::to_string(i) + ".png");
    return out;
}

// A list whose start screen shows `shown`.
std::string showing(const std::vector<std::string>& shown) {
    return nlohmann::json{{"scenes", {{"menu_ekran_start", {{"shown", shown}, {"hidden", nlohmann::json::array()}}}}}}.dump();
}

// A list of `scenes` scenes that load `each` missing sounds apiece.
std::string loading(size_t scenes, size_t each) {
    nlohmann::json sounds = nlohmann::json::object();
    for (size_t s = 0; s < scenes; ++s) sounds["scene_" + std::to_string(s)] = manyNames("zasoby/s" + std::to_string(s) + "_", each);
    return nlohmann::json{{"scenes", nlohmann::json::object()}, {"sounds", sounds}}.dump();
}

// A list that names a file outside the resource folder, or more than the caps, is refused whole:
// none of its names is looked up.
TEST(SceneListNames, AListNamingWhatNoSceneCouldIsRefusedWithItsReason) {
    std::vector<std::string> spelled;
    for (size_t i = 0; i <= eng::kMaxListedPerScene; ++i) {
        std::string steps;
        for (size_t k = 0; k < i / 50; ++k) steps += "./";
        spelled.push_back("zasoby/" + steps + std::string(i % 50, '/') + "a.png");
    }
    const struct {
        const char* what;
        std::string list;
        const char* why;
    } cases[] = {
        {"a picture above the folder", showing({"zasoby/../../etc/passwd"}), "has a name that lies outside the resource folder: zasoby/../../etc/passwd"},
        {"a picture at a full path", showing({"/etc/passwd"}), "has a name that lies outside the resource folder: /etc/passwd"},
        {"a folder", showing({"zasoby/"}), "has a name that names no file: zasoby/"},
        {"a sound named with a NUL", R"({"scenes": {}, "sounds": {"gra_1": ["a\u0000.wav"]}})", "has a name that holds a NUL byte: a\\x00.wav"},
        {"a scene of too many pictures", showing(manyNames("zasoby/p", eng::kMaxListedPerScene + 1)),
         "names more pictures than a list may (512 a scene, 32768 in all)"},
        {"too many sounds in all", loading(eng::kMaxListedNames / 256 + 1, 256), "names more sounds than a list may (512 a scene, 32768 in all)"},
        {"too many scenes", loading(eng::kMaxListedScenes + 1, 0), "names more scenes than a list may (1024)"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(eng::parseSceneList(c.list, &why)) << c.what;
        EXPECT_EQ(c.why, why) << c.what;
    }
    // A file named in as many spellings as a scene may name files is one file.
    std::string why;
    const auto one = eng::parseSceneList(showing(spelled), &why);
    ASSERT_TRUE(one) << why;
    EXPECT_EQ(1u, one->scenes.at("menu_ekran_start").shown.size());
}

}  // namespace
