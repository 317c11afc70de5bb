/*
 * Checks what the menu screens have in common: the border down the right edge, the title bar and
 * back button, the line printed on destruction, and the way back to the start screen. Each case
 * builds a new rig, so neither progress nor a half-finished change carries over to the next. The
 * two lists of names decide which screens are covered, so a new menu has to be added to one of
 * them to be checked here.
 */
#include <gtest/gtest.h>

#include "menus_support.h"

using menutest::MenuRig;

namespace {

const std::vector<std::string> kReachable = {
    "menu_ekran_start",      "menu_sklep",            "menu_info",             "menu_wybierz_poziom_1",
    "menu_wybierz_poziom_2", "menu_wybierz_poziom_3", "menu_wybierz_poziom_4", "menu_wybierz_poziom_5",
    "menu_wybierz_poziom_6", "menu_wybierz_poziom_7", "menu_wybierz_poziom_8"};
const std::vector<std::string> kPrototypes = {"menu_glowne", "menu_info_test", "menu_test", "menu_wybierz_rozdzial"};

// The border has the height divided by 80, rounded with halves going up, plus one piece. A height
// of 360 gives 4.5, so 5 + 1 = 6 pieces, the last starting at 400, below the edge.
TEST(MenuFrame, BorderColumnReachesTheBottomEdge) {
    struct Case {
        double w, h;
        int pieces;
    } cases[] = {{480, 320, 5}, {640, 480, 7}, {640, 360, 6}, {640, 280, 5}};  // 3.5 rounds up to 4
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        MenuRig rig(c.w, c.h);
        rig.enter("menu_sklep");
        // Pieces are numbered from 0, so the absence of the one numbered with the count shows that
        // there are no more than expected.
        EXPECT_FALSE(rig.has("border_" + std::to_string(c.pieces)));
        for (int i = 0; i < c.pieces; ++i) {
            eng::Rect b = rig.obj("border_" + std::to_string(i)).contentBounds();
            EXPECT_DOUBLE_EQ(80.0 * i, b.y);
            EXPECT_DOUBLE_EQ(c.w, b.right());
        }
    }
}

TEST(MenuFrame, WhatEachScreenCarries) {
    for (const auto& name : kReachable) {
        SCOPED_TRACE(name);
        MenuRig rig;
        rig.enter(name);
        bool start = name == "menu_ekran_start", info = name == "menu_info";
        EXPECT_EQ(!start, rig.has("title_bar"));
        EXPECT_EQ(!start, rig.has("back_button"));
        EXPECT_EQ(!start && !info, rig.has("title"));
        if (rig.has("title")) {
            // The title stands two units up and to the left of its pale copy, which shows behind
            // it like a shadow.
            EXPECT_DOUBLE_EQ(rig.obj("title_pale").x - 2, rig.obj("title").x);
            EXPECT_DOUBLE_EQ(rig.obj("title_pale").y - 2, rig.obj("title").y);
            EXPECT_DOUBLE_EQ(0.25, rig.obj("title_pale").alpha);
            EXPECT_DOUBLE_EQ(0.8, rig.obj("title").alpha);
        }
        if (rig.has("back_button")) {
            EXPECT_DOUBLE_EQ(0, rig.exposure("back_button"));
            EXPECT_DOUBLE_EQ(0, rig.obj("back_button").fields.at("FLAGA_1"));
        }
    }
}

TEST(MenuFrame, EveryMenuPrintsTheSameLineWhenDestroyed) {
    std::vector<std::string> all = kReachable;
    all.insert(all.end(), kPrototypes.begin(), kPrototypes.end());
    for (const auto& name : all) {
        SCOPED_TRACE(name);
        MenuRig rig;
        rig.enter(name);
        size_t lines = rig.lines();
        // Going to a level scene takes the menu down. The mark was set after the menu was entered,
        // so only the line from its destruction is counted.
        rig.enter("gra_0");
        EXPECT_EQ(1, rig.count("NISZCZE SCENE MENU GLOWNE", lines));
    }
}

TEST(MenuFrame, BackButtonsActOnceAndKeepTheirTap) {
    struct Case {
        const char* scene;
        eng::Effect effect;  // checked through where the start screen stands midway
    } cases[] = {{"menu_sklep", eng::Effect::SlideDown}, {"menu_info", eng::Effect::SlideLeft},
                 {"menu_wybierz_poziom_3", eng::Effect::SlideDown}, {"menu_test", eng::Effect::SlideDown},
                 {"menu_wybierz_rozdzial", eng::Effect::SlideDown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        MenuRig rig;
        rig.enter(c.scene);
        // Something beneath the button that would hear a tap that got through.
        int beneath = 0;
        auto probe = std::make_shared<eng::RectShape>(60, 60);
        probe->x = probe->y = 25;
        // The comma expression counts the tap and then returns true, which marks it as handled.
        probe->addTapListener([&](const eng::TapEvent&) { return ++beneath, true; });
        // Index 0 puts the probe beneath everything else in the view, so it hears a tap only if
        // the button lets it through.
        rig.scenes().currentScene()->view()->insertAt(0, probe);

        size_t hist = rig.historySize(), lines = rig.lines();
        rig.tap("back_button");
        EXPECT_DOUBLE_EQ(1, rig.exposure("back_button"));
        EXPECT_DOUBLE_EQ(1, rig.obj("back_button").fields.at("FLAGA_1"));
        rig.h().stepMs(100);
        // This tap comes while the first is still waiting to change the screen, and must bring no
        // second sound and no second change.
        rig.tap("back_button");
        rig.h().stepMs(150);
        EXPECT_EQ("menu_ekran_start", rig.h().scene());
        rig.h().stepMs(500);  // halfway through the 1000 ms slide
        auto* start = rig.scenes().loaded("menu_ekran_start")->view();
        // SlideDown brings the start screen in from above, so midway its y is negative while x is
        // 0. SlideLeft brings it in from the right, with x still positive.
        if (c.effect == eng::Effect::SlideDown) {
            EXPECT_DOUBLE_EQ(0, start->x);
            EXPECT_LT(start->y, 0);
        } else {
            EXPECT_GT(start->x, 0);
            EXPECT_DOUBLE_EQ(0, start->y);
        }
        EXPECT_TRUE(rig.settle("menu_ekran_start"));
        EXPECT_EQ(0, beneath);
        EXPECT_EQ(1, rig.plays("zasoby/dzwiek_przycisk_2.wav", 3, hist));
        EXPECT_EQ(0, rig.count("SCENE: menu_ekran_start is already coming in", lines));
        bool store = std::string(c.scene) == "menu_sklep";
        // Of these screens only the store writes the save file on the way out; the others must
        // leave none behind.
        EXPECT_EQ(store, rig.saveExists());
    }
}

}  // namespace
