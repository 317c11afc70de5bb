#pragma once
// Colours, metal shading and small shapes that every picture shares.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb hex(uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);  // t = 0 gives a
Rgb lighter(Rgb c, double t);     // towards white
Rgb darker(Rgb c, double t);      // towards black

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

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

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, double rotation = 0);
void polygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double rotation);

// A round rivet head or a hexagon bolt head of radius r.
void rivet(cairo_t* cr, double x, double y, double r, const Metal& m);
void hexBolt(cairo_t* cr, double x, double y, double r, const Metal& m, double rotation = 0);

// A plate with a bevelled rim: outer rim in light/dark, face filled with the given pattern colour ramp.
void bevelPlate(cairo_t* cr, double x, double y, double w, double h, double radius, double bevel, const Metal& m);

// Bold sans text (DejaVu Sans Bold) centred on (x, y) by its ink extents.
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
