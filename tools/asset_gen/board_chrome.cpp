// The level scene's chrome: board frame, title bar, counter panel with its
// needle, separator line and mask.
#include <cmath>
#include <stdexcept>

#include "pictures.h"
#include "shapes.h"

namespace assetgen {

namespace {

// The tones run from darkest to lightest. They are built on the first call and shared by the
// beams, the gusset and their rivets.
const Metal& beamMetal() {
    static const Metal m{hex(0x15181b), hex(0x2c3238), hex(0x4a535b), hex(0x7a858f), hex(0xb8c2ca)};
    return m;
}

// The top beam between x0 and x1 of a frame segment. The beam fills the outer half of
// the segment (y 3..40); the inner half lies over the board and gets only its shadow.
// Everything repeats every 40 units along x, so segments 80 apart continue each other.
void beam(cairo_t* cr, double x0, double x1) {
    const Metal& m = beamMetal();
    cairo_rectangle(cr, x0, 40, x1 - x0, 8);
    // The gradient is given in canvas coordinates, so the shadow is darkest right at the beam and
    // gone at y = 48, whatever part of the beam is drawn.
    fillWith(cr, linearGradient(0, 40, 0, 48, {{0, kBlack, 0.55}, {1, kBlack, 0}}));

    cairo_rectangle(cr, x0, 3, x1 - x0, 37);
    // The stops are fractions of the 37 units from y = 3 to y = 40. The hazard line, from 0.88 to
    // 0.93, therefore lies at about y 35.6 to 37.4, near the board, between two dark edges.
    fillWith(cr, linearGradient(0, 3, 0, 40,
                                {{0.00, m.shine},
                                 {0.07, m.light},
                                 {0.16, m.mid},
                                 {0.60, darker(m.mid, 0.12)},
                                 {0.80, m.dark},
                                 {0.86, m.edge},
                                 {0.88, palette::hazard},
                                 {0.93, darker(palette::hazard, 0.25)},
                                 {0.95, m.edge},
                                 {1.00, m.edge}}));
    // A groove along the beam.
    cairo_rectangle(cr, x0, 10, x1 - x0, 1.2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    // A faint light line right under the dark one makes the groove look cut into the metal.
    cairo_rectangle(cr, x0, 11.2, x1 - x0, 0.8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_fill(cr);
    // Rivets sit at 20 and 60, each half a step from the segment's end, so the spacing of 40
    // carries on into the next segment. The test against x0 and x1 lets a half beam draw just its
    // own rivet.
    for (double x = 20; x < 80; x += 40)
        if (x > x0 && x < x1) rivet(cr, x, 22, 2.6, beamMetal());
}

// The top-left corner: a gusset plate where the top and left beams meet.
void corner(cairo_t* cr) {
    // Only the halves that lead away from the corner are drawn. The left half of a top beam,
    // turned back a quarter about the tile's centre, becomes the left beam from y = 40 down to 80.
    beam(cr, 40, 80);
    turnedAbout(cr, 40, 40, -1, [&] { beam(cr, 0, 40); });
    // Shadow of the gusset on the board's corner.
    cairo_rectangle(cr, 40, 40, 8, 8);
    fillWith(cr, radialGradient(40, 40, 0, 40, 40, 8, {{0, kBlack, 0.5}, {1, kBlack, 0}}));
    // Covers 3 to 40 both ways, the same thickness as the beams, and is drawn after them so that
    // it hides where they stop.
    bevelPlate(cr, 3, 3, 37, 37, 5, 3, beamMetal());
    cairo_move_to(cr, 10, 33);
    cairo_line_to(cr, 33, 10);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_stroke(cr);
    cornerRivets(cr, 12, 12, 31, 31, 2.6, beamMetal());
}

}  // namespace

// Just two pictures are drawn, the top beam and the top-left corner. The other six are these
// turned clockwise by quarter turns about (40, 40), the centre of the 80 by 80 tile, so a change
// to beam or corner shows on all sides. The name must match a table entry exactly.
void drawFrameSegment(Canvas& c, const std::string& name) {
    struct Segment {
        const char* name;
        bool isCorner;
        int quarterTurns;
    };
    static const Segment segments[] = {
        {"obramowanie_gora.png", false, 0},         {"obramowanie_prawa.png", false, 1},
        {"obramowanie_dol.png", false, 2},          {"obramowanie_lewa.png", false, 3},
        {"obramowanie_lewy_rog.png", true, 0},      {"obramowanie_prawy_gorny_rog.png", true, 1},
        {"obramowanie_prawy_dolny_rog.png", true, 2}, {"obramowanie_lewy_dolny_rog.png", true, 3},
    };
    for (const Segment& p : segments) {
        if (name != p.name) continue;
        cairo_t* cr = c.cr();
        turnedAbout(cr, 40, 40, p.quarterTurns, [&] {
            if (p.isCorner)
                corner(cr);
            else
                beam(cr, 0, 80);
        });
        return;
    }
    // Reached when no entry matched; an unknown name stops with an error instead of leaving an
    // empty picture.
    throw std::invalid_argument("no frame segment " + name);
}

void drawBar(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.w();
    cairo_rectangle(cr, 0, 0, w, 50);
    fillWith(cr, linearGradient(0, 0, 0, 50,
                                {{0.00, hex(0xeef2f5)},
                                 {0.06, hex(0xc9d0d6)},
                                 {0.55, hex(0xa9b2ba)},
                                 {0.88, hex(0x87919a)},
                                 {0.92, hex(0x3a4046)},
                                 {1.00, hex(0x1c1f22)}}));
    // Brushed grain: streaks along the bar.
    paintPixels(c, [](double x, double y) {
        // Leaves the dark lower edge of the bar free of grain.
        if (y > 45) return Rgba{0, 0, 0, 0};
        // The noise varies much faster along y than along x, which gives long horizontal streaks.
        // Values above the middle become translucent white and those below it translucent black: n
        // = 0.2 gives white at 4.4% opacity.
        const double n = fbm(x * 0.02, y * 1.7, 3, 7) - 0.5;
        return n > 0 ? Rgba{1, 1, 1, n * 0.22} : Rgba{0, 0, 0, -n * 0.22};
    });
    for (double x = 40; x < w; x += 80) {
        rivet(cr, x, 7, 1.8, metalFrom(hex(0x9aa4ad)));
        rivet(cr, x, 39, 1.8, metalFrom(hex(0x9aa4ad)));
    }
}

void drawCounterPanel(Canvas& c) {
    cairo_t* cr = c.cr();
    const Metal plate{hex(0x101316), hex(0x23292e), hex(0x3a434b), hex(0x5e6974), hex(0x98a4ae)};
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    // The left side keeps square corners at x = 0, while the two arcs round the right side with a
    // radius of 10.
    cairo_line_to(cr, 190, 0);
    cairo_arc(cr, 190, 10, 10, -M_PI / 2, 0);
    cairo_line_to(cr, 200, 40);
    cairo_arc(cr, 190, 40, 10, 0, M_PI / 2);
    cairo_line_to(cr, 0, 50);
    cairo_close_path(cr);
    fillWith(cr, linearGradient(0, 0, 0, 50,
                                {{0, plate.light}, {0.08, plate.mid}, {0.85, plate.dark}, {1, plate.edge}}));

    // Dial of the time counter: the needle turns once clockwise from straight up.
    const double dx = 29, dy = 25;
    roundBezel(cr, dx, dy, 16.5, 21.5, metalFrom(hex(0x9aa4ad)));
    cairo_arc(cr, dx, dy, 17.5, 0, 2 * M_PI);
    fillWith(cr, radialGradient(dx - 4, dy - 5, 1, dx, dy, 17.5,
                                {{0, hex(0xffffff)}, {0.85, hex(0xece6d6)}, {1, hex(0xaea793)}}));
    // cairo_arc draws a line from the current point if there is one, so the path is cleared before
    // the open arc is stroked.
    cairo_new_path(cr);
    // The red band covers the last 60 degrees before the top, which is the last sixth of the
    // needle's turn.
    cairo_arc(cr, dx, dy, 14.2, dialAngle(300), dialAngle(360));
    cairo_set_line_width(cr, 3.2);
    setColor(cr, palette::red, 0.9);
    cairo_stroke(cr);
    // Twelve ticks 30 degrees apart; every third is major, so the long ones stand at 0, 90, 180
    // and 270 degrees.
    dialTicks(cr, dx, dy, {.count = 12, .fromDeg = 0, .stepDeg = 30, .majorEvery = 3, .majorFrom = 11,
                           .minorFrom = 13, .to = 16, .majorWidth = 1.5, .minorWidth = 0.9});

    // Four windows of the digit wheels, thousands to units.
    for (double x : {76.0, 110.0, 145.0, 180.0}) {
        // The outer shape is 1.5 units larger on each side than the opening drawn over it, and
        // what stays visible forms the rim. The centres are 34 or 35 apart and the rims 33 wide,
        // so neighbours don't touch.
        roundedRect(cr, x - 16.5, 4.5, 33, 41, 3.5);
        fillWith(cr, linearGradient(0, 4.5, 0, 45.5, {{0, hex(0x07080a)}, {1, hex(0x7d8791)}}));
        roundedRect(cr, x - 15, 6, 30, 38, 2.5);
        // Dark at both ends and lighter in the middle, so that the flat opening looks like the
        // curved face of a wheel.
        fillWith(cr, linearGradient(0, 6, 0, 44,
                                    {{0, hex(0x020203)},
                                     {0.3, hex(0x1a1d21)},
                                     {0.5, hex(0x24282d)},
                                     {0.7, hex(0x1a1d21)},
                                     {1, hex(0x020203)}}));
    }
    // The x values are the midpoints between neighbouring windows, for example (76 + 110) / 2 =
    // 93. Moving a window means moving these too.
    for (double x : {93.0, 127.5, 162.5})
        for (double y : {8.0, 42.0}) rivet(cr, x, y, 1.3, metalFrom(hex(0x6d7780)));
}

void drawTimeNeedle(Canvas& c) {
    pointerNeedle(c.cr(), 17.5, 17.5,
                  {.length = 14.5, .tipHalf = 0, .waist = 1.7, .tailHalf = 1.2, .tail = 4.5, .hub = 2.8});
    // Called after the needle is drawn, because the shadow is taken from the needle's opacity and
    // put under it.
    softShadow(c, 1.4, 0.6);
}

void drawCounterLine(Canvas& c) {
    cairo_t* cr = c.cr();
    // A light row above a dark one, one unit each, makes the line look raised.
    cairo_rectangle(cr, 0, 0, c.w(), 1);
    cairo_set_source_rgba(cr, 0.78, 0.82, 0.86, 0.85);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 1, c.w(), 1);
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.06, 0.85);
    cairo_fill(cr);
}

void drawDigitMask(Canvas& c) {
    cairo_t* cr = c.cr();
    // Without antialiasing every pixel is pure black or pure white, even if the window's edge
    // falls between pixels.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, 0, 0, c.w(), c.h());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    cairo_rectangle(cr, kMaskWindow.x, kMaskWindow.y, kMaskWindow.w, kMaskWindow.h);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

}  // namespace assetgen
