// Pictures of the reachable menus, written to <build>/shots/ to be looked at.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/records.h"
#include "menus_support.h"
#include "support/game.h"

using tarnvik::test::Game;

namespace {

// A save record with a few levels of chapters 1 and 8 won, and level 50 for the store.
std::string progress() {
    nlohmann::json s = tarnvik::SaveRecord{}.toJson();
    for (auto [level, moves] : {std::pair{1, 6}, {2, 18}, {3, 25}, {106, 50}, {107, 80}, {108, 95}, {50, 40}}) {
        s["poziom_"][level - 1] = 1;
        s["ruchy_"][level - 1] = moves;
    }
    return s.dump();
}

TEST(Screenshots, ReachableMenus) {
    struct Shot {
        const char* scene;
        const char* file;
    } shots[] = {{"menu_ekran_start", "menu_ekran_start.png"},
                 {"menu_wybierz_poziom_1", "menu_wybierz_poziom_1.png"},
                 {"menu_wybierz_poziom_8", "menu_wybierz_poziom_8.png"},
                 {"menu_sklep", "menu_sklep.png"},
                 {"menu_info", "menu_info.png"}};
    for (const auto& s : shots) {
        SCOPED_TRACE(s.scene);
        Game g({.save = progress(), .scene = s.scene});
        ASSERT_TRUE(g.settle(s.scene));
        g.h->stepMs(500);
        EXPECT_TRUE(g.h->shot(menutest::shotsDir() + "/" + s.file));
        if (std::string(s.scene) == "menu_sklep") {
            // The row scrolled to its end, where the other two skins show.
            g.h->drag(600, 200, 80, 200, 300);
            g.h->drag(600, 200, 80, 200, 300);
            g.h->stepMs(100);
            EXPECT_TRUE(g.h->shot(menutest::shotsDir() + "/menu_sklep_scrolled.png"));
        }
    }
}

}  // namespace
