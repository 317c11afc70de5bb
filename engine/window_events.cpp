/*
 * Drains SDL's event queue and passes each event on as a touch, a wheel drag, a refit or a window
 * command. Mouse and finger positions first go through toContent, which maps window coordinates to
 * content coordinates. Touches go to the driver; everything else goes to the engine. The only
 * state kept between events is whether a left press is under way.
 */
#include "engine/window_events.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

Point WindowEvents::toContent(double wx, double wy) const {
    int ww = 1, wh = 1;
    // Read at each event: one earlier in the same poll may have changed the window's size.
    if (e_.window()) SDL_GetWindowSize(e_.window(), &ww, &wh);
    // Sizes below 1 are raised to 1, so the mapping never gets an empty window.
    return e_.screenView().windowToContent(wx, wy, std::max(ww, 1), std::max(wh, 1));
}

void WindowEvents::key(const SDL_KeyboardEvent& k) {
    // Holding the key down sends repeats, which would flip full screen back and forth.
    if (k.repeat) return;
    const SDL_Keycode sym = k.keysym.sym;
    const bool altEnter = (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (k.keysym.mod & KMOD_ALT);
    if (sym == SDLK_F11 || altEnter) e_.setFullScreen(!e_.fullScreen());
    else if (sym == SDLK_ESCAPE && e_.fullScreen()) e_.setFullScreen(false);
}

void WindowEvents::handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT: e_.requestQuit(); break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) e_.fitToWindow();
            // An exposed window keeps its size, so it needs no new fit, only the invalidation.
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) e_.invalidate();
            break;
        case SDL_KEYDOWN: key(ev.key); break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also send mouse events made from touches, marked with this id. The finger
            // cases below handle those touches, so taking both would deliver them twice.
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
                Point p = toContent(ev.button.x, ev.button.y);
                mouseDown_ = true;
                d_.touch(TouchPhase::Began, p.x, p.y);
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only between a left press and its release; a hovering mouse sends no
            // touch.
            if (mouseDown_ && ev.motion.which != SDL_TOUCH_MOUSEID) {
                Point p = toContent(ev.motion.x, ev.motion.y);
                d_.touch(TouchPhase::Moved, p.x, p.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // The flag ensures that Ended is sent only after a Began from the mouse.
            if (ev.button.button == SDL_BUTTON_LEFT && mouseDown_ && ev.button.which != SDL_TOUCH_MOUSEID) {
                Point p = toContent(ev.button.x, ev.button.y);
                mouseDown_ = false;
                d_.touch(TouchPhase::Ended, p.x, p.y);
            }
            break;
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            double dx = ev.wheel.preciseX, dy = ev.wheel.preciseY;
            // A flipped direction means that the values arrive with opposite signs; negating them
            // gives one meaning to the code below.
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
#if SDL_VERSION_ATLEAST(2, 26, 0)
            Point p = toContent(ev.wheel.mouseX, ev.wheel.mouseY);
#else
            int mx = 0, my = 0;
            // Older SDL versions do not put the position in the wheel event, so the mouse's
            // current position stands in for it.
            SDL_GetMouseState(&mx, &my);
            Point p = toContent(mx, my);
#endif
            // Turning the wheel away shows what lies above, as drawing a finger down does; a turn
            // to the right shows what lies to the right.
            e_.wheelAt(p.x, p.y, -dx * kWheelStep, dy * kWheelStep);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 1, wh = 1;
            if (e_.window()) SDL_GetWindowSize(e_.window(), &ww, &wh);
            // SDL gives finger positions as fractions of the window, while toContent takes window
            // coordinates: 0.5 in a window 800 wide becomes 400.
            Point p = toContent(ev.tfinger.x * ww, ev.tfinger.y * wh);
            TouchPhase ph = ev.type == SDL_FINGERDOWN ? TouchPhase::Began : ev.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
            d_.touch(ph, p.x, p.y);
            break;
        }
        default: break;
    }
}

void WindowEvents::poll() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) handle(ev);
}

}  // namespace eng
