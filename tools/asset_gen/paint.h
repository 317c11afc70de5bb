#pragma once
// Colours, gradients, metal shading, text and noise that every picture shares.
#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb hex(uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);  // t = 0 gives a
Rgb lighter(Rgb c, double t);     // towards white
Rgb darker(Rgb c, double t);      // towards black

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{1, 1, 1};

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

struct Stop {
    double offset;
    Rgb color;
    double alpha = 1.0;
};
cairo_pattern_t* linearGradient(double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
cairo_pattern_t* radialGradient(double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                                std::initializer_list<Stop> stops);

// Fill the current path with p and release p; the preserving form keeps the path for a stroke.
void fillWith(cairo_t* cr, cairo_pattern_t* p);
void fillPreserveWith(cairo_t* cr, cairo_pattern_t* p);

// A metal seen as a cylinder lit from the viewer: dark at both rims, bright on
// the axis. The shading is symmetric, so a pipe looks the same turned by 180
// degrees and two tiles meet without a seam whatever their rotations.
struct Metal {
    Rgb edge, dark, mid, light, shine;
};
Metal metalFrom(Rgb base);  // a full ramp around one base colour
void cylinderStops(cairo_pattern_t* p, const Metal& m, double alpha = 1.0);

// Linear cylinder gradient across the band from (x0, y0) to (x1, y1).
cairo_pattern_t* cylinderLinear(const Metal& m, double x0, double y0, double x1, double y1, double alpha = 1.0);
// Radial cylinder gradient over the ring r0..r1 around (cx, cy), for bends.
cairo_pattern_t* cylinderRadial(const Metal& m, double cx, double cy, double r0, double r1, double alpha = 1.0);
// A domed disc: bright a little above-left of the centre, dark at the rim.
cairo_pattern_t* domeRadial(const Metal& m, double cx, double cy, double r, double alpha = 1.0);

// Bold sans text (DejaVu Sans Bold) at the given size.
void setBoldFont(cairo_t* cr, double size);
// The same text's outline centred on (x, y) by its ink extents.
void textPathCentered(cairo_t* cr, const std::string& s, double x, double y, double size);

// Deterministic noise: hash in [0, 1), smooth value noise and its fractal sum.
double hash2(int x, int y, uint32_t seed);
double valueNoise(double x, double y, uint32_t seed);
double fbm(double x, double y, int octaves, uint32_t seed);

// Palette shared by the user interface.
namespace palette {
inline const Rgb steel = {0.62, 0.67, 0.71};
inline const Rgb darkSteel = {0.24, 0.27, 0.30};
inline const Rgb hazard = {0.96, 0.74, 0.12};
inline const Rgb water = {0.20, 0.62, 0.92};
inline const Rgb green = {0.22, 0.68, 0.32};
inline const Rgb red = {0.80, 0.18, 0.14};
inline const Rgb orange = {0.93, 0.52, 0.14};
inline const Rgb blue = {0.20, 0.45, 0.78};
inline const Rgb gold = {0.98, 0.78, 0.18};
}  // namespace palette

}  // namespace assetgen
