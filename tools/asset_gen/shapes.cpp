/*
 * Builds the outlines and small metal parts that the pictures are composed of. The path functions
 * only add to cairo's current path and leave painting to the caller, while parts such as rivet(),
 * hexBolt() and bevelPlate() paint at once, back to front: shadow or rim first, then the body.
 * Parts that open with a bare cairo_arc expect an empty path, since cairo would otherwise join the
 * arc to the current point. y grows downwards, so positive angles turn clockwise on the screen.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Each call adds a separate subpath, so several shapes can be collected and painted by one fill,
// as the two arrows of bandedStraight() are.
void closedPath(cairo_t* cr, std::initializer_list<Point> points) {
    bool first = true;
    for (const Point& p : points) {
        if (first)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    cairo_close_path(cr);
}

void closedPath(cairo_t* cr, int count, const std::function<Point(int)>& pointAt) {
    for (int i = 0; i < count; ++i) {
        const Point p = pointAt(i);
        if (i == 0)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap: 10 asked for on a
    // 12 x 8 box becomes 4.
    r = std::min({r, w / 2, h / 2});
    // Drops the current point, so no stray line runs into the first arc. The straight edges are
    // the lines cairo adds between one arc and the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, double rot) {
    cairo_new_sub_path(cr);
    closedPath(cr, 10, [&](int i) {
        // Ten points 36 degrees apart, alternating outer and inner; the quarter turn back puts the
        // first tip straight up when rot is 0.
        const double a = rot - M_PI / 2 + i * M_PI / 5;
        const double r = (i % 2 == 0) ? ro : ri;
        return Point{cx + r * std::cos(a), cy + r * std::sin(a)};
    });
}

void polygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double rot) {
    cairo_new_sub_path(cr);
    closedPath(cr, sides, [&](int i) {
        // r reaches to the corners, and the first corner lies on +x when rot is 0, so four sides
        // give a diamond rather than a square.
        const double a = rot + i * 2 * M_PI / sides;
        return Point{cx + r * std::cos(a), cy + r * std::sin(a)};
    });
}

void arrowPath(cairo_t* cr, double tailX, double neckX, double tipX, double cy, double shaftHalf, double headHalf) {
    closedPath(cr, {{tailX, cy - shaftHalf},
                    {neckX, cy - shaftHalf},
                    {neckX, cy - headHalf},
                    {tipX, cy},
                    {neckX, cy + headHalf},
                    {neckX, cy + shaftHalf},
                    {tailX, cy + shaftHalf}});
}

// Cairo applies the last transform to a point first, so read them upwards: centre to origin, turn,
// back. One quarter turn about (40, 40) takes (80, 40) to (40, 80), from right to bottom. The
// restore also undoes colours and line widths set by fn.
void turnedAbout(cairo_t* cr, double cx, double cy, int quarterTurns, const std::function<void()>& fn) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, quarterTurns * M_PI / 2);
    cairo_translate(cr, -cx, -cy);
    fn();
    cairo_restore(cr);
}

// Turns clock-style degrees into cairo's angle: 0 points up (-pi/2), 90 points right (0).
double dialAngle(double deg) { return (deg - 90) * M_PI / 180; }

void dialTicks(cairo_t* cr, double cx, double cy, const DialTicks& t) {
    for (int i = 0; i < t.count; ++i) {
        const double a = dialAngle(t.fromDeg + i * t.stepDeg);
        // Tick 0 is always major, and majorEvery must not be 0. Widths differ between ticks, so
        // each one is stroked on its own.
        const bool major = i % t.majorEvery == 0;
        const double r0 = major ? t.majorFrom : t.minorFrom;
        cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
        cairo_line_to(cr, cx + t.to * std::cos(a), cy + t.to * std::sin(a));
        cairo_set_line_width(cr, major ? t.majorWidth : t.minorWidth);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.9);
        cairo_stroke(cr);
    }
}

void rivet(cairo_t* cr, double x, double y, double r, const Metal& m) {
    // The shadow falls to the lower right and its shift stops growing at r = 3.6; a rivet of 1.6
    // gets 0.4 across and 0.48 down.
    const double off = std::min(r * 0.25, 0.9);
    cairo_arc(cr, x + off, y + off * 1.2, r * 1.1, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    dome(cr, x, y, r, m);
}

void hexBolt(cairo_t* cr, double x, double y, double r, const Metal& m, double rot) {
    const double off = std::min(r * 0.2, 0.9);
    polygonPath(cr, x + off, y + off * 1.2, r * 1.08, 6, rot);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    polygonPath(cr, x, y, r, 6, rot);
    // The gradient ignores rot, so the light stays at the upper left however the bolt is turned.
    // The path is kept for the outline below.
    fillPreserveWith(cr, linearGradient(x - r, y - r, x + r, y + r, {{0, m.light}, {0.5, m.mid}, {1, m.dark}}));
    setColor(cr, m.edge, 0.8);
    cairo_set_line_width(cr, std::max(0.3, r * 0.12));
    cairo_stroke(cr);
    dome(cr, x, y, r * 0.45, m);
}

void cornerRivets(cairo_t* cr, double x0, double y0, double x1, double y1, double r, const Metal& m) {
    for (double x : {x0, x1})
        for (double y : {y0, y1}) rivet(cr, x, y, r, m);
}

void boltRing(cairo_t* cr, double cx, double cy, double ring, double r, const Metal& m) {
    for (int i = 0; i < 8; ++i) {
        // The extra 22.5 degrees keep the bolts off the horizontal and vertical axes.
        const double a = i * M_PI / 4 + M_PI / 8;
        hexBolt(cr, cx + ring * std::cos(a), cy + ring * std::sin(a), r, m);
    }
}

void bevelPlate(cairo_t* cr, double x, double y, double w, double h, double radius, double bevel, const Metal& m) {
    roundedRect(cr, x, y, w, h, radius);
    fillWith(cr, linearGradient(x, y, x + w * 0.4, y + h, {{0, m.shine}, {0.45, m.mid}, {1, m.edge}}));
    // The inset face leaves a rim of width bevel showing. Its corners shrink with it, never below
    // 0: radius 9 and bevel 3.5 give 6.55.
    roundedRect(cr, x + bevel, y + bevel, w - 2 * bevel, h - 2 * bevel, std::max(0.0, radius - bevel * 0.7));
    fillWith(cr, linearGradient(x, y, x, y + h, {{0, m.light}, {0.55, m.mid}, {1, mix(m.mid, m.dark, 0.5)}}));
}

void dome(cairo_t* cr, double x, double y, double r, const Metal& m) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fillWith(cr, domeRadial(m, x, y, r));
}

void roundBezel(cairo_t* cr, double x, double y, double rInner, double rOuter, const Metal& m) {
    // The path is the full disc with no hole at rInner, which only shapes the gradient, so a face
    // inside the bezel has to be drawn afterwards.
    cairo_arc(cr, x, y, rOuter, 0, 2 * M_PI);
    fillWith(cr, cylinderRadial(m, x, y, rInner, rOuter));
}

void namePlate(cairo_t* cr, double x, double y, double w, double h, double radius, const std::string& text,
               double size) {
    roundedRect(cr, x, y, w, h, radius);
    setColor(cr, hex(0xe9e4d4));
    cairo_fill(cr);
    textPathCentered(cr, text, x + w / 2, y + h / 2, size);
    setColor(cr, hex(0x2a2a2a));
    cairo_fill(cr);
}

// The needle points straight up from its pivot (cx, cy), with the tail below; another reading
// needs the frame turned by the caller.
void pointerNeedle(cairo_t* cr, double cx, double cy, const NeedleShape& n) {
    // A zero tipHalf gives one sharp point instead of two corners on the same spot.
    if (n.tipHalf == 0) {
        cairo_move_to(cr, cx, cy - n.length);
    } else {
        cairo_move_to(cr, cx - n.tipHalf, cy - n.length);
        cairo_line_to(cr, cx + n.tipHalf, cy - n.length);
    }
    cairo_line_to(cr, cx + n.waist, cy);
    cairo_line_to(cr, cx + n.tailHalf, cy + n.tail);
    cairo_line_to(cr, cx - n.tailHalf, cy + n.tail);
    cairo_line_to(cr, cx - n.waist, cy);
    cairo_close_path(cr);
    fillWith(cr, linearGradient(cx - 2, 0, cx + 2, 0, {{0, hex(0x7c0f0a)}, {0.45, hex(0xf0402e)}, {1, hex(0x8c140e)}}));
    // Painted last so that the hub covers the needle at the pivot.
    dome(cr, cx, cy, n.hub, metalFrom(hex(0x3c4248)));
}

}  // namespace assetgen
