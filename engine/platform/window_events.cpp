#include "engine/platform/window_events.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

WindowEvents::WindowEvents(Engine& e, Driver& d)
    : e_(e),
      d_(d),
      buttons_{[] { return static_cast<uint32_t>(SDL_GetMouseState(nullptr, nullptr)); },
               [] { return static_cast<uint32_t>(SDL_GetGlobalMouseState(nullptr, nullptr)); }} {}

Point WindowEvents::toContent(double wx, double wy) const {
    int ww = 1, wh = 1;
    // Read at each event: one earlier in the same poll may have changed the window's size.
    if (e_.window()) SDL_GetWindowSize(e_.window(), &ww, &wh);
    return e_.screenView().windowToContent(wx, wy, std::max(ww, 1), std::max(wh, 1));
}

void WindowEvents::key(const SDL_KeyboardEvent& k) {
    if (k.repeat) return;
    const SDL_Keycode sym = k.keysym.sym;
    const bool altEnter = (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (k.keysym.mod & KMOD_ALT);
    if (sym == SDLK_F11 || altEnter) e_.setFullScreen(!e_.fullScreen());
    else if (sym == SDLK_ESCAPE && e_.fullScreen()) e_.setFullScreen(false);
}

void WindowEvents::cancelPress() {
    if (!pressed()) return;
    mouseDown_ = false;
    fingers_.clear();
    d_.touch(TouchPhase::Cancelled, lastAt_.x, lastAt_.y);
}

void WindowEvents::press(Point at) {
    // The game follows one touch at a time; one still held here lost its release.
    cancelPress();
    staleButton_ = false;
    lastAt_ = at;
    mouseDown_ = true;
    d_.touch(TouchPhase::Began, at.x, at.y);
}

void WindowEvents::checkForAStaleButton() {
    if (mouseDown_) return;
    staleButton_ = (buttons_.sdl() & SDL_BUTTON_LMASK) && !(buttons_.system() & SDL_BUTTON_LMASK);
}

void WindowEvents::window(const SDL_Event& ev) {
    switch (ev.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            e_.fitToWindow();
            e_.invalidate();
            break;
        case SDL_WINDOWEVENT_EXPOSED: e_.invalidate(); break;
        // Whatever the player does with the button meanwhile, the window hears nothing of it.
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            cancelPress();
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            cancelPress();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: cancelPress(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            checkForAStaleButton();
            break;
        case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            checkForAStaleButton();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_ENTER: checkForAStaleButton(); break;
        // A drag that goes on past the window's edge keeps its button held; a press whose button
        // is up by then was released where the window cannot see it.
        case SDL_WINDOWEVENT_LEAVE:
            if (!(buttons_.sdl() & SDL_BUTTON_LMASK)) cancelPress();
            break;
        default: break;
    }
}

void WindowEvents::handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT: e_.requestQuit(); break;
        case SDL_WINDOWEVENT: window(ev); break;
        case SDL_KEYDOWN: key(ev.key); break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) press(toContent(ev.button.x, ev.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            // A press SDL swallowed shows only in the system's account of the button.
            if (!mouseDown_ && staleButton_ && (buttons_.system() & SDL_BUTTON_LMASK)) press(toContent(ev.motion.x, ev.motion.y));
            if (mouseDown_) {
                // The button came up where the window could not see it.
                if (!(ev.motion.state & SDL_BUTTON_LMASK)) {
                    cancelPress();
                    break;
                }
                lastAt_ = toContent(ev.motion.x, ev.motion.y);
                d_.touch(TouchPhase::Moved, lastAt_.x, lastAt_.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID) break;
            // The release of a click whose press SDL swallowed: the click is the player's all the same.
            if (!mouseDown_ && staleButton_) press(toContent(ev.button.x, ev.button.y));
            staleButton_ = false;
            if (mouseDown_) {
                lastAt_ = toContent(ev.button.x, ev.button.y);
                mouseDown_ = false;
                d_.touch(TouchPhase::Ended, lastAt_.x, lastAt_.y);
            }
            break;
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            double dx = ev.wheel.preciseX, dy = ev.wheel.preciseY;
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
#if SDL_VERSION_ATLEAST(2, 26, 0)
            Point p = toContent(ev.wheel.mouseX, ev.wheel.mouseY);
#else
            int mx = 0, my = 0;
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
            const int64_t finger = ev.tfinger.fingerId;
            // Only the phases of a finger whose press is still the game's own.
            if (ev.type != SDL_FINGERDOWN && !fingers_.count(finger)) break;
            if (ev.type == SDL_FINGERDOWN) cancelPress();
            int ww = 1, wh = 1;
            if (e_.window()) SDL_GetWindowSize(e_.window(), &ww, &wh);
            lastAt_ = toContent(ev.tfinger.x * ww, ev.tfinger.y * wh);
            TouchPhase ph = TouchPhase::Moved;
            if (ev.type == SDL_FINGERDOWN) {
                ph = TouchPhase::Began;
                fingers_.insert(finger);
            } else if (ev.type == SDL_FINGERUP) {
                ph = TouchPhase::Ended;
                fingers_.erase(finger);
            }
            d_.touch(ph, lastAt_.x, lastAt_.y);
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
