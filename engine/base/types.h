#pragma once
// Small value types shared by every part of the engine and by game code.
#include <cstdint>
#include <string>

namespace eng {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

struct Point {
    double x = 0, y = 0;
};

// An axis-aligned rectangle in content units: left/top edge and size.
struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    double right() const { return x + w; }
    double bottom() const { return y + h; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

const char* phaseName(TouchPhase p);

// One phase of one touch, in content units.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;            // the touch's current point
    double xStart = 0, yStart = 0;  // where the touch began
    int64_t id = 0;                 // identifies the touch across its phases
};

// A completed short touch, fired after the touch ended.
struct TapEvent {
    double x = 0, y = 0;
    int64_t id = 0;
};

// A mask image's clip window.
struct Mask {
    std::string file;
    double width = 0, height = 0;   // the mask image's size in content units
    Rect window;                    // the visible window, relative to the mask's centre
};

}  // namespace eng
