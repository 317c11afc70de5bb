// The yardstick for the game's windowed frames: a plain SDL_Renderer program that draws a level's
// background and 64 textured, rotated tiles every frame on the same display, paced and timed the
// same way as the game (frame_pacer.h, frame_log.h).
//
//   tarnvik_plain_draw --window WxH --res-dir DIR [--seconds N] [--tile FILE]...
// Timing goes where TARNVIK_FRAME_LOG points.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/frame_log.h"
#include "engine/base/frame_pacer.h"
#include "engine/media/resources.h"

namespace {

// Defaults for options not given; an empty `tiles` is filled by main with four standard pieces.
struct Args {
    int w = 1920, h = 1080;
    std::string res = TARNVIK_RES_DIR;
    double seconds = 20;
    std::vector<std::string> tiles;
};

// Each option needs a value, so a lone last option fails. "--window 1280x720" must yield both
// numbers, and every "--tile" adds one more file to the list.
bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        if (i + 1 >= argc) return false;
        std::string v = argv[++i];
        if (k == "--window") {
            if (std::sscanf(v.c_str(), "%dx%d", &a.w, &a.h) != 2) return false;
        } else if (k == "--res-dir") {
            a.res = v;
        } else if (k == "--seconds") {
            a.seconds = std::atof(v.c_str());
        } else if (k == "--tile") {
            a.tiles.push_back(v);
        } else {
            return false;
        }
    }
    return true;
}

// The texture holds its own copy of the pixels, so the surface is freed at once. The caller owns
// the texture; an unreadable file gives a message and null.
SDL_Texture* load(SDL_Renderer* r, const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!parse(argc, argv, a)) {
        std::fprintf(stderr, "usage: tarnvik_plain_draw --window WxH --res-dir DIR [--seconds N] [--tile FILE]...\n");
        return 2;
    }
    if (a.tiles.empty()) a.tiles = {"zasoby/rura_1_i.png", "zasoby/rura_1_e.png", "zasoby/rura_1_d.png", "zasoby/rura_1_h.png"};
    // SDL reads this hint when a texture is created, so it has to come before the first load.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SDL_Window* win = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, a.w, a.h, SDL_WINDOW_SHOWN);
    // With no window the renderer stays null too, so the one check below covers both failures.
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!r) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    int ow = a.w, oh = a.h;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    // The smaller ratio makes the whole 640 x 360 area fit: 1920 x 1080 gives 3 pixels a unit,
    // 1280 x 1024 gives 2, the width deciding.
    const double W = 640, H = 360, ppu = std::min(ow / W, oh / H);
    // The files the game draws at this density.
    eng::Resources& files = eng::resources();
    // Root and density must be set before the first call of `file`, whose variant name and path
    // come from this shared object.
    files.setRoot(a.res);
    files.setPixelsPerUnit(ppu);
    auto file = [&](const std::string& name) { return files.path(files.variantName(name)).string(); };
    SDL_Texture* back = load(r, file("zasoby/tlo_gra_1.jpg"));
    std::vector<SDL_Texture*> tiles;
    for (auto& t : a.tiles) tiles.push_back(load(r, file(t)));
    if (!back || tiles.empty()) return 1;

    auto log = eng::FrameLog::fromEnvironment();
    eng::FramePacer pacer;
    // The pacer's times are seconds since this instant; the sleep below adds nextDue to the same
    // origin to get back to a clock time.
    const auto origin = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count(); };
    // The background as a level scene places it (W wide, 0.8 W high, centred), and an 8 x 8 board
    // of tiles 45 units wide in the middle; four tiles keep turning.
    const double tile = 45 * ppu, left = (ow - 8 * tile) / 2, top = (oh - 8 * tile) / 2;
    // Taller than the window at 16:9: at 3 pixels a unit it is 1920 x 1536 with its top at -228,
    // so equal strips are cut off above and below.
    SDL_FRect backRect{static_cast<float>((ow - W * ppu) / 2), static_cast<float>((oh - 0.8 * W * ppu) / 2), static_cast<float>(W * ppu),
                       static_cast<float>(0.8 * W * ppu)};
    int frame = 0;
    for (bool running = true; running && seconds() < a.seconds;) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) running = false;
        // Zero means the next frame is not due yet: sleep until it is, then start the loop again,
        // which also polls events and checks the time limit.
        int steps = pacer.stepsAt(seconds());
        if (steps == 0) {
            std::this_thread::sleep_until(origin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(pacer.nextDue())));
            continue;
        }
        // Late frames count all the steps they cover, so the turning tiles keep their speed when
        // some frames are not drawn.
        frame += steps;
        // Taken after the pacing sleep, so waiting for the due time is not counted as work; the
        // end is taken after the present, whose time is counted.
        double t0 = eng::steadyMs();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderCopyF(r, back, nullptr, &backRect);
        for (int i = 0; i < 64; ++i) {
            SDL_FRect d{static_cast<float>(left + tile * (i % 8)), static_cast<float>(top + tile * (i / 8)), static_cast<float>(tile), static_cast<float>(tile)};
            // i % 16 == 5 picks tiles 5, 21, 37 and 53. Each turns 3 degrees a step from its
            // resting angle: tile 5 rests at 90 and stands at 210 on step 40.
            double angle = 90.0 * (i % 4) + (i % 16 == 5 ? frame * 3.0 : 0);
            // The files repeat across the board: with four of them, tile 5 shows the second.
            SDL_RenderCopyExF(r, tiles[static_cast<size_t>(i) % tiles.size()], nullptr, &d, angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
        if (log) {
            double t1 = eng::steadyMs();
            log->frame({.endMs = t1, .workMs = t1 - t0, .drawn = true}, "plain");
        }
    }
    log.reset();
    // Textures go before their renderer, because destroying the renderer frees them as well.
    for (auto* t : tiles) SDL_DestroyTexture(t);
    SDL_DestroyTexture(back);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    IMG_Quit();
    SDL_Quit();
    return 0;
}
