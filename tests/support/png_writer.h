/*
 * Drives libpng's write calls in the order they need: header, palette and colour key, rows, then
 * the end. The layout settles how many channels a pixel has and how wide a sample is, and the
 * callback fills one reused row buffer. libpng hands its compressed output to a lambda that
 * appends it to the returned string.
 */
#pragma once
// PNG files of any layout libpng writes, made in memory for tests: colour type, bit depth and
// interlacing chosen, every sample from `sample(x, y, channel)`, rows written one at a time so
// that a huge picture takes no memory to make.
#include <png.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace mediatest {

struct PngLayout {
    int colorType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlaced = false;
    bool colourKey = false;  // a tRNS chunk (colour types 0 and 2)
    int compression = 6;
};

inline std::string pngOf(std::uint32_t w, std::uint32_t h, const PngLayout& l, const std::function<unsigned(std::uint32_t, std::uint32_t, int)>& sample) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error in any call below jumps back here, so an empty string means the write failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out, [](png_structp p, png_bytep data, png_size_t n) { static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n); },
        nullptr);
    png_set_compression_level(png, l.compression);
    png_set_IHDR(png, info, w, h, l.depth, l.colorType, l.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Grey and palette images have one channel; for a palette the sample is the entry's index.
    const int channels = l.colorType == PNG_COLOR_TYPE_RGB ? 3 : l.colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : l.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    std::vector<png_color> palette;
    if (l.colorType == PNG_COLOR_TYPE_PALETTE) {
        // Entry 10, for example, is red 10, green 245, blue 5.
        for (int i = 0; i < 256; ++i) palette.push_back({png_byte(i), png_byte(255 - i), png_byte(i / 2)});
        png_set_PLTE(png, info, palette.data(), 256);
    }
    png_color_16 key{};
    // The key is zero, so pixels whose samples are all 0 count as transparent.
    key.red = key.green = key.blue = key.gray = 0;
    if (l.colourKey) png_set_tRNS(png, info, nullptr, 0, &key);
    png_write_info(png, info);
    // Adam7 takes seven passes, each fed every full row, so `sample` is asked seven times for each
    // value and must answer alike.
    const int passes = l.interlaced ? png_set_interlace_handling(png) : 1;
    const size_t bytesPerSample = l.depth == 16 ? 2 : 1;
    std::vector<png_byte> row(size_t(w) * channels * bytesPerSample);
    for (int pass = 0; pass < passes; ++pass)
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x)
                for (int c = 0; c < channels; ++c) {
                    const unsigned v = sample(x, y, c);
                    png_byte* at = row.data() + (size_t(x) * channels + c) * bytesPerSample;
                    // PNG stores the high byte first: 0x1234 becomes 0x12, 0x34. Otherwise only
                    // the low eight bits stay, so 300 becomes 44.
                    if (bytesPerSample == 2) {
                        at[0] = png_byte(v >> 8);
                        at[1] = png_byte(v);
                    } else {
                        at[0] = png_byte(v);
                    }
                }
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace mediatest
