// Panel plates of the level scene, the store's cards and buttons, the title
// plate of the start screen and the plate of the framed-panel prototype.
#include <algorithm>
#include <cmath>

#include "pictures.h"
#include "shapes.h"

namespace assetgen {

namespace {

// Built on first use and shared by reference afterwards. Tones run from edge to shine, dark to
// bright.
const Metal& rimMetal() {
    static const Metal m{hex(0x121518), hex(0x262c32), hex(0x414a53), hex(0x6d7882), hex(0xaeb9c2)};
    return m;
}

// Light brushed steel: dark titles read on it.
void brushedFace(Canvas& c, double x, double y, double w, double h, double r, Rgb top, Rgb bottom) {
    cairo_t* cr = c.cr();
    roundedRect(cr, x, y, w, h, r);
    fillWith(cr, linearGradient(0, y, 0, y + h, {{0, top}, {1, bottom}}));
    // The fill above consumed the path, so the outline is built again for the clip, which keeps
    // the grain out of the rounded corners. The save and restore pair confines that clip to this
    // step.
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, r);
    cairo_clip(cr);
    paintPixels(c, [&](double px, double py) {
        // Points outside the rectangle turn transparent before any noise is computed; the clip
        // deals with the corners.
        if (px < x || px > x + w || py < y || py > y + h) return Rgba{0, 0, 0, 0};
        // Unequal scales stretch the noise into horizontal streaks: a cell of the first octave is
        // about 67 units wide but only 1.1 high. Subtracting 0.5 centres it on zero.
        const double n = fbm(px * 0.015, py * 0.9, 3, 11) - 0.5;
        // The sign picks a white or a black veil and the size sets its strength, so alpha stays at
        // or below 0.1 for white and 0.09 for black.
        return n > 0 ? Rgba{1, 1, 1, n * 0.2} : Rgba{0, 0, 0, -n * 0.18};
    });
    cairo_restore(cr);
    // Inner shadow under the rim.
    roundedRect(cr, x + 1, y + 1, w - 2, h - 2, r);
    // A stroke 2 wide on an outline inset by 1 covers exactly the outermost 2 units of the face.
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
}

void lamp(cairo_t* cr, double x, double y, double r, Rgb c) {
    roundBezel(cr, x, y, r, r + 2.5, rimMetal());
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fillWith(cr, radialGradient(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r,
                                {{0, lighter(c, 0.8)}, {0.5, c}, {1, darker(c, 0.5)}}));
}

// A rounded band in the accent colour, lit from above, that the face is laid into.
void accentTrim(cairo_t* cr, double x, double y, double w, double h, double r, Rgb accent, double light,
                double dark) {
    // Fills the whole shape, not a ring. The band appears once the smaller face is painted over
    // it, so this must come before brushedFace.
    roundedRect(cr, x, y, w, h, r);
    fillWith(cr, linearGradient(0, y, 0, y + h, {{0, lighter(accent, light)}, {1, darker(accent, dark)}}));
}

// A dark hollow sunk into the face, its lower lip catching the light.
void recess(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom, double lipAlpha) {
    roundedRect(cr, x, y, w, h, r);
    // The path is kept because the lip is stroked along the same outline.
    fillPreserveWith(cr, linearGradient(0, y, 0, y + h, {{0, top}, {1, bottom}}));
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, lipAlpha);
    cairo_stroke(cr);
}

void rivetRow(cairo_t* cr, double x0, double y0, double x1, double y1, double step, double r) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    // n counts gaps, so n + 1 rivets are drawn, one at each end. Rounding adjusts the spacing to
    // fit: 480 long at step 40 gives 12 gaps and 13 rivets. The minimum of 1 keeps a short row
    // from dividing by zero.
    const int n = std::max(1, int(std::lround(len / step)));
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        rivet(cr, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, metalFrom(hex(0x8d98a2)));
    }
}

}  // namespace

void drawPanel(Canvas& c, PanelKind kind) {
    cairo_t* cr = c.cr();
    // Paused has no branch of its own and takes the hazard colour, as would any kind added later.
    const Rgb accent = kind == PanelKind::Failed ? palette::red
                       : kind == PanelKind::Complete ? palette::green
                                                     : palette::hazard;
    // Layers are painted back to front: plate, trim from 18, face from 24. The trim therefore
    // shows as a band 6 wide, and swapping the calls would hide it.
    bevelPlate(cr, 6, 6, 588, 388, 28, 5, rimMetal());
    accentTrim(cr, 18, 18, 564, 364, 19, accent, 0.25, 0.35);
    brushedFace(c, 24, 24, 552, 352, 15, hex(0xdfe4e8), hex(0x9aa3ab));
    // Recessed tray under the three buttons.
    recess(cr, 64, 232, 472, 116, 22, hex(0x1b1f23), hex(0x3c444b), 0.35);
    // Stripes along the bottom of the face in the panel's colour.
    cairo_save(cr);
    roundedRect(cr, 24, 356, 552, 20, 0);
    cairo_clip(cr);
    // Each stripe is 14 wide in a period of 28 and leans 20 over a height of 20, which is 45
    // degrees. The stripes overrun the face on both sides and the clip trims them. They gather in
    // one path and are filled once.
    for (double x = 10; x < 600; x += 28) closedPath(cr, {{x, 376}, {x + 14, 376}, {x + 34, 356}, {x + 20, 356}});
    setColor(cr, accent, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, 24, 355, 552, 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_fill(cr);
    lamp(cr, 50, 50, 9, accent);
    lamp(cr, 550, 50, 9, accent);
    // The rivets sit at 12, midway between the plate's edge at 6 and the trim at 18. The rows
    // start at 60 to stay clear of the rounded corners.
    rivetRow(cr, 60, 12, 540, 12, 40, 2.6);
    rivetRow(cr, 60, 388, 540, 388, 40, 2.6);
    rivetRow(cr, 12, 60, 12, 340, 40, 2.6);
    rivetRow(cr, 588, 60, 588, 340, 40, 2.6);
}

void drawStoreCard(Canvas& c, bool selected) {
    cairo_t* cr = c.cr();
    // Selection changes the trim, the tint of the face and the lamp; the geometry is the same in
    // both states.
    const Rgb accent = selected ? palette::green : hex(0x59636c);
    bevelPlate(cr, 4, 4, 212, 272, 18, 4, rimMetal());
    accentTrim(cr, 13, 13, 194, 254, 12, accent, 0.3, 0.3);
    if (selected)
        brushedFace(c, 18, 18, 184, 244, 9, hex(0xf3f1e6), hex(0xc4c9b7));
    else
        brushedFace(c, 18, 18, 184, 244, 9, hex(0xd6dbe0), hex(0x9ba4ac));
    // Window for the skin preview in the middle of the card.
    recess(cr, 58, 88, 104, 104, 12, hex(0x0c0e10), hex(0x2e353c), 0.5);
    // Each rivet is inset 8 from the corners of the window, which spans 58 to 162 across and 88 to
    // 192 down.
    cornerRivets(cr, 66, 96, 154, 184, 2.2, metalFrom(hex(0x8d98a2)));
    if (selected) lamp(cr, 190, 30, 6, palette::green);
}

void drawStoreButton(Canvas& c, bool selected) {
    cairo_t* cr = c.cr();
    bevelPlate(cr, 1.5, 1.5, 197, 47, 12, 3, rimMetal());
    roundedRect(cr, 5, 5, 190, 40, 9);
    if (selected)
        fillWith(cr, linearGradient(0, 5, 0, 45, {{0, hex(0x56c46a)}, {0.5, hex(0x23883a)}, {1, hex(0x0f4d1e)}}));
    else
        fillWith(cr, linearGradient(0, 5, 0, 45, {{0, hex(0xeef1f3)}, {0.5, hex(0xbcc4cb)}, {1, hex(0x8a939b)}}));
    // A faint white strip over the upper part of the face gives the gloss, so it has to follow the
    // gradient fill.
    roundedRect(cr, 9, 7, 182, 12, 6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
}

void drawTitlePlate(Canvas& c) {
    cairo_t* cr = c.cr();
    bevelPlate(cr, 3, 3, 344, 114, 16, 5, rimMetal());
    // Hazard border.
    roundedRect(cr, 12, 12, 326, 96, 10);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.08);
    cairo_fill(cr);
    cairo_save(cr);
    roundedRect(cr, 12, 12, 326, 96, 10);
    cairo_clip(cr);
    // Stripes lean 96 to the right over their height of 96, so the loop starts far left of the
    // plate to fill the top left corner. The inner plate drawn next leaves a border 8 wide.
    for (double x = -120; x < 360; x += 24) closedPath(cr, {{x, 108}, {x + 12, 108}, {x + 108, 12}, {x + 96, 12}});
    setColor(cr, palette::hazard);
    cairo_fill(cr);
    cairo_restore(cr);
    roundedRect(cr, 20, 20, 310, 80, 7);
    fillWith(cr, linearGradient(0, 20, 0, 100, {{0, hex(0x3a444d)}, {0.5, hex(0x1f252b)}, {1, hex(0x12161a)}}));

    // The name, sized to fill the plate.
    setBoldFont(cr, 100);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "TARNVIK", &e);
    // Measures at size 100 and scales by the tighter limit. An extent of 560 by 75 would give
    // min(0.5, 0.72) and so size 50. The 280 by 54 box leaves margins inside the 310 by 80 inner
    // plate.
    const double size = 100 * std::min(280 / e.width, 54 / e.height);
    cairo_save(cr);
    // The shadow is the same outline shifted down and right. It is filled first so the name covers
    // it, and the restore undoes the shift.
    cairo_translate(cr, 2.5, 3);
    textPathCentered(cr, "TARNVIK", 175, 60, size);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
    textPathCentered(cr, "TARNVIK", 175, 60, size);
    // The gradient runs from 33 to 87, the 54-unit height limit centred on y = 60. The path is
    // kept for the dark outline.
    fillPreserveWith(cr, linearGradient(0, 33, 0, 87,
                                        {{0, hex(0xfff3b8)},
                                         {0.45, hex(0xf2c23a)},
                                         {0.55, hex(0xd89a16)},
                                         {1, hex(0xfbd86a)}}));
    cairo_set_line_width(cr, 1.6);
    setColor(cr, hex(0x4a3204));
    cairo_stroke(cr);
    cornerRivets(cr, 9.5, 9.5, 340.5, 110.5, 3, metalFrom(hex(0x9aa4ad)));
    softShadow(c, 4, 0.5, 1.5, 2.5);
}

void drawEndPlate(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 400, 240);
    cairo_set_source_rgb(cr, 0.2, 0.22, 0.25);
    cairo_fill(cr);
    brushedFace(c, 0, 0, 400, 240, 0, hex(0xd2d8dd), hex(0x8c959d));
    // Darker towards the frame so the beams seem to stand above it.
    cairo_rectangle(cr, 0, 0, 400, 240);
    // Clear within 60 of the centre, then darkening to 0.45 at 230. The corners lie about 233
    // away, so they get the full shade.
    fillWith(cr, radialGradient(200, 120, 60, 200, 120, 230, {{0, kBlack, 0}, {1, kBlack, 0.45}}));
    for (double x = 60; x <= 340; x += 40) {
        rivet(cr, x, 50, 2, metalFrom(hex(0x8d98a2)));
        rivet(cr, x, 190, 2, metalFrom(hex(0x8d98a2)));
    }
}

}  // namespace assetgen
