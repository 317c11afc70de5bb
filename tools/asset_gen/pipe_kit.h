#pragma once
// Materials of the three pipe skins and the elements that every pipe picture is built from.
//
// Elements are drawn in a canonical frame of the 80 x 80 tile: a pipe runs along +x
// on the line y = 40. inSide() turns that frame so +x points to one side of the
// tile, so one routine draws the arm to any side.
#include <functional>

#include "shapes.h"

namespace assetgen {

struct Skin {
    int id = 1;
    Metal body;
    double bodyAlpha = 1.0;
    bool glass = false;     // translucent tube with a visible bore
    bool collars = false;   // half a ferrule at every open edge; two neighbours make a whole one
    Metal collar{};
    Metal fitting;          // hubs, flanges, valve bodies
    Metal bolt;
    Metal band;             // the painted band of the straight "l"
    Rgb mark;               // the flow arrows on that band
    Metal bellows;          // the ribbed section of the straight "m"
    Rgb wheel;              // enamel of the valve wheel
    Rgb motor;              // paint of the pump motor
};

const Skin& skinById(int id);

inline constexpr double kC = 40;    // tile centre
inline constexpr double kR = 15;    // pipe radius: 30 units across at every open edge
inline constexpr double kCollarDepth = 5;

enum Side { Right = 0, Bottom = 1, Left = 2, Top = 3 };

// Runs fn with the canonical frame turned so that +x points to the given side.
void inSide(cairo_t* cr, int side, const std::function<void()>& fn);

// A tube along +x from x0 to x1 on y = 40; wet adds the water seen through its sight strip.
void tube(cairo_t* cr, const Skin& s, double x0, double x1, bool wet, double r = kR);
// The straight from the left side to the right side, ferrules included.
void straight(cairo_t* cr, const Skin& s, bool wet);
// The arm from the centre (or from `from`) to the given side, ferrule included.
void arm(cairo_t* cr, const Skin& s, int side, bool wet, double from = kC);
// The quarter bend from the right side to the bottom side, ferrules included.
void bend(cairo_t* cr, const Skin& s, bool wet);
// Half ferrule at the right edge (canonical), for the skins that have them.
void edgeCollar(cairo_t* cr, const Skin& s);

// A band around the tube between x0 and x1 (canonical), radius r, in metal m.
void ring(cairo_t* cr, const Metal& m, double x0, double x1, double r);
// A round cast hub with a bolted cover, centred on the tile.
void roundHub(cairo_t* cr, const Skin& s, double r, int bolts);
// A pair of bolted flanges across the tube at x (canonical), as a coupling or a blind end.
void flange(cairo_t* cr, const Skin& s, double x, double thickness, double r);
// Two flanges bolted together across the tube at the tile centre, radius r.
void flangePair(cairo_t* cr, const Skin& s, double r);

// A spoked handwheel centred on the tile (rim radius 29), as the valve "j" and the start valve use.
void paintValveWheel(cairo_t* cr, Rgb enamel, const Metal& hub, const Metal& bolt, int spokes);

// The water colour ramp, symmetric like the metals.
Metal waterMetal();

}  // namespace assetgen
