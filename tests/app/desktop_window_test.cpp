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
#include "engine/document/document_view.h"
#include "engine/window_events.h"
#include "support/frames.h"
#include "support/game.h"

using tarnvik::test::Game;
using tarnvik::test::GameOptions;

namespace {

constexpr int kWindowW = 1280, kWindowH = 720;  // a content area of 640 x 360 at 2 pixels a unit

std::pair<int, int> windowSize(eng::Engine& e) {
    int w = 0, h = 0;
    SDL_GetWindowSize(e.window(), &w, &h);
    return {w, h};
}

std::pair<int, int> displaySize() {
    SDL_DisplayMode m;
    EXPECT_EQ(0, SDL_GetDesktopDisplayMode(0, &m));
    return {m.w, m.h};
}

class DesktopWindow : public ::testing::Test {
protected:
    void open(const std::string& scene, std::optional<eng::Backend> backend = std::nullopt) {
        GameOptions o;
        o.window = true;
        o.backend = backend;
        o.pixelWidth = kWindowW;
        o.pixelHeight = kWindowH;
        o.scene = scene;
        g = std::make_unique<Game>(o);
        ASSERT_NE(nullptr, e().window());
        events = std::make_unique<eng::WindowEvents>(e(), g->h->driver());
        events->poll();  // what the window's creation queued
        g->engine().ads().script.loadSucceeds = false;  // nothing covers the scene
        ASSERT_TRUE(g->settle(scene));
    }
    eng::Engine& e() { return g->engine(); }
    void send(SDL_Event ev) {
        ev.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(1, SDL_PushEvent(&ev));
        events->poll();
    }
    void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.state = SDL_PRESSED;
        ev.key.keysym.sym = sym;
        ev.key.keysym.mod = mod;
        send(ev);
    }
    // A window manager gives the window another size.
    void resize(int w, int h) {
        SDL_SetWindowSize(e().window(), w, h);
        events->poll();
    }
    // Where a point of the content area shows in the window's own units, once the content area
    // is fitted into the frame the window now has (as a player sees it).
    eng::Point windowPoint(double x, double y) {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(SDL_GetRenderer(e().window()), &pw, &ph);
        const eng::ScreenView v = eng::ScreenView::fit(e().W(), e().H(), pw, ph);
        auto [ww, wh] = windowSize(e());
        eng::Point p = v.toPixels(x, y);
        return {p.x * ww / pw, p.y * wh / ph};
    }
    void click(eng::Point at) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEBUTTONDOWN;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = SDL_PRESSED;
        ev.button.x = static_cast<Sint32>(std::lround(at.x));
        ev.button.y = static_cast<Sint32>(std::lround(at.y));
        send(ev);
        ev.type = SDL_MOUSEBUTTONUP;
        ev.button.state = SDL_RELEASED;
        send(ev);
    }
    void wheel(eng::Point at, float notches, bool flipped = false) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEWHEEL;
        ev.wheel.y = static_cast<Sint32>(notches);
        ev.wheel.preciseY = notches;
        ev.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        ev.wheel.mouseX = static_cast<Sint32>(std::lround(at.x));
        ev.wheel.mouseY = static_cast<Sint32>(std::lround(at.y));
        send(ev);
    }
    // The view must be the content area fitted, letterboxed, into the frame the window now has.
    void expectFitted(int w, int h) {
        EXPECT_EQ(std::make_pair(w, h), windowSize(e()));
        const eng::ScreenView want = eng::ScreenView::fit(e().W(), e().H(), w, h), &got = e().screenView();
        EXPECT_EQ(want.pixelW, got.pixelW);
        EXPECT_EQ(want.pixelH, got.pixelH);
        EXPECT_DOUBLE_EQ(want.scale, got.scale);
        EXPECT_DOUBLE_EQ(want.offX, got.offX);
        EXPECT_DOUBLE_EQ(want.offY, got.offY);
    }

    std::unique_ptr<Game> g;
    std::unique_ptr<eng::WindowEvents> events;
};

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
        if (s.full) expectFitted(dw, dh);
        else expectFitted(kWindowW, kWindowH);
        EXPECT_DOUBLE_EQ(W, e().W()) << "the content area is kept";
        EXPECT_DOUBLE_EQ(H, e().H());
        EXPECT_FALSE(e().quitRequested());
        EXPECT_EQ("menu_ekran_start", g->h->scene());
        EXPECT_FALSE(e().scenes().transitioning());
    }
}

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
        std::vector<std::pair<eng::Object*, double>> before;
        for (int i = 0; i < 9; ++i)
            if (auto* t = g->h->find("tile_" + std::to_string(i))) before.push_back({t, t->rotation});
        ASSERT_EQ(9u, before.size());
        eng::Object& tile = *g->h->find(c.tile);
        eng::Rect b = tile.contentBounds();
        click(windowPoint(b.x + b.w / 2, b.y + b.h / 2));
        g->h->stepMs(600);
        for (auto& [t, rotation] : before) {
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
    ASSERT_EQ(0, SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.px.data(), kW * 4));
    for (auto& p : shown.px) p |= 0xff000000u;
    e().present();
    const std::string name = GetParam() == eng::Backend::Raster ? "raster" : "textures";
    eng::Engine::writePng(shown, std::filesystem::path(TARNVIK_BINARY_DIR) / "shots" / ("desktop_refit_" + name + ".png"));

    const eng::ScreenView& v = e().screenView();
    const int top = v.content.y0, bottom = v.content.y1;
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
    const frames::Difference d = frames::difference(whole, shown, {0, top, kW, bottom});
    EXPECT_LT(d.mean, 3.0);
    EXPECT_LT(d.farShare, 0.01);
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
    ASSERT_TRUE(g->h->stepUntil([] { return tarnvik::webView() && !tarnvik::webView()->path().empty(); }, 3000));
    auto doc = tarnvik::webView();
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
        doc->dragBy(1e9);
        ASSERT_EQ(0, doc->scrollY());
        wheel(windowPoint(c.at.x, c.at.y), c.notches, c.flipped);
        EXPECT_NEAR(c.scroll, doc->scrollY(), 1e-9);
    }
    // As far as a drag of the same length upwards takes it.
    doc->dragBy(1e9);
    g->h->drag(inside.x, inside.y, inside.x, inside.y - 3 * step, 200);
    const double dragged = doc->scrollY();
    doc->dragBy(1e9);
    wheel(windowPoint(inside.x, inside.y), -3);
    EXPECT_DOUBLE_EQ(dragged, doc->scrollY());
}

}  // namespace
