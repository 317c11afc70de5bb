#include <gtest/gtest.h>

#include "app/adverts.h"
#include "app/advert_break_scene.h"
#include "app/restart_scene.h"
#include "app_support.h"

using apptest::linesFrom;
using Lines = std::vector<std::string>;

namespace {

// The pacing alone, with a plug-in whose interstitial stays loaded after a show (as the real
// advertising plug-in's may) unless `usedUpByShow`.
struct FakePlugin {
    bool loaded = false;
    bool usedUpByShow = false;
    int shows = 0;
    tarnvik::AdvertPort port() {
        return {[this] { return loaded; }, [this] {
                    ++shows;
                    if (usedUpByShow) loaded = false;
                }};
    }
};

class PacingTable : public ::testing::Test {
protected:
    PacingTable() : h(apptest::bareOptions()) {}
    // Feeds one frame's scene name; the console lines that frame printed.
    Lines frame(tarnvik::AdvertPacing& p, const std::string& name) {
        size_t at = h.console().size();
        p.frame(name);
        return linesFrom(h, at);
    }
    eng::Harness h;
};

TEST_F(PacingTable, MenuLatchAndFamilyTestOnEachChange) {
    FakePlugin ad;
    tarnvik::AdvertPacing p(ad.port());
    const Lines both = {"menu_reklama", "CALL ONE MENU", "pokaz reklame"};
    struct Step {
        const char* scene;
        bool loaded;
        Lines printed;
        int shows;  // show requests that frame
    } steps[] = {
        {"menu_ekran_start", false, {"CALL ONE MENU"}, 0},  // the first frame: nothing loaded yet
        {"menu_ekran_start", true, {}, 0},
        {"menu_wybierz_poziom_1", true, {}, 0},  // menu to menu
        {"gra_0", true, {"CALL ONE GRA"}, 0},
        {"gra_menu_przejsciowe", true, {}, 0},  // restart: within the level family
        {"gra_0", true, {}, 0},
        {"gra_menu_reklama", true, {}, 0},  // advert break: "gra" first, "menu" further on
        {"gra_1", true, {}, 0},
        {"menu_wybierz_poziom_1", true, both, 2},  // level to menu: both tests, two requests
        {"menu_wybierz_poziom_1", true, {}, 0},
        {"gra_2", false, {"CALL ONE GRA"}, 0},
        {"menu_wybierz_poziom_1", false, {"CALL ONE MENU"}, 0},  // nothing loaded: nothing shown
        {"gra_3", true, {"CALL ONE GRA"}, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.scene);
        ad.loaded = s.loaded;
        int before = ad.shows;
        EXPECT_EQ(s.printed, frame(p, s.scene));
        EXPECT_EQ(s.shows, ad.shows - before);
    }
}

TEST_F(PacingTable, SecondRequestOnlyWhileTheFirstLeftOneLoaded) {
    FakePlugin ad;
    ad.usedUpByShow = true;
    tarnvik::AdvertPacing p(ad.port());
    frame(p, "gra_5");
    ad.loaded = true;
    EXPECT_EQ((Lines{"menu_reklama", "CALL ONE MENU"}), frame(p, "menu_wybierz_poziom_1"));
    EXPECT_EQ(1, ad.shows);
}

TEST_F(PacingTable, SceneOutsideBothFamiliesClearsTheLatch) {
    FakePlugin ad;
    ad.loaded = true;
    tarnvik::AdvertPacing p(ad.port());
    frame(p, "menu_ekran_start");
    EXPECT_EQ(Lines{}, frame(p, ""));  // no scene yet: the family stays "other"
    EXPECT_EQ(Lines{"menu_reklama"}, frame(p, "menu_sklep"));
}

// The real set-up on a bare engine with scenes named like the game's.
class PacingRun : public ::testing::Test {
protected:
    PacingRun() : h(apptest::bareOptions()) {
        auto& s = h.engine().scenes();
        for (const char* n : {"menu_ekran_start", "menu_wybierz_poziom_1", "gra_7", "gra_8"}) apptest::registerCounting(s, n, counts);
        tarnvik::registerRestartScene(s);
        tarnvik::registerAdvertBreakScene(s);
        h.engine().ads().script.initDelayMs = 500;
        h.engine().ads().script.loadDelayMs = 1500;
    }
    void go(const std::string& name, eng::Effect fx, double ms, eng::Params p = eng::Params::object()) {
        ASSERT_TRUE(h.engine().scenes().gotoScene(name, fx, ms, p));
    }
    apptest::SceneCounts counts;
    eng::Harness h;
};

TEST_F(PacingRun, ListenerPrintsEveryEventAndInitStartsTheRetryTimer) {
    tarnvik::setUpAdverts();
    go("menu_ekran_start", eng::Effect::CrossFade, 3000);
    EXPECT_EQ("local-house-ads", h.engine().ads().appId()) << "the application identifier setting";
    EXPECT_FALSE(h.engine().ads().testMode());
    size_t at = h.console().size();
    h.step();
    EXPECT_EQ(Lines{"CALL ONE MENU"}, linesFrom(h, at));

    at = h.console().size();
    h.stepMs(500);
    // Error flag, name, provider, response, type, data.
    EXPECT_EQ((Lines{"false", "adsRequest", "house", "", "", ""}), linesFrom(h, at));

    // The first load is asked for 4000 ms after "init" came in at 500 ms.
    at = h.console().size();
    ASSERT_TRUE(h.stepUntil([&] { return h.engine().ads().loadRequests() > 0; }, 5000));
    EXPECT_EQ(eng::msToTicks(4500), h.engine().clock().now());
    EXPECT_EQ(Lines{"error loading interstitial trying again..."}, linesFrom(h, at));

    at = h.console().size();
    h.stepMs(1500);
    EXPECT_EQ((Lines{"false", "adsRequest", "house", "", "interstitial", ""}), linesFrom(h, at));
    at = h.console().size();
    h.stepMs(2500);
    EXPECT_EQ(Lines{"add interstitial loaded!"}, linesFrom(h, at));
}

TEST_F(PacingRun, FailedLoadsAreAskedForAgainEveryTick) {
    h.engine().ads().script.loadSucceeds = false;
    tarnvik::setUpAdverts();
    go("menu_ekran_start", eng::Effect::None, 0);
    h.stepMs(500 + 4000 * 3);
    EXPECT_EQ(3, apptest::count(h.console(), "error loading interstitial trying again..."));
    EXPECT_EQ(3, h.engine().ads().loadRequests());
    EXPECT_EQ(2, apptest::count(h.console(), "true")) << "two failures reported by now";
}

TEST_F(PacingRun, LevelFamilyChangesShowNothingAndTheMenuShowsTheLoadedAdvert) {
    h.engine().ads().script.loadDelayMs = 100;
    tarnvik::setUpAdverts();
    go("menu_ekran_start", eng::Effect::CrossFade, 3000);
    h.stepMs(500 + 4000 + 200);
    ASSERT_TRUE(h.engine().ads().isLoaded("interstitial"));
    ASSERT_TRUE(apptest::settle(h, "menu_ekran_start"));

    size_t at = h.console().size();
    go("gra_7", eng::Effect::SlideLeft, 1000);
    ASSERT_TRUE(apptest::settle(h, "gra_7"));
    EXPECT_EQ(Lines{"CALL ONE GRA"}, linesFrom(h, at));

    // A replay through the restart scene: only its own line.
    at = h.console().size();
    go(tarnvik::kRestartScene, eng::Effect::Fade, 100, {{"poziom", "gra_7"}, {"ops_obecny_poziom", 7}});
    ASSERT_TRUE(apptest::settle(h, "gra_7"));
    EXPECT_EQ(Lines{"gra_7"}, linesFrom(h, at));

    // Into the advert break and on to the next level: only its own two lines.
    at = h.console().size();
    go(tarnvik::kAdvertBreakScene, eng::Effect::Fade, 100, {{"poziom", "gra_7"}, {"ops_obecny_poziom", 7}});
    ASSERT_TRUE(apptest::settle(h, tarnvik::kAdvertBreakScene));
    go("gra_8", eng::Effect::Fade, 500);
    ASSERT_TRUE(apptest::settle(h, "gra_8"));
    EXPECT_EQ((Lines{"7", "gra_7"}), linesFrom(h, at));
    EXPECT_EQ(0, h.engine().ads().shows());

    // Back to a menu: both tests fire in that one frame. The stand-in's interstitial is used up
    // by its first show, so the second request is not asked.
    go("menu_wybierz_poziom_1", eng::Effect::SlideLeft, 1000);
    at = h.console().size();
    h.step();
    EXPECT_EQ((Lines{"menu_reklama", "CALL ONE MENU"}), linesFrom(h, at));
    EXPECT_EQ(1, h.engine().ads().shows());
    EXPECT_TRUE(h.engine().ads().showing("interstitial"));
}

}  // namespace
