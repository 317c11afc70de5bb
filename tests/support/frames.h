#pragma once
// Sets the frames of the two drawing back ends side by side: the rasteriser's and SDL's renderer
// with textures (SDL's software renderer standing in for a graphics card).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/engine.h"

namespace frames {

// A rectangle of screen pixels, half-open.
struct Region {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The pixels an object covers on screen, widened by `margin` pixels and kept on the screen.
inline Region regionOf(eng::Engine& e, const eng::Object& o, int margin = 0) {
    eng::Rect b = o.contentBounds();
    eng::Point a = e.screenView().toPixels(b.x, b.y), z = e.screenView().toPixels(b.right(), b.bottom());
    return {static_cast<int>(a.x) - margin, static_cast<int>(a.y) - margin, static_cast<int>(z.x) + margin, static_cast<int>(z.y) + margin};
}

struct Difference {
    double mean = 0;      // mean over the region of the largest channel difference, 0..255
    double farShare = 0;  // share of the region's pixels whose largest channel differs by more than `far`
};

inline Difference difference(const eng::FramePixels& a, const eng::FramePixels& b, Region r, int farLevels = 48) {
    r.x0 = std::max(0, r.x0);
    r.y0 = std::max(0, r.y0);
    r.x1 = std::min({r.x1, a.w, b.w});
    r.y1 = std::min({r.y1, a.h, b.h});
    Difference d;
    int64_t n = 0, far = 0;
    double sum = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            uint32_t p = a.at(x, y), q = b.at(x, y);
            int m = 0;
            for (int sh : {0, 8, 16}) m = std::max(m, std::abs(static_cast<int>((p >> sh) & 0xff) - static_cast<int>((q >> sh) & 0xff)));
            sum += m;
            far += m > farLevels;
            ++n;
        }
    if (n) {
        d.mean = sum / n;
        d.farShare = static_cast<double>(far) / n;
    }
    return d;
}

inline Region whole(const eng::FramePixels& f) { return {0, 0, f.w, f.h}; }

// At most 1 % of the region's pixels differ by more than 32 levels in any channel: what a player
// would see as the same picture.
inline void expectClose(const eng::FramePixels& a, const eng::FramePixels& b, Region r, const std::string& what) {
    ASSERT_GT(a.w, 0) << what;
    ASSERT_EQ(a.w, b.w) << what;
    ASSERT_EQ(a.h, b.h) << what;
    EXPECT_LE(difference(a, b, r, 32).farShare, 0.01) << what;
}

// Both back ends' pictures of the current frame, written to <build>/shots/ for a person to look at.
struct Pair {
    eng::FramePixels raster, textures;
};

inline Pair capture(eng::Engine& e, const std::string& name) {
    Pair p{e.capture(eng::Backend::Raster), e.capture(eng::Backend::Textures)};
    auto dir = std::filesystem::path(TARNVIK_BINARY_DIR) / "shots";
    eng::Engine::writePng(p.raster, dir / ("backends_" + name + "_raster.png"));
    eng::Engine::writePng(p.textures, dir / ("backends_" + name + "_textures.png"));
    return p;
}

// The two back ends agree: little difference over the whole frame and over the region that shows
// the feature under test.
inline void expectAgree(const Pair& p, Region r) {
    ASSERT_GT(p.raster.w, 0);
    ASSERT_EQ(p.raster.w, p.textures.w);
    ASSERT_EQ(p.raster.h, p.textures.h);
    Difference all = difference(p.raster, p.textures, whole(p.raster));
    EXPECT_LT(all.mean, 2.0) << "whole frame";
    EXPECT_LT(all.farShare, 0.003) << "whole frame";
    Difference here = difference(p.raster, p.textures, r);
    EXPECT_LT(here.mean, 3.0) << "region";
    EXPECT_LT(here.farShare, 0.01) << "region";
}

}  // namespace frames
