#pragma once
// Screens of the game put together from the generated pictures, at 640 x 360
// content units, so the sheet shows how the pictures look side by side.
// Texts use DejaVu Sans Bold in place of the game's font.
#include <cairo.h>

#include <functional>
#include <string>

namespace assetgen {

using PictureSource = std::function<cairo_surface_t*(const std::string& name)>;

inline constexpr double kMockW = 640, kMockH = 360;
inline constexpr int kMockCount = 8;

// Draws mock number i (0 .. kMockCount - 1) with its top-left corner at (x, y); returns its caption.
std::string drawMock(cairo_t* cr, const PictureSource& pics, int i, double x, double y);

// Draws an image of w x h units centred on (x, y), turned clockwise by deg.
void placeImage(cairo_t* cr, cairo_surface_t* img, double x, double y, double w, double h, double deg,
                double alpha = 1, double exposure = 0);

}  // namespace assetgen
