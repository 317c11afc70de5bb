/*
 * Decodes a picture file into a cairo surface so that tests can check single pixels. load takes
 * PNG through cairo itself and other types through SDL_image, copying those into a cairo surface
 * so that the accessors work alike on both. A failed decode gives an Image with no surface, so w
 * must be checked before a pixel is asked for.
 */
#pragma once
// Reading generated pictures back for the asset tests.
#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace probe {

inline std::filesystem::path zasoby() { return std::filesystem::path(TARNVIK_RES_DIR) / "zasoby"; }

// ARGB pixels of a PNG or JPEG; empty (w = 0) when the file cannot be read.
struct Image {
    int w = 0, h = 0;
    std::shared_ptr<cairo_surface_t> surface;

    // No bounds check: x and y must lie inside a loaded picture. Colours in a translucent PNG are
    // premultiplied by alpha, as cairo stores them.
    uint32_t pixel(int x, int y) const {
        const unsigned char* d = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        return reinterpret_cast<const uint32_t*>(d + y * stride)[x];
    }
    int alpha(int x, int y) const { return int(pixel(x, y) >> 24); }
    int red(int x, int y) const { return int((pixel(x, y) >> 16) & 0xff); }
};

inline Image load(const std::filesystem::path& path) {
    Image img;
    cairo_surface_t* s = nullptr;
    if (path.extension() == ".png") {
        s = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return img;
        }
    } else {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (!raw) return img;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        if (!argb) return img;
        s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
        cairo_surface_flush(s);
        unsigned char* d = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x) {
                const uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<unsigned char*>(argb->pixels) + y * argb->pitch)[x];
                reinterpret_cast<uint32_t*>(d + y * stride)[x] = p | 0xff000000u;  // JPEG has no alpha
            }
        SDL_FreeSurface(argb);
        // The pixels were written directly, so cairo has to be told that its surface changed.
        cairo_surface_mark_dirty(s);
    }
    img.w = cairo_image_surface_get_width(s);
    img.h = cairo_image_surface_get_height(s);
    // Ownership passes to the shared pointer: copies of an Image share the pixels, and the last
    // one frees them.
    img.surface.reset(s, cairo_surface_destroy);
    return img;
}

}  // namespace probe
