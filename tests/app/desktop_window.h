#pragma once
// The whole game in a desktop window on SDL's dummy video driver, with events going through SDL's
// queue and WindowEvents as the runner sends them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/platform/window_events.h"
#include "support/game.h"

namespace desktoptest {

using tarnvik::test::Game;
using tarnvik::test::GameOptions;

inline constexpr int kWindowW = 1280, kWindowH = 720;  // a content area of 640 x 360 at 2 pixels a unit

inline std::pair<int, int> windowSize(eng::Engine& e) {
    int w = 0, h = 0;
    SDL_GetWindowSize(e.window(), &w, &h);
    return {w, h};
}

inline std::pair<int, int> displaySize() {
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
        // One game at a time: the engine of the run is the one made last.
        events.reset();
        g.reset();
        g = std::make_unique<Game>(o);
        ASSERT_NE(nullptr, e().window());
        events = std::make_unique<eng::WindowEvents>(e(), g->h->driver());
        events->poll();  // what the window's creation queued
        g->engine().ads().script.loadSucceeds = false;  // nothing covers the scene
        ASSERT_TRUE(g->settle(scene));
    }
    eng::Engine& e() { return g->engine(); }
    // Into SDL's queue, for whoever reads it next.
    void push(SDL_Event ev) {
        ev.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(1, SDL_PushEvent(&ev));
    }
    void send(SDL_Event ev) {
        push(ev);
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
    // The left button goes down or up at a point of the window.
    void button(eng::Point at, bool down) {
        SDL_Event ev{};
        ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        ev.button.x = static_cast<Sint32>(std::lround(at.x));
        ev.button.y = static_cast<Sint32>(std::lround(at.y));
        send(ev);
    }
    void click(eng::Point at) {
        button(at, true);
        button(at, false);
    }
    // The pointer moves to a point of the window, with the left button held or not as SDL sees it.
    void motion(eng::Point at, bool held) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.state = held ? SDL_BUTTON_LMASK : 0;
        ev.motion.x = static_cast<Sint32>(std::lround(at.x));
        ev.motion.y = static_cast<Sint32>(std::lround(at.y));
        send(ev);
    }
    static SDL_Event windowEventOf(SDL_WindowEventID what) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = what;
        return ev;
    }
    void windowEvent(SDL_WindowEventID what) { send(windowEventOf(what)); }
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

}  // namespace desktoptest
