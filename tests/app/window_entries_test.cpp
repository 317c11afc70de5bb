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

TEST(WindowEntries, TheFrameThatEndsASceneChangeShowsAllItsPictures) {
    tarnvik::test::GameOptions o;
    o.pixelWidth = 960;
    o.pixelHeight = 540;
    o.window = true;
    o.backend = eng::Backend::Textures;
    tarnvik::test::Game g(o);
    eng::Engine& e = g.engine();
    ASSERT_EQ(eng::Backend::Textures, e.backend());
    // Start-up's long fade is not looked at: stepped through without frames (held back for its
    // pictures a quarter of a second, as nothing puts them on the card meanwhile).
    const auto limit = Clock::now() + std::chrono::seconds(20);
    while ((e.scenes().currentName() != "menu_ekran_start" || e.scenes().transitioning()) && Clock::now() < limit) g.h->step();
    ASSERT_FALSE(e.scenes().transitioning());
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
        // Held back a quarter of a second at most.
        for (int i = 0; i < 60 && (i == 0 || e.scenes().transitioning()); ++i) turn(g);
        ASSERT_FALSE(e.scenes().transitioning()) << scene;
        const eng::FramePixels window = e.windowPixels();
        const eng::FramePixels raster = e.capture(eng::Backend::Raster);
        eng::Engine::writePng(window, shots / ("window_entry_" + scene + "_window.png"));
        eng::Engine::writePng(raster, shots / ("window_entry_" + scene + "_raster.png"));
        frames::expectClose(raster, window, frames::whole(raster), scene);
    }
}

}  // namespace
