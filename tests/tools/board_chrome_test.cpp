// The digit mask, the board frame segments fit the places the
// level scene puts them in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "image_probe.h"

namespace {

// The move counter's digits are size-40 text 40 units apart; the mask centred on
// one digit must show all of it and none of its neighbours.
TEST(DigitMask, ShowsOneDigitAndHidesTheDigitsFortyUnitsAboveAndBelow) {
    for (int scale : {1, 2, 4}) {
        const std::string name = scale == 1 ? "maska.png" : "maska@" + std::to_string(scale) + "x.png";
        const probe::Image m = probe::load(probe::zasoby() / name);
        ASSERT_GT(m.w, 0) << name;
        int top = m.h, bottom = -1, left = m.w, right = -1;
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                ASSERT_EQ(m.alpha(x, y), 255) << name << " must be opaque black and white";
                const int r = m.red(x, y);
                ASSERT_TRUE(r == 0 || r == 255) << name << " at " << x << "," << y;
                if (r == 255) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
            }
        ASSERT_GE(bottom, 0) << name << " has no window";
        const double s = scale, cy = m.h / 2.0, cx = m.w / 2.0;
        // Window measured from the mask's centre, in content units.
        const double up = (cy - top) / s, down = (bottom + 1 - cy) / s;
        const double half = (right + 1 - left) / 2.0 / s;
        // A size-40 digit reaches about 15 units above and below its centre and is about
        // 26 wide; the neighbours' glyphs begin 40 - 15 = 25 units away.
        EXPECT_GE(up, 15) << name;
        EXPECT_GE(down, 15) << name;
        EXPECT_LE(up, 25) << name;
        EXPECT_LE(down, 25) << name;
        EXPECT_GE(half, 13) << name;
        EXPECT_NEAR((left + right + 1) / 2.0, cx, 0.5) << name << " window is off centre";
    }
}

// Pixels of one row or column, for comparing the edges where two segments meet.
std::vector<uint32_t> line(const probe::Image& img, bool column, int at) {
    std::vector<uint32_t> v;
    const int n = column ? img.h : img.w;
    for (int i = 0; i < n; ++i) v.push_back(column ? img.pixel(at, i) : img.pixel(i, at));
    return v;
}

int maxChannelDiff(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int sh = 0; sh < 32; sh += 8) worst = std::max(worst, std::abs(int((a[i] >> sh) & 0xff) - int((b[i] >> sh) & 0xff)));
    return worst;
}

probe::Image frame(const std::string& side, int scale) {
    return probe::load(probe::zasoby() / ("obramowanie_" + side + (scale == 1 ? "" : "@2x") + ".png"));
}

// Segments 80 apart: the last column of one continues into the first of the next.
TEST(BoardFrame, NeighbouringSegmentsContinueEachOther) {
    struct Join {
        const char *a, *b;
        bool horizontal;  // a left of b (else a above b)
    };
    const Join joins[] = {
        {"lewy_rog", "gora", true},        {"gora", "gora", true},          {"gora", "prawy_gorny_rog", true},
        {"lewy_dolny_rog", "dol", true},   {"dol", "dol", true},            {"dol", "prawy_dolny_rog", true},
        {"lewy_rog", "lewa", false},       {"lewa", "lewa", false},         {"lewa", "lewy_dolny_rog", false},
        {"prawy_gorny_rog", "prawa", false}, {"prawa", "prawa", false},     {"prawa", "prawy_dolny_rog", false},
    };
    for (int scale : {1, 2}) {
        for (const Join& j : joins) {
            const probe::Image a = frame(j.a, scale), b = frame(j.b, scale);
            ASSERT_GT(a.w, 0) << j.a;
            ASSERT_GT(b.w, 0) << j.b;
            const auto ea = j.horizontal ? line(a, true, a.w - 1) : line(a, false, a.h - 1);
            const auto eb = j.horizontal ? line(b, true, 0) : line(b, false, 0);
            EXPECT_LE(maxChannelDiff(ea, eb), 40) << j.a << " / " << j.b << " at scale " << scale;
        }
    }
}

// The inner half of each segment lies over the edge tiles of the board and must let them show.
TEST(BoardFrame, InnerHalfLeavesTheEdgeTilesVisible) {
    struct Inner {
        const char* side;
        int x0, y0, x1, y1;  // the inner region in base units
    };
    const Inner segments[] = {{"gora", 0, 48, 80, 80},          {"dol", 0, 0, 80, 32},           {"lewa", 48, 0, 80, 80},
                            {"prawa", 0, 0, 32, 80},          {"lewy_rog", 48, 48, 80, 80},    {"prawy_gorny_rog", 0, 48, 32, 80},
                            {"lewy_dolny_rog", 48, 0, 80, 32}, {"prawy_dolny_rog", 0, 0, 32, 32}};
    for (const Inner& p : segments) {
        const probe::Image img = frame(p.side, 1);
        ASSERT_GT(img.w, 0) << p.side;
        int worst = 0;
        for (int y = p.y0; y < p.y1; ++y)
            for (int x = p.x0; x < p.x1; ++x) worst = std::max(worst, img.alpha(x, y));
        EXPECT_LE(worst, 20) << p.side;
    }
}

}  // namespace
