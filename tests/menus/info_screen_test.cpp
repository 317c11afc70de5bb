/*
 * Checks the information screen's document view: when it is created, filled, swapped by the tabs,
 * moved with its panel and removed. The screen publishes its view through `tarnvik::webView()`,
 * and the tests compare that with the engine's list of open documents. On entry the view starts
 * empty and gets the privacy policy once the screen is in, unless a tab was tapped during the
 * slide. It is removed as the screen begins to leave, and a view that was there before must
 * survive.
 */
#include <gtest/gtest.h>

#include "app/web_view.h"
#include "engine/document/document_view.h"
#include "menus_support.h"
#include "support/frames.h"

using menutest::MenuRig;

namespace {

std::string shown() {
    auto v = tarnvik::webView();
    return v ? std::filesystem::path(v->path()).filename().string() : std::string("<none>");
}

TEST(InfoScreen, PrivacyOnEntryTabsSwapAndTheViewGoesAtHide) {
    MenuRig rig;
    // Started with a real slide and stepped one frame, to catch the view between its creation and
    // the loading of its document.
    ASSERT_TRUE(rig.scenes().gotoScene("menu_info", eng::Effect::SlideRight, 1000));
    rig.h().step();
    auto view = tarnvik::webView();
    ASSERT_TRUE(view);
    EXPECT_EQ("", view->path()) << "the view is empty while the screen comes in";
    EXPECT_TRUE(view->layout().lines.empty());
    EXPECT_TRUE(rig.settle("menu_info"));
    EXPECT_EQ("privacy_policy.html", shown());
    eng::Rect r = view->rect();
    // On the 640 x 360 screen this gives 512 x 198 units, centred, so the view's left edge is at
    // 64 and its top at 81.
    EXPECT_DOUBLE_EQ(0.8 * 640, r.w);
    EXPECT_DOUBLE_EQ(0.55 * 360, r.h);
    EXPECT_DOUBLE_EQ(320, r.x + r.w / 2);
    EXPECT_DOUBLE_EQ(180, r.y + r.h / 2);
    EXPECT_FLOAT_EQ(1, rig.text("tab_privacy").color.r);
    // `tab_privacy` and `tab_policy` light and dim together, as two texts of one tab. A red
    // component of 1 means lit, 0.1 unlit.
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
    // Three taps, three sounds: the repeated tap on the lit README tab clicks too, though the
    // document stays the same.
    EXPECT_EQ(3, rig.plays("zasoby/dzwiek_przycisk_2.wav", 3, hist));

    rig.tap("back_button");
    // The second tap must do nothing: the sound count below rises only from 3 to 4.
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

// A tab tapped while the screen still slides in: the document comes along with its panel on every
// frame, and no pixel of it lies outside the panel, in either back end.
TEST(InfoScreen, ADocumentChosenDuringTheSlideInMovesWithItsPanel) {
    MenuRig rig;
    rig.enter("menu_ekran_start");
    ASSERT_TRUE(rig.scenes().gotoScene("menu_info", eng::Effect::SlideRight, 1000));
    // The slide lasts 1000 ms, so the three frames checked below, at about 600, 700 and 800 ms,
    // all fall within it.
    rig.h().stepMs(600);
    ASSERT_TRUE(rig.scenes().transitioning());
    rig.tap("tab_readme");
    ASSERT_EQ("readme.html", shown());
    auto view = tarnvik::webView();
    ASSERT_TRUE(view);
    ASSERT_FALSE(view->layout().lines.empty());
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const eng::Rect panel = rig.obj("document_panel").contentBounds();
        ASSERT_LT(panel.x, view->rect().x - 20) << "still sliding";
        // `rect()` is the view's resting place, while `placedRect()` follows the panel to where
        // the document is drawn at this moment.
        const eng::Rect placed = view->placedRect();
        EXPECT_NEAR(panel.x, placed.x, 1e-9);
        EXPECT_NEAR(panel.y, placed.y, 1e-9);
        EXPECT_NEAR(panel.w, placed.w, 1e-9);

        const frames::Region box = frames::regionOf(rig.e(), rig.obj("document_panel"));
        for (eng::Backend backend : {eng::Backend::Raster, eng::Backend::Textures}) {
            SCOPED_TRACE(backend == eng::Backend::Raster ? "rasteriser" : "textures");
            // Each back end draws the same frame with and without the view, so a pixel that
            // differs belongs to the document. The view is shown again afterwards because the next
            // capture needs it.
            const eng::FramePixels with = rig.e().capture(backend);
            view->setVisible(false);
            const eng::FramePixels without = rig.e().capture(backend);
            view->setVisible(true);
            ASSERT_GT(with.w, 0);
            long inside = 0, outside = 0;
            for (int y = 0; y < with.h; ++y)
                for (int x = 0; x < with.w; ++x) {
                    if (with.at(x, y) == without.at(x, y)) continue;
                    // Allows one pixel of margin on each side. `x1` and `y1` are one past the end,
                    // so a box from 100 to 200 accepts columns 99 to 200.
                    const bool in = x >= box.x0 - 1 && x <= box.x1 && y >= box.y0 - 1 && y <= box.y1;
                    ++(in ? inside : outside);
                }
            // Without this minimum, a document that drew nothing would pass the check for stray
            // pixels.
            EXPECT_GT(inside, 2000) << "the text shows on its panel";
            EXPECT_EQ(0, outside) << "no document pixel beside the panel";
            if (frame == 0 && backend == eng::Backend::Raster) {
                EXPECT_TRUE(eng::Engine::writePng(with, std::filesystem::path(menutest::shotsDir()) / "info_readme_mid_slide.png"));
            }
        }
        rig.h().stepMs(100);
    }
    ASSERT_TRUE(rig.settle("menu_info"));
    const eng::Rect rest = view->placedRect();
    EXPECT_DOUBLE_EQ(view->rect().x, rest.x);
    EXPECT_DOUBLE_EQ(view->rect().y, rest.y);
    EXPECT_EQ("readme.html", shown()) << "the tab chosen during the slide stays chosen";
}

TEST(InfoScreen, LeavesAnEarlierViewAlone) {
    MenuRig rig;
    auto earlier = rig.e().openDocument("privacy_policy.html", {0, 0, 100, 100});
    ASSERT_TRUE(earlier);
    // Hidden on purpose, so the test can tell whether the screen turns a view visible that is not
    // its own.
    earlier->setVisible(false);
    tarnvik::setWebView(earlier);
    rig.enter("menu_info");
    EXPECT_NE(earlier, tarnvik::webView());
    EXPECT_FALSE(earlier->visible());
    rig.enter("menu_ekran_start");
    // Leaving closes just the view the screen opened itself; the earlier one remains as the single
    // open document.
    EXPECT_EQ(1u, rig.e().documents().size());
    EXPECT_EQ(earlier, rig.e().documents().front());
}

}  // namespace
