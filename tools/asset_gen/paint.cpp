#include "paint.h"

#include <algorithm>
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

Metal metalFrom(Rgb base) {
    return {darker(base, 0.72), darker(base, 0.42), base, lighter(base, 0.35), lighter(base, 0.75)};
}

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

cairo_pattern_t* domeRadial(const Metal& m, double cx, double cy, double r, double a) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r);
    addStop(p, 0.0, m.shine, a);
    addStop(p, 0.35, m.light, a);
    addStop(p, 0.75, m.mid, a);
    addStop(p, 0.92, m.dark, a);
    addStop(p, 1.0, m.edge, a);
    return p;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = rot - M_PI / 2 + i * M_PI / 5;
        const double r = (i % 2 == 0) ? ro : ri;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        const double a = rot + i * 2 * M_PI / sides;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void rivet(cairo_t* cr, double x, double y, double r, const Metal& m) {
    const double off = std::min(r * 0.25, 0.9);
    cairo_arc(cr, x + off, y + off * 1.2, r * 1.1, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_pattern_t* p = domeRadial(m, x, y, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void hexBolt(cairo_t* cr, double x, double y, double r, const Metal& m, double rot) {
    const double off = std::min(r * 0.2, 0.9);
    polygonPath(cr, x + off, y + off * 1.2, r * 1.08, 6, rot);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    polygonPath(cr, x, y, r, 6, rot);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - r, y - r, x + r, y + r);
    addStop(p, 0, m.light);
    addStop(p, 0.5, m.mid);
    addStop(p, 1, m.dark);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, m.edge, 0.8);
    cairo_set_line_width(cr, std::max(0.3, r * 0.12));
    cairo_stroke(cr);
    cairo_arc(cr, x, y, r * 0.45, 0, 2 * M_PI);
    p = domeRadial(m, x, y, r * 0.45);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void bevelPlate(cairo_t* cr, double x, double y, double w, double h, double radius, double bevel, const Metal& m) {
    roundedRect(cr, x, y, w, h, radius);
    cairo_pattern_t* rim = cairo_pattern_create_linear(x, y, x + w * 0.4, y + h);
    addStop(rim, 0, m.shine);
    addStop(rim, 0.45, m.mid);
    addStop(rim, 1, m.edge);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    roundedRect(cr, x + bevel, y + bevel, w - 2 * bevel, h - 2 * bevel, std::max(0.0, radius - bevel * 0.7));
    cairo_pattern_t* face = cairo_pattern_create_linear(x, y, x, y + h);
    addStop(face, 0, m.light);
    addStop(face, 0.55, m.mid);
    addStop(face, 1, mix(m.mid, m.dark, 0.5));
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
}

void textPathCentered(cairo_t* cr, const std::string& s, double x, double y, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, x - e.x_bearing - e.width / 2, y - e.y_bearing - e.height / 2);
    cairo_text_path(cr, s.c_str());
}

double hash2(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / double(0x1000000);
}

double valueNoise(double x, double y, uint32_t seed) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    const double ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    const double a = hash2(xi, yi, seed), b = hash2(xi + 1, yi, seed);
    const double c = hash2(xi, yi + 1, seed), d = hash2(xi + 1, yi + 1, seed);
    return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy;
}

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
