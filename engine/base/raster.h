#pragma once
// Our software rasteriser: premultiplied ARGB pictures composited onto an opaque frame.
//
// SDL's software blitters cost a few nanoseconds a pixel; a level scene overdraws a 1920x1080
// frame several times, so the frame is drawn here instead: pictures that show at a steady size are
// resampled once and then blitted row by row, skipping their transparent ends; only pictures that
// are turning or scaling go through the bilinear path.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng::raster {

// Pixel coordinates from content that may lie anywhere: a place far off every frame saturates to a
// far edge, and no place at all (NaN) to the far top left, so nothing overflows an int and such
// drawing comes out empty. The bound leaves room to add picture sizes and margins.
inline constexpr int kFarPixel = 1 << 28;
inline int pixelSaturated(double whole) {
    if (!(whole > -kFarPixel)) return -kFarPixel;
    if (!(whole < kFarPixel)) return kFarPixel;
    return static_cast<int>(whole);
}
inline int pixelFloor(double v) { return pixelSaturated(std::floor(v)); }
inline int pixelCeil(double v) { return pixelSaturated(std::ceil(v)); }
inline int pixelRound(double v) { return pixelSaturated(std::floor(v + 0.5)); }

// Premultiplied ARGB, one uint32 a pixel (A in the top byte).
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    // Per row, the first and one-past-last column that is not fully transparent.
    std::vector<int32_t> first, last;
    std::vector<uint8_t> solid;  // rows fully opaque between first and last
    bool opaque = false;  // every pixel fully opaque
    void measure();
    size_t bytes() const { return px.size() * 4; }
};

// Converts straight (non-premultiplied) ARGB pixels.
Picture fromStraightARGB(const uint32_t* pixels, int w, int h, int pitchPixels);
void premultiplyRow(const uint32_t* in, uint32_t* out, int n);

struct IRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    IRect intersect(const IRect& o) const;
    bool operator==(const IRect&) const = default;
};

struct Frame {
    uint32_t* px = nullptr;  // opaque ARGB
    int w = 0, h = 0, pitch = 0;  // pitch in pixels
    IRect clip;
};

// Straight colour 0..1 and an extra brightness factor (exposure above 0 makes it greater than 1).
struct Tint {
    float r = 1, g = 1, b = 1, a = 1;
    float bright = 1;
    bool plain() const { return r == 1 && g == 1 && b == 1 && a == 1 && bright == 1; }
    bool operator==(const Tint&) const = default;
};

// Screen = [a c tx; b d ty] * picture pixel (u, v), with (0, 0) the picture's top-left corner.
struct Xform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const Xform&) const = default;
};

void clear(Frame& f, uint32_t argb);
// Axis-aligned rectangle in pixels (edges rounded), straight colours, a vertical two-colour fill.
void fillRect(Frame& f, double x0, double y0, double x1, double y1, const float top[4], const float bottom[4]);
// A convex polygon (a turned rectangle, say) in one colour, or blending from the vertical gradient
// between gy0 (top colour) and gy1 (bottom colour).
void fillConvex(Frame& f, const double* xs, const double* ys, int n, const float top[4], const float bottom[4], double gy0, double gy1);
// A ring between radii r0 and r1 (r0 = 0: a disc), edges smoothed over one pixel.
void fillRing(Frame& f, double cx, double cy, double r0, double r1, const float rgba[4]);

// Pixel-aligned copy of a picture with its top-left corner at (x, y).
void blit(Frame& f, const Picture& p, int x, int y, const Tint& t);
// Any affine placement, sampled bilinearly.
void drawTransformed(Frame& f, const Picture& p, const Xform& m, const Tint& t);

// A resampled copy of w x h pixels, turned by `quarterTurns` clockwise quarter turns and mirrored
// (mirror applies before turning). Downscaling averages areas, so small copies stay smooth.
Picture resample(const Picture& p, int w, int h, int quarterTurns, bool mirrorX, bool mirrorY);
// A w x h copy, sampled bilinearly, of an sw x sh picture read one premultiplied row at a time, so
// that a large picture is never held whole beside its copy. For copies of at least half the size
// (resample() halves smaller ones first).
using RowSource = std::function<void(int y, uint32_t* out)>;
Picture scaleRows(int sw, int sh, const RowSource& row, int w, int h);

}  // namespace eng::raster
