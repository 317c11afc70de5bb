#pragma once
// Paths and the small parts that pictures are assembled from: plates, rivets,
// bolts, bezels, domes and pointers.
#include <functional>
#include <initializer_list>
#include <string>

#include "paint.h"

namespace assetgen {

struct Point {
    double x, y;
};

// A closed outline through the points in order; it starts with a move, so it
// begins a new sub-path of its own.
void closedPath(cairo_t* cr, std::initializer_list<Point> points);
void closedPath(cairo_t* cr, int count, const std::function<Point(int)>& pointAt);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, double rotation = 0);
void polygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double rotation);
// An arrow pointing along +x on the line y = cy: a shaft from tailX to neckX
// of half height shaftHalf, then a head of half height headHalf to its tip.
void arrowPath(cairo_t* cr, double tailX, double neckX, double tipX, double cy, double shaftHalf, double headHalf);

// Runs fn with the drawing turned clockwise by quarterTurns about (cx, cy).
void turnedAbout(cairo_t* cr, double cx, double cy, int quarterTurns, const std::function<void()>& fn);

// Degrees clockwise from straight up, as on a dial, to cairo's radians.
double dialAngle(double deg);
// Tick marks of a dial round (cx, cy): every majorEvery-th one, from the first, is longer and thicker.
struct DialTicks {
    int count;
    double fromDeg, stepDeg;
    int majorEvery;
    double majorFrom, minorFrom, to;  // radii
    double majorWidth, minorWidth;
};
void dialTicks(cairo_t* cr, double cx, double cy, const DialTicks& t);

// A round rivet head or a hexagon bolt head of radius r.
void rivet(cairo_t* cr, double x, double y, double r, const Metal& m);
void hexBolt(cairo_t* cr, double x, double y, double r, const Metal& m, double rotation = 0);
// Rivets at the four corners (x0, y0) .. (x1, y1).
void cornerRivets(cairo_t* cr, double x0, double y0, double x1, double y1, double r, const Metal& m);
// Eight hex bolts on a circle of radius ring, between the compass points.
void boltRing(cairo_t* cr, double cx, double cy, double ring, double r, const Metal& m);

// A plate with a bevelled rim: outer rim in light/dark, face filled with the given pattern colour ramp.
void bevelPlate(cairo_t* cr, double x, double y, double w, double h, double radius, double bevel, const Metal& m);
// A domed disc of radius r in metal m.
void dome(cairo_t* cr, double x, double y, double r, const Metal& m);
// A round bezel in metal m: a disc of radius rOuter shaded as a ring from rInner out.
void roundBezel(cairo_t* cr, double x, double y, double rInner, double rOuter, const Metal& m);
// A cream plate with dark lettering centred on it.
void namePlate(cairo_t* cr, double x, double y, double w, double h, double radius, const std::string& text,
               double size);

// The shape of a red pointer needle turning on (cx, cy), pointing up.
struct NeedleShape {
    double length;    // pivot to tip
    double tipHalf;   // half width at the tip, 0 for a sharp point
    double waist;     // half width at the pivot
    double tailHalf;  // half width at the end of the tail
    double tail;      // pivot to the end of the tail
    double hub;       // radius of the domed hub over the pivot
};
void pointerNeedle(cairo_t* cr, double cx, double cy, const NeedleShape& n);

}  // namespace assetgen
