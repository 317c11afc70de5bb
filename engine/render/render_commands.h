#pragma once
// One frame's drawing as a list of commands in screen pixels, recorded once from the display list
// and played by whichever back end shows it: the rasteriser into our own frame buffer, or SDL's
// renderer with textures. Both see the same list, so a scene cannot tell them apart, and a frame
// whose list equals the previous one need not be drawn again.
#include <cstdint>
#include <vector>

#include "engine/base/raster.h"
#include "engine/media/picture_store.h"

namespace eng {

class DocumentView;

struct DrawCommand {
    enum class Type { Picture, Rect, Convex, Ring, Document };
    Type type = Type::Rect;
    raster::IRect bounds;  // pixels the command may touch
    raster::IRect clip;    // pixels it may change

    // Picture: picture pixel (u, v), (0, 0) its top-left corner, lands at xform * (u, v).
    PictureRef pic;
    raster::Xform xform;
    raster::Tint tint;
    // An upright or quarter-turned picture covers whole pixels: its box on screen, its clockwise
    // quarter turns and its mirrors (applied before turning). Steady: drawn at the same size in
    // the frame before, so a resampled copy of that size is worth keeping.
    bool aligned = false, steady = false;
    int x = 0, y = 0, w = 0, h = 0, turns = 0;
    bool mirrorX = false, mirrorY = false;

    // Straight colours. Rect: edges v[0..3] with a vertical fill from `top` to `bottom`. Convex:
    // corners v[0..7], the fill blending from `top` at gy0 to `bottom` at gy1. Ring: centre v[0],
    // v[1], radii v[2] (0: a disc) and v[3], in `top`.
    float top[4] = {0, 0, 0, 0}, bottom[4] = {0, 0, 0, 0};
    double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    double gy0 = 0, gy1 = 0;

    // Document: a view drawn above everything recorded before it, and what decides its look.
    DocumentView* doc = nullptr;
    double docScroll = 0;
    uint64_t docRevision = 0;
    double docPlace[4] = {0, 0, 1, 1};  // where its owner puts it: x, y, scale, alpha

    bool operator==(const DrawCommand&) const = default;
};

using DrawList = std::vector<DrawCommand>;

// Pixels a command paints opaquely, hiding whatever was drawn there before; empty for most.
raster::IRect opaqueArea(const DrawCommand& c);

// Where the pixels of two frames may differ: the boxes, in either frame, of the commands that are
// not the same in both, merged into a few rectangles within `screen`. Everything else is
// untouched by the change, so a back end that keeps its last frame redraws only these.
std::vector<raster::IRect> damageBetween(const DrawList& before, const DrawList& after, const raster::IRect& screen);

}  // namespace eng
