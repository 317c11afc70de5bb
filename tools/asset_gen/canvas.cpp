/*
 * Holds a Cairo image whose drawing coordinates are logical units, while its pixels are those
 * units times a scale. Ordinary shapes go through the Cairo context, but softShadow and
 * paintPixels compute pixels in memory and lay the result over or under the picture with the
 * scaling switched off. Direct access to pixels keeps to Cairo's order: flush before reading a
 * surface that was drawn on, mark it dirty after writing. The two writers turn a finished surface
 * into a file by way of a temporary name.
 */
#include "canvas.h"

#include "png_unfiltered.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace assetgen {

// The pixel size is rounded to the nearest whole number, so 17.5 units at scale 1.5 give 26
// pixels, not 26.25. The context is scaled once here, and code that works in pixels has to undo
// that.
Canvas::Canvas(double w, double h, double scale)
    : w_(w), h_(h), scale_(scale), pw_(int(std::lround(w * scale))), ph_(int(std::lround(h * scale))) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw_, ph_);
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, scale, scale);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

namespace {

// Cairo delivers the PNG in pieces through this callback; each piece is added to the end of the
// vector passed as closure.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool writePng(cairo_surface_t* s, const std::string& path) {
    cairo_surface_flush(s);
    // Cairo makes the pixels of the file (straight colours, RGB where opaque); they are then
    // written again without row filters, which the game decodes three times as fast.
    std::vector<unsigned char> encoded;
    if (cairo_surface_write_to_png_stream(s, appendTo, &encoded) != CAIRO_STATUS_SUCCESS) return false;
    // The file is written beside its target and renamed only when complete, so a failed write
    // leaves an existing picture untouched.
    const std::string tmp = path + ".tmp";
    if (!writeUnfiltered(encoded, tmp)) {
        std::remove(tmp.c_str());
        return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

bool writeJpeg(cairo_surface_t* s, const std::string& path, int quality) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* src = cairo_image_surface_get_data(s);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!out) return false;
    for (int y = 0; y < h; ++y) {
        // Each surface has its own row length in bytes, which may include padding, so rows are
        // found by stride and pitch and not by width. Reading whole 32-bit values and shifting
        // gives the right channels on either byte order.
        const auto* row = reinterpret_cast<const uint32_t*>(src + y * stride);
        auto* dst = static_cast<unsigned char*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < w; ++x) {
            // Backgrounds are opaque; anything left transparent shows as black.
            const uint32_t p = row[x];
            dst[3 * x + 0] = (p >> 16) & 0xff;
            dst[3 * x + 1] = (p >> 8) & 0xff;
            dst[3 * x + 2] = p & 0xff;
        }
    }
    const std::string tmp = path + ".tmp";
    const bool ok = IMG_SaveJPG(out, tmp.c_str(), quality) == 0;
    SDL_FreeSurface(out);
    return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

namespace {

// One box-blur pass along rows (stride 1) or columns, in place, with the window
// radius r. Edge pixels either repeat outwards or count as zero.
void boxPass(std::vector<float>& a, int w, int h, int r, bool horizontal, bool replicate) {
    const int len = horizontal ? w : h, lines = horizontal ? h : w;
    // The line is copied out because the results go back into the same array, and the sliding
    // window still needs the old values behind it.
    std::vector<float> line(len), out(len);
    const float inv = 1.0f / float(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < len; ++i) line[i] = horizontal ? a[l * w + i] : a[i * w + l];
        auto at = [&](int i) -> float {
            if (i < 0) return replicate ? line[0] : 0.0f;
            if (i >= len) return replicate ? line[len - 1] : 0.0f;
            return line[i];
        };
        float sum = 0;
        for (int i = -r; i <= r; ++i) sum += at(i);
        for (int i = 0; i < len; ++i) {
            out[i] = sum * inv;
            sum += at(i + r + 1) - at(i - r);
        }
        for (int i = 0; i < len; ++i) {
            if (horizontal)
                a[l * w + i] = out[i];
            else
                a[i * w + l] = out[i];
        }
    }
}

}  // namespace

void softShadow(Canvas& c, double radius, double alpha, double dx, double dy, bool replicateEdges) {
    cairo_surface_t* s = c.surface();
    cairo_surface_flush(s);
    const int w = c.pixelWidth(), h = c.pixelHeight();
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<float> a(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) a[size_t(y) * w + x] = float(row[x] >> 24) / 255.0f;
    }
    // Three box passes approximate a gaussian of the given radius.
    const int r = std::max(1, int(std::lround(radius * c.scale() / 2.0)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(a, w, h, r, true, replicateEdges);
        boxPass(a, w, h, r, false, replicateEdges);
    }
    cairo_surface_t* shadow = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    unsigned char* sd = cairo_image_surface_get_data(shadow);
    const int sstride = cairo_image_surface_get_stride(shadow);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sd[y * sstride + x] = (unsigned char)std::clamp(std::lround(a[size_t(y) * w + x] * alpha * 255.0), 0L, 255L);
    cairo_surface_mark_dirty(shadow);

    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // Puts the shadow beneath what is already drawn, so opaque pixels don't change. A second call
    // would count the first shadow as part of the shape.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The scaling is off at this point, so the offsets have to be turned into pixels by hand.
    cairo_mask_surface(cr, shadow, dx * c.scale(), dy * c.scale());
    cairo_restore(cr);
    cairo_surface_destroy(shadow);
}

void paintPixels(Canvas& c, const std::function<Rgba(double, double)>& fn) {
    const int w = c.pixelWidth(), h = c.pixelHeight();
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(layer);
    const int stride = cairo_image_surface_get_stride(layer);
    const double inv = 1.0 / c.scale();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // The function is asked at the centre of each pixel, in canvas units: at scale 2 the
            // first pixel is sampled at 0.25, 0.25.
            const Rgba p = fn((x + 0.5) * inv, (y + 0.5) * inv);
            const double a = std::clamp(p.a, 0.0, 1.0);
            // The function returns straight colours, but Cairo stores them multiplied by alpha.
            // Full red at half opacity is stored as 128 in both red and alpha.
            auto ch = [&](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * a * 255.0)); };
            row[x] = (uint32_t(std::lround(a * 255.0)) << 24) | (ch(p.r) << 16) | (ch(p.g) << 8) | ch(p.b);
        }
    }
    cairo_surface_mark_dirty(layer);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // The layer already has one value per pixel; with the canvas scale still active it would be
    // enlarged a second time.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(layer);
}

}  // namespace assetgen
