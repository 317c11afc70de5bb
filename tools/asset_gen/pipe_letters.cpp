// Tile pictures: straights, elbows, tees, crosses and caps, and the
// pipeline pictures of the level-select screens with their water-filled looks.
#include <cmath>
#include <stdexcept>

#include "pictures.h"
#include "pipe_kit.h"

namespace assetgen {

namespace {

// "l": a painted band with flow arrows, so the one right way round can be learnt.
void bandedStraight(cairo_t* cr, const Skin& s) {
    straight(cr, s, false);
    ring(cr, s.band, 20, 60, kR + 0.8);
    setColor(cr, s.mark, 0.92);
    for (double x : {27.0, 41.0})
        closedPath(cr, {{x, kC - 8.5}, {x + 5, kC - 8.5}, {x + 13, kC}, {x + 5, kC + 8.5}, {x, kC + 8.5}, {x + 8, kC}});
    cairo_fill(cr);
}

// "m": a ribbed expansion section.
void bellowsStraight(cairo_t* cr, const Skin& s) {
    straight(cr, s, false);
    ring(cr, s.fitting, 17, 23, kR + 3.2);
    ring(cr, s.fitting, 57, 63, kR + 3.2);
    Metal valley = s.bellows;
    valley.light = mix(valley.light, valley.dark, 0.4);
    valley.shine = mix(valley.shine, valley.mid, 0.5);
    ring(cr, valley, 23, 57, kR - 0.5);
    for (int k = 0; k < 6; ++k) ring(cr, s.bellows, 24.2 + k * 5.5, 27.8 + k * 5.5, kR + 2.2);
}

// "n": a bolted flange coupling.
void couplingStraight(cairo_t* cr, const Skin& s) {
    straight(cr, s, false);
    cairo_rectangle(cr, 37.5, kC - kR - 5, 5, 2 * kR + 10);
    cairo_set_source_rgba(cr, 0.06, 0.06, 0.07, 1);
    cairo_fill(cr);
    flange(cr, s, 34.5, 6.5, kR + 8.5);
    flange(cr, s, 45.5, 6.5, kR + 8.5);
    for (double dy : {-(kR + 4.8), kR + 4.8}) {
        const double y = kC + dy;
        cairo_rectangle(cr, 28, y - 1.3, 24, 2.6);
        fillWith(cr, cylinderLinear(s.bolt, 0, y - 1.3, 0, y + 1.3));
        for (double x : {27.5, 48.8}) {
            roundedRect(cr, x, y - 3.2, 3.7, 6.4, 0.8);
            fillWith(cr, cylinderLinear(s.bolt, 0, y - 3.2, 0, y + 3.2));
        }
    }
}

// A cast dome of radius r over the tile centre, with a fine outline.
void castDome(cairo_t* cr, const Skin& s, double r) {
    cairo_arc(cr, kC, kC, r, 0, 2 * M_PI);
    fillPreserveWith(cr, domeRadial(s.fitting, kC, kC, r));
    cairo_set_line_width(cr, 0.9);
    setColor(cr, s.fitting.edge, 0.9);
    cairo_stroke(cr);
}

// "r": two straight arms into a cast knuckle, unlike the smooth bend of "e".
void knuckleElbow(cairo_t* cr, const Skin& s) {
    arm(cr, s, Left, false);
    arm(cr, s, Bottom, false);
    for (int side : {Left, Bottom}) inSide(cr, side, [&] { ring(cr, s.fitting, 57, 64, kR + 3); });
    castDome(cr, s, kR + 7);
    hexBolt(cr, kC + 6.5, kC - 6.5, 6, s.bolt, M_PI / 12);
}

void teeRound(cairo_t* cr, const Skin& s, bool wet) {
    straight(cr, s, wet);
    arm(cr, s, Top, wet);
    castDome(cr, s, kR + 5);
    if (wet) dome(cr, kC, kC, 8, waterMetal());
}

// "g": a square flanged body with a painted cap.
void teeSquare(cairo_t* cr, const Skin& s, bool wet) {
    straight(cr, s, wet);
    arm(cr, s, Top, wet);
    const double h = kR + 7;
    bevelPlate(cr, kC - h, kC - h, 2 * h, 2 * h, 6, 2.5, s.fitting);
    for (double dx : {-h + 5.5, h - 5.5})
        for (double dy : {-h + 5.5, h - 5.5}) hexBolt(cr, kC + dx, kC + dy, 3.1, s.bolt);
    dome(cr, kC, kC, 8.5, wet ? waterMetal() : s.band);
}

void crossRound(cairo_t* cr, const Skin& s) {
    straight(cr, s, false);
    arm(cr, s, Top, false);
    arm(cr, s, Bottom, false);
    roundHub(cr, s, kR + 9, 4);
}

// "p": a diamond plate in the band's paint over the crossing.
void crossDiamond(cairo_t* cr, const Skin& s) {
    straight(cr, s, false);
    arm(cr, s, Top, false);
    arm(cr, s, Bottom, false);
    polygonPath(cr, kC, kC, kR + 12, 4, 0);
    fillWith(cr, linearGradient(kC - 25, kC - 25, kC + 25, kC + 25,
                                {{0, s.fitting.light}, {0.5, s.fitting.mid}, {1, s.fitting.edge}}));
    polygonPath(cr, kC, kC, kR + 8, 4, 0);
    fillPreserveWith(cr, linearGradient(kC - 20, kC - 20, kC + 20, kC + 20,
                                        {{0, s.band.light}, {0.55, s.band.mid}, {1, s.band.dark}}));
    cairo_set_line_width(cr, 0.9);
    setColor(cr, s.band.edge, 0.9);
    cairo_stroke(cr);
    hexBolt(cr, kC, kC, 6.5, s.bolt, M_PI / 6);
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        rivet(cr, kC + 17 * std::cos(a), kC + 17 * std::sin(a), 1.7, s.bolt);
    }
}

// "a": the pipe comes up from the bottom and ends in a domed cap in the middle.
void domeCap(cairo_t* cr, const Skin& s) {
    arm(cr, s, Bottom, false);
    inSide(cr, Bottom, [&] {
        ring(cr, s.fitting, 38, 48, kR + 3);
        const double r = kR + 3;
        cairo_new_path(cr);
        cairo_arc(cr, 38, kC, r, M_PI / 2, 1.5 * M_PI);
        cairo_close_path(cr);
        fillWith(cr, cylinderLinear(s.fitting, 0, kC - r, 0, kC + r));
        cairo_arc(cr, 38, kC, r, M_PI / 2, 1.5 * M_PI);
        cairo_set_line_width(cr, 0.9);
        setColor(cr, s.fitting.edge, 0.9);
        cairo_stroke(cr);
        hexBolt(cr, 29, kC, 4.2, s.bolt);
    });
}

// "o": the pipe comes down from the top and ends in a big hex plug.
void plugCap(cairo_t* cr, const Skin& s) {
    arm(cr, s, Top, false);
    inSide(cr, Top, [&] { ring(cr, s.fitting, 42, 52, kR + 3); });
    hexBolt(cr, kC, kC, kR + 5, s.fitting, M_PI / 6);
    dome(cr, kC, kC, 6.5, s.band);
}

// "b": the head above a level-select junction, a plate behind its star image.
void junctionHead(cairo_t* cr, const Skin& s) {
    arm(cr, s, Bottom, false, 56);
    inSide(cr, Bottom, [&] { ring(cr, s.fitting, 56, 62, kR + 3); });
    bevelPlate(cr, 5, 8, 70, 50, 11, 3.2, s.fitting);
    roundedRect(cr, 10, 13, 60, 40, 8);
    fillWith(cr, linearGradient(0, 13, 0, 53, {{0, hex(0x15191d)}, {1, hex(0x2d343a)}}));
    cornerRivets(cr, 9.5, 12.5, 70.5, 53.5, 1.8, s.bolt);
}

enum class Junction { Locked, Open, Done };

// "x", "c" and "c_w": a junction of the pipeline with a plate for its level number. The face is
// wide enough for the widest label, "100" at size 30 (about 61 units).
void junction(cairo_t* cr, const Skin& s, Junction j) {
    const bool wet = j == Junction::Done;
    straight(cr, s, wet);
    arm(cr, s, Top, wet);
    bevelPlate(cr, 3, 17, 74, 46, 9, 3.5, s.fitting);
    // The plate's face, top and bottom: dark while locked, cream when open, pale blue when done.
    const Rgb face[3][2] = {
        {hex(0x23282d), hex(0x3a4148)}, {hex(0xfbf5e2), hex(0xd9cfae)}, {hex(0xe4f7fd), hex(0x8fd3f0)}};
    const auto& [top, bottom] = face[int(j)];
    roundedRect(cr, 7, 21, 66, 38, 6);
    fillPreserveWith(cr, linearGradient(0, 21, 0, 59, {{0, top}, {1, bottom}}));
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_stroke(cr);
    if (j == Junction::Locked) {
        // A padlock where the hidden number would be.
        cairo_set_line_width(cr, 2.6);
        setColor(cr, hex(0x9aa3ab));
        cairo_arc(cr, kC, 37, 5, M_PI, 2 * M_PI);
        cairo_line_to(cr, kC + 5, 40);
        cairo_move_to(cr, kC - 5, 40);
        cairo_line_to(cr, kC - 5, 37);
        cairo_stroke(cr);
        roundedRect(cr, kC - 8, 39.5, 16, 12, 2);
        fillWith(cr, linearGradient(0, 39.5, 0, 51.5, {{0, palette::gold}, {1, darker(palette::gold, 0.45)}}));
        cairo_arc(cr, kC, 44.5, 1.6, 0, 2 * M_PI);
        cairo_rectangle(cr, kC - 0.7, 44.5, 1.4, 4);
        setColor(cr, hex(0x3a2a06));
        cairo_fill(cr);
    }
    cornerRivets(cr, 7.5, 21.5, 72.5, 58.5, 1.6, s.bolt);
}

// "f": the end of the pipeline's bottom pipe, a bolted blind flange.
void blindFlange(cairo_t* cr, const Skin& s, bool wet) {
    arm(cr, s, Bottom, wet, 40);
    inSide(cr, Bottom, [&] {
        flange(cr, s, 44, 6.5, kR + 9);
        Metal plate = s.fitting;
        plate.mid = darker(plate.mid, 0.2);
        plate.light = darker(plate.light, 0.2);
        flange(cr, s, 38.8, 4, kR + 7.5);
        for (double dy : {-(kR + 5.5), kR + 5.5}) {
            roundedRect(cr, 34.5, kC + dy - 3, 3.5, 6, 0.8);
            fillWith(cr, cylinderLinear(s.bolt, 0, kC + dy - 3, 0, kC + dy + 3));
        }
    });
}

}  // namespace

void drawPipeLetter(Canvas& c, int skinId, const std::string& letter) {
    cairo_t* cr = c.cr();
    const Skin& s = skinById(skinId);
    if (letter == "i") straight(cr, s, false);
    else if (letter == "i_w") straight(cr, s, true);
    else if (letter == "l") bandedStraight(cr, s);
    else if (letter == "m") bellowsStraight(cr, s);
    else if (letter == "n") couplingStraight(cr, s);
    else if (letter == "e") bend(cr, s, false);
    else if (letter == "e_w") bend(cr, s, true);
    else if (letter == "r") knuckleElbow(cr, s);
    else if (letter == "d") teeRound(cr, s, false);
    else if (letter == "d_w") teeRound(cr, s, true);
    else if (letter == "g") teeSquare(cr, s, false);
    else if (letter == "g_w") teeSquare(cr, s, true);
    else if (letter == "h") crossRound(cr, s);
    else if (letter == "p") crossDiamond(cr, s);
    else if (letter == "a") domeCap(cr, s);
    else if (letter == "o") plugCap(cr, s);
    else if (letter == "b") junctionHead(cr, s);
    else if (letter == "x") junction(cr, s, Junction::Locked);
    else if (letter == "c") junction(cr, s, Junction::Open);
    else if (letter == "c_w") junction(cr, s, Junction::Done);
    else if (letter == "f") blindFlange(cr, s, false);
    else if (letter == "f_w") blindFlange(cr, s, true);
    else throw std::invalid_argument("no pipe picture for letter " + letter);
    softShadow(c, 4, 0.5, 0, 0, true);
}

}  // namespace assetgen
