#pragma once
// A picture file as SDL_image decodes it, in straight ARGB words: what the game's own readers are
// checked against. Empty (0 x 0) when SDL_image cannot decode the bytes.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/base/raster.h"

namespace mediatest {

inline eng::raster::Picture sdlPixels(const std::string& bytes) {
    eng::raster::Picture p;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) return p;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!c) return p;
    p.w = c->w;
    p.h = c->h;
    for (int y = 0; y < c->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(c->pixels) + y * c->pitch);
        p.px.insert(p.px.end(), row, row + c->w);
    }
    SDL_FreeSurface(c);
    return p;
}

}  // namespace mediatest
