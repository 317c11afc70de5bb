#pragma once
// Where the content area lies on the screen: one uniform scale, centred, with bars where the
// screen's shape differs from the content area's. Every picture of a frame (display list,
// document views, adverts) is placed and clipped through it, and touches come back through it,
// so what a player sees and what a touch hits agree.
#include "engine/base/raster.h"
#include "engine/base/types.h"

namespace eng {

struct ScreenView {
    double scale = 1, offX = 0, offY = 0;  // pixel = content unit * scale + offset
    int pixelW = 0, pixelH = 0;            // the frame
    raster::IRect content;                 // the content area's pixels; nothing is drawn outside

    // A content area of w x h units fitted into a frame of pw x ph pixels.
    static ScreenView fit(double w, double h, int pw, int ph);
    Point toPixels(double x, double y) const { return {x * scale + offX, y * scale + offY}; }
    Point toContent(double px, double py) const { return {(px - offX) / scale, (py - offY) / scale}; }
    // A point of a window of ww x wh in its own units, over which the frame is stretched whole:
    // high-density windows have more pixels than units, and a window may not have the size asked.
    Point windowToContent(double wx, double wy, int ww, int wh) const {
        return toContent(wx * pixelW / ww, wy * pixelH / wh);
    }
};

}  // namespace eng
