// The chapter table's own rules, and its star bounds against the level parameter table.
#include <gtest/gtest.h>

#include "app/level_table.h"
#include "menus/chapter_table.h"
#include "menus_support.h"

using tarnvik::chapter;
using tarnvik::StarBounds;

namespace {

TEST(ChapterTable, StarBoundsKeepTheirRules) {
    tarnvik::fillLevelTable();
    for (int c = 1; c <= tarnvik::kChapters; ++c) {
        for (int k = 1; k <= tarnvik::kJunctions; ++k) {
            SCOPED_TRACE(testing::Message() << "chapter " << c << " junction " << k);
            StarBounds b = chapter(c).bounds(k);
            // Four fifths of A, rounded down.
            EXPECT_EQ(4 * b.two / 5, b.three);
            // The screens rate by their own pair, never the one the level scene rates by.
            const auto& row = tarnvik::dane_flash().dane[static_cast<size_t>(chapter(c).level(k))];
            EXPECT_FALSE(row.two_star_moves == b.two && row.three_star_moves == b.three);
            if (c == 8) {
                StarBounds seven = chapter(7).bounds(k);
                EXPECT_EQ(seven.two, b.two);
                EXPECT_EQ(seven.three, b.three);
            }
        }
    }
}

// Each screen built from its row: title, labels, scroll width and the junction 1 it opens.
TEST(ChapterTable, EachScreenShowsItsOwnRow) {
    for (int c = 1; c <= tarnvik::kChapters; ++c) {
        SCOPED_TRACE(c);
        menutest::MenuRig rig;
        rig.enter("menu_wybierz_poziom_" + std::to_string(c));
        EXPECT_EQ("CHAPTER " + std::to_string(c), rig.text("title_pale").text());
        EXPECT_EQ(std::to_string(15 * c - 14), rig.text("label_pale_1").text());
        EXPECT_EQ(std::to_string(15 * c), rig.text("label_15").text());
        auto& sv = dynamic_cast<eng::ScrollView&>(rig.obj("level_scroll"));
        EXPECT_DOUBLE_EQ(c >= 7 ? 800 : 600, sv.scrollWidth);
        // Wider than the screen on chapters 7 and 8, yet the picture only scrolls up and down.
        rig.h().drag(560, 300, 80, 300, 300);
        EXPECT_DOUBLE_EQ(0, sv.scrollX());
        rig.tap("junction_1");
        std::string level = c == 1 ? "gra_0" : "gra_" + std::to_string(15 * c - 14);
        EXPECT_TRUE(rig.settle(level));
        EXPECT_EQ(1, rig.entries(level));
    }
}

}  // namespace
