// Presses that the window loses: SDL sends no button-up for a release made while another window
// had the focus, while the window was minimised or hidden, or outside it once the pointer left.
// Each such press must end as a cancelled touch at once, so that the bare pointer never drags the
// board afterwards and the next click goes where it lands. Events go through SDL's queue and
// WindowEvents, as the runner sends them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "desktop_window.h"

namespace {

using desktoptest::DesktopWindow;

class WindowPresses : public DesktopWindow {
protected:
    // A level shown with nothing under way.
    void openLevel() {
        open("gra_1");
        g->h->stepMs(1000);
    }
    eng::Point at(const std::string& name, double dx = 0, double dy = 0) {
        eng::Object* o = g->h->find(name);
        EXPECT_NE(nullptr, o) << name;
        if (!o) return {};
        eng::Rect b = o->contentBounds();
        return windowPoint(b.x + b.w / 2 + dx, b.y + b.h / 2 + dy);
    }
    eng::Object& board() { return *g->h->find("board"); }
    eng::Point boardAt() { return {board().x, board().y}; }
    bool paused() { return g->h->find("panel_paused")->isVisible; }
    std::vector<double> tileTurns() {
        std::vector<double> r;
        for (int i = 0; i < 9; ++i)
            if (auto* t = g->h->find("tile_" + std::to_string(i))) r.push_back(t->rotation);
        return r;
    }
    // A finger's phase at a point of the window.
    void finger(Uint32 type, eng::Point p) {
        auto [ww, wh] = desktoptest::windowSize(e());
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.touchId = 1;
        ev.tfinger.fingerId = 7;
        ev.tfinger.x = static_cast<float>(p.x / ww);
        ev.tfinger.y = static_cast<float>(p.y / wh);
        send(ev);
    }
};

// In a level: press on the board, drag it a little, lose the press, move the pointer with no
// button held, click the pause button. The board must stay where the press was lost and the
// first click must pause, whichever way the press was lost.
TEST_F(WindowPresses, APressTheWindowLosesEndsThereAndTheNextClickActs) {
    struct Case {
        const char* what;
        bool byFinger;
        std::function<void()> lose;
        bool thenMoves = true;  // the pointer or finger moves on before the click
    };
    const std::vector<Case> cases = {
        {"the focus goes to another window", false, [this] { windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }},
        {"the window is minimised", false, [this] { windowEvent(SDL_WINDOWEVENT_MINIMIZED); }},
        {"the window is hidden", false, [this] { windowEvent(SDL_WINDOWEVENT_HIDDEN); }},
        {"the pointer leaves with no button held", false, [this] { windowEvent(SDL_WINDOWEVENT_LEAVE); }},
        {"a motion comes with the button up", false, [this] { motion(at("tile_4", 50, 30), false); }},
        {"nothing: the next press comes", false, [] {}, false},
        {"a finger's press, the focus goes", true, [this] { windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }},
        {"a finger's press, the window is minimised", true, [this] { windowEvent(SDL_WINDOWEVENT_MINIMIZED); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openLevel();
        const eng::Point rest = boardAt();
        const std::vector<double> turns = tileTurns();
        const eng::Point start = at("tile_4"), dragged = at("tile_4", 30, 20);
        if (c.byFinger) {
            finger(SDL_FINGERDOWN, start);
            g->h->step();
            finger(SDL_FINGERMOTION, dragged);
        } else {
            button(start, true);
            g->h->step();
            motion(dragged, true);
        }
        g->h->step();
        const eng::Point lost = boardAt();
        ASSERT_NE(rest.x, lost.x) << "the press drags the board";
        c.lose();
        g->h->step();
        // The player moves on without the window seeing the release.
        const eng::Point away = at("tile_4", 80, 40);
        if (c.thenMoves && c.byFinger) {
            finger(SDL_FINGERMOTION, away);
            g->h->step();
            finger(SDL_FINGERUP, away);
        } else if (c.thenMoves) {
            motion(away, false);
        }
        g->h->step();
        EXPECT_EQ(lost.x, boardAt().x) << "the board stays where the press was lost";
        EXPECT_EQ(lost.y, boardAt().y);
        click(at("pause_button"));
        g->h->step();
        EXPECT_TRUE(paused()) << "the first click pauses";
        EXPECT_EQ(lost.x, boardAt().x);
        g->h->stepMs(600);
        EXPECT_EQ(turns, tileTurns()) << "no tile turned";
        EXPECT_FALSE(events->pressed());
    }
}

// A drag that goes on past the window's edge keeps its button held (SDL says so): the press is
// the player's still, and the board follows it back in.
TEST_F(WindowPresses, APressStillHeldWhenThePointerLeavesGoesOn) {
    openLevel();
    const auto held = [] { return static_cast<uint32_t>(SDL_BUTTON_LMASK); };
    events->setButtons({held, held});
    const eng::Point start = at("tile_4"), dragged = at("tile_4", 30, 0), further = at("tile_4", 50, 0);
    button(start, true);
    g->h->step();
    motion(dragged, true);
    g->h->step();
    const double before = boardAt().x;
    windowEvent(SDL_WINDOWEVENT_LEAVE);
    motion(further, true);
    g->h->step();
    EXPECT_NEAR(before + 20, boardAt().x, 1) << "the drag goes on";
    EXPECT_TRUE(events->pressed());
    button(further, false);
    g->h->step();
    EXPECT_FALSE(events->pressed());
}

// On X11, a press lost while the window was minimised stays held in SDL's own account of the
// button though the system has released it: SDL then takes the next press for no change and
// passes on only its release (seen in a real window). The click, or the drag, is the player's
// all the same.
TEST_F(WindowPresses, TheFirstPressAfterTheWindowComesBackActsThoughSDLSwallowedIt) {
    struct Case {
        const char* what;
        bool drag;
    };
    for (const Case c : {Case{"a click on the pause button", false}, Case{"a drag of the board", true}}) {
        SCOPED_TRACE(c.what);
        openLevel();
        bool systemHeld = false;
        events->setButtons({[] { return static_cast<uint32_t>(SDL_BUTTON_LMASK); },
                            [&systemHeld] { return systemHeld ? static_cast<uint32_t>(SDL_BUTTON_LMASK) : 0u; }});
        const eng::Point start = at("tile_4"), dragged = at("tile_4", 30, 20), pause = at("pause_button");
        button(start, true);
        g->h->step();
        windowEvent(SDL_WINDOWEVENT_MINIMIZED);
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        g->h->step();
        windowEvent(SDL_WINDOWEVENT_RESTORED);
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        g->h->step();
        const eng::Point rest = boardAt();
        const std::vector<double> turns = tileTurns();
        if (c.drag) {
            // SDL passes on the motions (with its stale count of the button) but not the press.
            systemHeld = true;
            motion(start, true);
            g->h->step();
            motion(dragged, true);
            g->h->step();
            systemHeld = false;
            button(dragged, false);
            g->h->step();
            EXPECT_NEAR(rest.x + 30, boardAt().x, 1) << "the board follows the drag";
            EXPECT_NEAR(rest.y + 20, boardAt().y, 1);
            EXPECT_FALSE(paused());
        } else {
            button(pause, false);
            g->h->step();
            EXPECT_TRUE(paused()) << "the first click pauses";
            EXPECT_EQ(rest.x, boardAt().x);
        }
        EXPECT_FALSE(events->pressed());
        g->h->stepMs(600);
        EXPECT_EQ(turns, tileTurns()) << "no tile turned";
    }
}

// A panel button lit by a press goes dark the moment the press is lost, and does not act; a
// click on it afterwards does.
TEST_F(WindowPresses, ALitButtonWhosePressIsLostGoesDarkWithoutActing) {
    openLevel();
    click(at("pause_button"));
    g->h->step();
    ASSERT_TRUE(paused());
    eng::Object& menu = *g->h->find("paused_menu");
    button(at("paused_menu"), true);
    g->h->step();
    ASSERT_DOUBLE_EQ(1, menu.effect()->exposure) << "lit while pressed";
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    g->h->step();
    EXPECT_DOUBLE_EQ(0, menu.effect()->exposure) << "dark at once";
    button(at("paused_menu"), false);  // a release that SDL does pass on, late, acts no more
    g->h->stepMs(1000);
    EXPECT_EQ("gra_1", g->h->scene());
    EXPECT_TRUE(paused());
    click(at("paused_menu"));
    g->h->step();
    EXPECT_EQ("menu_wybierz_poziom_1", g->h->scene());
}

// The click that gives the window the focus back must act like any other: SDL on X11 drops it
// unless told otherwise before the window opens.
TEST_F(WindowPresses, TheClickThatFocusesTheWindowIsPassedOn) {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "0");
    open("menu_ekran_start");
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
}

}  // namespace
