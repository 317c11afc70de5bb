#pragma once
// Which back end draws a frame, and a frame's pixels as one of them drew it.
#include <cstdint>
#include <vector>

namespace eng {

// Raster: our own rasteriser into a frame buffer. Textures: SDL's renderer with textures (the
// graphics card where there is one).
enum class Backend { Raster, Textures };

// A frame's pixels, opaque ARGB, one uint32 a pixel.
struct FramePixels {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

}  // namespace eng
