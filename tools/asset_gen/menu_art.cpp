// Start-screen pipework and valve, and the pictures of the menu prototypes:
// sliding doors, spout pipe and tank.
#include <cmath>

#include "pictures.h"
#include "shapes.h"
#include "pipe_kit.h"

namespace assetgen {

namespace {

// Runs fn in a tile frame of the given scale whose centre lies at (x, y).
void tileAt(cairo_t* cr, double x, double y, double k, const std::function<void()>& fn) {
    // The last transform acts first on a point: the tile's centre moves to the origin, is scaled
    // there, and then goes to (x, y). With k = 1.6, a point 10 units from the tile's centre lands
    // 16 units from (x, y).
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, k, k);
    cairo_translate(cr, -kC, -kC);
    fn();
    cairo_restore(cr);
}

}  // namespace

void drawMenuPipe(Canvas& c) {
    cairo_t* cr = c.cr();
    const Skin& s = skinById(1);
    // A tile is 80 * 1.6 = 128 units wide here. The header tiles start at x 8, 136, 264 and 392,
    // and the last one runs off the right edge at 400.
    const double k = 1.6, y = 200, t = 80 * k;
    // Header across the picture, ending in blind flanges.
    for (double x = 200 - t * 1.5; x < 400; x += t) tileAt(cr, x + t / 2, y, k, [&] { tube(cr, s, 0, 80, false); });
    for (double x : {14.0, 386.0}) tileAt(cr, x, y, k, [&] {
            flange(cr, s, kC, 7, kR + 8);
            for (double dy : {-(kR + 5.0), kR + 5.0}) hexBolt(cr, kC, kC + dy, 2.2, s.bolt);
        });
    // Two legs down off the picture, joined through tees.
    for (double x : {72.0, 328.0}) {
        // Tile centres at y 264 and 392 are one tile apart, so the tubes join up and run past the
        // bottom edge at 365.
        for (double yy : {y + t / 2, y + t * 1.5})
            tileAt(cr, x, yy, k, [&] { inSide(cr, Bottom, [&] { tube(cr, s, 0, 80, false); }); });
        tileAt(cr, x, y + 112, k, [&] { inSide(cr, Bottom, [&] { flangePair(cr, s, kR + 7); }); });
        // Painted after the header and the leg, so the hub hides the place where they meet.
        tileAt(cr, x, y, k, [&] { roundHub(cr, s, kR + 8, 4); });
    }
    // A gauge on a riser to the left of the valve.
    tileAt(cr, 118, y - 56, 1.0, [&] {
        // The tube goes 16 units beyond the tile's end at 80. Its far end lies 96 - 40 = 56 below
        // the tile's centre, which is just the height of that centre above the header's axis.
        inSide(cr, Bottom, [&] { tube(cr, s, 40, 96, false); });
        roundBezel(cr, kC, kC - 8, 18, 24, s.fitting);
        cairo_arc(cr, kC, kC - 8, 19, 0, 2 * M_PI);
        setColor(cr, hex(0xf1ede2));
        cairo_fill(cr);
        // Eleven ticks from -150 to 150 degrees in steps of 30, gathered in one path and stroked
        // together.
        for (int i = 0; i <= 10; ++i) {
            const double a = dialAngle(-150 + i * 30);
            cairo_move_to(cr, kC + 13 * std::cos(a), kC - 8 + 13 * std::sin(a));
            cairo_line_to(cr, kC + 17 * std::cos(a), kC - 8 + 17 * std::sin(a));
        }
        cairo_set_line_width(cr, 1.2);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_stroke(cr);
        cairo_move_to(cr, kC, kC - 8);
        // A plain cairo angle, not a dialAngle: -0.5 radians points right and about 29 degrees
        // upwards.
        cairo_line_to(cr, kC + 12 * std::cos(-0.5), kC - 8 + 12 * std::sin(-0.5));
        cairo_set_line_width(cr, 2);
        setColor(cr, palette::red);
        cairo_stroke(cr);
    });
    // The valve body in the middle, with the stem up to where the wheel sits (200, 74.5).
    cairo_rectangle(cr, 193, 70, 14, 90);
    fillWith(cr, cylinderLinear(s.bolt, 193, 0, 207, 0));
    // Dark lines every 5 units look like a thread on the stem. The bonnet plate painted next
    // covers the lowest of them.
    for (double yy = 84; yy < 150; yy += 5) {
        cairo_rectangle(cr, 193, yy, 14, 1.4);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        cairo_fill(cr);
    }
    bevelPlate(cr, 162, 142, 76, 20, 5, 3, s.fitting);
    // The body's top edge is at y 152 and the stem ends at 160, so painting the body later hides
    // the stem's foot.
    roundedRect(cr, 140, y - 48, 120, 96, 34);
    fillPreserveWith(cr, domeRadial(s.fitting, 200, y, 62));
    cairo_set_line_width(cr, 1.5);
    setColor(cr, s.fitting.edge);
    cairo_stroke(cr);
    for (double dx : {-46.0, 46.0})
        for (double dy : {-30.0, 30.0}) hexBolt(cr, 200 + dx, y + dy, 5, s.bolt);
    namePlate(cr, 168, y - 14, 64, 28, 5, "DN 200", 13);
    softShadow(c, 6, 0.55, 2, 3);
}

void drawMenuValve(Canvas& c) {
    cairo_t* cr = c.cr();
    const Skin& s = skinById(1);
    cairo_save(cr);
    // paintValveWheel works in 80-unit tile coordinates; a factor of 1.5 fills a 120 x 120 canvas
    // and makes the rim radius 29 * 1.5 = 43.5.
    cairo_scale(cr, 1.5, 1.5);
    paintValveWheel(cr, palette::red, s.fitting, s.bolt, 6);
    cairo_restore(cr);
    softShadow(c, 5, 0.6, 1.5, 2.5);
}

namespace {

const Metal& doorMetal() {
    static const Metal m{hex(0x1a1e22), hex(0x3a4249), hex(0x5c666f), hex(0x8c97a0), hex(0xc4ccd2)};
    return m;
}

// A plate face that repeats every 40 units down, so stacked copies run on.
void doorFace(Canvas& c, double x0, double x1) {
    paintPixels(c, [&](double x, double y) {
        // Pixels beyond the given x range stay fully transparent; both limits belong to the plate.
        if (x < x0 || x > x1) return Rgba{0, 0, 0, 0};
        // One noise value shades all three channels. Slightly less red and more blue give the grey
        // a cool tint.
        const double v = 0.34 + 0.06 * fbm(x * 0.3, std::fmod(y, 240) * 0.01 + 3, 3, 61);
        return Rgba{v * 0.95, v, v * 1.06, 1};
    });
}

}  // namespace

void drawDoorEdge(Canvas& c) {
    cairo_t* cr = c.cr();
    const double h = c.h();
    // The face goes down first, because the stripes, seal, rib, rivets and handle are all laid
    // over it.
    doorFace(c, 0, 130);
    // Hazard stripes along the leading edge (the left edge of this picture).
    cairo_save(cr);
    cairo_rectangle(cr, 8, 0, 34, h);
    // cairo_clip uses up the path, so the same rectangle is built again for the black ground. The
    // clip trims the slanted stripes to this strip and ends with cairo_restore.
    cairo_clip(cr);
    cairo_rectangle(cr, 8, 0, 34, h);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.08);
    cairo_fill(cr);
    // Each stripe is 20 high, repeats every 40 and climbs 34 units over a width of 34, a slope of
    // 45 degrees. Starting above the picture and ending below it fills the corners too.
    for (double y = -40; y < h + 40; y += 40) closedPath(cr, {{8, y}, {42, y - 34}, {42, y - 14}, {8, y + 20}});
    setColor(cr, palette::hazard);
    cairo_fill(cr);
    cairo_restore(cr);
    // Rubber seal.
    cairo_rectangle(cr, 0, 0, 8, h);
    fillWith(cr, linearGradient(0, 0, 8, 0, {{0, hex(0x050505)}, {0.5, hex(0x2a2a2a)}, {1, hex(0x0a0a0a)}}));
    // Stiffening rib and rivets.
    cairo_rectangle(cr, 42, 0, 10, h);
    fillWith(cr, cylinderLinear(doorMetal(), 42, 0, 52, 0));
    // The first rivet is half a step from the top. At a height of 240 the last sits at 220, half a
    // step from the bottom, so the spacing of 40 carries on across stacked copies.
    for (double y = 20; y < h; y += 40) {
        rivet(cr, 64, y, 2.4, doorMetal());
        rivet(cr, 122, y, 2.4, doorMetal());
    }
    // Handle.
    roundedRect(cr, 80, 90, 14, 60, 6);
    fillWith(cr, cylinderLinear(metalFrom(hex(0x9aa4ad)), 80, 0, 94, 0));
    cairo_rectangle(cr, 128, 0, 2, h);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
}

void drawDoorPanel(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.w(), h = c.h();
    doorFace(c, 0, w);
    // Frame of the panel and its cross brace.
    cairo_set_line_width(cr, 10);
    setColor(cr, doorMetal().dark);
    // Frame and diagonals share one path and one stroke. A 10-unit line on a rectangle inset by 5
    // covers exactly the outer 10 units.
    cairo_rectangle(cr, 5, 5, w - 10, h - 10);
    cairo_move_to(cr, 10, 10);
    cairo_line_to(cr, w - 10, h - 10);
    cairo_move_to(cr, w - 10, 10);
    cairo_line_to(cr, 10, h - 10);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, doorMetal().light, 0.6);
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    cairo_stroke(cr);
    // The rivets lie 5 units in, on the middle line of the frame, and start at 20 to keep clear of
    // the corners.
    for (double x = 20; x < w; x += 40) {
        rivet(cr, x, 5, 2.2, doorMetal());
        rivet(cr, x, h - 5, 2.2, doorMetal());
    }
    for (double y = 20; y < h; y += 40) {
        rivet(cr, 5, y, 2.2, doorMetal());
        rivet(cr, w - 5, y, 2.2, doorMetal());
    }
}

void drawSpoutPipe(Canvas& c) {
    cairo_t* cr = c.cr();
    const Skin& s = skinById(1);
    // The bend radius must stay larger than the pipe radius: 21 - 19 leaves an inner radius of 2.
    // Around the mouth's axis at 327 the pipe spans x 308 to 346.
    const double r = 19, y0 = 22, mouth = 327, bendR = 21;
    cairo_rectangle(cr, 0, y0 - r, mouth - bendR, 2 * r);
    fillWith(cr, cylinderLinear(s.body, 0, y0 - r, 0, y0 + r));
    // Bend down to the mouth.
    const double bx = mouth - bendR, by = y0 + bendR;
    cairo_new_path(cr);
    // A quarter ring about (306, 43). At its upper end it spans y 3 to 41 like the straight run,
    // and at its right end x 308 to 346 like the drop to the mouth, so the three parts meet
    // without a step.
    cairo_arc(cr, bx, by, bendR + r, -M_PI / 2, 0);
    // The lower limit keeps the inner radius positive if the pipe is made as thick as its bend;
    // the gradient below must use the same value.
    cairo_arc_negative(cr, bx, by, std::max(0.5, bendR - r), 0, -M_PI / 2);
    cairo_close_path(cr);
    fillWith(cr, cylinderRadial(s.body, bx, by, std::max(0.5, bendR - r), bendR + r));
    cairo_rectangle(cr, mouth - r, by, 2 * r, 65 - by);
    fillWith(cr, cylinderLinear(s.body, mouth - r, 0, mouth + r, 0));
    // Lip of the mouth and flanges along the run.
    cairo_rectangle(cr, mouth - r - 3, 57, 2 * r + 6, 8);
    fillWith(cr, cylinderLinear(s.fitting, mouth - r - 3, 0, mouth + r + 3, 0));
    for (double x : {90.0, 210.0}) {
        cairo_rectangle(cr, x, y0 - r - 3, 8, 2 * r + 6);
        fillWith(cr, cylinderLinear(s.fitting, 0, y0 - r - 3, 0, y0 + r + 3));
    }
    softShadow(c, 3, 0.5, 0, 1.5);
}

void drawTank(Canvas& c) {
    cairo_t* cr = c.cr();
    const Metal m = metalFrom(hex(0x6f8a86));
    // Legs.
    for (double x : {36.0, 118.0}) {
        // The legs start at y 128, above the foot of the shell, which is painted over their tops.
        cairo_rectangle(cr, x, 128, 6, 30);
        setColor(cr, hex(0x2a2e32));
        cairo_fill(cr);
    }
    // Shell with a domed top.
    cairo_new_path(cr);
    cairo_move_to(cr, 24, 40);
    // The control points at y 8 pull the curve up only to y 16 in the middle, since a cubic curve
    // does not reach them. The bottom likewise sags to 145, not 148.
    cairo_curve_to(cr, 24, 8, 136, 8, 136, 40);
    cairo_line_to(cr, 136, 136);
    cairo_curve_to(cr, 136, 148, 24, 148, 24, 136);
    cairo_close_path(cr);
    fillPreserveWith(cr, cylinderLinear(m, 24, 0, 136, 0));
    cairo_set_line_width(cr, 1.2);
    setColor(cr, m.edge);
    cairo_stroke(cr);
    for (double y : {44.0, 90.0, 132.0}) {
        cairo_rectangle(cr, 24, y - 2, 112, 4);
        fillWith(cr, cylinderLinear(metalFrom(hex(0x4c5a58)), 24, 0, 136, 0));
        // Nine rivets from x 32 to 128, evenly placed about the tank's axis at 80.
        for (double x = 32; x < 136; x += 12) rivet(cr, x, y, 1.3, m);
    }
    // Sight glass with water.
    roundedRect(cr, 104, 52, 12, 74, 6);
    setColor(cr, hex(0x1a1f22));
    cairo_fill(cr);
    // The water is inset by 2 at the sides and the bottom. Its top at y 78 leaves the upper part
    // of the glass dark, which shows the level.
    roundedRect(cr, 106, 78, 8, 46, 4);
    fillWith(cr, cylinderLinear(waterMetal(), 106, 0, 114, 0));
    namePlate(cr, 44, 60, 44, 22, 3, "H2O", 12);
    softShadow(c, 4, 0.5, 1.5, 2);
}

}  // namespace assetgen
