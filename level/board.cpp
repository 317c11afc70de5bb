/*
 * Builds the board's display objects inside one group, then centres that group on the screen. The
 * steps depend on each other: makeGroup comes first, then buildTiles, which sets lastRow and
 * lastCol for the frame and the centring. Objects go into the group in the order they are made,
 * backdrop first. hideChrome needs the backdrop and shades to exist already.
 */
#include "level/board.h"

#include "engine/base/console.h"
#include "level/network.h"

namespace tarnvik {

namespace {

const eng::Color kBlack{0, 0, 0, 1};

std::shared_ptr<eng::RectShape> blackRect(eng::Group& g, double cx, double cy, double w, double h, double alpha) {
    auto r = eng::newRect(g, cx, cy, w, h);
    r->setFill(kBlack);
    r->alpha = alpha;
    return r;
}

// Meant for border cells only: a cell inside the border would get the right-hand edge picture.
std::string framePicture(int j, int k, int rows, int cols) {
    if (j == 0) return k == 0 ? "obramowanie_lewy_rog.png" : k == cols ? "obramowanie_prawy_gorny_rog.png" : "obramowanie_gora.png";
    if (j == rows) return k == 0 ? "obramowanie_lewy_dolny_rog.png" : k == cols ? "obramowanie_prawy_dolny_rog.png" : "obramowanie_dol.png";
    return k == 0 ? "obramowanie_lewa.png" : "obramowanie_prawa.png";
}

}  // namespace

void Board::makeGroup(eng::Group& view) {
    group = eng::newGroup(view);
    group->name = "board";
}

void Board::buildTiles(const LevelLayout& layout, const PipeSkins& skins) {
    lastRow = layout.rows - 1;
    lastCol = layout.cols - 1;
    group->anchorX = group->anchorY = 0.5;
    // Tiles are centred at multiples of 80, so the middle of the grid is at 40 times the last
    // index. With five columns that is 160, and the backdrop, 480 wide, spans -80 to 400, as far
    // as the frame's outer edge.
    const double gx = 40.0 * lastCol, gy = 40.0 * lastRow;
    backdrop = blackRect(*group, gx, gy, (lastCol + 2) * kTileSize, (lastRow + 2) * kTileSize, layout.flags.backdropAlpha);
    backdrop->name = "backdrop";

    int id = 0;
    for (int r = 0; r <= lastRow; ++r) {
        for (int c = 0; c <= lastCol; ++c) {
            auto t = eng::newImage(*group, pipePicture(skins.firstTile, "i"), kTileSize, kTileSize, kTileSize * c, kTileSize * r);
            // Ids run row by row, which makes an id the index into `tiles`: with five columns, row
            // 2, column 3 has id 13.
            t->fields["id"] = id;
            t->name = "tile_" + std::to_string(id);
            tiles.push_back(t);
            ++id;
        }
    }
    for (size_t i = 0; i < layout.tiles.size() && i < tiles.size(); ++i) {
        // A tile without a layout entry keeps the "i" picture of the first-tile skin.
        if (!layout.tiles[i]) continue;
        tiles[i]->setFile(pipePicture(skins.tiles, layout.tiles[i]->piece));
        tiles[i]->rotation = layout.tiles[i]->rotation;
    }
    rotations.clear();
    // Read back from the tiles, so the list has an entry for each one, including those without a
    // layout entry.
    for (auto& t : tiles) rotations.push_back(static_cast<int>(t->rotation));
}

void Board::buildFrameAndShades(const LevelLayout& layout, double cy) {
    const int rows = lastRow + 1, cols = lastCol + 1;
    const bool logging = layout.flags.printout("frame_logging");
    for (int j = 0; j <= rows; ++j) {
        for (int k = 0; k <= cols; ++k) {
            // Frame pieces sit half a tile off the grid, with one more per side than there are
            // tiles. Four rows and five columns give a 5 by 6 grid, of which the 18 border cells
            // are used.
            if (!(j == 0 || j == rows || k == 0 || k == cols)) continue;
            auto piece = eng::newImage(*group, "zasoby/" + framePicture(j, k, rows, cols), kTileSize, kTileSize, kTileSize * k - 40, kTileSize * j - 40);
            piece->name = "frame_" + std::to_string(licz);
            frame.push_back(piece);
            ++licz;
            // Printed after the increment, so the number is one higher than the one in the piece's
            // name.
            if (logging && j != 0 && j != rows && k == cols) eng::print("logging" + std::to_string(licz));
        }
    }
    for (auto& p : frame) p->alpha = layout.flags.frameAlpha;

    constexpr double kAlpha = 0.0221;
    const double left = -80, right = kTileSize * cols, top = -80, bottom = kTileSize * rows;
    shades[0] = blackRect(*group, left - 1000, cy, 2000, 4000, kAlpha);
    shades[1] = blackRect(*group, right + 1000, cy, 2000, 4000, kAlpha);
    // The top and bottom shades span only the width between the side shades. An overlap would look
    // darker, since the shades are translucent.
    shades[2] = blackRect(*group, (left + right) / 2, top - 1000, right - left, 2000, kAlpha);
    shades[3] = blackRect(*group, (left + right) / 2, bottom + 1000, right - left, 2000, kAlpha);
    const char* names[] = {"shade_left", "shade_right", "shade_top", "shade_bottom"};
    for (size_t i = 0; i < shades.size(); ++i) shades[i]->name = names[i];
}

void Board::centre(double cx, double cy) {
    // Midway between tile 0 and the last tile of the first row, and tile 0 and the last tile.
    const double mx = (tiles.front()->x + tiles[static_cast<size_t>(lastCol)]->x) / 2;
    const double my = (tiles.front()->y + tiles.back()->y) / 2;
    centreMarker = eng::newRect(*group, mx, my, 10, 10);
    centreMarker->setFill({1, 0, 0, 1});
    centreMarker->alpha = 0;
    centreMarker->name = "centre_marker";

    group->x = cx;
    group->y = cy;
    group->anchorChildren = true;

    // Reaches further than anything else in the group, so the group's bounds are centred on the
    // tile grid's centre whatever the network around it looks like.
    centringRect = eng::newRect(*group, mx, my, 6000, 6000);
    centringRect->setFill({1, 1, 1, 1});
    centringRect->alpha = 0.3;
    centringRect->stroke = {1, 0, 0, 1};
    centringRect->strokeWidth = 8;
    centringRect->isVisible = false;
    centringRect->name = "centring_rect";
}

void Board::hideChrome() {
    // This overwrites the alpha taken from the layout; the shades and backdrop keep theirs, as
    // only their visibility changes.
    for (auto& p : frame) p->alpha = 0;
    for (auto& s : shades) s->isVisible = false;
    backdrop->isVisible = false;
}

}  // namespace tarnvik
