#pragma once
// What a desktop window sends the game, turned into what a phone would send it: the mouse as one
// finger, the wheel as a drag of whatever scrolls under it, a change of the window's size as a
// new fit of the picture, and the keys a player expects of a desktop game (F11 and Alt+Enter
// switch between full screen and a window, Escape leaves full screen; closing the window quits).
#include "engine/driver.h"
#include "engine/engine.h"

union SDL_Event;
struct SDL_KeyboardEvent;

namespace eng {

class WindowEvents {
public:
    WindowEvents(Engine& e, Driver& d) : e_(e), d_(d) {}

    // Handles every event waiting in SDL's queue; touches go to the driver for the next frame.
    void poll();
    void handle(const SDL_Event& ev);

    // Content units a scroll view moves for one notch of the wheel: about two lines of a document.
    static constexpr double kWheelStep = 40;

private:
    Point toContent(double wx, double wy) const;
    void key(const SDL_KeyboardEvent& k);

    Engine& e_;
    Driver& d_;
    bool mouseDown_ = false;
};

}  // namespace eng
