// The generator's PNG files carry no row filters, and writing them so changes no pixel.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../tools/asset_gen/png_unfiltered.h"
#include "engine/platform/testing.h"
#include "image_probe.h"

namespace {

std::vector<unsigned char> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// PNG stores numbers high byte first. The casts come before the shifts because a byte of 0x80 or
// more, promoted to int, would be shifted into the sign bit.
uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The filter byte of each row of a non-interlaced 8-bit PNG; empty when it cannot be read.
std::vector<int> rowFilters(const std::vector<unsigned char>& png) {
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk (4 length, 4 type, 13 data, 4
    // CRC), so the fixed offsets up to 28 are in range.
    if (png.size() < 33 || std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8) != 0) return {};
    const uint32_t w = be32(&png[16]), h = be32(&png[20]);
    const int depth = png[24], type = png[25], interlace = png[28];
    const int channels = type == 6 ? 4 : type == 2 ? 3 : type == 4 ? 2 : 1;
    if (depth != 8 || interlace != 0) return {};
    std::vector<unsigned char> idat;
    // A chunk has 12 bytes besides its data: length, type and CRC. The image data may be split
    // over several IDAT chunks that form one zlib stream, so they are joined before inflating.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t n = be32(&png[at]);
        if (at + 12 + n > png.size()) return {};
        if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) idat.insert(idat.end(), &png[at + 8], &png[at + 8 + n]);
        at += 12 + n;
    }
    // Each row starts with its filter byte, hence the + 1: a 97-pixel RGBA row takes 97 * 4 + 1 =
    // 389 bytes.
    const size_t stride = size_t(w) * channels + 1;
    std::vector<unsigned char> raw(stride * h);
    // size goes in as the room available and comes back as the bytes produced; both too much and
    // too little data count as unreadable.
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, idat.data(), idat.size()) != Z_OK || size != raw.size()) return {};
    std::vector<int> filters;
    for (uint32_t y = 0; y < h; ++y) filters.push_back(raw[y * stride]);
    return filters;
}

// Cairo hands over the encoded file in pieces, in order, so each call appends.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Borrows the bytes, which must outlive the read. at is the next unread position; readFrom keeps
// it within the size, so its subtraction cannot wrap.
struct MemoryReader {
    const std::vector<unsigned char>* data;
    size_t at = 0;
};

cairo_status_t readFrom(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<MemoryReader*>(closure);
    if (length > r->data->size() - r->at) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// Cairo's own pixels of a PNG file, row by row, with its format.
std::vector<unsigned char> pixelsOf(const std::vector<unsigned char>& png, cairo_format_t& format) {
    MemoryReader r{&png};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readFrom, &r);
    std::vector<unsigned char> px;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        format = cairo_image_surface_get_format(s);
        const int h = cairo_image_surface_get_height(s), stride = cairo_image_surface_get_stride(s);
        const unsigned char* d = cairo_image_surface_get_data(s);
        // Copied before the surface is destroyed, since d points into it. On a failed decode the
        // result is empty and format stays as the caller set it.
        px.assign(d, d + size_t(h) * stride);
    }
    cairo_surface_destroy(s);
    return px;
}

TEST(PngUnfiltered, EveryGeneratedPngHasNoRowFilter) {
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(probe::zasoby())) {
        if (e.path().extension() != ".png") continue;
        ++files;
        const std::vector<int> filters = rowFilters(readFile(e.path()));
        // An empty list would pass the loop below without a single row being checked.
        ASSERT_FALSE(filters.empty()) << "cannot be read: " << e.path();
        for (size_t y = 0; y < filters.size(); ++y)
            if (filters[y] != 0) {
                ADD_FAILURE() << e.path() << " row " << y << " has filter " << filters[y];
                break;
            }
    }
    // Keeps the test from passing on an empty or barely filled directory.
    EXPECT_GT(files, 100);
}

TEST(PngUnfiltered, TheRewrittenFileHasCairosPixelsTranslucentAndOpaque) {
    for (const bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque (written as RGB)" : "translucent (RGBA)");
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 97, 61);
        cairo_t* cr = cairo_create(s);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 97, 61);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.9, 0.2, 0.1, opaque ? 1 : 0.1);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.5, 0.8, 1);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_arc(cr, 40, 30, 20, 0, 6.3);
        cairo_set_source_rgba(cr, 1, 1, 0.3, opaque ? 1 : 0.45);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        std::vector<unsigned char> encoded;
        ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png_stream(s, appendTo, &encoded));
        cairo_surface_destroy(s);

        eng::TempDir dir;
        const auto out = dir.path() / "p.png";
        ASSERT_TRUE(assetgen::writeUnfiltered(encoded, out.string()));
        const std::vector<unsigned char> written = readFile(out);
        const std::vector<int> before = rowFilters(encoded), after = rowFilters(written);
        ASSERT_EQ(61u, after.size());
        EXPECT_EQ(std::vector<int>(61, 0), after);
        // Without a filtered row to begin with, the zeros in after would prove nothing about the
        // rewriting.
        EXPECT_NE(std::vector<int>(61, 0), before) << "cairo's file had no filters to take away";
        EXPECT_EQ(encoded[25], written[25]) << "colour type";

        cairo_format_t f1 = CAIRO_FORMAT_INVALID, f2 = CAIRO_FORMAT_INVALID;
        // f2 stays INVALID if the rewritten file fails to decode, so the format check catches that
        // too.
        const auto want = pixelsOf(encoded, f1), got = pixelsOf(written, f2);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(f1, f2);
        EXPECT_TRUE(want == got) << "the pixels changed";
    }
}

TEST(PngUnfiltered, WhatIsNotAPngIsRefusedAndNothingIsWritten) {
    eng::TempDir dir;
    const auto out = dir.path() / "p.png";
    // Empty, too short for a signature, and a right signature with the header cut off after "IH",
    // which a check of the signature alone would let through. All share one path, so a single look
    // afterwards covers the three.
    const std::vector<unsigned char> cases[] = {{}, {'n', 'o', 't'}, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H'}};
    for (const auto& c : cases) EXPECT_FALSE(assetgen::writeUnfiltered(c, out.string()));
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
