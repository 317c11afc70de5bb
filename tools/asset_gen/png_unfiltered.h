#pragma once
// PNG files written with no row filter. Cairo's writer lets libpng choose a filter for every row,
// mostly Paeth, which the game's loader then undoes for every pixel: a 2560x2048 picture took
// 57 ms to decode that way and 19 ms unfiltered. The generator's flat colours compress as well
// or better without (a file grows by 15 % at the most).
#include <string>
#include <vector>

namespace assetgen {

// Writes the pictures of the PNG file `png` (as encoded in memory) to `path` unfiltered, its
// pixels, layout and background colour as they were; false if `png` cannot be read or `path`
// written.
bool writeUnfiltered(const std::vector<unsigned char>& png, const std::string& path);

}  // namespace assetgen
