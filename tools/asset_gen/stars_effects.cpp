// Stars, water overlay, steam puffs, tutorial hand and arrow, and the small
// effect pictures of the chapter-clear prototype.
#include <algorithm>
#include <cmath>

#include "pictures.h"
#include "shapes.h"

namespace assetgen {

namespace {

struct StarSlot {
    double x, y, r, tilt;
};
// Left, middle, right: the middle star stands higher and larger.
constexpr StarSlot kSlots[3] = {{19, 42, 16, -0.16}, {50, 35, 21, 0}, {81, 42, 16, 0.16}};
constexpr double kInner = 0.47;

// The large stars lie on the COMPLETE! panel between its title and its buttons, a band narrower
// than the picture: they are drawn smaller about the foot of the row, which keeps its place, so
// that their top clears the title.
void largeStarRow(cairo_t* cr) {
    constexpr double kScale = 0.86, kFootX = 50, kFootY = 59;
    cairo_translate(cr, kFootX, kFootY);
    cairo_scale(cr, kScale, kScale);
    cairo_translate(cr, -kFootX, -kFootY);
}

void starPoint(double cx, double cy, double r, double a, double& x, double& y) {
    x = cx + r * std::cos(a);
    y = cy + r * std::sin(a);
}

void litStar(cairo_t* cr, const StarSlot& s) {
    // Ten facets, alternately lit and shaded, give the star a bevelled look.
    for (int i = 0; i < 10; ++i) {
        const double a0 = s.tilt - M_PI / 2 + i * M_PI / 5, a1 = a0 + M_PI / 5;
        double x0, y0, x1, y1;
        starPoint(s.x, s.y, (i % 2 == 0) ? s.r : s.r * kInner, a0, x0, y0);
        starPoint(s.x, s.y, (i % 2 == 0) ? s.r * kInner : s.r, a1, x1, y1);
        closedPath(cr, {{s.x, s.y}, {x0, y0}, {x1, y1}});
        const double light = 0.5 + 0.5 * std::cos(a0 + M_PI / 10 + 2.3);  // light from the upper left
        const Rgb c = mix(hex(0xc98a06), hex(0xfff07a), (i % 2 == 0) ? light : light * 0.55);
        setColor(cr, c);
        cairo_fill(cr);
    }
    starPath(cr, s.x, s.y, s.r, s.r * kInner, s.tilt);
    cairo_set_line_width(cr, s.r * 0.09);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, hex(0x6b3f00));
    cairo_stroke(cr);
    cairo_arc(cr, s.x - s.r * 0.18, s.y - s.r * 0.3, s.r * 0.12, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
}

void emptyStar(cairo_t* cr, const StarSlot& s) {
    starPath(cr, s.x, s.y, s.r, s.r * kInner, s.tilt);
    fillPreserveWith(cr, linearGradient(0, s.y - s.r, 0, s.y + s.r, {{0, hex(0x14171a)}, {1, hex(0x3b4248)}}));
    cairo_set_line_width(cr, s.r * 0.08);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.75, 0.8, 0.85, 0.7);
    cairo_stroke(cr);
}

}  // namespace

void drawStars(Canvas& c, int lit, bool large) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    if (large) largeStarRow(cr);
    for (int i = 0; i < 3; ++i) {
        if (i < lit)
            litStar(cr, kSlots[i]);
        else if (!large)
            emptyStar(cr, kSlots[i]);  // the large stars lie on their own dark back
    }
    cairo_restore(cr);
    softShadow(c, 2.5, 0.55, 0.5, 0.8);
}

void drawStarBack(Canvas& c) {
    cairo_t* cr = c.cr();
    largeStarRow(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const StarSlot& s : kSlots) {
        starPath(cr, s.x, s.y, s.r + 2, (s.r + 2) * kInner, s.tilt);
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

void drawWater(Canvas& c) {
    const double h = c.h();
    paintPixels(c, [h](double x, double y) {
        const double t = y / h;
        // Translucent enough that the FAILED panel under it stays readable.
        double a = 0.34 + 0.22 * t;
        Rgb col = mix(hex(0x2a86c8), hex(0x0b3a6e), t);
        const double wave = std::sin(x * 0.045 + 2.0 * std::sin(y * 0.02)) * std::sin(y * 0.06 + x * 0.01);
        const double caustic = std::pow(std::max(0.0, fbm(x * 0.03, y * 0.05, 3, 5) * 1.6 - 0.7), 2.0);
        col = lighter(col, 0.25 * caustic + 0.05 * wave);
        a += 0.08 * caustic;
        // The surface: a bright wavy line near the top edge.
        const double surf = 8 + 4 * std::sin(x * 0.05) + 2 * std::sin(x * 0.13 + 1);
        const double d = std::abs(y - surf);
        if (y < surf) a *= 0.55;
        if (d < 2.5) {
            col = lighter(col, 0.6 * (1 - d / 2.5));
            a = std::max(a, 0.55);
        }
        return Rgba{col.r, col.g, col.b, a};
    });
}

void drawPuff(Canvas& c, int n) {
    // Billowing steam: noise thresholded into soft lobes, fading out well before the edges.
    const uint32_t seed = 500u + uint32_t(n) * 31u;
    const double ox = 3.7 * n, oy = 1.9 * n;
    paintPixels(c, [=](double x, double y) {
        const double r = std::hypot(x - 25, y - 25);
        const double falloff = 1 - std::clamp((r - 9) / 15.0, 0.0, 1.0);
        const double density = fbm(x * 0.055 + ox, y * 0.055 + oy, 3, seed);
        const double a = std::clamp(density * 1.9 - 0.3, 0.0, 1.0) * falloff * falloff;
        const double shade = 0.9 + 0.1 * std::clamp(1 - (y - 10) / 30, 0.0, 1.0);
        return Rgba{shade, shade, shade * 1.01, a * 0.85};
    });
}

void drawHand(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    auto glove = [&](auto&& path) {
        path();
        fillPreserveWith(cr, linearGradient(20, 0, 62, 0, {{0, hex(0xffffff)}, {1, hex(0xd3d9de)}}));
        cairo_set_line_width(cr, 2.2);
        setColor(cr, hex(0x1e2226));
        cairo_stroke(cr);
    };
    // Palm with the folded fingers, then the thumb, then the pointing finger (tip at (31, 9)).
    glove([&] { roundedRect(cr, 24, 38, 36, 32, 11); });
    for (int i = 0; i < 3; ++i) glove([&] { roundedRect(cr, 36 + i * 8.2, 36 - i * 0.5, 9.5, 18, 4.5); });
    glove([&] {
        cairo_save(cr);
        cairo_translate(cr, 22, 52);
        cairo_rotate(cr, -0.6);
        roundedRect(cr, -5, -11, 10, 22, 5);
        cairo_restore(cr);
    });
    glove([&] { roundedRect(cr, 25.5, 9, 11, 40, 5.5); });
    // Cuff.
    roundedRect(cr, 25, 66, 34, 10, 3);
    setColor(cr, palette::orange);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.2);
    setColor(cr, hex(0x1e2226));
    cairo_stroke(cr);
    softShadow(c, 3, 0.6, 1.2, 1.8);
}

void drawHintArrow(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Points to the right at rotation 0.
    arrowPath(cr, 8, 44, 74, 40, 7, 22);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_stroke_preserve(cr);
    fillWith(cr, linearGradient(0, 18, 0, 62, {{0, hex(0xffb25a)}, {1, hex(0xd4420f)}}));
    softShadow(c, 3, 0.6, 1, 1.5);
}

void drawCloud(Canvas& c) {
    // One soft, lumpy body: an ellipse whose rim is broken up by noise.
    paintPixels(c, [](double x, double y) {
        const double dx = (x - 50) / 46, dy = (y - 11.5) / 8.5;
        const double bumps = 0.18 * std::sin(x * 0.28) + 0.25 * (fbm(x * 0.12, y * 0.2, 3, 31) - 0.5);
        const double d = std::sqrt(dx * dx + dy * dy * (y < 11.5 ? 0.8 : 1.6)) - bumps;
        const double a = std::clamp((1.0 - d) / 0.35, 0.0, 1.0);
        const double shade = 1.0 - 0.12 * std::clamp((y - 8) / 10, 0.0, 1.0);
        return Rgba{shade, shade, shade * 1.02, a * 0.9};
    });
}

void drawSludge(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 20, 4);
    cairo_curve_to(cr, 26, 18, 35, 26, 35, 34);
    cairo_arc(cr, 20, 34, 15, 0, M_PI);
    cairo_curve_to(cr, 5, 26, 14, 18, 20, 4);
    cairo_close_path(cr);
    fillWith(cr, radialGradient(15, 30, 1, 20, 34, 17, {{0, hex(0x9aa25a)}, {0.6, hex(0x5d5a26)}, {1, hex(0x2f2a10)}}));
    cairo_save(cr);
    cairo_translate(cr, 14, 31);
    cairo_scale(cr, 0.6, 1);
    cairo_arc(cr, 0, 0, 4, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.45);
    cairo_fill(cr);
}

}  // namespace assetgen
