// Per-frame cost of a stress scene the size of the largest level (8 x 8 tiles): 64 tiles, 50
// network pieces, 40 texts and 20 running animations over a full-screen background, with and
// without a software-rendered 1920x1080 frame. Two mixes of animations: play (a turning tile,
// rolling digit wheels, a blinking valve, sliding and fading pieces) and flood (20 steam puffs
// growing, turning and fading, the heaviest moment of a level).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/media/font_lookup.h"
#include "engine/platform/testing.h"

namespace {

// Synthetic pictures at the resolution a 3-pixels-a-unit screen draws (the "@4x" files): a pipe
// band across a transparent tile, an opaque background, a soft round puff.
void writePicture(const std::filesystem::path& p, int w, int h, int kind) {
    // Each pixel is one 32-bit value with alpha in the top byte, so 0xff8090a0 is opaque and the
    // initial 0 is fully transparent.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32 c = 0;
            // In a 320-pixel tile the band covers rows 97 to 223: both comparisons are strict,
            // against 96 and 224.
            if (kind == 0 && y > h * 3 / 10 && y < h * 7 / 10) c = 0xff8090a0u;
            if (kind == 1) c = 0xff000000u | static_cast<Uint32>((x * 255 / w) << 16) | static_cast<Uint32>((y * 255 / h) << 8) | 0x40;
            if (kind == 2) {
                // r is the distance from the centre in half widths, and alpha falls linearly from
                // 200 to 0: in the 200-pixel puff a pixel 50 from the centre has r 0.5 and alpha
                // 100. In the corners r passes 1, and the test keeps a negative value from being
                // converted to Uint32.
                double dx = x - w / 2.0, dy = y - h / 2.0, r = std::sqrt(dx * dx + dy * dy) / (w / 2.0);
                Uint32 a = r < 1 ? static_cast<Uint32>((1 - r) * 200) : 0;
                c = (a << 24) | 0x00ffffffu;
            }
            // pitch is in bytes and can exceed w * 4, so the row offset comes from it and not from
            // the width.
            px[y * s->pitch / 4 + x] = c;
        }
    IMG_SavePNG(s, p.c_str());
    SDL_FreeSurface(s);
}

// `res` is declared before `h`, so the harness is destroyed first, while the object for its
// picture folder still exists.
struct Stress {
    eng::TempDir res;
    std::unique_ptr<eng::Harness> h;
    explicit Stress(bool flood) {
        std::filesystem::create_directories(res.path() / "zasoby");
        // All three pictures have four pixels per unit of their drawn size: 320 for an 80-unit
        // tile, 2560 for the 640-unit background, 200 for a 50-unit puff.
        writePicture(res.path() / "zasoby/tile.png", 320, 320, 0);
        writePicture(res.path() / "zasoby/back.png", 2560, 2048, 1);
        writePicture(res.path() / "zasoby/puff.png", 200, 200, 2);
        eng::Harness::Options o;
        o.contentWidth = 640;
        o.contentHeight = 360;
        o.resourceDir = res.path();
        h = std::make_unique<eng::Harness>(o);
        auto& view = h->engine().sceneLayer();
        eng::newImage(view, "zasoby/back.png", 640, 512, 320, 180)->setExposureEffect(0.001);
        auto board = eng::newGroup(view);
        board->x = 320;
        board->y = 180;
        auto backdrop = eng::newRect(*board, 0, 0, 720, 720);
        backdrop->fill = {0, 0, 0, 1};
        backdrop->alpha = 0.5888;
        std::vector<std::shared_ptr<eng::Image>> tiles;
        for (int i = 0; i < 64; ++i) {
            // Column i % 8, row i / 8, with centres from -280 to 280 around the board's origin:
            // tile 9 lands at (-200, -200).
            auto t = eng::newImage(*board, "zasoby/tile.png", 80, 80, 80.0 * (i % 8) - 280, 80.0 * (i / 8) - 280);
            t->rotation = 90.0 * (i % 4);
            tiles.push_back(t);
        }
        auto run = eng::newGroup(*board);
        // Two columns of 25 at the same x, the second shifted down by half a tile: piece 1 is at y
        // -640, piece 26 at -600.
        for (int i = 0; i < 50; ++i) eng::newImage(*run, "zasoby/tile.png", 80, 80, -400, -720 + 80.0 * (i % 25) + (i / 25) * 40)->rotation = 90;
        for (int k = 0; k < 4; ++k) {
            // Four shades frame the 720-unit backdrop: k 0 and 1 left and right, 2 and 3 above and
            // below. The left one is centred at -1360 and 2000 wide, so it ends at -360, the
            // backdrop's edge.
            auto shade = eng::newRect(*board, k < 2 ? (k == 0 ? -1360 : 1360) : 0, k < 2 ? 0 : (k == 2 ? -1360 : 1360), k < 2 ? 2000 : 720, k < 2 ? 4000 : 2000);
            shade->fill = {0, 0, 0, 0.0221f};
        }
        auto bar = eng::newRect(view, 320, 25, 640, 50);
        bar->setGradient({0.3f, 0.32f, 0.35f, 1}, {0.15f, 0.16f, 0.18f, 1});
        std::vector<std::shared_ptr<eng::Group>> wheels;
        for (int w = 0; w < 4; ++w) {
            auto g = eng::newGroup(view);
            for (int d = 0; d < 10; ++d) eng::newText(*g, std::to_string(d), 76 + 35.0 * w, 10 + 40.0 * d, eng::kSystemFont, 40);
            // Digit 9 sits at 370 inside its wheel, so -385 puts it at -15. The play mix moves the
            // wheel to -345, a travel of one 40-unit digit, which brings the 9 to 25, the middle
            // of the bar.
            g->y = -385;
            wheels.push_back(g);
        }
        eng::AnimOptions forever;
        forever.time = 300;
        forever.iterations = 0;
        if (flood) {
            auto feed = eng::newGroup(*board);
            for (int i = 0; i < 20; ++i) {
                auto puff = eng::newImage(*feed, "zasoby/puff.png", 50, 50, -200, -160);
                puff->xScale = puff->yScale = 0.05;
                puff->alpha = 0.8;
                eng::AnimOptions a;
                a.time = 1000;
                // Starts are staggered from 0 to 950 ms, inside the first puff's 1000 ms, so the
                // puffs are at different stages of growth.
                a.delay = 50.0 * i;
                a.iterations = 0;
                eng::anims().to(puff, {{eng::Prop::XScale, 5, 0.05}, {eng::Prop::YScale, 5, 0.05}, {eng::Prop::Alpha, 0, 0.8}, {eng::Prop::Rotation, 40}}, a);
            }
        } else {
            // One turning tile, four wheels, one valve and fourteen fading tiles (20 to 33) make
            // twenty animations, the same number as the flood mix, so the two mixes differ in kind
            // and not in count.
            eng::anims().to(tiles[9], {{eng::Prop::Rotation, tiles[9]->rotation + 90}}, forever);
            for (auto& g : wheels) eng::anims().to(g, {{eng::Prop::Y, -345}}, forever);
            auto valve = tiles[0];
            valve->setExposureEffect(0);
            eng::anims().to(valve, {{eng::Prop::Exposure, 5}}, forever);
            for (int i = 0; i < 14; ++i) eng::anims().to(tiles[static_cast<size_t>(20 + i)], {{eng::Prop::Alpha, 0.5}}, forever);
        }
        h->step(30);
        h->engine().render();  // warm the picture and text caches
        h->engine().render();
    }
};

// The scene is built and warmed before the loop, so only the frame steps are timed.
void logic(benchmark::State& state, bool flood) {
    Stress s(flood);
    for (auto _ : state) s.h->step();
}

void rendered(benchmark::State& state, bool flood) {
    Stress s(flood);
    for (auto _ : state) {
        s.h->step();
        s.h->engine().render();
    }
}

void BM_PlayLogic(benchmark::State& st) { logic(st, false); }
void BM_PlayLogicAndRender(benchmark::State& st) { rendered(st, false); }
void BM_FloodLogic(benchmark::State& st) { logic(st, true); }
void BM_FloodLogicAndRender(benchmark::State& st) { rendered(st, true); }
BENCHMARK(BM_PlayLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayLogicAndRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloodLogicAndRender)->Unit(benchmark::kMillisecond);

}  // namespace
