/*
 * Draws rectangles, convex shapes, rings and pictures into a frame of 32-bit ARGB pixels on the
 * CPU, and prepares the pictures. Pixels hold alpha in the top byte and colour premultiplied by
 * it; the blends count on that and on an opaque destination, which clear establishes. Shapes and
 * pictures are cut to the frame's clip, then blended row by row, mostly through overRow and
 * fillRow. Pictures made by fromStraightARGB, scaleRows or resample end with measure, whose row
 * spans blit depends on; drawTransformed reads the pixels alone.
 */
#include "engine/base/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::raster {

namespace {

inline uint32_t div255x2(uint32_t x) {
    // Two 16-bit lanes (0x00XX00YY products) divided by 255, rounded.
    x += 0x00800080u;
    // Adding x / 256 to x before the final shift turns a division by 256 into one by 255. For 200
    // * 128 = 25600: 25728 + 100 = 25828, and 25828 >> 8 = 100. A lane peaks at 65025 + 128 + 254
    // = 65407, so nothing carries into its neighbour.
    x += (x >> 8) & 0x00ff00ffu;
    return (x >> 8) & 0x00ff00ffu;
}

// Premultiplied source over an opaque destination. Branch-free, so row loops vectorise; exact at
// both ends (alpha 255 gives the source, alpha 0 the destination).
inline uint32_t over(uint32_t s, uint32_t d) {
    // No channel can overflow into the next: a premultiplied channel is at most its alpha, and the
    // destination's share at most 255 - alpha. The result stays opaque, as 0x80800000 over
    // 0xff0000ff shows: ia is 127 and the sum 0xff80007f.
    uint32_t ia = 255 - (s >> 24);
    uint32_t rb = div255x2((d & 0x00ff00ffu) * ia);
    uint32_t ag = div255x2(((d >> 8) & 0x00ff00ffu) * ia);
    return s + (rb | (ag << 8));
}

// Takes straight colour from 0 to 1 and multiplies it by alpha. Colour is capped at alpha to keep
// the pixel valid for over: r = 1.5 with a = 0.5 would give 191, and is held to 128.
inline uint32_t premul(float r, float g, float b, float a) {
    auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    uint32_t A = c(a);
    uint32_t R = std::min(A, c(r * a)), G = std::min(A, c(g * a)), B = std::min(A, c(b * a));
    return (A << 24) | (R << 16) | (G << 8) | B;
}

// Tint factors in 1/256ths (256 = unchanged) on premultiplied channels.
struct TintK {
    // The colour factors already include the tint's alpha, since premultiplied colour must fade
    // along with its alpha.
    uint32_t r, g, b, a;
    uint32_t bright;  // in 1/256ths, >= 256 when brightening
    bool plain;
};

TintK tintK(const Tint& t) {
    // 256 rather than 255 stands for 1, so that (v * 256) >> 8 gives v back unchanged. A bright
    // below 1 counts as 1: it cannot darken.
    auto k = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); };
    TintK o{k(t.r * t.a), k(t.g * t.a), k(t.b * t.a), k(t.a), static_cast<uint32_t>(std::max(1.0f, t.bright) * 256.0f + 0.5f), t.plain()};
    return o;
}

inline uint32_t tinted(uint32_t s, const TintK& k) {
    uint32_t a = s >> 24;
    if (a == 0) return 0;
    uint32_t r = (s >> 16) & 0xff, g = (s >> 8) & 0xff, b = s & 0xff;
    // Brightening comes before the tint and stops at the pixel's alpha, which keeps it
    // premultiplied. For 0x80402010 with bright 3, red 64 would become 192 and is held to 128,
    // while green goes from 32 to 96.
    if (k.bright > 256) {
        r = std::min(a, (r * k.bright) >> 8);
        g = std::min(a, (g * k.bright) >> 8);
        b = std::min(a, (b * k.bright) >> 8);
    }
    r = (r * k.r) >> 8;
    g = (g * k.g) >> 8;
    b = (b * k.b) >> 8;
    a = (a * k.a) >> 8;
    // A tint colour above 1 can leave a channel larger than the faded alpha, hence the caps.
    return (a << 24) | (std::min(r, a) << 16) | (std::min(g, a) << 8) | std::min(b, a);
}

// Row kernels. SSE2 is part of every x86-64 CPU; four pixels at a time in 16-bit lanes.
#if defined(__SSE2__)
inline __m128i div255(__m128i x) {
    // The rounding of div255x2 on eight lanes, so vector and scalar pixels agree. The shifts must
    // be the logical ones, as lanes go above 32767.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    x = _mm_add_epi16(x, _mm_srli_epi16(x, 8));
    return _mm_srli_epi16(x, 8);
}
inline __m128i alphaLanes(__m128i s16) {
    // Copies word 3 of each pixel, its alpha, over that pixel's four words. In memory the bytes
    // run blue, green, red, alpha.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
}
inline __m128i over16(__m128i s16, __m128i d16) {
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), alphaLanes(s16));
    // Keeping the low 16 bits of the product loses nothing: 255 * 255 = 65025 fits.
    return _mm_add_epi16(s16, div255(_mm_mullo_epi16(d16, ia)));
}
#endif

// dst = src over dst, or, with a tint, (src * tint) over dst.
void overRow(uint32_t* dst, const uint32_t* src, int n, const TintK* k) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i z = _mm_setzero_si128();
    __m128i k16 = _mm_set1_epi16(256);
    // Arguments run from the highest lane down, which matches blue, green, red, alpha from the
    // lowest up. A factor of 256 times 255 is 65280 and still fits a lane. The bright factor is
    // not applied in the vector loop, so callers with a brightening tint blend pixel by pixel
    // instead.
    if (k) k16 = _mm_set_epi16(short(k->a), short(k->r), short(k->g), short(k->b), short(k->a), short(k->r), short(k->g), short(k->b));
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i slo = _mm_unpacklo_epi8(s, z), shi = _mm_unpackhi_epi8(s, z);
        if (k) {
            slo = _mm_srli_epi16(_mm_mullo_epi16(slo, k16), 8);
            shi = _mm_srli_epi16(_mm_mullo_epi16(shi, k16), 8);
        }
        __m128i lo = over16(slo, _mm_unpacklo_epi8(d, z)), hi = over16(shi, _mm_unpackhi_epi8(d, z));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // Finishes the up to three pixels left over, or the whole row without SSE2.
    for (; i < n; ++i) dst[i] = over(k ? tinted(src[i], *k) : src[i], dst[i]);
}

// Blends one premultiplied colour over n pixels. The colour's lanes and the inverse of its alpha
// are the same for the whole row, so they are worked out once before the loop.
void fillRow(uint32_t* dst, uint32_t color, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i z = _mm_setzero_si128();
    __m128i c = _mm_set1_epi32(static_cast<int>(color));
    __m128i c16 = _mm_unpacklo_epi8(c, z);
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), alphaLanes(c16));
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = _mm_add_epi16(c16, div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, z), ia)));
        __m128i hi = _mm_add_epi16(c16, div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, z), ia)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) dst[i] = over(color, dst[i]);
}

}  // namespace

IRect IRect::intersect(const IRect& o) const {
    // Rectangles that do not overlap give an inverted or zero-sized result: columns 0..4 against
    // 6..9 yield x0 = 6, x1 = 4. Callers test for empty before they loop.
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// Records for each row where its visible pixels begin and end, and whether that span is opaque
// throughout. It must run again after px or the size changes, or blit would skip or copy the wrong
// pixels.
void Picture::measure() {
    first.assign(static_cast<size_t>(h), 0);
    last.assign(static_cast<size_t>(h), 0);
    solid.assign(static_cast<size_t>(h), 0);
    opaque = w > 0 && h > 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = px.data() + static_cast<size_t>(y) * w;
        int f = 0, l = w;
        while (f < w && (row[f] >> 24) == 0) ++f;
        while (l > f && (row[l - 1] >> 24) == 0) --l;
        first[y] = f;
        last[y] = l;
        // A fully transparent row ends with first = last = w and is not solid, so blit passes over
        // it. Alphas 0, 255, 255, 0 give first 1, last 3 and a solid row, but the picture as a
        // whole is then not opaque.
        bool full = l > f;
        for (int x = f; x < l && full; ++x) full = (row[x] >> 24) == 255;
        solid[y] = full ? 1 : 0;
        if (!full || f != 0 || l != w) opaque = false;
    }
}

void premultiplyRow(const uint32_t* in, uint32_t* out, int n) {
    for (int x = 0; x < n; ++x) {
        uint32_t s = in[x], a = s >> 24;
        if (a == 255) {
            out[x] = s;
        } else if (a == 0) {
            out[x] = 0;
        } else {
            // Red and blue share one multiplication, green takes another, and alpha itself is kept
            // as it was. 0x80ff0000 becomes 0x80800000.
            uint32_t rb = div255x2((s & 0x00ff00ffu) * a);
            uint32_t g = div255x2(((s >> 8) & 0xffu) * a);
            out[x] = (a << 24) | rb | (g << 8);
        }
    }
}

// The pitch counts pixels, not bytes, and may exceed w where source rows are padded; the copy is
// packed to w pixels a row.
Picture fromStraightARGB(const uint32_t* pixels, int w, int h, int pitchPixels) {
    Picture p;
    p.w = w;
    p.h = h;
    p.px.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) premultiplyRow(pixels + static_cast<size_t>(y) * pitchPixels, p.px.data() + static_cast<size_t>(y) * w, w);
    p.measure();
    return p;
}

void clear(Frame& f, uint32_t argb) {
    // Alpha is forced to 255 because the blends take the destination for opaque. This covers the
    // whole frame and ignores the clip.
    for (int y = 0; y < f.h; ++y) std::fill_n(f.px + static_cast<size_t>(y) * f.pitch, f.w, argb | 0xff000000u);
}

void fillRect(Frame& f, double x0, double y0, double x1, double y1, const float top[4], const float bottom[4]) {
    // Corners may come in any order. The unclipped r is kept beside c so that a gradient runs over
    // the whole rectangle and does not shift when part of it is clipped away.
    IRect r{pixelRound(std::min(x0, x1)), pixelRound(std::min(y0, y1)), pixelRound(std::max(x0, x1)), pixelRound(std::max(y0, y1))};
    IRect c = r.intersect(f.clip);
    if (c.empty()) return;
    bool gradient = std::memcmp(top, bottom, sizeof(float) * 4) != 0;
    uint32_t color = premul(top[0], top[1], top[2], top[3]);
    double span = std::max(1, r.y1 - r.y0);
    for (int y = c.y0; y < c.y1; ++y) {
        if (gradient) {
            // Sampled at the row's centre: a rectangle four rows high takes t = 0.125, 0.375,
            // 0.625 and 0.875, so neither end colour appears pure.
            float t = static_cast<float>((y + 0.5 - r.y0) / span);
            color = premul(top[0] + (bottom[0] - top[0]) * t, top[1] + (bottom[1] - top[1]) * t, top[2] + (bottom[2] - top[2]) * t,
                           top[3] + (bottom[3] - top[3]) * t);
        }
        uint32_t* row = f.px + static_cast<size_t>(y) * f.pitch;
        uint32_t sa = color >> 24;
        if (sa == 0) continue;
        // An opaque colour hides what lies beneath, so the row is filled without blending.
        if (sa == 255) {
            std::fill(row + c.x0, row + c.x1, color);
            continue;
        }
        fillRow(row + c.x0, color, c.x1 - c.x0);
    }
}

// For each row, finds where the outline crosses the row's centre and fills between the leftmost
// and rightmost crossings. This is why the shape must be convex: a notch would be filled over. The
// points may run either way round.
void fillConvex(Frame& f, const double* xs, const double* ys, int n, const float top[4], const float bottom[4], double gy0, double gy1) {
    if (n < 3) return;
    double minY = ys[0], maxY = ys[0];
    for (int i = 1; i < n; ++i) {
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    int ya = std::max(f.clip.y0, pixelRound(minY)), yb = std::min(f.clip.y1, pixelRound(maxY));
    bool gradient = std::memcmp(top, bottom, sizeof(float) * 4) != 0;
    double gspan = std::max(1e-9, gy1 - gy0);
    for (int y = ya; y < yb; ++y) {
        double cy = y + 0.5;
        double left = 1e18, right = -1e18;
        for (int i = 0; i < n; ++i) {
            int j = (i + 1) % n;
            double y0 = ys[i], y1 = ys[j];
            // An edge includes its upper end and leaves out its lower one, so adjoining edges
            // share no row. Level edges are skipped, which also avoids dividing by zero below.
            if ((cy < std::min(y0, y1)) || (cy >= std::max(y0, y1)) || y0 == y1) continue;
            double x = xs[i] + (cy - y0) * (xs[j] - xs[i]) / (y1 - y0);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // Still at the starting values when no edge crosses this row.
        if (right < left) continue;
        int x0 = std::max(f.clip.x0, pixelRound(left)), x1 = std::min(f.clip.x1, pixelRound(right));
        if (x1 <= x0) continue;
        // The gradient runs over gy0..gy1 as given by the caller, not over the shape's own height;
        // rows outside that range take the nearer end colour.
        float t = gradient ? static_cast<float>(std::clamp((cy - gy0) / gspan, 0.0, 1.0)) : 0.0f;
        uint32_t color = premul(top[0] + (bottom[0] - top[0]) * t, top[1] + (bottom[1] - top[1]) * t, top[2] + (bottom[2] - top[2]) * t,
                                top[3] + (bottom[3] - top[3]) * t);
        fillRow(f.px + static_cast<size_t>(y) * f.pitch + x0, color, x1 - x0);
    }
}

void fillRing(Frame& f, double cx, double cy, double r0, double r1, const float rgba[4]) {
    int ya = std::max(f.clip.y0, pixelFloor(cy - r1 - 1)), yb = std::min(f.clip.y1, pixelCeil(cy + r1 + 1));
    int xa = std::max(f.clip.x0, pixelFloor(cx - r1 - 1)), xb = std::min(f.clip.x1, pixelCeil(cx + r1 + 1));
    for (int y = ya; y < yb; ++y) {
        uint32_t* row = f.px + static_cast<size_t>(y) * f.pitch;
        double dy = y + 0.5 - cy;
        for (int x = xa; x < xb; ++x) {
            double dx = x + 0.5 - cx;
            double dist = std::sqrt(dx * dx + dy * dy);
            // The edge fades over one pixel centred on the radius: cover is 1 at r1 - 0.5, one
            // half at r1 and 0 at r1 + 0.5.
            double cover = std::clamp(r1 - dist + 0.5, 0.0, 1.0);
            // Skipped for a full disc: with r0 = 0 it would halve the cover at the very centre.
            if (r0 > 0) cover *= std::clamp(dist - r0 + 0.5, 0.0, 1.0);
            if (cover <= 0) continue;
            row[x] = over(premul(rgba[0], rgba[1], rgba[2], static_cast<float>(rgba[3] * cover)), row[x]);
        }
    }
}

// Draws at whole-pixel positions without scaling. Each row is narrowed to its visible span and
// then takes the cheapest way that gives the right pixels: a plain copy, a blend, a tinted blend,
// or a brightened one.
void blit(Frame& f, const Picture& p, int x, int y, const Tint& t) {
    IRect c = IRect{x, y, x + p.w, y + p.h}.intersect(f.clip);
    if (c.empty()) return;
    TintK k = tintK(t);
    for (int sy = c.y0 - y; sy < c.y1 - y; ++sy) {
        // The span and the loop count in picture columns, so the clip is shifted by -x. With x =
        // -3 and a clip from 0, drawing begins no earlier than column 3.
        int from = std::max(p.first[sy], c.x0 - x), to = std::min(p.last[sy], c.x1 - x);
        if (to <= from) continue;
        const uint32_t* src = p.px.data() + static_cast<size_t>(sy) * p.w;
        uint32_t* dst = f.px + static_cast<size_t>(sy + y) * f.pitch + x;
        if (k.plain && p.solid[sy]) {
            std::memcpy(dst + from, src + from, static_cast<size_t>(to - from) * 4);
        } else if (k.plain) {
            overRow(dst + from, src + from, to - from, nullptr);
        } else if (k.bright <= 256) {
            overRow(dst + from, src + from, to - from, &k);
        } else {
            for (int i = from; i < to; ++i) dst[i] = over(tinted(src[i], k), dst[i]);
        }
    }
}

namespace {

// Each channel of two premultiplied pixels blended with an 8-bit weight, rounded down.
inline uint32_t lerpPixel(uint32_t a, uint32_t b, uint32_t w) {
    // Red and blue are blended in one word, alpha and green in the next. The weights add up to
    // 256, so a lane reaches 65280 at most. A weight of 256 is allowed and gives b exactly.
    // Channels 100 and 200 with w = 64 give (19200 + 12800) >> 8 = 125.
    uint32_t rb = (((a & 0x00ff00ffu) * (256 - w) + (b & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    uint32_t ag = ((((a >> 8) & 0x00ff00ffu) * (256 - w) + ((b >> 8) & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    return rb | (ag << 8);
}

// Bilinear blend of four premultiplied pixels with 8-bit weights: across, then down.
inline uint32_t bilerp(uint32_t s00, uint32_t s10, uint32_t s01, uint32_t s11, uint32_t wx, uint32_t wy) {
    return lerpPixel(lerpPixel(s00, s10, wx), lerpPixel(s01, s11, wx), wy);
}

}  // namespace

void drawTransformed(Frame& f, const Picture& p, const Xform& m, const Tint& t) {
    double det = m.a * m.d - m.b * m.c;
    // A matrix that flattens the picture to a line or a point has no inverse, and nothing is
    // drawn.
    if (std::abs(det) < 1e-12 || p.w == 0 || p.h == 0) return;
    // Inverse: picture = inv * (screen - t).
    double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    // The picture's four corners on screen: (px, py) lands at (a * px + c * py + tx, b * px + d *
    // py + ty).
    double cx[4] = {m.tx, m.tx + m.a * p.w, m.tx + m.c * p.h, m.tx + m.a * p.w + m.c * p.h};
    double cy[4] = {m.ty, m.ty + m.b * p.w, m.ty + m.d * p.h, m.ty + m.b * p.w + m.d * p.h};
    // The margin leaves room for the soft edge, where samples blend with the transparent
    // surroundings.
    IRect box{pixelFloor(*std::min_element(cx, cx + 4)) - 1, pixelFloor(*std::min_element(cy, cy + 4)) - 1,
              pixelCeil(*std::max_element(cx, cx + 4)) + 1, pixelCeil(*std::max_element(cy, cy + 4)) + 1};
    IRect c = box.intersect(f.clip);
    if (c.empty()) return;
    TintK k = tintK(t);
    constexpr int kRun = 256;
    uint32_t buffer[kRun];
    // Fixed point 16.16 for the sample position; the source is addressed with pixel centres.
    constexpr double one = 65536.0;
    const int64_t W = p.w, H = p.h;
    // How far the sample moves in the picture for one screen column, in 65536ths of a pixel: at
    // double size ia is 0.5 and dus is 32768.
    const int64_t dus = static_cast<int64_t>(std::llround(ia * one)), dvs = static_cast<int64_t>(std::llround(ib * one));
    auto fetch = [&](int64_t x, int64_t y) -> uint32_t {
        // Transparent outside the picture, which is what makes its borders fade out smoothly.
        if (x < 0 || y < 0 || x >= W || y >= H) return 0;
        return p.px[static_cast<size_t>(y * W + x)];
    };
    for (int y = c.y0; y < c.y1; ++y) {
        double sy = y + 0.5 - m.ty;
        // The + 0.5 takes the screen pixel's centre, the - 0.5 makes whole numbers fall on picture
        // pixel centres. At double size with no offset, screen column 0 samples u = -0.25: a
        // quarter transparent, three quarters column 0.
        double u0 = ia * (c.x0 + 0.5 - m.tx) + ic * sy - 0.5, v0 = ib * (c.x0 + 0.5 - m.tx) + id * sy - 0.5;
        // Columns whose sample lies within one pixel of the picture (outside of that it is empty).
        double lo = c.x0, hi = c.x1;
        auto limit = [&](double start, double step, double maxV) {
            // The coordinate hardly changes along the row, so the row is either wholly in reach or
            // emptied; dividing by the step would blow up.
            if (std::abs(step) < 1e-12) {
                if (start <= -1 || start >= maxV) hi = lo;
                return;
            }
            double a = c.x0 + (-1 - start) / step, b = c.x0 + (maxV - start) / step;
            // A negative step, from a mirrored or turned picture, meets the far side first.
            if (a > b) std::swap(a, b);
            lo = std::max(lo, std::floor(a));
            // Rounded outwards, since a column too many only samples transparent pixels while one
            // too few would cut the edge.
            hi = std::min(hi, std::ceil(b) + 1);
        };
        limit(u0, ia, static_cast<double>(W));
        limit(v0, ib, static_cast<double>(H));
        int xa = static_cast<int>(lo), xb = static_cast<int>(hi);
        if (xb <= xa) continue;
        // Each row starts again from the exact position, so the rounding of dus and dvs adds up
        // along one row only: at most about 0.015 of a pixel after 2000 columns.
        int64_t u = static_cast<int64_t>(std::llround((u0 + ia * (xa - c.x0)) * one));
        int64_t v = static_cast<int64_t>(std::llround((v0 + ib * (xa - c.x0)) * one));
        uint32_t* row = f.px + static_cast<size_t>(y) * f.pitch;
        // A run at a time through a buffer on the stack, so that drawing takes no memory (a band's
        // thread could not say it ran out). Runs of a multiple of four pixels keep every pixel on
        // the path a whole row would take.
        for (int x0 = xa; x0 < xb; x0 += kRun) {
            // u and v are not reset here; they run on from one run to the next.
            const int n = std::min(kRun, xb - x0);
            for (int i = 0; i < n; ++i, u += dus, v += dvs) {
                // The shift rounds down for negative positions too: -0.25 is -16384, which gives
                // column -1 and weight 192, three quarters of the way to column 0.
                int64_t ui = u >> 16, vi = v >> 16;
                uint32_t wx = static_cast<uint32_t>((u >> 8) & 0xff), wy = static_cast<uint32_t>((v >> 8) & 0xff);
                uint32_t s;
                // Reads the four neighbours directly when they all lie inside; otherwise each one
                // goes through the bounds check of fetch.
                if (ui >= 0 && vi >= 0 && ui + 1 < W && vi + 1 < H) {
                    const uint32_t* q = p.px.data() + static_cast<size_t>(vi * W + ui);
                    s = bilerp(q[0], q[1], q[W], q[W + 1], wx, wy);
                } else {
                    s = bilerp(fetch(ui, vi), fetch(ui + 1, vi), fetch(ui, vi + 1), fetch(ui + 1, vi + 1), wx, wy);
                }
                buffer[i] = s;
            }
            if (k.plain) overRow(row + x0, buffer, n, nullptr);
            else if (k.bright <= 256) overRow(row + x0, buffer, n, &k);
            else
                for (int i = 0; i < n; ++i) row[x0 + i] = over(tinted(buffer[i], k), row[x0 + i]);
        }
    }
}

namespace {

// Mirrors first, then turns clockwise by quarters. The result is not measured; resample does that
// once its last step is done.
Picture orient(const Picture& p, int turns, bool mx, bool my) {
    // Brings negative turns into 0..3: -1 becomes 3.
    turns = ((turns % 4) + 4) % 4;
    Picture o;
    bool swap = turns % 2 == 1;
    o.w = swap ? p.h : p.w;
    o.h = swap ? p.w : p.h;
    o.px.resize(p.px.size());
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            int sx = mx ? p.w - 1 - x : x, sy = my ? p.h - 1 - y : y;
            int dx = sx, dy = sy;
            // Clockwise on screen (y down): (x, y) -> (h - 1 - y, x).
            switch (turns) {
                // In a picture 3 wide and 2 high, the top left pixel (0, 0) goes to (1, 0), the
                // top right of the 2 by 3 result.
                case 1: dx = p.h - 1 - sy; dy = sx; break;
                case 2: dx = p.w - 1 - sx; dy = p.h - 1 - sy; break;
                case 3: dx = sy; dy = p.w - 1 - sx; break;
                default: break;
            }
            o.px[static_cast<size_t>(dy) * o.w + dx] = p.px[static_cast<size_t>(y) * p.w + x];
        }
    }
    return o;
}

Picture halveX(const Picture& p) {
    Picture o;
    // An odd width loses its last column: 5 becomes 2, made from columns 0 to 3. A width of 1
    // stays 1, its column averaged with itself.
    o.w = std::max(1, p.w / 2);
    o.h = p.h;
    o.px.resize(static_cast<size_t>(o.w) * o.h);
    for (int y = 0; y < o.h; ++y)
        for (int x = 0; x < o.w; ++x) {
            uint32_t a = p.px[static_cast<size_t>(y) * p.w + 2 * x], b = p.px[static_cast<size_t>(y) * p.w + std::min(2 * x + 1, p.w - 1)];
            // The added 1 in each lane rounds halves up: 10 and 13 give 12. Averaging
            // premultiplied pixels keeps the hidden colour of transparent ones from bleeding in.
            uint32_t rb = (((a & 0x00ff00ffu) + (b & 0x00ff00ffu) + 0x00010001u) >> 1) & 0x00ff00ffu;
            uint32_t ag = ((((a >> 8) & 0x00ff00ffu) + ((b >> 8) & 0x00ff00ffu) + 0x00010001u) >> 1) & 0x00ff00ffu;
            o.px[static_cast<size_t>(y) * o.w + x] = rb | (ag << 8);
        }
    return o;
}

Picture halveY(const Picture& p) {
    Picture o;
    o.w = p.w;
    o.h = std::max(1, p.h / 2);
    o.px.resize(static_cast<size_t>(o.w) * o.h);
    for (int y = 0; y < o.h; ++y)
        for (int x = 0; x < o.w; ++x) {
            // The limit on the second row matters only for a height of 1, where the row is paired
            // with itself.
            uint32_t a = p.px[static_cast<size_t>(2 * y) * p.w + x], b = p.px[static_cast<size_t>(std::min(2 * y + 1, p.h - 1)) * p.w + x];
            uint32_t rb = (((a & 0x00ff00ffu) + (b & 0x00ff00ffu) + 0x00010001u) >> 1) & 0x00ff00ffu;
            uint32_t ag = ((((a >> 8) & 0x00ff00ffu) + ((b >> 8) & 0x00ff00ffu) + 0x00010001u) >> 1) & 0x00ff00ffu;
            o.px[static_cast<size_t>(y) * o.w + x] = rb | (ag << 8);
        }
    return o;
}

}  // namespace

namespace {

// One source row blended across: each output column between the two source pixels it samples
// (the second transparent past the row's end), as bilerp's first step does.
void lerpAcross(const uint32_t* src, const int* col, const uint32_t* weight, uint32_t* out, int w) {
    // Both loops read src[col + 1] whatever the weight, so src needs one pixel beyond its last
    // column.
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 2 <= w; x += 2) {
        // The two pixels each output pixel samples, side by side in 16-bit lanes, times (256 - w, w).
        auto weighted = [&](int i) {
            const __m128i pair = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + col[i])), zero);
            // The left pixel's four lanes get 256 - weight, the right pixel's four get weight.
            const __m128i wt = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - weight[i])), _mm_set1_epi16(static_cast<short>(weight[i])));
            return _mm_mullo_epi16(pair, wt);
        };
        const __m128i m0 = weighted(x), m1 = weighted(x + 1);
        // Left plus right fits 16 bits: the weights add up to 256.
        const __m128i sum = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1)), 8);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(sum, sum));
    }
#endif
    for (; x < w; ++x) out[x] = lerpPixel(src[col[x]], src[col[x] + 1], weight[x]);
}

// Two blended rows blended down with one weight, as bilerp's second step does.
void lerpDown(const uint32_t* a, const uint32_t* b, uint32_t wy, uint32_t* out, int w) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Same sums and the same rounding down as lerpPixel, so a pixel does not depend on which loop
    // handles it.
    const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - wy)), wb = _mm_set1_epi16(static_cast<short>(wy));
    for (; x + 4 <= w; x += 4) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const __m128i lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa), _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb)), 8);
        const __m128i hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa), _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < w; ++x) out[x] = lerpPixel(a[x], b[x], wy);
}

}  // namespace

// Scales a picture that is handed over one row at a time, so the source need not be in memory
// whole. sw and sh must be at least 1, or the clamps below get an upper bound under their lower
// one. Strong reductions pass over source rows: 10 rows to 2 sample only rows 2, 3, 7 and 8, which
// is why resample halves first.
Picture scaleRows(int sw, int sh, const RowSource& row, int w, int h) {
    Picture o;
    o.w = w = std::max(1, w);
    o.h = h = std::max(1, h);
    o.px.resize(static_cast<size_t>(w) * h);
    const double sx = static_cast<double>(sw) / w, sy = static_cast<double>(sh) / h;
    // Every row samples the same columns: worked out once.
    std::vector<int> col(static_cast<size_t>(w));
    std::vector<uint32_t> colWeight(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        // Clamping to the outermost pixel centres keeps the borders from fading: the last column
        // is reached only with weight 0 towards the transparent pixel after it. Two columns scaled
        // to four sample 0, 0.25, 0.75 and 1, so col is 0, 0, 0, 1 and the weights are 0, 64, 192,
        // 0.
        double u = std::clamp((x + 0.5) * sx - 0.5, 0.0, sw - 1.0);
        col[x] = static_cast<int>(std::floor(u));
        colWeight[x] = static_cast<uint32_t>((u - col[x]) * 256 + 0.5);
    }
    // A source row read, with one transparent pixel past its end (what the last column blends
    // towards), and the two source rows the current output row samples between, blended across:
    // each source row is read and blended once, since v only grows. Blending across first and
    // then down gives bilerp's pixels exactly.
    std::vector<uint32_t> source(static_cast<size_t>(sw) + 1, 0);
    std::vector<uint32_t> across[2] = {std::vector<uint32_t>(static_cast<size_t>(w)), std::vector<uint32_t>(static_cast<size_t>(w))};
    const std::vector<uint32_t> transparent(static_cast<size_t>(w), 0);
    int held[2] = {-1, -1};
    auto fetch = [&](int y) -> const uint32_t* {
        if (y >= sh) return transparent.data();  // beyond the last row
        for (int k = 0; k < 2; ++k)
            if (held[k] == y) return across[k].data();
        // Replaces the lower-numbered row, which will not be asked for again. The buffers keep
        // their size, so a pointer to the other row stays valid.
        int k = held[0] < held[1] ? 0 : 1;
        row(y, source.data());
        source[static_cast<size_t>(sw)] = 0;
        lerpAcross(source.data(), col.data(), colWeight.data(), across[k].data(), w);
        held[k] = y;
        return across[k].data();
    };
    for (int y = 0; y < h; ++y) {
        double v = std::clamp((y + 0.5) * sy - 0.5, 0.0, sh - 1.0);
        int y0 = static_cast<int>(std::floor(v));
        // Rounding can give 256, which lerpDown takes as the lower row alone.
        uint32_t wy = static_cast<uint32_t>((v - y0) * 256 + 0.5);
        const uint32_t* a = fetch(y0);
        const uint32_t* b = fetch(y0 + 1);  // evicts the older row, never y0's
        lerpDown(a, b, wy, o.px.data() + static_cast<size_t>(y) * w, w);
    }
    o.measure();
    return o;
}

// Turns and mirrors first, halves while a side is at least twice its target, and leaves the
// remainder to scaleRows. w and h are the size after turning. From 100 by 40 to 20 by 20, the
// width goes 100, 50, 25, the height 40, 20, and the last step blends 25 columns into 20.
Picture resample(const Picture& p, int w, int h, int quarterTurns, bool mirrorX, bool mirrorY) {
    // With a target of 0 the halving loops below would not end, as a side of 1 is not halved
    // further.
    w = std::max(1, w);
    h = std::max(1, h);
    // Hold the intermediate pictures that src points to, so they must outlive it. Each halving
    // builds its result in full before it replaces the picture it read from.
    Picture turned, halved;
    const Picture* src = &p;
    if (quarterTurns % 4 != 0 || mirrorX || mirrorY) src = &(turned = orient(p, quarterTurns, mirrorX, mirrorY));
    while (src->w >= 2 * w) src = &(halved = halveX(*src));
    while (src->h >= 2 * h) src = &(halved = halveY(*src));
    if (src->w == w && src->h == h) {
        // The caller's picture is copied; an intermediate one is local to this call and can be
        // moved out.
        Picture out = src == &p ? p : std::move(*const_cast<Picture*>(src));
        out.measure();
        return out;
    }
    const Picture& s = *src;
    return scaleRows(s.w, s.h, [&](int y, uint32_t* out) { std::copy_n(s.px.data() + static_cast<size_t>(y) * s.w, s.w, out); }, w, h);
}

}  // namespace eng::raster
