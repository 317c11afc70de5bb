// The start screen's sound toggle through the whole game: a level plays unheard, and the choice
// outlives the app.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/game.h"

using tarnvik::test::Game;

namespace {

void tapCentre(eng::Harness& h, const std::string& name) { ASSERT_TRUE(h.tapNamed(name)) << name; }

TEST(SoundSetting, SilencesALevelAndSurvivesARestart) {
    std::string saved;
    {
        Game g;
        ASSERT_TRUE(g.settle("menu_ekran_start"));
        EXPECT_DOUBLE_EQ(1, g.engine().audio().masterVolume());
        tapCentre(*g.h, "icon_sound");
        EXPECT_DOUBLE_EQ(0, g.engine().audio().masterVolume());
        saved = g.data.read("baza_danych.json");
        EXPECT_EQ(0, nlohmann::json::parse(saved)["poziom_dzwieku"]);

        // A level scene plays its sounds under the master volume the start screen set.
        ASSERT_TRUE(g.engine().scenes().gotoScene("gra_1", eng::Effect::SlideLeft, 1000));
        ASSERT_TRUE(g.settle("gra_1"));
        if (auto* ad = g.h->find("advert_close")) {
            eng::Rect b = ad->contentBounds();
            g.h->tap(b.x + b.w / 2, b.y + b.h / 2);
        }
        size_t hist = g.engine().audio().history().size();
        tapCentre(*g.h, "tile_0");
        auto& played = g.engine().audio().history();
        bool turned = false;
        for (size_t i = hist; i < played.size(); ++i) turned |= played[i].channel == 5;
        EXPECT_TRUE(turned);
        EXPECT_DOUBLE_EQ(0, g.engine().audio().masterVolume());
    }
    // The next launch reads the choice back: the start screen opens silent, with the "off" icon.
    Game again({.save = saved, .scene = {}});
    ASSERT_TRUE(again.settle("menu_ekran_start"));
    EXPECT_DOUBLE_EQ(0, again.engine().audio().masterVolume());
    auto* icon = static_cast<eng::Image*>(again.h->find("icon_sound"));
    ASSERT_TRUE(icon);
    EXPECT_EQ("zasoby/UI_ikona_dzwiek_wyl.png", icon->file());
    EXPECT_TRUE(again.engine().audio().isPlaying(1));  // the noise loop plays on, unheard
    tapCentre(*again.h, "icon_sound");
    EXPECT_DOUBLE_EQ(1, again.engine().audio().masterVolume());
    EXPECT_EQ(1, nlohmann::json::parse(again.data.read("baza_danych.json"))["poziom_dzwieku"]);
}

}  // namespace
