// The four menu scenes that no scene enters, reached by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/document/document_view.h"
#include "menus_support.h"
#include "support/game.h"

using menutest::MenuRig;
using tarnvik::test::Game;

namespace {

// Copies the lines from index `from` to the end: with 10 lines and `from` 7, the last three. The
// index is clamped to the size, so a `from` past the end gives an empty vector instead of an
// iterator outside the range. Being a copy, the result does not change when the console prints
// more.
std::vector<std::string> since(const std::vector<std::string>& l, size_t from) {
    return {l.begin() + static_cast<long>(std::min(from, l.size())), l.end()};
}

// ASSERT_TRUE returns from the function it stands in, which is why this helper returns void. A
// failed tap therefore ends the helper but not the test that called it: the test is marked failed
// and runs on.
void tapCentre(eng::Harness& h, const std::string& name) { ASSERT_TRUE(h.tapNamed(name)) << name; }

// Gives 0 for an object that is missing or has no effect as well as for one whose exposure is 0,
// so an expected 0 does not by itself prove that the object is there.
double exposureOf(eng::Harness& h, const std::string& name) {
    eng::Object* o = h.find(name);
    return o && o->effect() ? o->effect()->exposure : 0;
}

// Reads the doors' geometry before and after they open, then takes one touch on the play button
// through its three phases. Positions are worked out from the engine's own W and H, so the
// expectations do not depend on one screen size.
TEST(MainMenuPrototype, DoorsOpenAndThePlayButtonLeadsToTheStartScreen) {
    Game g({.save = {}, .scene = "menu_glowne"});
    ASSERT_TRUE(g.settle("menu_glowne"));
    auto* left = g.h->find("door_left");
    auto* right = g.h->find("door_right");
    ASSERT_TRUE(left && right);
    double W = g.engine().W(), cx = W / 2, cy = g.engine().H() / 2;
    // Closed when the scene has come in: they overlap by 80 in the middle, the right one lower.
    eng::Rect l = left->contentBounds(), r = right->contentBounds();
    // Each door is 370 wide: the left one runs from cx - 330 to cx + 40, the right one from cx -
    // 40 to cx + 330, which gives the 80 of overlap.
    EXPECT_NEAR(cx + 40, l.right(), 1e-9);
    EXPECT_NEAR(cx - 330, l.x, 1e-9);
    EXPECT_NEAR(cx - 40, r.x, 1e-9);
    EXPECT_NEAR(cx + 330, r.right(), 1e-9);
    EXPECT_NEAR(cy, l.y + l.h / 2, 1e-9);
    EXPECT_NEAR(cy + 120, r.y + r.h / 2, 1e-9);
    EXPECT_NEAR(1680, l.h, 1e-9);
    g.h->shot(menutest::shotsDir() + "/menu_glowne_closed.png");
    // By 820 ms the doors have stopped just out of sight: the left one's right edge is at 0 and
    // the right one's left edge is at W.
    g.h->stepMs(820);
    EXPECT_NEAR(0, left->contentBounds().right(), 1e-9);
    EXPECT_NEAR(W, right->contentBounds().x, 1e-9);
    g.h->shot(menutest::shotsDir() + "/menu_glowne.png");

    auto* play = g.h->find("play_button");
    ASSERT_TRUE(play);
    EXPECT_NEAR(cx, play->x, 1e-9);
    // The press look comes with the touch and goes at the first move, yet the release 20 to the
    // side still opens the start screen. Losing the look does not cancel the tap.
    g.h->touch(eng::TouchPhase::Began, cx, cy);
    EXPECT_DOUBLE_EQ(0.5, exposureOf(*g.h, "play_button"));
    g.h->touch(eng::TouchPhase::Moved, cx + 20, cy);
    EXPECT_DOUBLE_EQ(0, exposureOf(*g.h, "play_button"));
    // Taken before the release, so that the lines counted below are those printed from the release
    // on and not those of the game's start.
    size_t lines = g.h->console().size();
    g.h->touch(eng::TouchPhase::Ended, cx + 20, cy);
    EXPECT_DOUBLE_EQ(0, exposureOf(*g.h, "play_button"));
    EXPECT_TRUE(g.settle("menu_ekran_start"));
    auto printed = since(g.h->console(), lines);
    EXPECT_EQ(1, std::count(printed.begin(), printed.end(), "NISZCZE SCENE MENU GLOWNE"));
}

// Follows the console and the advert service side by side: what the scene prints while it starts,
// what its four buttons ask for, and what remains once it is left.
TEST(AdvertTestMenu, DrivesTheAdvertServiceInTestModeAndTakesItsButtonsAway) {
    Game g({.save = {}, .scene = "menu_info_test"});
    ASSERT_TRUE(g.settle("menu_info_test"));
    g.h->stepMs(600);  // the second initialisation's event
    auto& ads = g.engine().ads();
    EXPECT_TRUE(ads.testMode());
    // A reference, not a copy: the console grows while the test runs, and the later calls of
    // since() on `c` rely on seeing the new lines.
    const auto& c = g.h->console();
    auto sukces = std::find(c.begin(), c.end(), "SUKCES");
    ASSERT_NE(c.end(), sukces);
    // These two checks keep the iterator arithmetic below within the console. Six lines must stand
    // before SUKCES; from SUKCES to the end there must be seven, itself and the six after it.
    ASSERT_GE(sukces - c.begin(), 6);
    ASSERT_GE(c.end() - sukces, 7);
    // Both ranges are copied at once, because lines printed later may move the console's storage
    // and leave `sukces` dangling.
    std::vector<std::string> before(sukces - 6, sukces), after(sukces + 1, sukces + 7);
    EXPECT_EQ((std::vector<std::string>{"false", "adsRequest", "house", "", "", ""}), before);
    EXPECT_EQ(before, after);
    g.h->shot(menutest::shotsDir() + "/menu_info_test.png");

    // Both files are read before the first tap and compared again at the end, to show that neither
    // the buttons nor the way out writes to them.
    std::string save = g.data.read("baza_danych.json"), settings = g.data.read("ustawienia.json");
    for (const char* b : {"ad_load_banner", "ad_load_interstitial", "ad_check_banner", "ad_show_banner"}) {
        auto* o = g.h->find(b);
        ASSERT_TRUE(o) << b;
        // Above every scene, outside the scene's view.
        EXPECT_EQ(&g.engine().overlayLayer(), o->parent());
    }
    size_t lines = c.size();
    // The base for the count further down: three taps on the interstitial button and one on the
    // banner button make loads + 4. No tap is swallowed, so these buttons have no guard against
    // repeated use, unlike the back button of menu_test.
    int loads = ads.loadRequests();
    tapCentre(*g.h, "ad_check_banner");
    EXPECT_EQ((std::vector<std::string>{"IS LOADED", "false"}), since(c, lines));
    tapCentre(*g.h, "ad_show_banner");  // asked whether or not one is loaded
    EXPECT_FALSE(g.h->find("advert_banner"));
    lines = c.size();
    for (int i = 0; i < 3; ++i) tapCentre(*g.h, "ad_load_interstitial");
    auto printed = since(c, lines);
    EXPECT_EQ(3, std::count(printed.begin(), printed.end(), "LOAD INDUSTRAL"));
    EXPECT_DOUBLE_EQ(0.8, g.h->find("ad_load_interstitial")->alpha);
    tapCentre(*g.h, "ad_load_banner");
    EXPECT_EQ(loads + 4, ads.loadRequests());
    // Time for the requested adverts to arrive. The same check that printed "false" before the
    // loads prints "true" after it, and the banner that did not appear earlier now does.
    g.h->stepMs(1600);
    lines = c.size();
    tapCentre(*g.h, "ad_check_banner");
    EXPECT_EQ((std::vector<std::string>{"IS LOADED", "true"}), since(c, lines));
    tapCentre(*g.h, "ad_show_banner");
    EXPECT_TRUE(g.h->find("advert_banner"));
    EXPECT_FALSE(ads.showing("interstitial"));  // it never shows what it loads
    g.h->stepMs(100);
    g.h->shot(menutest::shotsDir() + "/menu_info_test_banner.png");

    // No control leaves it; a change by name does, and the buttons go with it.
    lines = c.size();
    ASSERT_TRUE(g.engine().scenes().gotoScene("menu_ekran_start", eng::Effect::SlideDown, 1000));
    // One frame is enough for the buttons to be gone, although the slide still has most of its
    // 1000 ms to run. They hang on the overlay layer, so the scene's view sliding out would not
    // carry them away.
    g.h->step();
    for (const char* b : {"ad_load_banner", "ad_load_interstitial", "ad_check_banner", "ad_show_banner"})
        EXPECT_FALSE(g.h->find(b)) << b;
    EXPECT_TRUE(g.settle("menu_ekran_start"));
    printed = since(c, lines);
    EXPECT_EQ(1, std::count(printed.begin(), printed.end(), "NISZCZE SCENE MENU GLOWNE"));
    EXPECT_EQ(save, g.data.read("baza_danych.json"));
    EXPECT_EQ(settings, g.data.read("ustawienia.json"));
}

// Taps the back button twice in a row. If the second tap asked for the change again, the console
// would say that the start screen is already coming in, so the test expects no such line and a
// single destruction.
TEST(ChapterClearPrototype, EnteredByNameAndLeftThroughItsBackButton) {
    Game g({.save = {}, .scene = "menu_test"});
    ASSERT_TRUE(g.settle("menu_test"));
    g.h->stepMs(4000);
    g.h->shot(menutest::shotsDir() + "/menu_test.png");
    auto* t = g.h->find("title");
    ASSERT_TRUE(t);
    EXPECT_EQ("CHAPTER 5 CLEAR", static_cast<eng::Text*>(t)->text());
    std::string save = g.data.read("baza_danych.json");
    size_t lines = g.h->console().size();
    tapCentre(*g.h, "back_button");
    tapCentre(*g.h, "back_button");
    EXPECT_TRUE(g.settle("menu_ekran_start"));
    auto printed = since(g.h->console(), lines);
    EXPECT_EQ(1, std::count(printed.begin(), printed.end(), "NISZCZE SCENE MENU GLOWNE"));
    EXPECT_EQ(0, std::count(printed.begin(), printed.end(),
                            "SCENE: menu_ekran_start is already coming in"));
    EXPECT_EQ(save, g.data.read("baza_danych.json"));
}

// The colour steps, the drops, the bubbles and the cloud, timed from the frame the scene is made.
TEST(ChapterClearPrototype, ColourStepsDropsBubblesAndCloud) {
    // The rig enters the scene directly, so the times below add up from the build: 180, 210, 4510,
    // 10010, 11010 and 16010 ms.
    MenuRig rig;
    rig.enter("menu_test");  // made and shown within one frame
    auto& upper = dynamic_cast<eng::RectShape&>(rig.obj("band_upper"));
    auto& lower = dynamic_cast<eng::RectShape&>(rig.obj("band_lower"));
    auto& stream = dynamic_cast<eng::RectShape&>(rig.obj("outflow_stream"));
    auto near = [](eng::Color c, double r, double g, double b) {
        EXPECT_NEAR(r, c.r, 1e-4);
        EXPECT_NEAR(g, c.g, 1e-4);
        EXPECT_NEAR(b, c.b, 1e-4);
    };
    near(upper.gradientTop, 0.4, 0.65, 0.45);
    near(upper.gradientBottom, 0.4, 0.3, 0.2);
    near(lower.gradientTop, 0.3, 0.55, 0.35);
    EXPECT_DOUBLE_EQ(0.5, stream.alpha);
    // The upper band ends at y 260, exactly where the lower one begins, so no gap shows between
    // them.
    EXPECT_DOUBLE_EQ(180 + 80, upper.contentBounds().bottom());
    EXPECT_DOUBLE_EQ(180 + 80, lower.contentBounds().y);
    EXPECT_DOUBLE_EQ(320 - 160, stream.contentBounds().x);
    EXPECT_DOUBLE_EQ(180 + 20, stream.contentBounds().y);

    std::vector<double> radii;
    // Radii and resting places are kept by index and compared by index at the end, which relies on
    // findAll giving the same order both times.
    for (auto* b : rig.h().findAll("bubble")) radii.push_back(static_cast<eng::Circle*>(b)->radius);
    auto still = rig.h().findAll("bubble_still");
    ASSERT_EQ(31u, radii.size());
    ASSERT_EQ(11u, still.size());
    std::vector<eng::Point> stillAt;
    for (auto* b : still) {
        EXPECT_DOUBLE_EQ(0.6, b->alpha);
        stillAt.push_back({b->x, b->y});
    }
    auto drops = rig.h().findAll("sludge_drop");
    ASSERT_EQ(11u, drops.size());
    for (auto* d : drops) {
        // A drop has one of three exposures, 0, 0.1 or 0.2. The last two are compared with a small
        // tolerance because the value may come from a sum or product that is not exact in binary.
        double fx = d->effect()->exposure;
        EXPECT_TRUE(fx == 0 || std::abs(fx - 0.1) < 1e-12 || std::abs(fx - 0.2) < 1e-12) << fx;
    }

    // Still short of the first step at 200 ms, so the upper band must show the colour it was built
    // with.
    rig.h().stepMs(180);
    near(upper.gradientTop, 0.4, 0.65, 0.45);
    rig.h().stepMs(30);  // the first step, at 200 ms
    // A step adds a fiftieth of the way. For the lower band's top that is (0.4 - 0.3) / 50 = 0.002
    // red, (0.61 - 0.55) / 50 = 0.0012 green and (1.1 - 0.35) / 50 = 0.015 blue, giving 0.302,
    // 0.5512, 0.365. The upper band's top started elsewhere, at 0.4, 0.65, 0.45, but takes the
    // same values from the first step on.
    near(lower.gradientTop, 0.302, 0.5512, 0.365);
    near(upper.gradientTop, 0.302, 0.5512, 0.365);
    near(upper.gradientBottom, 0.403, 0.312, 0.219);
    near(stream.fill, 0, 0.02, 0.03);

    rig.h().stepMs(4300);  // just past 4.5 s after the build
    // Start values outside the possible range, so the first drop replaces both. Once faded to
    // 0.05, the drops have come to rest between y 200 and 280.
    double minY = 1e9, maxY = -1e9;
    for (auto* d : drops) {
        EXPECT_DOUBLE_EQ(0.05, d->alpha);
        minY = std::min(minY, d->y);
        maxY = std::max(maxY, d->y);
    }
    EXPECT_GE(minY, 200);
    EXPECT_LE(maxY, 280);

    rig.h().stepMs(5500);  // past the 50th step at 10 s
    // Fifty steps from the start: blue is 0.35 + 50 * 0.015 = 1.1, and the stream's is 50 * 0.03 =
    // 1.5. Values above 1 are kept as they are, so clamping them would fail here.
    near(lower.gradientTop, 0.4, 0.61, 1.1);
    near(lower.gradientBottom, 0.55, 0.9, 1.15);
    near(upper.gradientTop, 0.4, 0.61, 1.1);
    near(stream.fill, 0, 1, 1.5);
    // Five more periods of 200 ms change nothing: the stepping ends at the 50th step.
    rig.h().stepMs(1000);
    near(lower.gradientTop, 0.4, 0.61, 1.1);

    rig.h().stepMs(5000);  // 16 s: the cloud has crossed once
    EXPECT_DOUBLE_EQ(640 + 200, rig.obj("cloud").x);
    auto bubbles = rig.h().findAll("bubble");
    for (size_t i = 0; i < bubbles.size(); ++i) EXPECT_DOUBLE_EQ(radii[i], static_cast<eng::Circle*>(bubbles[i])->radius);
    for (size_t i = 0; i < still.size(); ++i) {
        EXPECT_DOUBLE_EQ(stillAt[i].x, still[i]->x);
        EXPECT_DOUBLE_EQ(stillAt[i].y, still[i]->y);
    }
    // The bubbles have risen and come back at least once: none stands where the build put it.
    int restarted = 0;
    // Adds 1 for a bubble whose alpha is at most 0.6, with 1e-9 for rounding. The sum must reach
    // 31, the number of moving bubbles found after the build.
    for (auto* b : bubbles) restarted += b->alpha <= 0.6 + 1e-9;
    EXPECT_EQ(31, restarted);
}

// Left in the middle of its timers: nothing of the old build acts any more, and a new entry
// starts all of it afresh. Meaningful under AddressSanitizer too.
TEST(ChapterClearPrototype, LeftMidwayLeavesNothingRunning) {
    MenuRig rig;
    // Taken before a scene is entered, so timers that belong to the engine or the rig do not
    // count. At 3 s the prototype adds exactly one to it.
    size_t baseTimers = rig.e().timers().activeCount();
    rig.enter("menu_test");
    rig.h().stepMs(3000);
    EXPECT_EQ(baseTimers + 1, rig.e().timers().activeCount());
    rig.enter("menu_ekran_start");
    rig.h().step();  // the engine lets go of what was bound to the old view on the next frame
    EXPECT_EQ(baseTimers, rig.e().timers().activeCount());
    EXPECT_EQ(1u, rig.e().anims().activeCount());  // the start valve's spin alone
    // Longer than the 10 s the colour steps take, so a callback left over from the old build would
    // have had its turn and touched objects that are gone.
    rig.h().stepMs(12000);

    rig.enter("menu_test");
    auto& lower = dynamic_cast<eng::RectShape&>(rig.obj("band_lower"));
    EXPECT_NEAR(0.3, lower.gradientTop.r, 1e-6);
    rig.h().stepMs(1010);
    // 0.3 + 5 * 0.002 = 0.31. A second timer surviving from the earlier entry would push the red
    // further than that.
    EXPECT_NEAR(0.31, lower.gradientTop.r, 1e-4);  // five steps in
    rig.h().stepMs(2000);
    // And once more through the back button, during its flash and during the slide.
    rig.tap("back_button");
    rig.h().stepMs(600);
    EXPECT_TRUE(rig.settle("menu_ekran_start"));
    rig.h().step();
    EXPECT_EQ(baseTimers, rig.e().timers().activeCount());
    rig.h().stepMs(15000);
    EXPECT_EQ(1u, rig.e().anims().activeCount());

    // The scene object itself dropped while it slides out, its cycles still running.
    rig.enter("menu_test");
    rig.h().stepMs(2500);
    ASSERT_TRUE(rig.scenes().gotoScene("menu_wybierz_poziom_1", eng::Effect::SlideUp, 1000));
    rig.h().step();
    // Removing the scene now, one frame into the slide, must not destroy its view at once: the
    // view is still on screen and its timer still runs. It goes when the slide is over.
    rig.scenes().removeScene("menu_test");
    rig.h().stepMs(500);
    EXPECT_TRUE(rig.has("band_lower"));  // still sliding out, still stepping its colours
    EXPECT_TRUE(rig.settle("menu_wybierz_poziom_1"));
    EXPECT_FALSE(rig.scenes().loaded("menu_test"));
    rig.h().stepMs(12000);
    rig.h().step();
    EXPECT_EQ(baseTimers, rig.e().timers().activeCount());
    // Zero here, not one as above: this time the way out leads to a chapter screen, which has no
    // spinning valve.
    EXPECT_EQ(0u, rig.e().anims().activeCount());
}

TEST(ChapterChoicePrototype, SameScreenForAnyProgressAndItsTwoWaysOut) {
    // Runs the same checks with no save and with levels 0 to 119 flagged as won, so a screen that
    // read the progress would differ between the passes.
    for (bool everything : {false, true}) {
        SCOPED_TRACE(everything ? "all completed" : "none completed");
        std::string save;
        if (everything) {
            nlohmann::json s = tarnvik::SaveRecord{}.toJson();
            for (int n = 0; n < 120; ++n) s["poziom_"][n] = 1;
            save = s.dump();
        }
        Game g({.save = everything ? std::optional<std::string>(save) : std::nullopt, .scene = "menu_wybierz_rozdzial"});
        ASSERT_TRUE(g.settle("menu_wybierz_rozdzial"));
        if (!everything) g.h->shot(menutest::shotsDir() + "/menu_wybierz_rozdzial.png");
        // The next arrow is dark and has no listeners, so the tap on it below lands on the object
        // but changes nothing.
        EXPECT_DOUBLE_EQ(-1.8, exposureOf(*g.h, "arrow_next"));
        EXPECT_FALSE(g.h->find("arrow_next")->hasTapListeners());
        EXPECT_FALSE(g.h->find("arrow_next")->hasTouchListeners());
        EXPECT_DOUBLE_EQ(0, exposureOf(*g.h, "arrow_prev"));
        EXPECT_EQ("Cfsdsdf", static_cast<eng::Text*>(g.h->find("title_pale"))->text());
        EXPECT_EQ("dasdas 6", static_cast<eng::Text*>(g.h->find("title"))->text());
        EXPECT_EQ("zasoby/rura_1_i.png", static_cast<eng::Image*>(g.h->find("tank_run_left"))->file());
        std::string before = g.data.read("baza_danych.json");

        tapCentre(*g.h, "arrow_next");
        g.h->stepMs(300);
        EXPECT_EQ("menu_wybierz_rozdzial", g.h->scene());
        tapCentre(*g.h, "arrow_prev");
        EXPECT_DOUBLE_EQ(-1.8, exposureOf(*g.h, "arrow_prev"));
        // The second tap on the arrow comes 100 ms after the first, while its look still runs. The
        // scene is then checked at 250 ms, when the single change has begun.
        g.h->stepMs(100);
        tapCentre(*g.h, "arrow_prev");
        // The arrow has begun the screen's change: the back button does nothing, not even flash.
        tapCentre(*g.h, "back_button");
        EXPECT_DOUBLE_EQ(0, exposureOf(*g.h, "back_button"));
        g.h->stepMs(150);
        EXPECT_EQ("menu_wybierz_poziom_4", g.h->scene());
        g.h->stepMs(500);
        // Halfway through a 1000 ms slide to the right.
        EXPECT_LT(g.engine().scenes().loaded("menu_wybierz_poziom_4")->view()->x, 0);
        EXPECT_TRUE(g.settle("menu_wybierz_poziom_4"));
        // Long enough for a change queued by the repeated taps to show itself after the first
        // slide.
        g.h->stepMs(1500);
        EXPECT_EQ("menu_wybierz_poziom_4", g.h->scene()) << "nothing follows the one change";
        EXPECT_EQ(before, g.data.read("baza_danych.json"));
    }
    // The back button needs a game of its own, because in the loop the arrow has already used up
    // the screen's one change.
    Game g({.save = {}, .scene = "menu_wybierz_rozdzial"});
    ASSERT_TRUE(g.settle("menu_wybierz_rozdzial"));
    tapCentre(*g.h, "back_button");
    EXPECT_TRUE(g.settle("menu_ekran_start"));
}

// The game binary itself, started headless on each prototype by name.
TEST(Prototypes, ReachedByNameFromTheCommandLine) {
    for (const char* scene : {"menu_glowne", "menu_info_test", "menu_test", "menu_wybierz_rozdzial"}) {
        SCOPED_TRACE(scene);
        // A fresh directory for each scene, so no save, picture or output of the previous run can
        // satisfy the checks.
        eng::TempDir data;
        data.write("ustawienia.json", tarnvik::test::kAcceptedSettings);
        std::string shot = (data.path() / "shot.png").string();
        // The script leaves the prototype for the start screen and waits 1500 ms before quitting,
        // so that the old scene is destroyed while the output is still being collected.
        data.write("run.txt", "wait 5000\nshot " + shot + "\nscene menu_ekran_start\nwait 1500\nquit\n");
        std::string out = (data.path() / "out.txt").string();
        // The dummy SDL drivers let the binary run without a display or a sound device. The quotes
        // keep paths with spaces whole, and 2>&1 sends errors to the same file, so a failure below
        // prints them too.
        std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + TARNVIK_GAME_BIN +
                          "' --headless --data-dir '" + data.path().string() + "' --scene " + scene + " --script '" +
                          (data.path() / "run.txt").string() + "' > '" + out + "' 2>&1";
        ASSERT_EQ(0, std::system(cmd.c_str()));
        EXPECT_TRUE(std::filesystem::exists(shot));
        std::ifstream in(out);
        std::stringstream all;
        all << in.rdbuf();
        // The start screen left for the prototype, then the prototype left for the start screen.
        std::string text = all.str(), line = "NISZCZE SCENE MENU GLOWNE";
        int destroyed = 0;
        // The search goes on from at + 1, since starting at `at` would find the same line for
        // ever.
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++destroyed;
        EXPECT_EQ(2, destroyed) << text;
    }
}

}  // namespace
