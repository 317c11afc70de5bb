// The pipe network's own pictures: valve wheel and seat, gauge and needle,
// pump motor and the burst frames.
#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "pictures.h"
#include "pipe_kit.h"

namespace assetgen {

namespace {

// "k": a globe valve body with its bonnet; the wheel "j" sits on its centre.
void valveSeat(cairo_t* cr, const Skin& s) {
    straight(cr, s, false);
    ring(cr, s.fitting, 13, 20, kR + 3);
    ring(cr, s.fitting, 60, 67, kR + 3);
    roundedRect(cr, 19, kC - kR - 10, 42, 2 * kR + 20, 14);
    fillWith(cr, domeRadial(s.fitting, kC, kC, kR + 14));
    bevelPlate(cr, kC - 15, kC - 15, 30, 30, 4, 2.2, s.fitting);
    for (double dx : {-10.0, 10.0})
        for (double dy : {-10.0, 10.0}) hexBolt(cr, kC + dx, kC + dy, 2.6, s.bolt);
    hexBolt(cr, kC, kC, 5.5, s.bolt, M_PI / 6);
}

}  // namespace

void paintValveWheel(cairo_t* cr, Rgb enamel, const Metal& hub, const Metal& bolt, int spokes) {
    const Metal paint = metalFrom(enamel);
    for (int i = 0; i < spokes; ++i) {
        cairo_save(cr);
        cairo_translate(cr, kC, kC);
        cairo_rotate(cr, -M_PI / 2 + i * 2 * M_PI / spokes);
        cairo_rectangle(cr, 5, -2.4, 19, 4.8);
        fillWith(cr, cylinderLinear(paint, 0, -2.4, 0, 2.4));
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, kC, kC, 29, 0, 2 * M_PI);
    cairo_arc_negative(cr, kC, kC, 22, 2 * M_PI, 0);
    cairo_close_path(cr);
    fillWith(cr, cylinderRadial(paint, kC, kC, 22, 29));
    // Grip bumps round the rim.
    for (int i = 0; i < 10; ++i) {
        const double a = i * M_PI / 5 + M_PI / 10;
        cairo_arc(cr, kC + 25.5 * std::cos(a), kC + 25.5 * std::sin(a), 2.2, 0, 2 * M_PI);
        setColor(cr, paint.dark, 0.55);
        cairo_fill(cr);
    }
    dome(cr, kC, kC, 9, hub);
    hexBolt(cr, kC, kC, 4.6, bolt, 0);
}

namespace {

// "j": a spoked handwheel, transparent around it.
void valveWheel(Canvas& c, const Skin& s) {
    paintValveWheel(c.cr(), s.wheel, s.fitting, s.bolt, 5);
    softShadow(c, 5, 0.6, 0, 0, false);
}

// Gauge dial of "b2": its centre lies 8 units above the picture's centre, where the needle turns.
constexpr double kDialY = kC - 8;

void gauge(cairo_t* cr, const Skin& s) {
    inSide(cr, Bottom, [&] {
        tube(cr, s, 52, 80, false);
        edgeCollar(cr, s);
        ring(cr, s.fitting, 52, 59, kR + 2);
    });
    const double rb = 27, rf = 22.5;
    roundBezel(cr, kC, kDialY, rf - 1, rb, s.fitting);
    cairo_arc(cr, kC, kDialY, rf, 0, 2 * M_PI);
    fillWith(cr, radialGradient(kC - 5, kDialY - 6, 2, kC, kDialY, rf,
                                {{0, hex(0xffffff)}, {0.8, hex(0xf1ede2)}, {1, hex(0xb9b3a3)}}));
    // The needle sweeps from -150 to +150 degrees, clockwise from straight up.
    struct Zone {
        double a0, a1;
        Rgb c;
    };
    for (const Zone& z : {Zone{-150, 30, palette::green}, Zone{30, 90, palette::hazard}, Zone{90, 150, palette::red}}) {
        cairo_new_path(cr);
        cairo_arc(cr, kC, kDialY, 19.5, dialAngle(z.a0), dialAngle(z.a1));
        cairo_set_line_width(cr, 3);
        setColor(cr, z.c, 0.9);
        cairo_stroke(cr);
    }
    dialTicks(cr, kC, kDialY, {.count = 21, .fromDeg = -150, .stepDeg = 15, .majorEvery = 2, .majorFrom = 14.5,
                               .minorFrom = 16.5, .to = 21, .majorWidth = 1.3, .minorWidth = 0.7});
    textPathCentered(cr, "BAR", kC, kDialY + 10, 4.6);
    cairo_set_source_rgba(cr, 0.15, 0.15, 0.15, 0.85);
    cairo_fill(cr);
    // Glass glint.
    cairo_new_path(cr);
    cairo_arc(cr, kC, kDialY, rf - 2.5, dialAngle(-80), dialAngle(-20));
    cairo_set_line_width(cr, 2.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_stroke(cr);
}

// "a_wskazowka": the pressure needle, pointing up at rotation 0, turning on the picture's centre.
void needle(Canvas& c) {
    pointerNeedle(c.cr(), kC, kC,
                  {.length = 19.5, .tipHalf = 0.6, .waist = 2, .tailHalf = 2.2, .tail = 5.5, .hub = 3.4});
    softShadow(c, 1.6, 0.6, 0, 0, false);
}

// Shapes of the six burst frames, from a hairline crack to a pipe torn wide open.
void burst(Canvas& c, const Skin& s, int frame) {
    cairo_t* cr = c.cr();
    straight(cr, s, false);
    const double t = frame / 6.0;
    std::mt19937 rng(1234u + unsigned(frame) * 77u + unsigned(s.id));
    std::uniform_real_distribution<double> u(0, 1);

    const double len = 8 + 32 * t;  // length of the tear along the pipe
    const double gape = frame <= 1 ? 0.7 : 1.5 + 10.5 * t * t;  // half width of the opening
    // Bulge around the tear.
    if (frame >= 2) {
        const double br = kR + 1.2 + 2.2 * t;
        cairo_save(cr);
        cairo_translate(cr, kC, kC);
        cairo_scale(cr, (len * 0.5 + 8) / br, 1);
        cairo_arc(cr, 0, 0, br, 0, 2 * M_PI);
        cairo_restore(cr);
        fillWith(cr, cylinderLinear(s.body, 0, kC - br, 0, kC + br, s.bodyAlpha));
    }
    // Torn petals bent outwards, drawn under the opening.
    if (frame >= 4) {
        const int petals = 3 + frame;
        for (int i = 0; i < petals; ++i) {
            const double along = kC - len / 2 + (i + 0.5) * len / petals;
            const double sign = (i % 2 == 0) ? -1 : 1;
            const double reach = gape + 5 + 9 * t * u(rng);
            cairo_move_to(cr, along - 3.5, kC + sign * gape * 0.6);
            cairo_line_to(cr, along + (u(rng) - 0.5) * 6, kC + sign * reach);
            cairo_line_to(cr, along + 3.5, kC + sign * gape * 0.6);
            cairo_close_path(cr);
            fillPreserveWith(cr, linearGradient(0, kC, 0, kC + sign * reach, {{0, s.body.light}, {1, s.body.dark}}));
            cairo_set_line_width(cr, 0.6);
            setColor(cr, s.body.edge);
            cairo_stroke(cr);
        }
    }
    // The jagged opening.
    const int steps = 14;
    cairo_new_path(cr);
    for (int i = 0; i <= steps; ++i) {
        const double f = double(i) / steps;
        const double x = kC - len / 2 + f * len;
        const double w = gape * std::sin(M_PI * f) * (0.7 + 0.6 * u(rng));
        if (i == 0)
            cairo_move_to(cr, x, kC);
        else
            cairo_line_to(cr, x, kC - w);
    }
    for (int i = steps; i >= 0; --i) {
        const double f = double(i) / steps;
        const double x = kC - len / 2 + f * len;
        const double w = gape * std::sin(M_PI * f) * (0.7 + 0.6 * u(rng));
        cairo_line_to(cr, x, kC + w);
    }
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.04, 0.05, 0.06);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    setColor(cr, s.body.shine, 0.7);
    cairo_stroke(cr);
    // Water escaping: a mist, jets across the pipe and a spatter of drops, kept inside the tile.
    if (frame >= 3) {
        cairo_save(cr);
        cairo_translate(cr, kC, kC);
        cairo_scale(cr, 1.0, 0.8 + 0.2 * t);
        const double mr = 12 + 22 * t;
        const Rgb mist{0.8, 0.92, 1};
        cairo_arc(cr, 0, 0, mr, 0, 2 * M_PI);
        fillWith(cr, radialGradient(0, 0, 0, 0, 0, mr, {{0, mist, 0.55 * t}, {1, mist, 0}}));
        cairo_restore(cr);
    }
    if (frame >= 2) {
        const int jets = 4 + frame * 3;
        for (int i = 0; i < jets; ++i) {
            const double along = kC - len * 0.4 + u(rng) * len * 0.8;
            const double sign = (i % 2 == 0) ? -1 : 1;
            const double spread = (u(rng) - 0.5) * (0.5 + t);
            const double reach = std::min(33.0, gape + 6 + 26 * t * (0.5 + 0.5 * u(rng)));
            const double x1 = std::clamp(along + std::sin(spread) * reach, 12.0, 68.0), y1 = kC + sign * reach;
            cairo_move_to(cr, along, kC + sign * gape * 0.5);
            cairo_line_to(cr, x1, y1);
            cairo_pattern_t* p = cairo_pattern_create_linear(along, kC, x1, y1);
            cairo_pattern_add_color_stop_rgba(p, 0, 0.75, 0.9, 1, 0.95);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.65, 1, 0.0);
            cairo_set_source(cr, p);
            cairo_set_line_width(cr, 1.4 + 2.4 * t * u(rng));
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            cairo_pattern_destroy(p);
        }
        const int drops = 6 + frame * 5;
        for (int i = 0; i < drops; ++i) {
            const double a = u(rng) * 2 * M_PI;
            const double d = gape + 4 + u(rng) * (8 + 22 * t);
            // Off the pipe's ends, which must stay clean where they meet the next tile.
            const double x = std::clamp(kC + std::cos(a) * d * 1.1, 14.0, 66.0), y = kC + std::sin(a) * std::min(d, 33.0);
            cairo_arc(cr, x, y, 0.6 + 1.1 * u(rng), 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.75, 0.9, 1, 0.85);
            cairo_fill(cr);
        }
    } else {
        cairo_arc(cr, kC + 2, kC + 1, 1.1, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.75, 0.9, 1, 0.9);
        cairo_fill(cr);
    }
}

}  // namespace

void drawNetworkPicture(Canvas& c, int skinId, const std::string& letter) {
    const Skin& s = skinById(skinId);
    cairo_t* cr = c.cr();
    if (letter == "j") return valveWheel(c, s);
    if (letter == "a_wskazowka") return needle(c);
    if (letter == "k") {
        valveSeat(cr, s);
    } else if (letter == "b2") {
        gauge(cr, s);
    } else if (letter.rfind("bum_", 0) == 0) {
        burst(c, s, std::stoi(letter.substr(4)));
    } else {
        throw std::invalid_argument("no network picture " + letter);
    }
    softShadow(c, 4, 0.5, 0, 0, true);
}

void drawPumpMotor(Canvas& c, int skinId) {
    const Skin& s = skinById(skinId);
    cairo_t* cr = c.cr();
    // Pipe up into the valve seat above (top edge, middle) ...
    cairo_save(cr);
    cairo_translate(cr, 40, 0);
    arm(cr, s, Top, false);
    cairo_restore(cr);
    // ... and across into the pipe into the board (right edge, 40 above the centre).
    cairo_save(cr);
    cairo_translate(cr, 80, 0);
    inSide(cr, Right, [&] {
        tube(cr, s, 18, 80, false);
        edgeCollar(cr, s);
        ring(cr, s.fitting, 22, 29, kR + 3);
    });
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 40, 0);
    inSide(cr, Top, [&] { ring(cr, s.fitting, 46, 53, kR + 3); });
    cairo_restore(cr);

    // Base plate.
    bevelPlate(cr, 8, 140, 144, 14, 3, 2, metalFrom(hex(0x3b4046)));
    for (double x : {16.0, 144.0}) hexBolt(cr, x, 147, 3.2, s.bolt);
    // Motor housing with cooling fins.
    const Metal paint = metalFrom(s.motor);
    roundedRect(cr, 18, 96, 124, 46, 9);
    fillWith(cr, cylinderLinear(paint, 0, 96, 0, 142));
    for (double x = 30; x <= 130; x += 7) {
        cairo_rectangle(cr, x, 99, 2.2, 40);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
        cairo_fill(cr);
        cairo_rectangle(cr, x + 2.2, 99, 1, 40);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
        cairo_fill(cr);
    }
    // End bells.
    for (double x : {12.0, 136.0}) {
        roundedRect(cr, x, 100, 12, 38, 5);
        fillWith(cr, cylinderLinear(metalFrom(darker(s.motor, 0.25)), 0, 100, 0, 138));
    }
    // Rating plate.
    namePlate(cr, 96, 110, 30, 18, 2, "P-1", 8);
    // Terminal box.
    bevelPlate(cr, 34, 86, 28, 14, 3, 1.8, metalFrom(darker(s.motor, 0.1)));

    // Pump casing (volute) on top of the motor, where both pipes end.
    const double vx = 80, vy = 60, vr = 33;
    cairo_new_path(cr);
    cairo_arc(cr, vx, vy, vr, 0, 2 * M_PI);
    cairo_close_path(cr);
    fillPreserveWith(cr, domeRadial(s.fitting, vx, vy, vr + 4));
    cairo_set_line_width(cr, 1);
    setColor(cr, s.fitting.edge);
    cairo_stroke(cr);
    // Outlet throat towards the right-hand pipe.
    roundedRect(cr, 96, 40 - kR - 4, 12, 2 * kR + 8, 4);
    fillWith(cr, cylinderLinear(s.fitting, 0, 40 - kR - 4, 0, 40 + kR + 4));
    // Bolted cover.
    cairo_arc(cr, vx, vy, 24, 0, 2 * M_PI);
    fillPreserveWith(cr, domeRadial(s.fitting, vx, vy, 24));
    setColor(cr, s.fitting.edge, 0.9);
    cairo_stroke(cr);
    boltRing(cr, vx, vy, 28.5, 2.6, s.bolt);
    dome(cr, vx, vy, 9, paint);
    hexBolt(cr, vx, vy, 4.5, s.bolt);
    softShadow(c, 5, 0.5, 0, 0, true);
}

}  // namespace assetgen
