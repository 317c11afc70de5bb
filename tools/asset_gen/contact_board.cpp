/*
 * Holds the pipe layout of level 1 as data and paints it from back to front: a dark backing, the
 * nine solved tiles, the feed and outlet runs, then the translucent frame. Pictures are fetched by
 * name from the caller's source, and frameSegmentAt chooses the piece for each place in the frame.
 */
#include "contact_board.h"

#include "manifest.h"

namespace assetgen {

std::vector<PlacedPipe> levelOneFeed() {
    // The j has the same centre as the k and comes later in the list, so it is painted over it.
    return {{"i", -80, 0, 180}, {"zasilanie_silnik", -200, 40, 0, 160}, {"k", -200, -80, 90}, {"j", -200, -80, 90},
            {"i", -200, -160, 90}};
}

std::vector<PlacedPipe> levelOneOutlet() {
    return {{"i", 320, 80, 0}, {"g", 400, 80, 0}, {"e", 480, 80, 90}, {"b2", 400, 0, 0},
            {"a_wskazowka", 400, -8, -150}};
}

void drawLevelOneBoard(cairo_t* cr, const PictureSource& pics, int skin, const std::vector<PlacedPipe>& feed,
                       const std::vector<PlacedPipe>& outlet) {
    cairo_rectangle(cr, -80, -80, 320, 320);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5888);
    cairo_fill(cr);
    static const PlacedPipe tiles[9] = {{"i", 0, 0, 0},   {"i", 80, 0, 0},     {"e", 160, 0, 90},
                                        {"e", 0, 80, 0},  {"i", 80, 80, 0},    {"e", 160, 80, 180},
                                        {"e", 0, 160, 270}, {"i", 80, 160, 0}, {"i", 160, 160, 0}};
    auto pipe = [&](const PlacedPipe& p, double dx, double dy) {
        placeImage(cr, pics(pipeName(skin, p.letter)), p.x + dx, p.y + dy, p.size, p.size, p.rot);
    };
    for (const PlacedPipe& p : tiles) pipe(p, 0, 0);
    for (const PlacedPipe& p : feed) pipe(p, 0, 0);
    // The outlet is shifted by (-80, 80): its first straight moves from (320, 80) to (240, 160),
    // right beside the last tile of the bottom row.
    for (const PlacedPipe& p : outlet) pipe(p, -80, 80);
    for (int j = 0; j <= 3; ++j)
        for (int k = 0; k <= 3; ++k) {
            const std::string n = frameSegmentAt(j, k, 4, 4);
            // Segments are centred on the grid's edge lines, from -40 to 200, so each covers half
            // a tile.
            if (!n.empty()) placeImage(cr, pics(n), 80 * k - 40, 80 * j - 40, 80, 80, 0, 0.877);
        }
}

std::string frameSegmentAt(int row, int col, int rows, int cols) {
    const bool left = col == 0, right = col == cols - 1;
    std::string n;
    if (row == 0)
        n = left ? "lewy_rog" : right ? "prawy_gorny_rog" : "gora";
    else if (row == rows - 1)
        n = left ? "lewy_dolny_rog" : right ? "prawy_dolny_rog" : "dol";
    else if (left || right)
        n = left ? "lewa" : "prawa";
    else
        return "";
    return "obramowanie_" + n + ".png";
}

}  // namespace assetgen
