// The window's frame right after a scene change has ended shows every picture of the scene it
// entered, as the rasteriser's frame of the same moment does: a scene whose pictures are still on
// their way is held back for them. SDL's software renderer stands in for a graphics card, and the
// loop is a window's: a logic step, then a frame that waits for nothing, sixty times a second.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/frames.h"
#include "support/game.h"

namespace {

using Clock = std::chrono::steady_clock;

// One turn of the window's loop; `paced` sleeps out the rest of its sixtieth of a second.
void turn(tarnvik::test::Game& g, bool paced = true) {
    const auto started = Clock::now();
    g.h->step();
    g.engine().drawFrame(started);
    if (paced) std::this_thread::sleep_until(started + std::chrono::microseconds(16667));
}

// A window drawn through SDL's software renderer by the texture back end.
tarnvik::test::GameOptions windowGame() {
    tarnvik::test::GameOptions o;
    o.pixelWidth = 960;
    o.pixelHeight = 540;
    o.window = true;
    o.backend = eng::Backend::Textures;
    return o;
}

TEST(WindowEntries, TheFrameThatEndsASceneChangeShowsAllItsPictures) {
    tarnvik::test::Game g(windowGame());
    eng::Engine& e = g.engine();
    ASSERT_EQ(eng::Backend::Textures, e.backend());
    // Start-up's long fade is not looked at: stepped through without frames (held back for its
    // pictures a quarter of a second, as nothing puts them on the card meanwhile).
    const auto limit = Clock::now() + std::chrono::seconds(20);
    while ((e.scenes().currentName() != "menu_ekran_start" || e.scenes().transitioning()) && Clock::now() < limit) g.h->step();
    ASSERT_FALSE(e.scenes().transitioning());
    // What is looked at here is what the wait gives once the pictures are there; how long it lasts
    // at most is the next test's. A sanitizer build under load can decode for longer than a
    // quarter of a second.
    constexpr double kPatience = 20000;
    e.setLongestPictureWait(kPatience);
    const auto shots = std::filesystem::path(TARNVIK_BINARY_DIR) / "shots";
    // The `scene` command's 100 ms fade, and a change with no transition at all, where nothing
    // has had time to load when it would show.
    const struct {
        const char* scene;
        eng::Effect effect;
        double ms;
    } entries[] = {{"menu_sklep", eng::Effect::Fade, 100}, {"menu_wybierz_poziom_1", eng::Effect::None, 0}, {"gra_1", eng::Effect::Fade, 100},
                   {"gra_50", eng::Effect::None, 0},       {"gra_100", eng::Effect::Fade, 100},             {"menu_info", eng::Effect::None, 0}};
    for (const auto& entry : entries) {
        const std::string scene = entry.scene;
        ASSERT_TRUE(e.scenes().gotoScene(scene, entry.effect, entry.ms));
        for (int i = 0; i < kPatience / 1000 * 60 && (i == 0 || e.scenes().transitioning()); ++i) turn(g);
        ASSERT_FALSE(e.scenes().transitioning()) << scene;
        const eng::FramePixels window = e.windowPixels();
        const eng::FramePixels raster = e.capture(eng::Backend::Raster);
        eng::Engine::writePng(window, shots / ("window_entry_" + scene + "_window.png"));
        eng::Engine::writePng(raster, shots / ("window_entry_" + scene + "_raster.png"));
        frames::expectClose(raster, window, frames::whole(raster), scene);
    }
}

// Pictures that never reach the card (no frame is drawn to take them there) hold a change back
// for a quarter of a second of the game's clock, then it goes on with what is there. The engine
// says which steps ended held (the frame log counts them as the window left behind).
TEST(WindowEntries, AChangeWaitsAQuarterOfASecondAtMostForItsPictures) {
    tarnvik::test::Game g(windowGame());
    eng::Engine& e = g.engine();
    ASSERT_TRUE(g.settle("menu_ekran_start", 10000));
    const struct {
        const char* scene;
        eng::Effect effect;
        double ms;
        int steps;  // until the change has ended
    } changes[] = {
        // Held from the first step: 15 steps of waiting, then the change ends in the next.
        {"menu_sklep", eng::Effect::None, 0, 16},
        // Held at its middle, where the new scene would begin to show: 3 steps to get there, 15 of
        // waiting, then the rest of the fade.
        {"menu_info", eng::Effect::Fade, 100, 3 + 15 + 3},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(e.scenes().gotoScene(c.scene, c.effect, c.ms));
        int steps = 0, held = 0;
        while (steps < 600 && (steps == 0 || e.scenes().transitioning())) {
            g.h->step();
            ++steps;
            held += e.heldForPictures();
        }
        EXPECT_EQ(c.steps, steps);
        EXPECT_EQ(15, held);
        EXPECT_FALSE(e.heldForPictures());
    }
}

}  // namespace
