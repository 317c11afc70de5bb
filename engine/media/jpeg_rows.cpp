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
    bool outOfMemory = false, cutShort = false;
    bool created = false;
};

namespace {

void fatal(j_common_ptr info) {
    auto* d = static_cast<JpegRows::Decoder*>(info->client_data);
    (*info->err->format_message)(info, d->message);
    d->outOfMemory = info->err->msg_code == JERR_OUT_OF_MEMORY;
    std::longjmp(d->jump, 1);
}

// A file whose data end before its last row (the file cut short, or a scan's data before the
// marker that follows it) would be drawn with the rest grey: it is refused as a PNG cut short is.
// The decoder's other warnings (a stray byte, a marker it does not know) are it going on over
// what it can read whole, and are not said.
void warned(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level >= 0 || (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER)) return;
    static_cast<JpegRows::Decoder*>(info->client_data)->cutShort = true;
    fatal(info);
}

void quiet(j_common_ptr) {}

// ARGB in a 32-bit word, whatever the byte order: bytes B, G, R, A on a little-endian machine.
constexpr J_COLOR_SPACE kArgbWords = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

bool readHeader(JpegRows::Decoder& d, const unsigned char* bytes, unsigned long size) {
    if (setjmp(d.jump)) return false;
    // Even making the decoder allocates, and reports a failure as any error; what it made by then
    // is let go as the rest (the state starts out zeroed, which destroying takes as nothing made).
    d.created = true;
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, bytes, size);
    jpeg_read_header(&d.info, TRUE);
    return true;
}

// What the decoder holds beside its rows: a file of more than one scan (a progressive one) keeps
// every coefficient of the picture until its last scan is read, 128 bytes for each block of 8 x 8
// samples of each component, whatever size it is decoded at.
std::size_t coefficientBytes(const jpeg_decompress_struct& info) {
    if (!jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&info))) return 0;
    std::size_t total = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& comp = info.comp_info[c];
        auto roundUp = [](std::size_t n, int to) { return (n + to - 1) / to * to; };
        total += roundUp(comp.width_in_blocks, comp.h_samp_factor) * roundUp(comp.height_in_blocks, comp.v_samp_factor) * sizeof(JBLOCK);
    }
    return total;
}

bool begin(JpegRows::Decoder& d, int eighths) {
    if (setjmp(d.jump)) return false;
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

std::string failureOf(const JpegRows::Decoder& d) {
    if (d.outOfMemory) return "ran out of memory while it was decoded";
    if (d.cutShort) return std::string("is cut short: ") + d.message;
    return std::string("cannot be decoded: ") + d.message;
}

}  // namespace

JpegRows::JpegRows(std::string_view bytes, int eighths, const Reserve& reserve) : d_(std::make_unique<Decoder>()) {
    Decoder& d = *d_;
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = fatal;
    d.errors.emit_message = warned;
    d.errors.output_message = quiet;
    d.info.client_data = &d;
    if (!readHeader(d, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()))) {
        failure_ = failureOf(d);
        return;
    }
    if (reserve) {
        failure_ = reserve(coefficientBytes(d.info));
        if (!failure_.empty()) return;
    }
    if (!begin(d, std::clamp(eighths, 1, 8))) {
        failure_ = failureOf(d);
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
    why = failureOf(*d_);
    return false;
}

int JpegRows::eighthsFor(double scale) {
    // A hair under a whole eighth counts as that eighth: 0.75 is six, not seven, however rounded.
    return std::clamp(static_cast<int>(std::ceil(scale * 8 - 1e-6)), 1, 8);
}

}  // namespace eng
