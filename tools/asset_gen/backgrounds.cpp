// Full-screen pictures: the level backgrounds, the level-select and prototype
// backgrounds, the start screen's scene and its pipe overlay.
#include <algorithm>
#include <cmath>

#include "pictures.h"
#include "shapes.h"
#include "pipe_kit.h"

namespace assetgen {

namespace {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Hermite ramp: 0 at or below e0, 1 at or above e1, with a flat slope at both ends. With e0 = 0,
// e1 = 60 and x = 15, t is 0.25 and the result is 0.156. The two edges must differ, because their
// difference is the divisor.
double smooth(double e0, double e1, double x) {
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Darkens the picture towards its edges.
void vignette(Canvas& c, double strength) {
    cairo_t* cr = c.cr();
    const double w = c.w(), h = c.h();
    cairo_rectangle(cr, 0, 0, w, h);
    // The dark reaches full strength at 0.55 of the diagonal, while a corner lies at 0.5, so
    // corners stay a little lighter than strength. On a 600 by 600 canvas the ramp runs from 150
    // to about 467 and a corner, at 424, gets about 87% of it.
    fillWith(cr, radialGradient(w / 2, h / 2, std::min(w, h) * 0.25, w / 2, h / 2, std::hypot(w, h) * 0.55,
                                {{0, kBlack, 0}, {1, kBlack, strength}}));
}

// A big pipe in the distance, drawn with the tile drawing routines at a larger scale.
void backdropPipe(cairo_t* cr, int skin, double x0, double x1, double y, double radius, double alpha, bool vertical) {
    // Tile units are scaled so that the tile's pipe radius kR comes out as the requested radius.
    const double k = radius / kR;
    cairo_save(cr);
    // The tube and its flanges are drawn into a group first and faded together. Fading each by
    // itself would let the tube show through the flanges laid over it.
    cairo_push_group(cr);
    if (vertical) {
        // After the quarter turn the pipe's own x axis points down the picture, so for a vertical
        // pipe x0 and x1 are heights and y is the distance from the left edge.
        cairo_translate(cr, y, x0);
        cairo_rotate(cr, M_PI / 2);
    } else {
        cairo_translate(cr, x0, y);
    }
    cairo_scale(cr, k, k);
    // Moves the tile's centre line, at kC, onto the origin, so that the pipe is centred on the y
    // the caller gave.
    cairo_translate(cr, 0, -kC);
    const Skin& s = skinById(skin);
    const double len = (x1 - x0) / k;
    tube(cr, s, 0, len, false);
    // Positions here are in tile units, so the gap of 160 between flanges grows with the radius of
    // the pipe. The shift by x - kC carries the tile's centre to x.
    for (double x = 60; x < len; x += 160) {
        cairo_save(cr);
        cairo_translate(cr, x - kC, 0);
        flangePair(cr, s, kR + 6);
        cairo_restore(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

}  // namespace

// Paints wall 1, wall 2 or, for any other n, the steel plating. Each branch covers the whole
// canvas with opaque pixels first, so the pipes have to follow paintPixels, and the vignette comes
// last to darken both.
void drawLevelBackground(Canvas& c, int n) {
    cairo_t* cr = c.cr();
    const double w = c.w(), h = c.h();
    const uint32_t seed = 40u + uint32_t(n);
    if (n == 1) {
        // Concrete wall in cast panels, weathered below the joints.
        paintPixels(c, [&](double x, double y) {
            // Odd rows shift by 80, half a panel, so that the vertical joints are staggered.
            const double row = std::floor(y / 128), px = x + (int(row) % 2) * 80;
            const double gx = std::fmod(px, 160), gy = std::fmod(y, 128);
            // Distance to the nearest joint on any side. At x = 10, y = 130 the row is 1, px is
            // 90, gx is 90 and gy is 2, so groove is 2 and the pixel falls in the dark joint.
            const double groove = std::min({gx, 160 - gx, gy, 128 - gy});
            double v = 0.24 + 0.1 * fbm(x * 0.015, y * 0.015, 5, seed) + 0.06 * (hash2(int(x * 2), int(y * 2), seed) - 0.5);
            // The noise changes far more slowly along y than along x, which draws it out into
            // vertical streaks. The middle factor is 0 at the joint and reaches 1 sixty units
            // below it.
            const double stain = smooth(0.55, 0.8, fbm(x * 0.05, y * 0.006, 3, seed + 9)) * smooth(0, 60, gy) * 0.08;
            v -= stain;
            if (groove < 2.2) v *= 0.45;
            else if (groove < 3.5 && gy < 64) v *= 1.18;
            // Adding 20 before fmod and taking it off afterwards gives small negative distances
            // just before a hole, so the circle is whole on both sides. At px = 78 the result is
            // -2, two units left of the hole at 80.
            const double hole = std::hypot(std::fmod(px + 20, 80) - 20, std::fmod(y + 20, 64) - 20);
            if (hole < 2.2) v *= 0.55;
            return Rgba{v * 0.95, v * 1.0, v * 1.07, 1};
        });
        // Both ends lie 10 units outside the picture, so the cut ends of the pipe don't show.
        backdropPipe(cr, 1, -10, w + 10, 44, 20, 0.55, false);
        backdropPipe(cr, 1, -10, w + 10, h - 40, 26, 0.5, false);
        backdropPipe(cr, 1, -10, h + 10, w - 60, 18, 0.45, true);
    } else if (n == 2) {
        // Old brick.
        paintPixels(c, [&](double x, double y) {
            const double bh = 20, bw = 44;
            const int row = int(std::floor(y / bh));
            const double px = x + (row % 2) * bw / 2;
            const int col = int(std::floor(px / bw));
            const double gx = px - col * bw, gy = y - row * bh;
            const double mortar = std::min({gx, bw - gx, gy, bh - gy});
            // Hashing the brick's column and row, not the pixel, gives one tone to the whole
            // brick.
            const double tone = hash2(col, row, seed);
            Rgb brick = mix(hex(0x6e2e1e), hex(0x9a4a2c), tone);
            brick = mix(brick, hex(0x3a2a22), 0.35 * fbm(x * 0.02, y * 0.02, 4, seed + 3));
            const double grain = 0.9 + 0.2 * hash2(int(x * 2.5), int(y * 2.5), seed + 1);
            // The joint is a flat colour up to 1.8 units from the edge. Beyond it the brick is
            // shaded towards its rim, an effect that fades out at 4 units.
            Rgb col2 = mortar < 1.8 ? hex(0x2a2622) : mix(brick, darker(brick, 0.3), smooth(0, 4, 4 - mortar) * 0.4);
            col2 = darker(col2, 0.35);
            return Rgba{col2.r * grain, col2.g * grain, col2.b * grain, 1};
        });
        backdropPipe(cr, 2, -10, w + 10, 50, 18, 0.6, false);
        backdropPipe(cr, 2, -10, h + 10, 50, 18, 0.5, true);
    } else {
        // Riveted steel plating.
        paintPixels(c, [&](double x, double y) {
            const double gx = std::fmod(x, 160), gy = std::fmod(y, 128);
            const double seam = std::min({gx, 160 - gx, gy, 128 - gy});
            // One number per plate, used to vary its brightness. The factor 7 keeps the numbers
            // distinct for up to seven rows, that is 896 units of height; x = 170, y = 130 gives
            // 8.
            const int plate = int(x / 160) * 7 + int(y / 128);
            double v = 0.28 + 0.05 * (hash2(plate, 3, seed) - 0.5) + 0.07 * fbm(x * 0.01, y * 0.6, 3, seed) +
                       0.05 * fbm(x * 0.03, y * 0.03, 4, seed + 5);
            if (seam < 1.5) v *= 0.35;
            else if (seam < 3) v *= 1.25;
            const double rx = std::fmod(gx - 12 + 1000, 34), ry = std::min(gy, 128 - gy);
            const double d1 = std::hypot(rx - 0, ry - 8), d2 = std::hypot(std::min(gx, 160 - gx) - 8, std::fmod(gy + 1000 - 10, 27));
            const double d = std::min(d1, d2);
            // The factor falls from 1.35 at distance 0 to 0.95 at 2.6, which makes the head look
            // domed.
            if (d < 2.6) v = v * (1.35 - 0.4 * d / 2.6);
            const double rust = smooth(0.6, 0.85, fbm(x * 0.02, y * 0.02, 4, seed + 7));
            Rgb col = mix(Rgb{v * 0.92, v * 1.0, v * 1.1}, hex(0x5a3418), rust * 0.35);
            return Rgba{col.r, col.g, col.b, 1};
        });
    }
    vignette(c, 0.65);
}

void drawSelectBackground(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.w(), h = c.h();
    paintPixels(c, [&](double x, double y) {
        const double t = y / h;
        Rgb col = mix(hex(0x1d3a4a), hex(0x0b1822), t);
        const double n = fbm(x * 0.01, y * 0.01, 5, 77);
        col = lighter(col, 0.12 * n);
        // Wall panels far behind.
        const double gx = std::fmod(x, 96), gy = std::fmod(y, 96);
        if (std::min(gx, gy) < 1.2) col = darker(col, 0.25);
        return Rgba{col.r, col.g, col.b, 1};
    });
    // Tanks and pipes in silhouette.
    for (int i = 0; i < 4; ++i) {
        const double x = 70 + i * 170, top = 200 + (i % 2) * 40;
        // The extra 20 units of height push nearly all of the rounding at the bottom below the
        // picture, so the tanks seem to stand on something out of sight.
        roundedRect(cr, x - 48, top, 96, h - top + 20, 30);
        const Rgb rim{0.02, 0.05, 0.07}, lit{0.18, 0.3, 0.36};
        fillWith(cr, linearGradient(x - 48, 0, x + 48, 0, {{0, rim, 0.7}, {0.4, lit, 0.55}, {1, rim, 0.7}}));
        for (double y = top + 40; y < h; y += 60) {
            cairo_rectangle(cr, x - 48, y, 96, 3);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
            cairo_fill(cr);
        }
    }
    backdropPipe(cr, 1, -10, w + 10, 150, 16, 0.45, false);
    // Thinner and fainter than the pipe before it, so it seems to hang further back.
    backdropPipe(cr, 1, -10, w + 10, 110, 10, 0.35, false);
    vignette(c, 0.6);
}

void drawParallaxBackground(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.w(), h = c.h();
    paintPixels(c, [&](double x, double y) {
        Rgb col = mix(hex(0x232a31), hex(0x101418), y / h);
        col = lighter(col, 0.1 * fbm(x * 0.008, y * 0.008, 5, 91));
        return Rgba{col.r, col.g, col.b, 1};
    });
    // Roof trusses.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    // Starts left of the picture and runs past its right edge, so no truss ends in view. The
    // zigzag and the two chords below are collected in one path and stroked once; separate
    // translucent strokes would darken where they cross.
    for (double x = -40; x < w + 80; x += 120) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 60, 120);
        cairo_line_to(cr, x + 120, 0);
    }
    cairo_move_to(cr, 0, 120);
    cairo_line_to(cr, w, 120);
    cairo_move_to(cr, 0, 4);
    cairo_line_to(cr, w, 4);
    cairo_set_line_width(cr, 7);
    cairo_set_source_rgba(cr, 0.05, 0.06, 0.07, 0.8);
    cairo_stroke(cr);
    for (double x = 60; x < w; x += 240) {
        cairo_rectangle(cr, x - 10, 120, 20, h - 120);
        const Rgb rim{0.05, 0.06, 0.07}, lit{0.22, 0.25, 0.28};
        fillWith(cr, linearGradient(x - 10, 0, x + 10, 0, {{0, rim, 0.85}, {0.5, lit, 0.85}, {1, rim, 0.85}}));
    }
    backdropPipe(cr, 2, -10, w + 10, 200, 20, 0.5, false);
    backdropPipe(cr, 1, -10, w + 10, h - 80, 30, 0.45, false);
    vignette(c, 0.7);
}

void drawScene(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.w(), h = c.h();
    const double horizon = h * 0.62;
    paintPixels(c, [&](double x, double y) {
        const double t = y / horizon;
        // Two blends meet at t = 0.55 in the same colour, so there is no visible band between
        // them.
        Rgb sky = t < 0.55 ? mix(hex(0x1a2140), hex(0x6b3a5a), t / 0.55) : mix(hex(0x6b3a5a), hex(0xf0a050), (t - 0.55) / 0.45);
        const double glow = std::exp(-std::pow((x - w * 0.68) / 90, 2) - std::pow((y - horizon + 10) / 60, 2));
        sky = lighter(sky, 0.5 * glow);
        // The factor 1 - t thins the clouds out towards the horizon. Below the horizon it turns
        // negative, which does no harm because the next step replaces the colour there.
        const double cloud = smooth(0.55, 0.75, fbm(x * 0.006, y * 0.02, 5, 123)) * (1 - t) * 0.5;
        sky = mix(sky, hex(0x3a2a44), cloud);
        if (y > horizon) sky = mix(hex(0x2a1c22), hex(0x0c0a0e), clamp01((y - horizon) / (h - horizon)));
        return Rgba{sky.r, sky.g, sky.b, 1};
    });
    // Factory skyline in silhouette, two depths.
    auto building = [&](double x, double top, double bw, double alpha, Rgb col) {
        // Reaches 2 units below the horizon so that no strip of sky is left under the walls.
        cairo_rectangle(cr, x, top, bw, horizon - top + 2);
        setColor(cr, col, alpha);
        cairo_fill(cr);
    };
    const Rgb far = hex(0x3a2a3e), nearC = hex(0x120d14);
    for (int i = 0; i < 9; ++i) building(i * 74 - 10, horizon - 40 - 30 * hash2(i, 1, 3), 70, 0.8, far);
    // Chimneys with smoke.
    for (double x : {130.0, 170.0, 470.0}) {
        cairo_rectangle(cr, x, horizon - 170, 16, 170);
        setColor(cr, nearC);
        cairo_fill(cr);
        // Each puff moves 14 right and 16 up, and its radius grows from 10 to 34 while its opacity
        // falls from 0.35 to 0.11. From the tenth puff on the opacity would be negative.
        for (int k = 0; k < 7; ++k) {
            const double sx = x + 8 + k * 14, sy = horizon - 180 - k * 16, r = 10 + k * 4;
            const Rgb smoke{0.55, 0.45, 0.5};
            cairo_arc(cr, sx, sy, r, 0, 2 * M_PI);
            fillWith(cr, radialGradient(sx, sy, 0, sx, sy, r, {{0, smoke, 0.35 - k * 0.04}, {1, smoke, 0}}));
        }
    }
    // Drawn after the chimneys, so that these blocks hide the chimney feet.
    building(100, horizon - 90, 120, 1, nearC);
    building(240, horizon - 60, 90, 1, nearC);
    building(420, horizon - 110, 140, 1, nearC);
    // Saw-tooth roofs.
    for (double x = 420; x < 560; x += 35) {
        cairo_move_to(cr, x, horizon - 110);
        cairo_line_to(cr, x + 35, horizon - 135);
        cairo_line_to(cr, x + 35, horizon - 110);
        cairo_close_path(cr);
    }
    setColor(cr, nearC);
    cairo_fill(cr);
    // Water tower.
    const double tx = 330;
    roundedRect(cr, tx - 32, horizon - 175, 64, 48, 10);
    // The legs start 3 units above the tank's lower edge, so no gap opens between them. The braces
    // stroked later reuse the colour set for this fill.
    for (double lx : {tx - 26, tx + 22}) cairo_rectangle(cr, lx, horizon - 130, 4, 130);
    setColor(cr, nearC);
    cairo_fill(cr);
    cairo_move_to(cr, tx - 26, horizon - 125);
    cairo_line_to(cr, tx + 26, horizon - 60);
    cairo_move_to(cr, tx + 26, horizon - 125);
    cairo_line_to(cr, tx - 26, horizon - 60);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Lit windows.
    for (int i = 0; i < 26; ++i) {
        // The second argument differs for x, y and brightness, so that the three don't vary in
        // step.
        const double x = 110 + hash2(i, 5, 9) * 440, y = horizon - 10 - hash2(i, 6, 9) * 70;
        if (x > 225 && x < 240) continue;
        cairo_rectangle(cr, x, y, 5, 4);
        cairo_set_source_rgba(cr, 1, 0.8, 0.4, 0.55 + 0.4 * hash2(i, 7, 9));
        cairo_fill(cr);
    }
    backdropPipe(cr, 1, -10, w + 10, horizon + 40, 22, 0.55, false);
    vignette(c, 0.5);
}

void drawPipesOverlay(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.w(), h = c.h();
    const Skin& s = skinById(1);
    const double k = 2.2;  // pipes of 66 units across
    // One run: up the left edge, round a bend, along the bottom.
    cairo_save(cr);
    // With k = 2.2 a tile covers 176 units. This puts the centre of the corner tile 36 units from
    // the left edge and 82 above the bottom.
    cairo_translate(cr, -40 * k + 36, h - 80 * k + 6);
    cairo_scale(cr, k, k);
    // bend from the top side to the right side in this tile: the picture of "e" turned by 270.
    inSide(cr, Top, [&] { bend(cr, s, false); });
    // Goes one tile further than w alone would ask for, because the first tile starts 52 units
    // left of the picture. The run therefore passes the right edge at any width.
    for (int i = 1; i * 80 * k < w + 80 * k; ++i) {
        cairo_save(cr);
        cairo_translate(cr, i * 80, 0);
        tube(cr, s, 0, 80, false);
        if (i % 2 == 0) flangePair(cr, s, kR + 7);
        cairo_restore(cr);
    }
    // Five tiles reach 1050 units above the bottom edge; a taller canvas would show the open end
    // of the pipe.
    for (int i = 1; i < 6; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 0, -i * 80);
        inSide(cr, Top, [&] { tube(cr, s, 0, 80, false); });
        if (i % 2 == 1) inSide(cr, Top, [&] { flangePair(cr, s, kR + 7); });
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // Has to come after the pipes, since the shadow is made from their opacity and laid beneath
    // them. The rest of the canvas stays transparent, so there is no vignette here.
    softShadow(c, 8, 0.6, 3, 5);
}

void drawSquareBackground(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.w();
    paintPixels(c, [&](double x, double y) {
        double v = 0.3 + 0.08 * fbm(x * 0.012, y * 0.4, 3, 19) + 0.06 * fbm(x * 0.03, y * 0.03, 4, 20);
        const double g = std::min(std::fmod(x, 120), std::fmod(y, 120));
        if (g < 1.5) v *= 0.4;
        return Rgba{v * 0.93, v, v * 1.08, 1};
    });
    // A large faint gear in the middle.
    cairo_save(cr);
    // Uses the width for both coordinates, so the gear is centred only on a square canvas.
    cairo_translate(cr, w / 2, w / 2);
    cairo_new_path(cr);
    // One tooth takes 15 degrees: 7.5 along the tip at radius 120, then 3.75 along the root at
    // radius 100. cairo_arc joins each arc to the last with a straight line, and those lines form
    // the sloping flanks of 1.875 degrees each.
    for (int i = 0; i < 24; ++i) {
        const double a0 = i * M_PI / 12, a1 = a0 + M_PI / 24;
        cairo_arc(cr, 0, 0, 120, a0, a1);
        cairo_arc(cr, 0, 0, 100, a1 + M_PI / 96, a0 + M_PI / 12 - M_PI / 96);
    }
    cairo_close_path(cr);
    // Without a new sub-path a line would run from the rim to the hub hole. The even-odd rule then
    // leaves the inner circle unfilled.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0, 0, 40, 2 * M_PI, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    cairo_restore(cr);
    vignette(c, 0.7);
}

}  // namespace assetgen
