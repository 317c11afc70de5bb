/*
 * Picks the largest scale step that keeps the screen at least 320 x 480 units, and falls back to
 * continuous scaling on small screens.
 */
#include "app/content_area.h"

#include <algorithm>

namespace tarnvik {

ContentArea contentArea(double pw, double ph) {
    ContentArea r{pw, ph, 1, false};
    for (double s : kScaleSteps) {
        double cw = pw / s, ch = ph / s;
        // Stopping here relies on the steps rising. 1080 x 1920 passes at 3 with 360 x 640 and
        // fails at 4, where the short side is 270.
        if (cw < kReferenceShort || ch < kReferenceLong) break;
        r.shortSide = cw;
        r.longSide = ch;
        r.step = s;
    }
    // The larger ratio makes both sides reach the reference: 240 x 320 gives k = 1.5 and 360 x
    // 480.
    if (r.step < 2) {
        double k = std::max(kReferenceShort / pw, kReferenceLong / ph);
        r.shortSide = pw * k;
        r.longSide = ph * k;
        r.cover = true;
    }
    return r;
}

ContentArea contentAreaForScreen(double widthPx, double heightPx) {
    return contentArea(std::min(widthPx, heightPx), std::max(widthPx, heightPx));
}

}  // namespace tarnvik
