#include <gtest/gtest.h>

#include "app/web_view.h"
#include "engine/document/document_view.h"
#include "menus_support.h"

using menutest::MenuRig;

namespace {

std::string shown() {
    auto v = tarnvik::webView();
    return v ? std::filesystem::path(v->path()).filename().string() : std::string("<none>");
}

TEST(InfoScreen, PrivacyOnEntryTabsSwapAndTheViewGoesAtHide) {
    MenuRig rig;
    ASSERT_TRUE(rig.scenes().gotoScene("menu_info", eng::Effect::SlideRight, 1000));
    rig.h().step();
    auto view = tarnvik::webView();
    ASSERT_TRUE(view);
    EXPECT_EQ("", view->path()) << "the view is empty while the screen comes in";
    EXPECT_TRUE(view->layout().lines.empty());
    EXPECT_TRUE(rig.settle("menu_info"));
    EXPECT_EQ("privacy_policy.html", shown());
    eng::Rect r = view->rect();
    EXPECT_DOUBLE_EQ(0.8 * 640, r.w);
    EXPECT_DOUBLE_EQ(0.55 * 360, r.h);
    EXPECT_DOUBLE_EQ(320, r.x + r.w / 2);
    EXPECT_DOUBLE_EQ(180, r.y + r.h / 2);
    EXPECT_FLOAT_EQ(1, rig.text("tab_privacy").color.r);
    EXPECT_FLOAT_EQ(1, rig.text("tab_policy").color.r);
    EXPECT_FLOAT_EQ(0.1f, rig.text("tab_readme").color.r);
    EXPECT_FALSE(rig.has("title"));

    size_t hist = rig.historySize();
    rig.tap("tab_readme");
    EXPECT_EQ("readme.html", shown());
    EXPECT_FLOAT_EQ(1, rig.text("tab_readme").color.r);
    EXPECT_FLOAT_EQ(0.1f, rig.text("tab_privacy").color.r);
    EXPECT_FLOAT_EQ(0.1f, rig.text("tab_policy").color.r);
    rig.tap("tab_readme");
    EXPECT_EQ("readme.html", shown());
    rig.tap("tab_privacy");
    EXPECT_EQ("privacy_policy.html", shown());
    EXPECT_FLOAT_EQ(1, rig.text("tab_policy").color.r);
    EXPECT_EQ(3, rig.plays("zasoby/dzwiek_przycisk_2.wav", 3, hist));

    rig.tap("back_button");
    rig.tap("back_button");
    rig.h().stepMs(210);
    // The slide has begun and the view is already gone.
    EXPECT_TRUE(rig.scenes().transitioning());
    EXPECT_FALSE(tarnvik::webView());
    EXPECT_TRUE(rig.e().documents().empty());
    EXPECT_TRUE(rig.settle("menu_ekran_start"));
    EXPECT_EQ(4, rig.plays("zasoby/dzwiek_przycisk_2.wav", 3, hist));
    EXPECT_FALSE(rig.saveExists());

    // A new entry makes a new view, on the privacy policy again.
    rig.tap("icon_info");
    EXPECT_TRUE(rig.settle("menu_info"));
    ASSERT_TRUE(tarnvik::webView());
    EXPECT_NE(view, tarnvik::webView());
    EXPECT_EQ("privacy_policy.html", shown());
    EXPECT_EQ(1u, rig.e().documents().size());
}

TEST(InfoScreen, LeavesAnEarlierViewAlone) {
    MenuRig rig;
    auto earlier = rig.e().openDocument("privacy_policy.html", {0, 0, 100, 100});
    ASSERT_TRUE(earlier);
    earlier->setVisible(false);
    tarnvik::setWebView(earlier);
    rig.enter("menu_info");
    EXPECT_NE(earlier, tarnvik::webView());
    EXPECT_FALSE(earlier->visible());
    rig.enter("menu_ekran_start");
    EXPECT_EQ(1u, rig.e().documents().size());
    EXPECT_EQ(earlier, rig.e().documents().front());
}

}  // namespace
