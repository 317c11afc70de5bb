// The scene list is read as outside input: each name in its one spelling, once, and the list
// written by the build reads back as it was.
#include <gtest/gtest.h>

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

}  // namespace
