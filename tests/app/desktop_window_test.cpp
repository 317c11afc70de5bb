// The game in a desktop window (SDL's dummy video driver): the keys players expect, the picture
// fitted again whenever the window changes size, touches that follow the new fit, and the mouse
// wheel on the information screen's document. Events go through SDL's queue and WindowEvents,
// as the runner sends them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/web_view.h"
#include "desktop_window.h"
#include "engine/document/document_view.h"
#include "engine/platform/window_events.h"
#include "support/frames.h"
#include "support/game.h"

namespace {

using desktoptest::DesktopWindow;
using desktoptest::kWindowH;
using desktoptest::kWindowW;
using desktoptest::windowSize;
using desktoptest::displaySize;

// The steps share one window and each starts from the state the last one left, so their order
// matters: the second Escape tests a plain window only because the first has already left full
// screen.
TEST_F(DesktopWindow, KeysSwitchBetweenFullScreenAndTheWindow) {
    open("menu_ekran_start");
    const double W = e().W(), H = e().H();
    const auto [dw, dh] = displaySize();
    struct Step {
        const char* what;
        SDL_Keycode key;
        Uint16 mod;
        bool full;
    };
    const Step steps[] = {
        {"F11 goes full screen", SDLK_F11, KMOD_NONE, true},
        {"Escape leaves full screen", SDLK_ESCAPE, KMOD_NONE, false},
        {"Escape in a window does nothing", SDLK_ESCAPE, KMOD_NONE, false},
        {"Enter alone does nothing", SDLK_RETURN, KMOD_NONE, false},
        {"Alt+Enter goes full screen", SDLK_RETURN, KMOD_LALT, true},
        {"Alt+Enter on the keypad comes back", SDLK_KP_ENTER, KMOD_RALT, false},
        {"F11 again", SDLK_F11, KMOD_NONE, true},
        {"and F11 back to the window", SDLK_F11, KMOD_NONE, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        key(s.key, s.mod);
        g->h->step();
        EXPECT_EQ(s.full, e().fullScreen());
        // Full screen must be fitted to the display's size, and leaving it must bring back the
        // 1280 x 720 window rather than keep the larger frame.
        if (s.full) expectFitted(dw, dh);
        else expectFitted(kWindowW, kWindowH);
        EXPECT_DOUBLE_EQ(W, e().W()) << "the content area is kept";
        EXPECT_DOUBLE_EQ(H, e().H());
        // Escape and Enter must not also act as a quit or a scene change, even when they do
        // nothing to the window.
        EXPECT_FALSE(e().quitRequested());
        EXPECT_EQ("menu_ekran_start", g->h->scene());
        EXPECT_FALSE(e().scenes().transitioning());
    }
}

// Clicks are aimed by a fit worked out afresh from the current window, so an engine still using
// the old fit would turn another tile or none. At 400 x 1600 the 640 x 360 area is scaled by 400 /
// 640 = 0.625 to 225 pixels high, which leaves bars of about 687 pixels above and below.
TEST_F(DesktopWindow, ATapAfterTheWindowChangedSizeLandsOnTheTile) {
    open("gra_1");
    g->h->stepMs(1000);
    struct Change {
        const char* what;
        std::function<void()> apply;
        const char* tile;
    };
    const std::vector<Change> changes = {
        {"full screen by F11", [&] { key(SDLK_F11); }, "tile_0"},
        {"back to a window by Escape", [&] { key(SDLK_ESCAPE); }, "tile_8"},
        // Far taller than the content area: wide bars above and below.
        {"a window manager's 400 x 1600", [&] { resize(400, 1600); }, "tile_0"},
        {"and 1500 x 300", [&] { resize(1500, 300); }, "tile_6"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        ASSERT_NE(nullptr, g->h->find(c.tile));
        // Turns from earlier changes stay on the tiles, so the rotations are noted again before
        // every click and only the difference is judged.
        std::vector<std::pair<eng::Object*, double>> before;
        for (int i = 0; i < 9; ++i)
            if (auto* t = g->h->find("tile_" + std::to_string(i))) before.push_back({t, t->rotation});
        ASSERT_EQ(9u, before.size());
        eng::Object& tile = *g->h->find(c.tile);
        eng::Rect b = tile.contentBounds();
        click(windowPoint(b.x + b.w / 2, b.y + b.h / 2));
        // The turn is animated; the exact 90 degrees below holds only once it has finished.
        g->h->stepMs(600);
        for (auto& [t, rotation] : before) {
            // Adding 360 keeps the difference from going negative if a rotation wraps: from 270 to
            // 0 gives 90, and from 270 to 360 gives 450, which also reduces to 90.
            const double turned = std::fmod(t->rotation - rotation + 360, 360);
            EXPECT_DOUBLE_EQ(t == &tile ? 90 : 0, turned) << t->name;
        }
    }
}

class DesktopWindowDrawn : public DesktopWindow, public ::testing::WithParamInterface<eng::Backend> {};

// After a window manager's resize the window shows the content area letterboxed into its new
// frame, drawn at that size by either back end, not the old frame stretched over it.
TEST_P(DesktopWindowDrawn, TheWindowShowsThePictureFittedToItsNewSize) {
    open("gra_1", GetParam());
    // Without this, a fallback to the other back end would let one of them be tested twice.
    ASSERT_EQ(GetParam(), e().backend());
    g->h->stepMs(500);
    constexpr int kW = 800, kH = 800;
    resize(kW, kH);
    e().render();
    SDL_Renderer* r = SDL_GetRenderer(e().window());
    ASSERT_NE(nullptr, r);
    int ow = 0, oh = 0;
    ASSERT_EQ(0, SDL_GetRendererOutputSize(r, &ow, &oh));
    ASSERT_EQ(kW, ow);
    ASSERT_EQ(kH, oh);
    eng::FramePixels shown;
    shown.w = kW;
    shown.h = kH;
    shown.px.resize(static_cast<size_t>(kW) * kH);
    // The pixels must be read between render and present, since SDL leaves the back buffer
    // undefined after presenting. The pitch is kW * 4 because each ARGB8888 pixel takes four
    // bytes.
    ASSERT_EQ(0, SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.px.data(), kW * 4));
    // Alpha is forced to opaque, whatever the renderer handed back.
    for (auto& p : shown.px) p |= 0xff000000u;
    e().present();
    const std::string name = GetParam() == eng::Backend::Raster ? "raster" : "textures";
    eng::Engine::writePng(shown, std::filesystem::path(TARNVIK_BINARY_DIR) / "shots" / ("desktop_refit_" + name + ".png"));

    const eng::ScreenView& v = e().screenView();
    const int top = v.content.y0, bottom = v.content.y1;
    // The width limits the fit: 800 / 640 = 1.25, so the picture is 360 * 1.25 = 450 high, starts
    // at (800 - 450) / 2 = 175 and ends before row 625.
    ASSERT_EQ(175, top) << "640 x 360 at 1.25 pixels a unit, centred";
    ASSERT_EQ(625, bottom);
    int lit = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if ((y < top || y >= bottom) && (shown.at(x, y) & 0xffffff) != 0) ++lit;
    EXPECT_EQ(0, lit) << "the bars stay the background's black";
    // Inside, the frame is what the rasteriser draws at this size.
    const eng::FramePixels whole = e().capture(eng::Backend::Raster);
    ASSERT_EQ(kW, whole.w);
    ASSERT_EQ(kH, whole.h);
    // Only the rows between the bars are compared, and within limits rather than exactly, so small
    // differences in drawing between the back ends pass.
    const frames::Difference d = frames::difference(whole, shown, {0, top, kW, bottom});
    EXPECT_LT(d.mean, 3.0);
    EXPECT_LT(d.farShare, 0.01);
    // Compares with an all-black frame as well, because two blank pictures would pass the check
    // above.
    EXPECT_GT(frames::difference(eng::FramePixels{kW, kH, std::vector<uint32_t>(static_cast<size_t>(kW) * kH, 0xff000000u)}, shown,
                                 {0, top, kW, bottom})
                  .mean,
              20)
        << "the level shows between the bars";
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, DesktopWindowDrawn, ::testing::Values(eng::Backend::Raster, eng::Backend::Textures),
                         [](const auto& info) { return info.param == eng::Backend::Raster ? "Raster" : "Textures"; });

TEST_F(DesktopWindow, TheWheelScrollsTheInformationScreensDocument) {
    open("menu_info");
    // The document is there only some time after the scene opens, so frames are run until it has a
    // path, for at most 3000 ms.
    ASSERT_TRUE(g->h->stepUntil([] { return tarnvik::webView() && !tarnvik::webView()->path().empty(); }, 3000));
    auto doc = tarnvik::webView();
    // The notch cases need room to move; in a short document they would stop at the end instead of
    // at the expected offset.
    ASSERT_GT(doc->maxScroll(), 200) << "the privacy policy is longer than its view";
    const eng::Rect r = doc->rect();
    const eng::Point inside{r.x + r.w / 2, r.y + r.h / 2};
    struct Case {
        const char* what;
        eng::Point at;
        float notches;
        bool flipped;
        double scroll;
    };
    // Expected offsets are multiples of the engine's own step, so changing that constant needs no
    // change here. The half notch can only come from preciseY, as the whole-number field is cut to
    // 0 for it.
    const double step = eng::WindowEvents::kWheelStep;
    const Case cases[] = {
        {"a notch towards the player scrolls down", inside, -1, false, step},
        {"three notches", inside, -3, false, 3 * step},
        {"half a notch of a smooth wheel", inside, -0.5f, false, step / 2},
        {"a flipped wheel turned away", inside, 1, true, step},
        {"away from the player at the top stays there", inside, 1, false, 0},
        {"over the title bar nothing scrolls", {e().W() / 2, 20}, -1, false, 0},
        {"beside the panel nothing scrolls", {r.x - 20, inside.y}, -1, false, 0},
        {"past the end it stops there", inside, -1000, false, doc->maxScroll()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A huge pull downwards is stopped at the top, so every case starts from 0 whatever the
        // last one did.
        doc->dragBy(1e9);
        ASSERT_EQ(0, doc->scrollY());
        wheel(windowPoint(c.at.x, c.at.y), c.notches, c.flipped);
        EXPECT_NEAR(c.scroll, doc->scrollY(), 1e-9);
    }
    // As far as a drag of the same length upwards takes it.
    doc->dragBy(1e9);
    // Dragging up by three steps and turning three notches must end at the same offset, so wheel
    // and finger agree on direction and scale.
    g->h->drag(inside.x, inside.y, inside.x, inside.y - 3 * step, 200);
    const double dragged = doc->scrollY();
    doc->dragBy(1e9);
    wheel(windowPoint(inside.x, inside.y), -3);
    EXPECT_DOUBLE_EQ(dragged, doc->scrollY());
}

}  // namespace
