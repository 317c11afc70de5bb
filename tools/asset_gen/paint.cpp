/*
 * Supplies the colours, cairo gradients, text outlines and repeatable noise that the drawing code
 * is built from. Gradient functions hand back a new pattern that the caller owns, and passing it
 * to one of the fill functions paints the current path and releases it. Metal shading goes through
 * a five-tone ramp that is turned into colour stops for straight bands, rings or domes. Noise is
 * layered: a lattice hash feeds smooth interpolation, which feeds an octave sum, and no state is
 * kept between calls.
 */
#include "paint.h"

#include <cmath>

namespace assetgen {

Rgb hex(uint32_t v) { return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0}; }

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }
void addStop(cairo_pattern_t* p, double o, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, o, c.r, c.g, c.b, alpha);
}

namespace {

// Returns the pattern it was given, so creating and filling it with stops fit in one expression;
// ownership passes straight through.
cairo_pattern_t* withStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops) addStop(p, s.offset, s.color, s.alpha);
    return p;
}

}  // namespace

cairo_pattern_t* linearGradient(double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    return withStops(cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

cairo_pattern_t* radialGradient(double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                                std::initializer_list<Stop> stops) {
    return withStops(cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1), stops);
}

// cairo_set_source takes its own reference, so dropping ours here is fine, but the caller must not
// use p afterwards. The fill also clears the path.
void fillWith(cairo_t* cr, cairo_pattern_t* p) {
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void fillPreserveWith(cairo_t* cr, cairo_pattern_t* p) {
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

Metal metalFrom(Rgb base) {
    return {darker(base, 0.72), darker(base, 0.42), base, lighter(base, 0.35), lighter(base, 0.75)};
}

// Stops mirror around 0.50 (0.28 and 0.72 are both mid), so any change on one side needs its twin
// on the other or seams appear between turned tiles.
void cylinderStops(cairo_pattern_t* p, const Metal& m, double a) {
    addStop(p, 0.00, m.edge, a);
    addStop(p, 0.10, m.dark, a);
    addStop(p, 0.28, m.mid, a);
    addStop(p, 0.42, m.light, a);
    addStop(p, 0.50, m.shine, a);
    addStop(p, 0.58, m.light, a);
    addStop(p, 0.72, m.mid, a);
    addStop(p, 0.90, m.dark, a);
    addStop(p, 1.00, m.edge, a);
}

cairo_pattern_t* cylinderLinear(const Metal& m, double x0, double y0, double x1, double y1, double a) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cylinderStops(p, m, a);
    return p;
}

cairo_pattern_t* cylinderRadial(const Metal& m, double cx, double cy, double r0, double r1, double a) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    cylinderStops(p, m, a);
    return p;
}

// The highlight circle must stay inside the outer one for the gradient to cover the disc. With r =
// 10 its centre lies about 4.6 away and its radius is 0.5, well within 10.
cairo_pattern_t* domeRadial(const Metal& m, double cx, double cy, double r, double a) {
    return radialGradient(
        cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r,
        {{0.0, m.shine, a}, {0.35, m.light, a}, {0.75, m.mid, a}, {0.92, m.dark, a}, {1.0, m.edge, a}});
}

void setBoldFont(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

void textPathCentered(cairo_t* cr, const std::string& s, double x, double y, double size) {
    setBoldFont(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Bearings are the offset from the pen to the ink. With x = 100, bearing 2 and width 20 the
    // pen starts at 88 and the ink spans 90 to 110.
    cairo_move_to(cr, x - e.x_bearing - e.width / 2, y - e.y_bearing - e.height / 2);
    cairo_text_path(cr, s.c_str());
}

// Unsigned arithmetic makes overflow and negative coordinates wrap predictably. Keeping 24 bits
// and dividing by 2^24 keeps the result below 1.
double hash2(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / double(0x1000000);
}

double valueNoise(double x, double y, uint32_t seed) {
    // Floor, not truncation, keeps cells continuous across zero: x = -0.25 gives cell -1 and
    // fraction 0.75.
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    const double ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    const double a = hash2(xi, yi, seed), b = hash2(xi + 1, yi, seed);
    const double c = hash2(xi, yi + 1, seed), d = hash2(xi + 1, yi + 1, seed);
    return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy;
}

// Needs at least one octave, because norm is the divisor. Three octaves weigh 0.5, 0.25 and 0.125,
// and dividing by their sum 0.875 brings the result back to the range of a single layer.
double fbm(double x, double y, int octaves, uint32_t seed) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + uint32_t(i) * 101u);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

}  // namespace assetgen
