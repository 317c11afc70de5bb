/*
 * Re-encodes a PNG held in memory into a file whose rows carry no filter. decode() unpacks the
 * whole picture into a Decoded, then writeUnfiltered() opens the target and encodes that same
 * buffer again. An error inside libpng jumps back to the setjmp of the function at work, which
 * frees its libpng structs and returns false.
 */
#include "png_unfiltered.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace assetgen {

namespace {

struct Reader {
    const std::vector<unsigned char>& data;
    size_t at = 0;
};

// at never passes the size, so the subtraction cannot wrap. png_error does not return, so the copy
// runs only when n bytes are left.
void readFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (n > r->data.size() - r->at) png_error(png, "truncated");
    std::memcpy(out, r->data.data() + r->at, n);
    r->at += n;
}

struct Decoded {
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0, interlace = 0, compression = 0, filter = 0;
    bool hasBackground = false;
    png_color_16 background{};
    std::vector<png_byte> pixels;
    std::vector<png_bytep> rows;  // into pixels, as libpng reads and writes them
};

// d belongs to the caller and reader is set up before setjmp, so a jump out of libpng skips no
// destructor here.
bool decode(const std::vector<unsigned char>& data, Decoded& d) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    Reader reader{data};
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, readFromMemory);
    png_read_info(png, info);
    png_get_IHDR(png, info, &d.w, &d.h, &d.depth, &d.type, &d.interlace, &d.compression, &d.filter);
    png_color_16p bg = nullptr;
    if (png_get_bKGD(png, info, &bg) && bg) {
        d.hasBackground = true;
        // bg points into info, which is destroyed below, hence the copy of the struct.
        d.background = *bg;
    }
    // The rows as they are stored: no transform, so the pixels come back byte for byte.
    if (d.interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    d.pixels.resize(rowBytes * d.h);
    d.rows.resize(d.h);
    // For 8-bit RGBA at 80 pixels wide, rowBytes is 320 and row 2 starts at byte 640. Resizing
    // pixels after this would leave the row pointers dangling.
    for (png_uint_32 y = 0; y < d.h; ++y) d.rows[y] = d.pixels.data() + y * rowBytes;
    png_read_image(png, d.rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool writeUnfiltered(const std::vector<unsigned char>& data, const std::string& path) {
    Decoded d;
    if (!decode(data, d)) return false;
    // Opened only once decoding has succeeded: "wb" empties an existing file, and unreadable input
    // should not cost the old one.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, out.get());
    // Written without interlacing: the loader reads the rows in order.
    png_set_IHDR(png, info, d.w, d.h, d.depth, d.type, PNG_INTERLACE_NONE, d.compression, d.filter);
    if (d.hasBackground) png_set_bKGD(png, info, &d.background);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_write_image(png, d.rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A write that fails shows at the latest when the file is closed.
    return std::fclose(out.release()) == 0;
}

}  // namespace assetgen
