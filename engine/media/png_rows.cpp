#include "engine/media/png_rows.h"

#include <png.h>

#include <bit>
#include <cstring>

#include "engine/media/picture_file.h"

namespace eng {

// The library's state. Its errors come back through png_jmpbuf: every call into it is made from a
// function that sets it and holds nothing that needs destroying, as longjmp requires.
struct PngRows::Decoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string_view bytes;
    size_t at = 0;
    char message[160] = {};
};

namespace {

void readBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* d = static_cast<PngRows::Decoder*>(png_get_io_ptr(png));
    if (n > d->bytes.size() - d->at) png_error(png, "the file ends inside its data");
    std::memcpy(out, d->bytes.data() + d->at, n);
    d->at += n;
}

void fatal(png_structp png, png_const_charp what) {
    auto* d = static_cast<PngRows::Decoder*>(png_get_error_ptr(png));
    std::strncpy(d->message, what ? what : "", sizeof d->message - 1);
    png_longjmp(png, 1);
}

// An ancillary chunk's bad checksum and the like: libpng goes on, and so does the game, as it did
// through SDL_image.
void quiet(png_structp, png_const_charp) {}

// Reads the header; true where the rows are of a layout read here (`direct`), set up to come out
// as ARGB words.
bool start(PngRows::Decoder& d, bool& direct, bool& opaque, png_uint_32& w, png_uint_32& h) {
    if (setjmp(png_jmpbuf(d.png))) return false;
    png_set_read_fn(d.png, &d, readBytes);
    // Nothing beside the pixels is drawn: text, profiles and the rest are stepped over unread
    // rather than inflated and kept (the header check has weighed them already), and no chunk
    // but the pixels' may take more than they are allowed. Setting the first allocates.
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_malloc_max(d.png, kMaxPngAncillaryBytes);
    png_read_info(d.png, d.info);
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(d.png, d.info, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
    // A colour key (tRNS) or a gamma that a decoder might apply gives pixels this reader does not
    // make as SDL_image does: such files go to SDL_image.
    direct = depth == 8 && (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA) && interlace == PNG_INTERLACE_NONE &&
             !png_get_valid(d.png, d.info, PNG_INFO_tRNS);
    if (!direct) return true;
    opaque = type == PNG_COLOR_TYPE_RGB;
    // ARGB in a 32-bit word, whatever the byte order: bytes B, G, R, A on a little-endian machine.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(d.png);
        if (opaque) png_set_filler(d.png, 0xff, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(d.png);
        if (opaque) png_set_filler(d.png, 0xff, PNG_FILLER_BEFORE);
    }
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != size_t(w) * 4) png_error(d.png, "its rows are not of four bytes a pixel");
    return true;
}

bool readRow(PngRows::Decoder& d, uint32_t* out) {
    if (setjmp(png_jmpbuf(d.png))) return false;
    png_read_row(d.png, reinterpret_cast<png_bytep>(out), nullptr);
    return true;
}

}  // namespace

PngRows::PngRows(std::string_view bytes) : d_(std::make_unique<Decoder>()) {
    Decoder& d = *d_;
    d.bytes = bytes;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, fatal, quiet);
    if (d.png) d.info = png_create_info_struct(d.png);
    if (!d.png || !d.info) {
        failure_ = "ran out of memory while it was decoded";
        return;
    }
    png_uint_32 w = 0, h = 0;
    if (!start(d, direct_, opaque_, w, h)) {
        failure_ = why();
        direct_ = false;
        return;
    }
    if (!direct_) return;
    width_ = static_cast<int>(w);
    height_ = static_cast<int>(h);
}

std::string PngRows::why() const {
    // libpng says "Out of memory" when its own allocation fails, zlib "insufficient memory".
    if (std::strstr(d_->message, "memory")) return "ran out of memory while it was decoded";
    return std::string("cannot be decoded: ") + d_->message;
}

PngRows::~PngRows() {
    if (d_->png) png_destroy_read_struct(&d_->png, d_->info ? &d_->info : nullptr, nullptr);
}

bool PngRows::decodeRow(uint32_t* out, std::string& why) {
    // A file left to SDL_image has no rows here (its height is 0), so this reads a direct one.
    if (readRow(*d_, out)) return true;
    why = this->why();
    return false;
}

}  // namespace eng
