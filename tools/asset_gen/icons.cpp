// Buttons and icons: round enamel buttons of the game, square plates of the
// prototypes, the back button and the arrows.
#include <cmath>

#include "pictures.h"
#include "paint.h"

namespace assetgen {

namespace {

// Adds the glyph's outline to the path, in a 100 x 100 box centred on (50, 50).
void glyphPath(cairo_t* cr, Glyph g) {
    switch (g) {
        case Glyph::Menu:
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) roundedRect(cr, 29 + i * 15, 29 + j * 15, 12, 12, 2.5);
            break;
        case Glyph::Retry: {
            const double r0 = 13, r1 = 22, a0 = -0.25 * M_PI, a1 = 1.3 * M_PI;
            cairo_new_sub_path(cr);
            cairo_arc(cr, 50, 50, r1, a0, a1);
            cairo_arc_negative(cr, 50, 50, r0, a1, a0);
            cairo_close_path(cr);
            // Arrow head at the start of the arc, pointing along it (clockwise).
            const double ax = 50 + 17.5 * std::cos(a0), ay = 50 + 17.5 * std::sin(a0);
            // Tangent pointing anticlockwise, away from the arc into the gap.
            const double tx = std::sin(a0), ty = -std::cos(a0);
            const double nx = std::cos(a0), ny = std::sin(a0);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, ax + nx * 13, ay + ny * 13);
            cairo_line_to(cr, ax - nx * 13, ay - ny * 13);
            cairo_line_to(cr, ax + tx * 14, ay + ty * 14);
            cairo_close_path(cr);
            break;
        }
        case Glyph::Next:
            cairo_move_to(cr, 27, 43);
            cairo_line_to(cr, 50, 43);
            cairo_line_to(cr, 50, 31);
            cairo_line_to(cr, 74, 50);
            cairo_line_to(cr, 50, 69);
            cairo_line_to(cr, 50, 57);
            cairo_line_to(cr, 27, 57);
            cairo_close_path(cr);
            break;
        case Glyph::Play:
            cairo_move_to(cr, 39, 28);
            cairo_line_to(cr, 73, 50);
            cairo_line_to(cr, 39, 72);
            cairo_close_path(cr);
            break;
        case Glyph::Info:
            cairo_new_sub_path(cr);
            cairo_arc(cr, 50, 31, 6.5, 0, 2 * M_PI);
            roundedRect(cr, 44, 42, 12, 30, 3);
            roundedRect(cr, 38, 42, 12, 7, 2);
            roundedRect(cr, 38, 66, 24, 7, 2);
            break;
        case Glyph::Store:
            // A shopping cart: handle, basket, two wheels.
            cairo_save(cr);
            cairo_translate(cr, 27, 31);
            cairo_rotate(cr, 0.35);
            roundedRect(cr, -3, -3, 14, 6, 2.5);
            cairo_restore(cr);
            cairo_move_to(cr, 33, 37);
            cairo_line_to(cr, 76, 37);
            cairo_line_to(cr, 69, 59);
            cairo_line_to(cr, 39, 59);
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 43, 68, 5.5, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 65, 68, 5.5, 0, 2 * M_PI);
            break;
        case Glyph::SoundOn:
        case Glyph::SoundOff:
            cairo_move_to(cr, 25, 42);
            cairo_line_to(cr, 35, 42);
            cairo_line_to(cr, 50, 29);
            cairo_line_to(cr, 50, 71);
            cairo_line_to(cr, 35, 58);
            cairo_line_to(cr, 25, 58);
            cairo_close_path(cr);
            if (g == Glyph::SoundOn) {
                for (double r : {11.0, 20.0}) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, 50, 50, r + 3.5, -0.3 * M_PI, 0.3 * M_PI);
                    cairo_arc_negative(cr, 50, 50, r, 0.3 * M_PI, -0.3 * M_PI);
                    cairo_close_path(cr);
                }
            } else {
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
    return palette::blue;
}

void fillGlyph(cairo_t* cr, Glyph g, Rgb fill, Rgb outline) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_save(cr);
    cairo_translate(cr, 1.2, 1.8);
    glyphPath(cr, g);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    // The outline is stroked first and the fill laid over it, so overlapping
    // shapes of a glyph show one outer edge only.
    glyphPath(cr, g);
    cairo_set_line_width(cr, 3.2);
    setColor(cr, outline, 0.8);
    cairo_stroke(cr);
    glyphPath(cr, g);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 28, 0, 74);
    addStop(p, 0, lighter(fill, 0.4));
    addStop(p, 1, fill);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

const Metal& bezel() {
    static const Metal m{hex(0x1c2024), hex(0x4a535b), hex(0x8b959e), hex(0xc8d0d6), hex(0xf6f8fa)};
    return m;
}

}  // namespace

void drawRoundIcon(Canvas& c, Glyph g) {
    cairo_t* cr = c.cr();
    cairo_scale(cr, c.w() / 100.0, c.h() / 100.0);
    const Rgb col = glyphColor(g);
    cairo_arc(cr, 50, 50, 46, 0, 2 * M_PI);
    cairo_pattern_t* p = cylinderRadial(bezel(), 50, 50, 36, 46);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + M_PI / 8;
        hexBolt(cr, 50 + 41.5 * std::cos(a), 50 + 41.5 * std::sin(a), 2.4, bezel());
    }
    cairo_arc(cr, 50, 50, 37, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.06);
    cairo_fill(cr);
    cairo_arc(cr, 50, 50, 35.5, 0, 2 * M_PI);
    p = cairo_pattern_create_radial(42, 36, 3, 50, 50, 36);
    addStop(p, 0, lighter(col, 0.45));
    addStop(p, 0.6, col);
    addStop(p, 1, darker(col, 0.5));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    fillGlyph(cr, g, hex(0xffffff), darker(col, 0.7));
    // Gloss.
    cairo_save(cr);
    cairo_translate(cr, 50, 32);
    cairo_scale(cr, 1, 0.55);
    cairo_arc(cr, 0, 0, 26, 0, 2 * M_PI);
    cairo_restore(cr);
    p = cairo_pattern_create_linear(0, 18, 0, 46);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    softShadow(c, 3, 0.55, 0.8, 1.5);
}

void drawPlateIcon(Canvas& c, Glyph g) {
    cairo_t* cr = c.cr();
    cairo_scale(cr, c.w() / 100.0, c.h() / 100.0);
    bevelPlate(cr, 4, 4, 92, 92, 12, 5, metalFrom(hex(0x59636c)));
    roundedRect(cr, 13, 13, 74, 74, 7);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 13, 0, 87);
    addStop(p, 0, hex(0x2e353c));
    addStop(p, 1, hex(0x14181b));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    fillGlyph(cr, g, palette::hazard, hex(0x3a2a04));
    for (double x : {9.5, 90.5})
        for (double y : {9.5, 90.5}) rivet(cr, x, y, 2.6, metalFrom(hex(0x9aa4ad)));
    softShadow(c, 3, 0.5, 0.8, 1.5);
}

void drawBackButton(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = 25, cy = 25;
    cairo_arc(cr, cx, cy, 21.5, 0, 2 * M_PI);
    cairo_pattern_t* p = cylinderRadial(bezel(), cx, cy, 15.5, 21.5);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, cx, cy, 16.5, 0, 2 * M_PI);
    p = cairo_pattern_create_linear(0, cy - 16.5, 0, cy + 16.5);
    addStop(p, 0, hex(0x46525d));
    addStop(p, 1, hex(0x1a1f24));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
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

namespace {

void arrowPath(cairo_t* cr) {
    cairo_move_to(cr, 12, 32);
    cairo_line_to(cr, 40, 32);
    cairo_line_to(cr, 40, 17);
    cairo_line_to(cr, 69, 40);
    cairo_line_to(cr, 40, 63);
    cairo_line_to(cr, 40, 48);
    cairo_line_to(cr, 12, 48);
    cairo_close_path(cr);
}

}  // namespace

void drawChapterArrow(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    arrowPath(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, hex(0x1c1c1c));
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 17, 0, 63);
    addStop(p, 0, hex(0xffe58a));
    addStop(p, 0.5, palette::hazard);
    addStop(p, 1, hex(0xb07a08));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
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
    cairo_translate(cr, 40, 40);
    cairo_scale(cr, 0.7, 0.7);
    cairo_translate(cr, -40, -40);
    arrowPath(cr);
    setColor(cr, palette::green);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, hex(0x0c2a12));
    cairo_stroke(cr);
    cairo_restore(cr);
    for (double x : {8.0, 72.0})
        for (double y : {8.0, 72.0}) rivet(cr, x, y, 2, metalFrom(hex(0x9aa4ad)));
    softShadow(c, 3, 0.5, 0.8, 1.2);
}

void drawPlayPlate(Canvas& c) {
    cairo_t* cr = c.cr();
    bevelPlate(cr, 4, 4, 242, 117, 22, 6, metalFrom(hex(0x6a747d)));
    roundedRect(cr, 16, 16, 218, 93, 14);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 16, 0, 109);
    addStop(p, 0, hex(0x5fcf72));
    addStop(p, 0.5, hex(0x26913c));
    addStop(p, 1, hex(0x125a22));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_move_to(cr, 40, 38);
    cairo_line_to(cr, 72, 62.5);
    cairo_line_to(cr, 40, 87);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    textPathCentered(cr, "PLAY", 153, 62.5, 42);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, hex(0x0c3a16));
    cairo_stroke(cr);
    roundedRect(cr, 24, 20, 202, 30, 12);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
    for (double x : {14.0, 236.0})
        for (double y : {14.0, 111.0}) rivet(cr, x, y, 3, metalFrom(hex(0x9aa4ad)));
    softShadow(c, 4, 0.5, 1.5, 2.5);
}

}  // namespace assetgen
