#pragma once
// The board: backdrop, tiles, frame, shades and the centring that puts the tile grid's centre at
// the screen's centre. Board coordinates: tile (row r, column c) at (80c, 80r).
#include <array>
#include <memory>
#include <vector>

#include "engine/scene/display.h"
#include "level/layout.h"

namespace tarnvik {

struct PipeSkins;

inline constexpr double kTileSize = 80;

struct Board {
    eng::GroupPtr group;
    std::shared_ptr<eng::RectShape> backdrop;
    std::vector<std::shared_ptr<eng::Image>> tiles;  // by tile index
    std::vector<int> rotations;                       // where each tile last came to rest
    std::vector<std::shared_ptr<eng::Image>> frame;   // frame pieces in the order made
    int licz = 0;                                     // frame pieces made so far
    std::array<std::shared_ptr<eng::RectShape>, 4> shades;  // left, right, top, bottom
    std::shared_ptr<eng::RectShape> centreMarker, centringRect;
    int lastRow = 0, lastCol = 0;                     // rows - 1 and cols - 1

    // The empty group, made in its place in the scene's drawing order.
    void makeGroup(eng::Group& view);
    // Backdrop, tiles at their start pictures and rotations, and the current-rotation list.
    void buildTiles(const LevelLayout& layout, const PipeSkins& skins);
    // Frame pieces (with the frame logging printout) and the four shades; `cy` is the screen's.
    void buildFrameAndShades(const LevelLayout& layout, double cy);
    // Centre marker, placement at (cx, cy) and the hidden centring rectangle.
    void centre(double cx, double cy);
    // What the win and the loss take away: frame transparent, shades and backdrop hidden.
    void hideChrome();
};

}  // namespace tarnvik
