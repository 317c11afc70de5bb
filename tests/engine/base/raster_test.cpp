#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/raster.h"

using namespace eng::raster;

namespace {

Picture picture(int w, int h, std::initializer_list<uint32_t> px) {
    Picture p;
    p.w = w;
    p.h = h;
    p.px = px;
    p.measure();
    return p;
}

struct Canvas {
    std::vector<uint32_t> px;
    Frame f;
    Canvas(int w, int h, uint32_t fill = 0xff000000u) : px(static_cast<size_t>(w) * h, fill) { f = Frame{px.data(), w, h, w, {0, 0, w, h}}; }
    uint32_t at(int x, int y = 0) const { return px[static_cast<size_t>(y) * f.w + x]; }
};

TEST(Raster, OverIsExactAtBothEndsAndBlendsBetween) {
    Canvas c(12, 1, 0xff204060u);
    // Premultiplied: opaque red, fully transparent, half-transparent white (0x80 each channel).
    auto p = picture(12, 1, {0xffff0000u, 0, 0x80808080u, 0, 0xffff0000u, 0, 0x80808080u, 0, 0xffff0000u, 0, 0x80808080u, 0});
    blit(c.f, p, 0, 0, Tint{});
    EXPECT_EQ(0xffff0000u, c.at(0));
    EXPECT_EQ(0xff204060u, c.at(1));
    uint32_t mid = c.at(2);
    EXPECT_NEAR(0x80 + 0x20 * 127 / 255, static_cast<int>((mid >> 16) & 0xff), 1);
    EXPECT_NEAR(0x80 + 0x60 * 127 / 255, static_cast<int>(mid & 0xff), 1);
    EXPECT_EQ(0xffu, mid >> 24) << "the frame stays opaque";
    EXPECT_EQ(c.at(2), c.at(6)) << "vector and scalar tails agree";
    EXPECT_EQ(c.at(2), c.at(10));
}

TEST(Raster, QuarterTurnsAreClockwiseAndMirrorsComeFirst) {
    // 2 wide, 1 high: A B
    const uint32_t A = 0xff0000ffu, B = 0xff00ff00u;
    auto p = picture(2, 1, {A, B});
    auto t1 = resample(p, 1, 2, 1, false, false);  // clockwise: A on top, B below
    EXPECT_EQ(A, t1.px[0]);
    EXPECT_EQ(B, t1.px[1]);
    auto t3 = resample(p, 1, 2, 3, false, false);
    EXPECT_EQ(B, t3.px[0]);
    auto m = resample(p, 2, 1, 0, true, false);
    EXPECT_EQ(B, m.px[0]);
    auto t2 = resample(p, 2, 1, 2, false, false);
    EXPECT_EQ(B, t2.px[0]);
}

TEST(Raster, TransformedMatchesBlitForAPlainPlacement) {
    Picture p;
    p.w = p.h = 16;
    for (int i = 0; i < 256; ++i) p.px.push_back(0xff000000u | static_cast<uint32_t>(i * 0x010203));
    p.measure();
    Canvas a(32, 32), b(32, 32);
    blit(a.f, p, 5, 7, Tint{});
    drawTransformed(b.f, p, Xform{1, 0, 0, 1, 5, 7}, Tint{});
    for (int y = 8; y < 22; ++y)
        for (int x = 6; x < 20; ++x) EXPECT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
}

TEST(Raster, DownscaleAveragesAreas) {
    // A 4 x 4 checkerboard of black and white averages to mid grey at 1 x 1.
    Picture p;
    p.w = p.h = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) p.px.push_back((x + y) % 2 ? 0xffffffffu : 0xff000000u);
    p.measure();
    auto s = resample(p, 1, 1, 0, false, false);
    EXPECT_NEAR(128, static_cast<int>(s.px[0] & 0xff), 2);
}

TEST(Raster, FillRespectsClipAndBlendsOnce) {
    Canvas c(8, 8, 0xff000000u);
    c.f.clip = {2, 2, 6, 6};
    float white[4] = {1, 1, 1, 0.5f};
    fillRect(c.f, 0, 0, 8, 8, white, white);
    EXPECT_EQ(0xff000000u, c.at(1, 1));
    EXPECT_NEAR(128, static_cast<int>(c.at(3, 3) & 0xff), 1);
    EXPECT_EQ(c.at(2, 2), c.at(5, 5));
}

TEST(Raster, SpansSkipTransparentEnds) {
    auto p = picture(4, 2, {0, 0xff111111u, 0xff222222u, 0, 0, 0, 0, 0});
    EXPECT_EQ(1, p.first[0]);
    EXPECT_EQ(3, p.last[0]);
    EXPECT_TRUE(p.solid[0]);
    EXPECT_GE(p.first[1], p.last[1]);
    EXPECT_FALSE(p.opaque);
}

}  // namespace

namespace {

// Each channel blended with an 8-bit weight, rounded down: across, then down, every source pixel
// past the picture's right or bottom edge transparent. The reduction of pictures to the screen's
// density must give these pixels exactly, so that the frames the rasteriser draws stay the same.
uint32_t referenceBilinear(const std::vector<uint32_t>& src, int sw, int sh, int w, int h, int x, int y) {
    auto lerp = [](uint32_t a, uint32_t b, uint32_t wt) {
        uint32_t out = 0;
        for (int s = 0; s < 32; s += 8) out |= ((((a >> s) & 0xffu) * (256 - wt) + ((b >> s) & 0xffu) * wt) >> 8) << s;
        return out;
    };
    auto at = [&](int px, int py) { return px < sw && py < sh ? src[static_cast<size_t>(py) * sw + px] : 0u; };
    const double sx = static_cast<double>(sw) / w, sy = static_cast<double>(sh) / h;
    double u = std::clamp((x + 0.5) * sx - 0.5, 0.0, sw - 1.0), v = std::clamp((y + 0.5) * sy - 0.5, 0.0, sh - 1.0);
    int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
    uint32_t wx = static_cast<uint32_t>((u - x0) * 256 + 0.5), wy = static_cast<uint32_t>((v - y0) * 256 + 0.5);
    return lerp(lerp(at(x0, y0), at(x0 + 1, y0), wx), lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), wx), wy);
}

}  // namespace

TEST(Raster, RowScalingGivesTheBilinearPixelsExactly) {
    // Odd sizes (the vector loops' remainders), three quarters (the @4x reduction), near halves,
    // a single column and row, and growth.
    struct Case {
        int sw, sh, w, h;
    } cases[] = {{2560, 2048, 1920, 1536}, {37, 23, 28, 17}, {9, 9, 5, 5}, {1, 7, 1, 4}, {7, 1, 4, 1}, {5, 3, 11, 8}, {64, 64, 33, 63}};
    uint32_t seed = 12345;
    for (const Case& c : cases) {
        std::vector<uint32_t> src(static_cast<size_t>(c.sw) * c.sh);
        for (uint32_t& p : src) {
            seed = seed * 1664525u + 1013904223u;
            // Premultiplied: no channel above its alpha.
            uint32_t a = seed >> 24, v = seed;
            p = (a << 24) | ((((v >> 16) & 0xff) * a / 255) << 16) | ((((v >> 8) & 0xff) * a / 255) << 8) | ((v & 0xff) * a / 255);
        }
        Picture out = scaleRows(
            c.sw, c.sh, [&](int y, uint32_t* row) { std::copy_n(src.data() + static_cast<size_t>(y) * c.sw, c.sw, row); }, c.w, c.h);
        ASSERT_EQ(out.w, c.w);
        ASSERT_EQ(out.h, c.h);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                if (out.px[static_cast<size_t>(y) * c.w + x] != referenceBilinear(src, c.sw, c.sh, c.w, c.h, x, y)) ++wrong;
        EXPECT_EQ(wrong, 0) << c.sw << "x" << c.sh << " to " << c.w << "x" << c.h;
    }
}
