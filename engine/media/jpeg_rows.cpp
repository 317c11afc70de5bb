#include "engine/media/jpeg_rows.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// jerror.h after jpeglib.h, which it needs.
#include <jerror.h>

#ifndef JCS_EXTENSIONS
#error "the JPEG library must decode to four-byte pixels (libjpeg-turbo's colour space extensions)"
#endif

namespace eng {

// The decoder's state. Its fatal errors come back through `jump`: every call into the library is
// made from a function that sets it and holds nothing that needs destroying, as longjmp requires.
struct JpegRows::Decoder {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    bool outOfMemory = false;
    bool created = false;
};

namespace {

void fatal(j_common_ptr info) {
    auto* d = static_cast<JpegRows::Decoder*>(info->client_data);
    (*info->err->format_message)(info, d->message);
    d->outOfMemory = info->err->msg_code == JERR_OUT_OF_MEMORY;
    std::longjmp(d->jump, 1);
}

// A damaged file's warnings (data cut short, a bad marker) are the decoder going on: the game
// says nothing of them, as it says nothing of a PNG decoded the same way.
void quiet(j_common_ptr) {}

// ARGB in a 32-bit word, whatever the byte order: bytes B, G, R, A on a little-endian machine.
constexpr J_COLOR_SPACE kArgbWords = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

bool start(JpegRows::Decoder& d, const unsigned char* bytes, unsigned long size, int eighths) {
    if (setjmp(d.jump)) return false;
    // Even making the decoder allocates, and reports a failure as any error; what it made by then
    // is let go as the rest (the state starts out zeroed, which destroying takes as nothing made).
    d.created = true;
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, bytes, size);
    jpeg_read_header(&d.info, TRUE);
    d.info.out_color_space = kArgbWords;
    d.info.scale_num = static_cast<unsigned>(eighths);
    d.info.scale_denom = 8;
    jpeg_start_decompress(&d.info);
    return true;
}

bool readRow(JpegRows::Decoder& d, uint32_t* out) {
    if (setjmp(d.jump)) return false;
    JSAMPROW row = reinterpret_cast<JSAMPROW>(out);
    return jpeg_read_scanlines(&d.info, &row, 1) == 1;
}

}  // namespace

JpegRows::JpegRows(std::string_view bytes, int eighths) : d_(std::make_unique<Decoder>()) {
    Decoder& d = *d_;
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = fatal;
    d.errors.output_message = quiet;
    d.info.client_data = &d;
    if (!start(d, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()), std::clamp(eighths, 1, 8))) {
        failure_ = d.outOfMemory ? "ran out of memory while it was decoded" : std::string("cannot be decoded: ") + d.message;
        return;
    }
    width_ = static_cast<int>(d.info.output_width);
    height_ = static_cast<int>(d.info.output_height);
    fileWidth_ = static_cast<int>(d.info.image_width);
    fileHeight_ = static_cast<int>(d.info.image_height);
}

JpegRows::~JpegRows() {
    if (d_->created) jpeg_destroy_decompress(&d_->info);
}

bool JpegRows::decodeRow(uint32_t* out, std::string& why) {
    if (readRow(*d_, out)) return true;
    why = d_->outOfMemory ? "ran out of memory while it was decoded" : std::string("cannot be decoded: ") + d_->message;
    return false;
}

int JpegRows::eighthsFor(double scale) {
    // A hair under a whole eighth counts as that eighth: 0.75 is six, not seven, however rounded.
    return std::clamp(static_cast<int>(std::ceil(scale * 8 - 1e-6)), 1, 8);
}

}  // namespace eng
