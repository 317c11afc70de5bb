#pragma once
// What a desktop window sends the game, turned into what a phone would send it: the mouse as one
// finger, the wheel as a drag of whatever scrolls under it, a change of the window's size as a
// new fit of the picture, and the keys a player expects of a desktop game (F11 and Alt+Enter
// switch between full screen and a window, Escape leaves full screen; closing the window quits).
//
// A press the window loses ends as a cancelled touch, as a phone cancels the touches of an app
// that an incoming call covers: SDL sends no button-up for a release made while another window
// had the focus, and the game would otherwise go on taking the bare pointer for a held finger.
#include <cstdint>
#include <functional>
#include <set>

#include "engine/platform/driver.h"
#include "engine/platform/engine.h"

union SDL_Event;
struct SDL_KeyboardEvent;

namespace eng {

class WindowEvents {
public:
    WindowEvents(Engine& e, Driver& d);

    // Handles every event waiting in SDL's queue; touches go to the driver for the next frame.
    void poll();
    void handle(const SDL_Event& ev);

    // Minimised or hidden: nobody sees the window.
    bool away() const { return minimised_ || hidden_; }
    // A mouse button or a finger is down on the window.
    bool pressed() const { return mouseDown_ || !fingers_.empty(); }

    // The mouse buttons held (a mask of SDL_BUTTON_LMASK and the like) as SDL counts them
    // (SDL_GetMouseState) and as the system does (SDL_GetGlobalMouseState). Tests replace them:
    // their video driver holds no button.
    struct Buttons {
        std::function<uint32_t()> sdl, system;
    };
    void setButtons(Buttons b) { buttons_ = std::move(b); }

    // Content units a scroll view moves for one notch of the wheel: about two lines of a document.
    static constexpr double kWheelStep = 40;

private:
    Point toContent(double wx, double wy) const;
    void key(const SDL_KeyboardEvent& k);
    void window(const SDL_Event& ev);
    // Ends the press under way, if any, as a cancelled touch where it was last seen.
    void cancelPress();
    void press(Point at);
    // Whether SDL still counts the left button held for a press the window lost, which the
    // system has released meanwhile: SDL then takes the next press for no change and sends only
    // its release, which must act all the same.
    void checkForAStaleButton();

    Engine& e_;
    Driver& d_;
    Buttons buttons_;
    bool mouseDown_ = false;
    bool staleButton_ = false;  // SDL counts the left button held; the system does not
    std::set<int64_t> fingers_;
    Point lastAt_;  // where the press under way was last seen, in content units
    bool minimised_ = false, hidden_ = false;
};

}  // namespace eng
