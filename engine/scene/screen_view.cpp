/*
 * Fits the content area whole into the frame by taking the smaller of the two axis ratios.
 */
#include "engine/scene/screen_view.h"

#include <algorithm>
#include <cmath>

namespace eng {

ScreenView ScreenView::fit(double w, double h, int pw, int ph) {
    ScreenView v;
    v.pixelW = pw;
    v.pixelH = ph;
    v.scale = std::min(pw / w, ph / h);
    v.offX = (pw - w * v.scale) / 2;
    v.offY = (ph - h * v.scale) / 2;
    auto r = [](double x) { return static_cast<int>(std::floor(x + 0.5)); };
    // Halves round up: 100x100 units in 200x301 pixels give scale 2, offY 50.5 and rows 51 to 251.
    v.content = raster::IRect{r(v.offX), r(v.offY), r(v.offX + w * v.scale), r(v.offY + h * v.scale)}.intersect({0, 0, pw, ph});
    return v;
}

}  // namespace eng
