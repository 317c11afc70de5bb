/*
 * Draws the pipe parts of a tile 80 units wide: straight tubes, arms, bends, collars, hubs and
 * flanges, each coloured from a skin. Parts are laid out around the centre line kC and reach other
 * sides by turning the drawing about the tile's centre. A tube or bend is painted from the body
 * outwards to the viewer, with the bore or water next, then the rims and finally the collars.
 * Dimensions and shading at the tile's edges have to agree between parts, because neighbouring
 * tiles meet there.
 */
#include "pipe_kit.h"

#include <cmath>

namespace assetgen {

namespace {

// Arguments follow the field order of Metal: edge, dark, mid, light, shine.
Metal m5(uint32_t e, uint32_t d, uint32_t m, uint32_t l, uint32_t s) { return {hex(e), hex(d), hex(m), hex(l), hex(s)}; }

// Fields that a case leaves out keep the defaults of Skin, so a new field needs a sensible default
// or a value in each case. The initialisers must stay in the order in which Skin declares them.
Skin makeSkin(int id) {
    // Brass of the copper skin's bolts and of everything brass on the glass skin.
    const Metal brassBolt = m5(0x3a2a10, 0x7d6430, 0xbba060, 0xe3cf93, 0xfff4d0);
    const Metal polishedBrass = m5(0x3d2a06, 0x7e5c14, 0xc29a3a, 0xeed27c, 0xfff6cf);
    switch (id) {
        case 1:  // galvanised steel with cast-iron fittings
            return {.id = 1,
                    .body = m5(0x1e2429, 0x47525c, 0x7b8894, 0xb2bdc7, 0xe6ecf0),
                    .fitting = m5(0x1b1f23, 0x3a4148, 0x5f6972, 0x98a2ab, 0xd2d8dd),
                    .bolt = m5(0x2a2e33, 0x6a737c, 0xa3acb4, 0xd3d9de, 0xffffff),
                    .band = m5(0x4a3406, 0x9c7210, 0xe2ad22, 0xf7d45e, 0xfff3c0),
                    .mark = hex(0x1d1d1d),
                    .bellows = m5(0x0e0f10, 0x25282b, 0x3d4145, 0x62676c, 0x8d9398),
                    .wheel = hex(0xc9302a),
                    .motor = hex(0x3f6f8f)};
        case 2:  // copper with bronze fittings
            return {.id = 2,
                    .body = m5(0x3a1606, 0x7a3616, 0xbb6a3a, 0xeba274, 0xffe2c4),
                    .fitting = m5(0x2a1c08, 0x5c4318, 0x8e6a2a, 0xc6a156, 0xf0dc9e),
                    .bolt = brassBolt,
                    .band = m5(0x0c3029, 0x1f6a5c, 0x3a9c86, 0x7dcdb8, 0xd2f4ea),
                    .mark = hex(0xf3efe2),
                    .bellows = m5(0x3a2a10, 0x6e5424, 0xa88b48, 0xd8bd7a, 0xfbeec0),
                    .wheel = hex(0x2f62b8),
                    .motor = hex(0x3d6b3b)};
        default:  // glass tube in brass
            return {.id = id,
                    .body = m5(0x173f48, 0x2f7482, 0x72b8c4, 0xc3eaf0, 0xffffff),
                    .bodyAlpha = 0.9,
                    .glass = true,
                    .collars = true,
                    .collar = polishedBrass,
                    .fitting = m5(0x3d2a06, 0x7e5c14, 0xb88e30, 0xe6c56c, 0xfff2c4),
                    .bolt = brassBolt,
                    .band = m5(0x3a0a08, 0x7c1a14, 0xc6362a, 0xec7a66, 0xffd4c8),
                    .mark = hex(0xfff4e8),
                    .bellows = polishedBrass,
                    .wheel = hex(0xd4a53c),
                    .motor = hex(0x7a2430)};
    }
}

}  // namespace

// The three skins are built on the first call and live until the program ends, so references stay
// valid. An id outside 1 to 3 falls back to the first skin: 0 and 4 both give index 0.
const Skin& skinById(int id) {
    static const Skin skins[3] = {makeSkin(1), makeSkin(2), makeSkin(3)};
    return skins[(id >= 1 && id <= 3) ? id - 1 : 0];
}

Metal waterMetal() { return m5(0x07305a, 0x0f5595, 0x1f86d2, 0x6cc6f5, 0xd8f4ff); }

// fn draws as if for the right-hand side, ending at x = 80, and the turn about the centre carries
// the result to the requested side.
void inSide(cairo_t* cr, int side, const std::function<void()>& fn) { turnedAbout(cr, kC, kC, side, fn); }

namespace {

// The bore that shows through the glass as a darker core, shaded from wall to wall.
cairo_pattern_t* withBoreStops(cairo_pattern_t* p, const Skin& s) {
    // Alpha is zero at both walls, so the core fades into the glass instead of ending in a hard
    // line.
    addStop(p, 0, s.body.dark, 0.0);
    addStop(p, 0.25, s.body.dark, 0.35);
    addStop(p, 0.75, s.body.dark, 0.35);
    addStop(p, 1, s.body.dark, 0.0);
    return p;
}

// Half the width of the water seen through the sight strip (or the glass) of a tube of radius r.
double waterHalfWidth(const Skin& s, double r) { return s.glass ? r * 0.78 : r * 0.5; }

}  // namespace

void tube(cairo_t* cr, const Skin& s, double x0, double x1, bool wet, double r) {
    cairo_rectangle(cr, x0, kC - r, x1 - x0, 2 * r);
    // The gradient runs across the tube, so its shading does not depend on x0 or x1 and separately
    // drawn lengths match where they meet.
    fillWith(cr, cylinderLinear(s.body, 0, kC - r, 0, kC + r, s.bodyAlpha));
    // Dry glass shows the bore and a highlight strip near the top. When wet, the water takes their
    // place; a skin without glass shows plain body when dry.
    if (s.glass && !wet) {
        cairo_rectangle(cr, x0, kC - r * 0.55, x1 - x0, r * 1.1);
        fillWith(cr, withBoreStops(cairo_pattern_create_linear(0, kC - r * 0.55, 0, kC + r * 0.55), s));
        cairo_rectangle(cr, x0, kC - r * 0.62, x1 - x0, r * 0.16);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
        cairo_fill(cr);
    }
    if (wet) {
        const double w = waterHalfWidth(s, r);
        // Without glass the water sits in a dark slot 1.2 wider on each side. For r = 20 the water
        // reaches 10 from the axis and the slot 11.2. The slot goes first so that its margins
        // remain visible as an outline.
        if (!s.glass) {
            cairo_rectangle(cr, x0, kC - w - 1.2, x1 - x0, 2 * w + 2.4);
            setColor(cr, s.body.edge, 0.9);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, x0, kC - w, x1 - x0, 2 * w);
        fillWith(cr, cylinderLinear(waterMetal(), 0, kC - w, 0, kC + w));
    }
    // Crisp rims along the tube's length (never across it, so joints stay seamless).
    cairo_set_line_width(cr, 0.9);
    setColor(cr, s.body.edge, 0.9 * s.bodyAlpha);
    // An inset of 0.45, half the line width, keeps the stroke inside the tube's silhouette.
    cairo_move_to(cr, x0, kC - r + 0.45);
    cairo_line_to(cr, x1, kC - r + 0.45);
    cairo_move_to(cr, x0, kC + r - 0.45);
    cairo_line_to(cr, x1, kC + r - 0.45);
    cairo_stroke(cr);
}

// Unlike a tube, a ring is outlined on all four sides, so its ends show as edges. The 0.35 inset
// is half the line width and keeps the outline within the band.
void ring(cairo_t* cr, const Metal& m, double x0, double x1, double r) {
    cairo_rectangle(cr, x0, kC - r, x1 - x0, 2 * r);
    fillWith(cr, cylinderLinear(m, 0, kC - r, 0, kC + r));
    cairo_set_line_width(cr, 0.7);
    setColor(cr, m.edge, 0.85);
    cairo_rectangle(cr, x0 + 0.35, kC - r + 0.35, x1 - x0 - 0.7, 2 * r - 0.7);
    cairo_stroke(cr);
}

void edgeCollar(cairo_t* cr, const Skin& s) {
    // Skins without collars return here, which lets callers ask for one unconditionally.
    if (!s.collars) return;
    const double r = kR + 2.5;
    // This is half a ferrule, ending flush with the tile's edge at x = 80; the neighbouring tile
    // supplies the other half. It stands 2.5 proud of the tube on each side.
    cairo_rectangle(cr, 80 - kCollarDepth, kC - r, kCollarDepth, 2 * r);
    fillWith(cr, cylinderLinear(s.collar, 0, kC - r, 0, kC + r));
    // Only the inner face gets a line; the outer face is the middle of the whole ferrule.
    cairo_set_line_width(cr, 0.8);
    setColor(cr, s.collar.edge, 0.9);
    cairo_move_to(cr, 80 - kCollarDepth + 0.4, kC - r);
    cairo_line_to(cr, 80 - kCollarDepth + 0.4, kC + r);
    cairo_stroke(cr);
}

void straight(cairo_t* cr, const Skin& s, bool wet) {
    tube(cr, s, 0, 80, wet);
    edgeCollar(cr, s);
    // The collar is drawn for the right edge, so the left one is the same drawing turned.
    inSide(cr, Left, [&] { edgeCollar(cr, s); });
}

// from is measured in the turned frame, where the arm runs from there out to x = 80 whichever side
// is chosen.
void arm(cairo_t* cr, const Skin& s, int side, bool wet, double from) {
    inSide(cr, side, [&] {
        tube(cr, s, from, 80, wet);
        edgeCollar(cr, s);
    });
}

void bend(cairo_t* cr, const Skin& s, bool wet) {
    // The arc is centred on the bottom right corner, so the bend joins the right and bottom edges.
    // Its middle radius is kC, which meets a straight tube's axis when kC is half the tile.
    const double cx = 80, cy = 80;
    auto annulus = [&](double r0, double r1) {
        // Starting a new path prevents a stray line from an earlier current point. The outer arc
        // runs forward and the inner one back, so the closed outline encloses just the band
        // between them.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r1, M_PI, 1.5 * M_PI);
        cairo_arc_negative(cr, cx, cy, r0, 1.5 * M_PI, M_PI);
        cairo_close_path(cr);
    };
    annulus(kC - kR, kC + kR);
    fillWith(cr, cylinderRadial(s.body, cx, cy, kC - kR, kC + kR, s.bodyAlpha));
    if (s.glass && !wet) {
        annulus(kC - kR * 0.55, kC + kR * 0.55);
        fillWith(cr, withBoreStops(cairo_pattern_create_radial(cx, cy, kC - kR * 0.55, cx, cy, kC + kR * 0.55), s));
        // These radii place the highlight towards the outside of the bend, where at the right edge
        // it lines up with the strip in tube. Change both together.
        annulus(kC + kR * 0.46, kC + kR * 0.62);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
        cairo_fill(cr);
    }
    if (wet) {
        const double w = waterHalfWidth(s, kR);
        if (!s.glass) {
            annulus(kC - w - 1.2, kC + w + 1.2);
            setColor(cr, s.body.edge, 0.9);
            cairo_fill(cr);
        }
        annulus(kC - w, kC + w);
        fillWith(cr, cylinderRadial(waterMetal(), cx, cy, kC - w, kC + w));
    }
    cairo_set_line_width(cr, 0.9);
    setColor(cr, s.body.edge, 0.9 * s.bodyAlpha);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, kC - kR + 0.45, M_PI, 1.5 * M_PI);
    // Stroking each arc separately clears the path in between; otherwise cairo would join the end
    // of one to the start of the next with a line.
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, kC + kR - 0.45, M_PI, 1.5 * M_PI);
    cairo_stroke(cr);
    edgeCollar(cr, s);
    inSide(cr, Bottom, [&] { edgeCollar(cr, s); });
}

void roundHub(cairo_t* cr, const Skin& s, double r, int bolts) {
    // cairo_arc draws a line from any current point, so the path must be empty on entry.
    cairo_arc(cr, kC, kC, r, 0, 2 * M_PI);
    const Metal& f = s.fitting;
    fillWith(cr, radialGradient(kC, kC, r * 0.2, kC, kC, r, {{0, f.light}, {0.6, f.mid}, {0.86, f.dark}, {1, f.edge}}));
    // Raised cover plate.
    const double rc = r * 0.68;
    cairo_arc(cr, kC, kC, rc, 0, 2 * M_PI);
    fillPreserveWith(cr, domeRadial(s.fitting, kC, kC, rc));
    cairo_set_line_width(cr, 0.8);
    setColor(cr, s.fitting.edge, 0.9);
    cairo_stroke(cr);
    for (int i = 0; i < bolts; ++i) {
        // Bolts start at 45 degrees, so four of them land on the diagonals, between the four
        // sides. With bolts = 0 the loop is skipped and nothing is divided.
        const double a = M_PI / 4 + i * 2 * M_PI / bolts;
        // For r = 20 the bolts are centred at 16.8 with radius 2.4, covering 14.4 to 19.2. That
        // fits between the cover plate at 13.6 and the rim.
        rivet(cr, kC + (r * 0.84) * std::cos(a), kC + (r * 0.84) * std::sin(a), r * 0.12, s.bolt);
    }
}

// x is the middle of the flange, not its left edge, and t its thickness along the pipe.
void flange(cairo_t* cr, const Skin& s, double x, double t, double r) {
    cairo_rectangle(cr, x - t / 2, kC - r, t, 2 * r);
    fillWith(cr, cylinderLinear(s.fitting, 0, kC - r, 0, kC + r));
    cairo_set_line_width(cr, 0.8);
    setColor(cr, s.fitting.edge, 0.95);
    roundedRect(cr, x - t / 2 + 0.4, kC - r + 0.4, t - 0.8, 2 * r - 0.8, 1.2);
    cairo_stroke(cr);
}

void flangePair(cairo_t* cr, const Skin& s, double r) {
    // Plates 6 thick at 4 either side of the centre span -7 to -1 and 1 to 7, leaving a gap of 2
    // as the joint. A thickness of 8 would close it.
    flange(cr, s, kC - 4, 6, r);
    flange(cr, s, kC + 4, 6, r);
}

}  // namespace assetgen
