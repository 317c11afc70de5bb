// The mouse wheel on the menus' scroll views moves them as a drag of the same length would: a
// chapter screen's picture up and down, with its limits said on the console as a drag says them,
// and the store's row, which scrolls sideways only, along.
#include <gtest/gtest.h>

#include "menus_support.h"

using menutest::MenuRig;

namespace {

TEST(Wheel, MovesTheMenusScrollViewsAsADragWould) {
    constexpr double kFar = 1e6;
    struct Case {
        const char* what;
        const char* scene;
        const char* view;
        eng::Point at;
        double dx, dy;  // the drag the wheel stands for
        double wantX, wantY;  // kFar: as far as the view goes
        std::vector<std::string> lines;
        bool moves = true;
    };
    const Case cases[] = {
        {"towards the player: the picture goes up", "menu_wybierz_poziom_1", "level_scroll", {300, 300}, 0, -40, 0, 40, {}},
        {"away at the top: the top limit", "menu_wybierz_poziom_1", "level_scroll", {300, 300}, 0, 40, 0, 0, {"Reached top limit"}},
        {"far towards the player: the bottom limit", "menu_wybierz_poziom_1", "level_scroll", {300, 300}, 0, -kFar, 0, kFar,
         {"Reached bottom limit"}},
        {"sideways on an upright view: nothing", "menu_wybierz_poziom_1", "level_scroll", {300, 300}, -40, 0, 0, 0, {}},
        {"over the title bar: nothing", "menu_wybierz_poziom_1", "level_scroll", {320, 20}, 0, -40, 0, 0, {}, false},
        {"towards the player on the store's row: along", "menu_sklep", "store_row", {320, 200}, 0, -40, 40, 0, {}},
        {"sideways on the store's row", "menu_sklep", "store_row", {320, 200}, -40, 0, 40, 0, {}},
        {"far along the store's row", "menu_sklep", "store_row", {320, 200}, 0, -kFar, kFar, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuRig rig;
        rig.enter(c.scene);
        auto& sv = dynamic_cast<eng::ScrollView&>(rig.obj(c.view));
        const size_t lines = rig.lines();
        EXPECT_EQ(c.moves, rig.e().wheelAt(c.at.x, c.at.y, c.dx, c.dy));
        EXPECT_DOUBLE_EQ(c.wantX == kFar ? sv.maxScrollX() : c.wantX, sv.scrollX());
        EXPECT_DOUBLE_EQ(c.wantY == kFar ? sv.maxScrollY() : c.wantY, sv.scrollY());
        EXPECT_EQ(c.lines, rig.linesSince(lines));
    }
}

}  // namespace
