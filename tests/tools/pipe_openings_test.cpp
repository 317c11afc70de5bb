// The pipe pictures open exactly where their letters say (at rotation 0), and
// every opening has the same cross-section, so tiles 80 apart join without a seam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_probe.h"

namespace {

enum class Edge { Open, Closed, Any };
constexpr Edge O = Edge::Open, X = Edge::Closed, A = Edge::Any;

struct Letter {
    std::string letter;
    Edge left, top, right, bottom;
};

// From the table of tile letters, and for the network and level-select pictures
// from where their neighbours lie.
const std::vector<Letter>& tileLetters() {
    static const std::vector<Letter> v{
        {"i", O, X, O, X}, {"l", O, X, O, X}, {"m", O, X, O, X}, {"n", O, X, O, X},
        {"e", X, X, O, O}, {"r", O, X, X, O}, {"d", O, O, O, X}, {"g", O, O, O, X},
        {"h", O, O, O, O}, {"p", O, O, O, O}, {"a", X, X, X, O}, {"o", X, O, X, X},
        // network: valve seat in a straight, gauge over the tee below it, burst frames of a straight
        {"k", O, X, O, X}, {"b2", X, A, X, O},
        {"bum_1", O, A, O, A}, {"bum_2", O, A, O, A}, {"bum_3", O, A, O, A},
        {"bum_4", O, A, O, A}, {"bum_5", O, A, O, A}, {"bum_6", O, A, O, A},
        // drawn over other pictures: nothing may reach an edge
        {"j", X, X, X, X}, {"a_wskazowka", X, X, X, X},
    };
    return v;
}

const std::vector<Letter>& pipelineLetters() {
    static const std::vector<Letter> v{
        {"b", X, X, X, O},   {"x", O, O, O, X},   {"c", O, O, O, X},   {"c_w", O, O, O, X}, {"f", X, X, X, O},
        {"f_w", X, X, X, O}, {"i_w", O, X, O, X}, {"e_w", X, X, O, O}, {"g_w", O, O, O, X}, {"d_w", O, O, O, X},
    };
    return v;
}

// Alpha along the edge, one pixel inside the picture, for side 0 left, 1 top, 2 right, 3 bottom.
std::vector<int> edgeAlpha(const probe::Image& img, int side) {
    std::vector<int> a;
    const int n = (side % 2 == 0) ? img.h : img.w;
    for (int i = 0; i < n; ++i) {
        switch (side) {
            case 0: a.push_back(img.alpha(0, i)); break;
            case 1: a.push_back(img.alpha(i, 0)); break;
            case 2: a.push_back(img.alpha(img.w - 1, i)); break;
            default: a.push_back(img.alpha(i, img.h - 1)); break;
        }
    }
    return a;
}

struct Span {
    int first = -1, last = -1;
};
Span opaqueSpan(const std::vector<int>& a) {
    Span r;
    for (int i = 0; i < int(a.size()); ++i)
        if (a[i] >= 128) {
            if (r.first < 0) r.first = i;
            r.last = i;
        }
    return r;
}

const char* kSideName[4] = {"left", "top", "right", "bottom"};

void checkLetter(int skin, const Letter& l, int scale, const Span& reference) {
    const std::string name = "rura_" + std::to_string(skin) + "_" + l.letter + (scale == 1 ? "" : "@2x") + ".png";
    const probe::Image img = probe::load(probe::zasoby() / name);
    ASSERT_EQ(img.w, 80 * scale) << name;
    const Edge want[4] = {l.left, l.top, l.right, l.bottom};
    for (int side = 0; side < 4; ++side) {
        const auto a = edgeAlpha(img, side);
        const int mid = int(a.size()) / 2;
        // The middle pixel pair, so an even size samples both pixels at the centre line.
        const int centre = std::min(a[mid - 1], a[mid]);
        const int centreMax = std::max(a[mid - 1], a[mid]);
        if (want[side] == O) {
            EXPECT_GE(centre, 230) << name << " should open " << kSideName[side];
            const Span r = opaqueSpan(a);
            EXPECT_NEAR(r.first, reference.first, 1) << name << " " << kSideName[side] << " cross-section";
            EXPECT_NEAR(r.last, reference.last, 1) << name << " " << kSideName[side] << " cross-section";
        } else if (want[side] == X) {
            EXPECT_LE(centreMax, 26) << name << " should be closed " << kSideName[side];
        }
    }
}

class PipeOpenings : public ::testing::TestWithParam<int> {};

TEST_P(PipeOpenings, MatchTheLetterTableAtBaseAndDoubleSize) {
    const int skin = GetParam();
    for (int scale : {1, 2}) {
        // The plain straight's left edge is the cross-section every opening must have.
        const probe::Image ref = probe::load(probe::zasoby() /
                                             ("rura_" + std::to_string(skin) + "_i" + (scale == 1 ? "" : "@2x") + ".png"));
        ASSERT_EQ(ref.w, 80 * scale);
        const Span r = opaqueSpan(edgeAlpha(ref, 0));
        // Centred on the middle of the side, and as wide as a pipe of 30 units (plus ferrules).
        EXPECT_NEAR(r.first + r.last + 1, 80 * scale, 1);
        EXPECT_GE(r.last - r.first + 1, 28 * scale);
        EXPECT_LE(r.last - r.first + 1, 40 * scale);
        for (const Letter& l : tileLetters()) checkLetter(skin, l, scale, r);
        if (skin == 1)
            for (const Letter& l : pipelineLetters()) checkLetter(skin, l, scale, r);
    }
}

INSTANTIATE_TEST_SUITE_P(AllSkins, PipeOpenings, ::testing::Values(1, 2, 3));

// The pump motor's pipes leave through the middle of its top edge (into the valve
// seat above) and through its right edge 40 units above its centre (into the pipe
// into the board); they must line up with those 80-unit tiles.
TEST(PumpMotor, PipesLeaveAtTheTopMiddleAndHighOnTheRight) {
    const std::pair<std::string, int> motors[] = {{"rura_1_zasilanie_silnik.png", 1},
                                                  {"rura_2_zasilanie_silnik@2x.png", 2},
                                                  {"rura_3_zasilanie_silnik.png", 3},
                                                  {"rura_zasilanie_silnik@2x.png", 1}};
    for (const auto& [name, skin] : motors) {
        const probe::Image img = probe::load(probe::zasoby() / name);
        ASSERT_GT(img.w, 0) << name;
        const int s = img.w / 160;
        const probe::Image straight = probe::load(
            probe::zasoby() / ("rura_" + std::to_string(skin) + "_i" + std::string(s == 1 ? "" : "@2x") + ".png"));
        const Span ref = opaqueSpan(edgeAlpha(straight, 0));
        const Span top = opaqueSpan(edgeAlpha(img, 1));
        const Span right = opaqueSpan(edgeAlpha(img, 2));
        // Top: centred at x = 80; right: centred at y = 40.
        EXPECT_NEAR(top.first + top.last + 1, 160 * s, 1) << name;
        EXPECT_NEAR(right.first + right.last + 1, 80 * s, 1) << name;
        EXPECT_NEAR(top.last - top.first, ref.last - ref.first, 1) << name;
        EXPECT_NEAR(right.last - right.first, ref.last - ref.first, 1) << name;
        EXPECT_LE(edgeAlpha(img, 0)[80 * s], 26) << name << " left edge";
        EXPECT_LE(edgeAlpha(img, 3)[80 * s], 26) << name << " bottom edge";
    }
}

// Both needles point straight up at rotation 0 and turn about the picture's centre.
TEST(Needles, PointUpFromTheCentreAndLeaveTheRestTransparent) {
    for (const std::string name : {"rura_1_a_wskazowka@2x.png", "rura_3_a_wskazowka.png", "licznik_wskazowka@2x.png",
                                   "licznik_wskazowka.png"}) {
        const probe::Image img = probe::load(probe::zasoby() / name);
        ASSERT_GT(img.w, 0) << name;
        int opaque = 0, minX = img.w, maxX = -1, minY = img.h, maxY = -1;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                if (img.alpha(x, y) >= 64) {
                    ++opaque;
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        EXPECT_LT(opaque, img.w * img.h / 10) << name << " should be mostly transparent";
        EXPECT_GE(img.alpha(img.w / 2, img.h / 2), 200) << name << " has its pivot at the centre";
        EXPECT_NEAR(minX + maxX, img.w - 1, 2 + img.w / 40) << name << " is not upright";
        // Long arm above the pivot, short tail below.
        EXPECT_LT(minY, img.h / 2 - img.h / 5) << name;
        EXPECT_LT(2 * (maxY - img.h / 2), img.h / 2 - minY) << name;
    }
}

}  // namespace
