#pragma once
// Level 1 solved with its pipe network, as both the contact sheet and the
// mock-up of the level scene show it, and the naming of frame segments round a grid.
#include <cairo.h>

#include <string>
#include <vector>

#include "contact_mocks.h"

namespace assetgen {

struct PlacedPipe {
    std::string letter;
    double x, y, rot;  // centre in board units, clockwise degrees
    double size = 80;
};

// The fittings where level 1's feed run starts (pump and valve) and where its
// outlet run starts (tee and gauge). The feed goes on with straights up from
// (-200, -160), the outlet with straights down from (480, 160).
std::vector<PlacedPipe> levelOneFeed();
std::vector<PlacedPipe> levelOneOutlet();

// Draws the solved board of level 1 in board units, its top-left tile centred
// on (0, 0), with the feed and outlet runs and the frame round the grid.
void drawLevelOneBoard(cairo_t* cr, const PictureSource& pics, int skin, const std::vector<PlacedPipe>& feed,
                       const std::vector<PlacedPipe>& outlet);

// The frame segment ("obramowanie_….png") at row, col of the outline of a
// grid rows x cols segments large; empty inside the outline.
std::string frameSegmentAt(int row, int col, int rows, int cols);

}  // namespace assetgen
