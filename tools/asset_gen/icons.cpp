// Buttons and icons: round enamel buttons of the game, square plates of the
// prototypes, the back and pause buttons and the arrows.
#include <cmath>

#include "pictures.h"
#include "shapes.h"

namespace assetgen {

namespace {

// Adds the glyph's outline to the path, in a 100 x 100 box centred on (50, 50).
void glyphPath(cairo_t* cr, Glyph g) {
    // Only adds to the current path and paints nothing, so fillGlyph can build the same outline
    // three times under different offsets and paints.
    switch (g) {
        case Glyph::Menu:
            // Nine 12-unit squares at a pitch of 15 start at 29, 44 and 59. The last ends at 71,
            // so the grid spans 29 to 71 and stays centred on 50.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) roundedRect(cr, 29 + i * 15, 29 + j * 15, 12, 12, 2.5);
            break;
        case Glyph::Retry: {
            // Cairo angles grow clockwise on screen because y points down. The band sweeps from
            // -45 to 234 degrees, which leaves a gap of 81 degrees for the arrow head.
            const double r0 = 13, r1 = 22, a0 = -0.25 * M_PI, a1 = 1.3 * M_PI;
            cairo_new_sub_path(cr);
            cairo_arc(cr, 50, 50, r1, a0, a1);
            // Running back along the inner radius turns the two arcs into one closed band instead
            // of two full pie shapes.
            cairo_arc_negative(cr, 50, 50, r0, a1, a0);
            cairo_close_path(cr);
            // Arrow head at the start of the arc, pointing along it (clockwise).
            const double ax = 50 + 17.5 * std::cos(a0), ay = 50 + 17.5 * std::sin(a0);
            // Tangent pointing anticlockwise, away from the arc into the gap.
            const double tx = std::sin(a0), ty = -std::cos(a0);
            // Unit vector pointing outwards from the centre. The base of the head reaches 13 to
            // either side of the band's middle radius 17.5, that is from radius 4.5 to 30.5.
            const double nx = std::cos(a0), ny = std::sin(a0);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, ax + nx * 13, ay + ny * 13);
            cairo_line_to(cr, ax - nx * 13, ay - ny * 13);
            cairo_line_to(cr, ax + tx * 14, ay + ty * 14);
            cairo_close_path(cr);
            break;
        }
        case Glyph::Next:
            arrowPath(cr, 27, 50, 74, 50, 7, 19);
            break;
        case Glyph::Play:
            closedPath(cr, {{39, 28}, {73, 50}, {39, 72}});
            break;
        case Glyph::Info:
            cairo_new_sub_path(cr);
            cairo_arc(cr, 50, 31, 6.5, 0, 2 * M_PI);
            // Stem, top serif and foot overlap on purpose; the winding rule set in fillGlyph
            // merges them into one letter.
            roundedRect(cr, 44, 42, 12, 30, 3);
            roundedRect(cr, 38, 42, 12, 7, 2);
            roundedRect(cr, 38, 66, 24, 7, 2);
            break;
        case Glyph::Store:
            // A shopping cart: handle, basket, two wheels.
            cairo_save(cr);
            // Points are transformed when they enter the path, and cairo_restore brings back the
            // matrix but keeps the path. The tilt of about 20 degrees therefore stays on the
            // handle alone.
            cairo_translate(cr, 27, 31);
            cairo_rotate(cr, 0.35);
            roundedRect(cr, -3, -3, 14, 6, 2.5);
            cairo_restore(cr);
            closedPath(cr, {{33, 37}, {76, 37}, {69, 59}, {39, 59}});
            cairo_new_sub_path(cr);
            cairo_arc(cr, 43, 68, 5.5, 0, 2 * M_PI);
            // Without a new subpath, cairo_arc would join the end of the first wheel to the start
            // of the second with a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 65, 68, 5.5, 0, 2 * M_PI);
            break;
        case Glyph::SoundOn:
        case Glyph::SoundOff:
            closedPath(cr, {{25, 42}, {35, 42}, {50, 29}, {50, 71}, {35, 58}, {25, 58}});
            if (g == Glyph::SoundOn) {
                // Two sound waves, each a closed band 3.5 thick that opens 54 degrees above and
                // below the horizontal: radii 11 to 14.5 and 20 to 23.5.
                for (double r : {11.0, 20.0}) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, 50, 50, r + 3.5, -0.3 * M_PI, 0.3 * M_PI);
                    cairo_arc_negative(cr, 50, 50, r, 0.3 * M_PI, -0.3 * M_PI);
                    cairo_close_path(cr);
                }
            } else {
                // Two bars 24 long cross at (65, 50), one turned by 45 degrees and the other by
                // 135.
                for (int k = 0; k < 2; ++k) {
                    cairo_save(cr);
                    cairo_translate(cr, 65, 50);
                    cairo_rotate(cr, M_PI / 4 + k * M_PI / 2);
                    roundedRect(cr, -12, -2.8, 24, 5.6, 2);
                    cairo_restore(cr);
                }
            }
            break;
    }
}

Rgb glyphColor(Glyph g) {
    switch (g) {
        case Glyph::Menu: return palette::blue;
        case Glyph::Retry: return palette::orange;
        case Glyph::Next: return palette::green;
        case Glyph::Play: return hex(0x2f9a4a);
        case Glyph::Info: return hex(0x2d6fb5);
        case Glyph::Store: return hex(0xd99a14);
        case Glyph::SoundOn: return hex(0x2b9c8c);
        case Glyph::SoundOff: return hex(0xb23a30);
    }
    // Reached only by a value without a case above, so the function still returns a colour.
    return palette::blue;
}

// Expects the caller to have set up the 100 x 100 glyph box. The fill rule and line join it sets
// stay in force after it returns.
void fillGlyph(cairo_t* cr, Glyph g, Rgb fill, Rgb outline) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_save(cr);
    // The drop shadow is the same glyph moved right and down. It must come first, and the offset
    // is undone before the real glyph is built.
    cairo_translate(cr, 1.2, 1.8);
    glyphPath(cr, g);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    // The outline is stroked first and the fill laid over it, so overlapping
    // shapes of a glyph show one outer edge only.
    glyphPath(cr, g);
    // The stroke is centred on the outline and the later fill hides its inner half, so about 1.6
    // units remain visible.
    cairo_set_line_width(cr, 3.2);
    setColor(cr, outline, 0.8);
    cairo_stroke(cr);
    glyphPath(cr, g);
    fillWith(cr, linearGradient(0, 28, 0, 74, {{0, lighter(fill, 0.4)}, {1, fill}}));
}

const Metal& bezel() {
    // Built on first use. Initialisation of a function-local static is thread-safe, which matters
    // because main.cpp runs the drawings on several threads.
    static const Metal m{hex(0x1c2024), hex(0x4a535b), hex(0x8b959e), hex(0xc8d0d6), hex(0xf6f8fa)};
    return m;
}

}  // namespace

// Everything is laid out in a 100 x 100 box and scaled to the canvas, so a 60-unit canvas gets a
// factor of 0.6. The layers go from back to front: bezel, bolts, dark disc, enamel, glyph, gloss.
void drawRoundIcon(Canvas& c, Glyph g) {
    cairo_t* cr = c.cr();
    cairo_scale(cr, c.w() / 100.0, c.h() / 100.0);
    const Rgb col = glyphColor(g);
    roundBezel(cr, 50, 50, 36, 46, bezel());
    boltRing(cr, 50, 50, 41.5, 2.4, bezel());
    cairo_arc(cr, 50, 50, 37, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.06);
    cairo_fill(cr);
    // The enamel is 1.5 smaller in radius than the dark disc below it, which leaves a thin dark
    // ring.
    cairo_arc(cr, 50, 50, 35.5, 0, 2 * M_PI);
    fillWith(cr, radialGradient(42, 36, 3, 50, 50, 36, {{0, lighter(col, 0.45)}, {0.6, col}, {1, darker(col, 0.5)}}));
    fillGlyph(cr, g, hex(0xffffff), darker(col, 0.7));
    // Gloss.
    cairo_save(cr);
    cairo_translate(cr, 50, 32);
    // Squashes the circle to an ellipse from about y 17.7 to 46.3. The matrix is restored before
    // the fill, so the gradient's 18 to 46 is measured in the unsquashed box.
    cairo_scale(cr, 1, 0.55);
    cairo_arc(cr, 0, 0, 26, 0, 2 * M_PI);
    cairo_restore(cr);
    fillWith(cr, linearGradient(0, 18, 0, 46, {{0, kWhite, 0.45}, {1, kWhite, 0.0}}));
    softShadow(c, 3, 0.55, 0.8, 1.5);
}

void drawPlateIcon(Canvas& c, Glyph g) {
    cairo_t* cr = c.cr();
    cairo_scale(cr, c.w() / 100.0, c.h() / 100.0);
    bevelPlate(cr, 4, 4, 92, 92, 12, 5, metalFrom(hex(0x59636c)));
    // The recessed face starts at 13 and the plate at 4; the rivets at 9.5 sit on the frame
    // between them.
    roundedRect(cr, 13, 13, 74, 74, 7);
    fillWith(cr, linearGradient(0, 13, 0, 87, {{0, hex(0x2e353c)}, {1, hex(0x14181b)}}));
    fillGlyph(cr, g, palette::hazard, hex(0x3a2a04));
    cornerRivets(cr, 9.5, 9.5, 90.5, 90.5, 2.6, metalFrom(hex(0x9aa4ad)));
    softShadow(c, 3, 0.5, 0.8, 1.5);
}

namespace {

// The 50 x 50 round button of the level and menu screens, centred on (25, 25): a bezel
// in the given metal round a dark face.
constexpr double kButtonX = 25, kButtonY = 25;

void smallButton(cairo_t* cr, const Metal& rim) {
    const double cx = kButtonX, cy = kButtonY;
    roundBezel(cr, cx, cy, 15.5, 21.5, rim);
    cairo_arc(cr, cx, cy, 16.5, 0, 2 * M_PI);
    fillWith(cr, linearGradient(0, cy - 16.5, 0, cy + 16.5, {{0, hex(0x46525d)}, {1, hex(0x1a1f24)}}));
}

}  // namespace

void drawBackButton(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = kButtonX, cy = kButtonY;
    smallButton(cr, bezel());
    cairo_move_to(cr, cx + 7, cy - 10);
    cairo_line_to(cr, cx - 5, cy);
    cairo_line_to(cr, cx + 7, cy + 10);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, palette::hazard);
    cairo_stroke(cr);
    softShadow(c, 3, 0.55, 0.8, 1.2);
}

void drawPauseButton(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = kButtonX, cy = kButtonY;
    smallButton(cr, metalFrom(hex(0x9aa4ad)));
    // The bars cover x 17 to 22.5 and 27.5 to 33, mirror images about 25. Each gets a gradient
    // starting at its own left edge.
    for (double x : {cx - 8, cx + 2.5}) {
        roundedRect(cr, x, cy - 9, 5.5, 18, 1.4);
        fillWith(cr, linearGradient(x, 0, x + 5.5, 0,
                                    {{0, lighter(palette::hazard, 0.3)}, {1, darker(palette::hazard, 0.2)}}));
    }
    softShadow(c, 3, 0.55, 0.8, 1.2);
}

namespace {

// The chapter arrow, pointing right in its 80 x 80 picture.
void chapterArrowPath(cairo_t* cr) { arrowPath(cr, 12, 40, 69, 40, 8, 23); }

}  // namespace

void drawChapterArrow(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    chapterArrowPath(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, hex(0x1c1c1c));
    // Keeps the path for the fill, which then covers the inner half of the 5-unit stroke.
    cairo_stroke_preserve(cr);
    fillWith(cr, linearGradient(0, 17, 0, 63, {{0, hex(0xffe58a)}, {0.5, palette::hazard}, {1, hex(0xb07a08)}}));
    // Bevel highlight along the top edges.
    cairo_move_to(cr, 14, 34);
    cairo_line_to(cr, 42, 34);
    cairo_line_to(cr, 42, 21);
    cairo_line_to(cr, 64, 39);
    cairo_set_line_width(cr, 1.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_stroke(cr);
    softShadow(c, 3, 0.5, 1, 1.5);
}

void drawPlateArrow(Canvas& c) {
    cairo_t* cr = c.cr();
    bevelPlate(cr, 3, 3, 74, 74, 10, 4, metalFrom(hex(0x59636c)));
    roundedRect(cr, 10, 10, 60, 60, 6);
    setColor(cr, hex(0x1d2226));
    cairo_fill(cr);
    cairo_save(cr);
    // Shrinks the arrow about (40, 40) so that it fits the dark face from 10 to 70: its tail at x
    // 12 moves to 40 - 0.7 * 28 = 20.4.
    cairo_translate(cr, 40, 40);
    cairo_scale(cr, 0.7, 0.7);
    cairo_translate(cr, -40, -40);
    chapterArrowPath(cr);
    setColor(cr, palette::green);
    cairo_fill_preserve(cr);
    // Stroked while the 0.7 scale is still active, so the line comes out 1.75 units wide.
    cairo_set_line_width(cr, 2.5);
    setColor(cr, hex(0x0c2a12));
    cairo_stroke(cr);
    cairo_restore(cr);
    cornerRivets(cr, 8, 8, 72, 72, 2, metalFrom(hex(0x9aa4ad)));
    softShadow(c, 3, 0.5, 0.8, 1.2);
}

void drawPlayPlate(Canvas& c) {
    cairo_t* cr = c.cr();
    bevelPlate(cr, 4, 4, 242, 117, 22, 6, metalFrom(hex(0x6a747d)));
    roundedRect(cr, 16, 16, 218, 93, 14);
    fillWith(cr, linearGradient(0, 16, 0, 109, {{0, hex(0x5fcf72)}, {0.5, hex(0x26913c)}, {1, hex(0x125a22)}}));
    closedPath(cr, {{40, 38}, {72, 62.5}, {40, 87}});
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    textPathCentered(cr, "PLAY", 153, 62.5, 42);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, hex(0x0c3a16));
    cairo_stroke(cr);
    // The translucent gloss goes over the triangle and the word as well, wherever they reach above
    // y 50.
    roundedRect(cr, 24, 20, 202, 30, 12);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
    cornerRivets(cr, 14, 14, 236, 111, 3, metalFrom(hex(0x9aa4ad)));
    softShadow(c, 4, 0.5, 1.5, 2.5);
}

}  // namespace assetgen
