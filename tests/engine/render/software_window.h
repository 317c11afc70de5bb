/*
 * Lets a test draw through SDL into memory and read the result back, one pixel or a whole frame at
 * a time.
 */
#pragma once
// SDL's software renderer on a surface, standing in for a window's renderer in tests.
#include <SDL.h>

#include <cstdint>

#include "engine/render/backend.h"

namespace enginetest {

struct SoftwareWindow {
    int w, h;
    // Declared before the renderer, since members are initialised in this order and the renderer
    // is made from the surface.
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    SoftwareWindow(int width, int height)
        : w(width), h(height), surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)), renderer(SDL_CreateSoftwareRenderer(surface)) {}
    ~SoftwareWindow() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SoftwareWindow(const SoftwareWindow&) = delete;
    SoftwareWindow& operator=(const SoftwareWindow&) = delete;
    // The pitch counts bytes, so a quarter of it is the step between rows in pixels. Alpha is
    // forced to opaque, so comparisons see colour only.
    uint32_t at(int x, int y) const { return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] | 0xff000000u; }
    eng::FramePixels pixels() const {
        eng::FramePixels f;
        f.w = w;
        f.h = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) f.px.push_back(at(x, y));
        return f;
    }
};

}  // namespace enginetest
