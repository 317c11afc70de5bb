#include <gtest/gtest.h>

#include "menus_support.h"

using menutest::MenuRig;
using tarnvik::dane;

namespace {

enum class Look { Locked, Selectable, Selected };

// Checks one item's look against the store's look table.
void expectLook(MenuRig& rig, int item, Look look) {
    SCOPED_TRACE(testing::Message() << "item " << item);
    std::string k = std::to_string(item);
    bool selected = look == Look::Selected;
    EXPECT_EQ(selected ? "zasoby/UI_sklep_tlo.png" : "zasoby/UI_sklep_tlo_nie.png", rig.file("store_item_" + k));
    EXPECT_EQ(selected ? "zasoby/UI_sklep_przycisk.png" : "zasoby/UI_sklep_przycisk_wyl.png",
              rig.file("store_button_" + k));
    EXPECT_DOUBLE_EQ(selected ? 0 : look == Look::Selectable ? -0.5 : -1, rig.exposure("store_item_" + k));
    EXPECT_DOUBLE_EQ(selected ? 0 : look == Look::Selectable ? -0.5 : -1.5, rig.exposure("store_button_" + k));
    const char* status = selected ? "SELECTED" : look == Look::Selectable ? "SELECT" : "LOCKED";
    EXPECT_EQ(status, rig.text("store_status_" + k).text());
    EXPECT_EQ(status, rig.text("store_status_pale_" + k).text());
    // The selected look swaps the copies' colours: light text on a dark edge.
    EXPECT_FLOAT_EQ(selected ? 1.f : 0.1f, rig.text("store_status_" + k).color.r);
    EXPECT_FLOAT_EQ(selected ? 0.f : 1.f, rig.text("store_status_pale_" + k).color.r);
}

TEST(Store, FirstRunShowsPipeOneSelectedAndMarksNoProgress) {
    MenuRig rig;
    rig.enter("menu_sklep");
    expectLook(rig, 1, Look::Selected);
    expectLook(rig, 2, Look::Locked);
    expectLook(rig, 3, Look::Locked);
    EXPECT_EQ("", rig.text("store_hint_1").text());
    EXPECT_EQ("REACH LVL 50", rig.text("store_hint_2").text());
    EXPECT_EQ("REACH LVL 110", rig.text("store_hint_3").text());
    EXPECT_EQ("PIPE 3", rig.text("store_name_3").text());
    EXPECT_EQ(0, dane().poziom_[1]);

    size_t lines = rig.lines();
    rig.tap("store_item_2");
    rig.tap("store_item_3");
    EXPECT_EQ(0, rig.count("WYBRANY TYP RUR NR:2", lines) + rig.count("WYBRANY TYP RUR NR:3", lines));
    EXPECT_EQ(1, dane().sklep_typ_rur);
    EXPECT_FALSE(rig.saveExists());

    rig.tap("back_button");
    rig.tap("back_button");
    EXPECT_TRUE(rig.settle("menu_ekran_start"));
    auto saved = rig.savedRecord();
    EXPECT_EQ(0, saved["poziom_"][0]);  // level 1 stays as it was: not completed
    EXPECT_EQ(1, saved["sklep_typ_rur"]);
}

TEST(Store, LevelFiftyOpensPipeTwoAndEachTapSaves) {
    MenuRig rig;
    dane().poziom_[50] = 1;
    rig.enter("menu_sklep");
    expectLook(rig, 1, Look::Selected);
    expectLook(rig, 2, Look::Selectable);
    expectLook(rig, 3, Look::Locked);

    size_t lines = rig.lines();
    rig.tap("store_item_2");
    EXPECT_DOUBLE_EQ(1, rig.exposure("store_button_2"));  // the tap flash, back to 0 over 200 ms
    EXPECT_EQ((std::vector<std::string>{"WYBRANY TYP RUR NR:2"}), rig.linesSince(lines));
    EXPECT_EQ(2, dane().sklep_typ_rur);
    EXPECT_EQ(2, rig.savedRecord()["sklep_typ_rur"]);
    rig.h().stepMs(250);
    expectLook(rig, 1, Look::Selectable);
    expectLook(rig, 2, Look::Selected);
    expectLook(rig, 3, Look::Locked);

    // The selected item answers again: same look, flash and line again.
    rig.tap("store_item_2");
    EXPECT_DOUBLE_EQ(1, rig.exposure("store_button_2"));
    EXPECT_EQ(2, rig.count("WYBRANY TYP RUR NR:2", lines));
    rig.h().stepMs(250);
    expectLook(rig, 2, Look::Selected);

    // Tapping back and forth within one flash leaves every look as the table gives it.
    rig.tap("store_item_1");
    rig.h().step(2);
    rig.tap("store_item_2");
    rig.h().stepMs(250);
    expectLook(rig, 1, Look::Selectable);
    expectLook(rig, 2, Look::Selected);
    EXPECT_EQ(1, rig.count("WYBRANY TYP RUR NR:1", lines));
    EXPECT_EQ(2, rig.savedRecord()["sklep_typ_rur"]);
}

TEST(Store, ChosenLockedSkinShowsSelectedButIsDeaf) {
    MenuRig rig;
    dane().sklep_typ_rur = 3;  // level 110 not completed
    rig.enter("menu_sklep");
    expectLook(rig, 1, Look::Selectable);
    expectLook(rig, 2, Look::Locked);
    expectLook(rig, 3, Look::Selected);
    size_t lines = rig.lines();
    rig.tap("store_item_3");
    EXPECT_EQ(0, rig.count("WYBRANY TYP RUR NR:3", lines));
    rig.tap("store_item_1");
    EXPECT_EQ(1, dane().sklep_typ_rur);
    rig.h().stepMs(250);
    expectLook(rig, 1, Look::Selected);
    expectLook(rig, 3, Look::Locked);
}

TEST(Store, SkinMatchingNoItemSelectsNothing) {
    MenuRig rig;
    dane().sklep_typ_rur = 5;
    dane().poziom_[110] = 1;
    rig.enter("menu_sklep");
    expectLook(rig, 1, Look::Selectable);
    expectLook(rig, 2, Look::Locked);
    expectLook(rig, 3, Look::Selectable);
    EXPECT_EQ(5, dane().sklep_typ_rur);
}

TEST(Store, BackButtonSavesOnceBeforeItsClick) {
    MenuRig rig;
    rig.enter("menu_sklep");
    dane().ruchy_[7] = 42;  // something only a save from here on can carry
    size_t hist = rig.historySize();
    rig.tap("back_button");
    EXPECT_EQ(42, rig.savedRecord()["ruchy_"][6]);
    dane().ruchy_[7] = 43;
    rig.tap("back_button");  // during the flash: no second save
    EXPECT_EQ(42, rig.savedRecord()["ruchy_"][6]);
    EXPECT_EQ(1, rig.plays("zasoby/dzwiek_przycisk_2.wav", 3, hist));
    EXPECT_TRUE(rig.settle("menu_ekran_start"));
    // Built anew on the next entry: the back button works again.
    rig.tap("icon_store");
    EXPECT_TRUE(rig.settle("menu_sklep"));
    rig.tap("back_button");
    EXPECT_EQ(43, rig.savedRecord()["ruchy_"][6]);
    EXPECT_TRUE(rig.settle("menu_ekran_start"));
}

TEST(Store, RowScrollsPastTheLastCard) {
    MenuRig rig;
    rig.enter("menu_sklep");
    auto& row = dynamic_cast<eng::ScrollView&>(rig.obj("store_row"));
    EXPECT_DOUBLE_EQ(320, rig.obj("store_item_1").contentBounds().x + 110);
    EXPECT_DOUBLE_EQ(280, rig.obj("store_item_2").x - rig.obj("store_item_1").x);
    // Three cards and the spacer one slot on: the last card can reach the middle and beyond.
    EXPECT_DOUBLE_EQ(320 + 3 * 280 + 110 - 640, row.maxScrollX());
    EXPECT_DOUBLE_EQ(0, row.maxScrollY());
    for (int i = 0; i < 4; ++i) rig.h().drag(600, 200, 100, 200, 200);
    EXPECT_DOUBLE_EQ(row.maxScrollX(), row.scrollX());
}

}  // namespace
