// The level scene drawn by both back ends, the rasteriser's and SDL's renderer with textures
// (SDL's software renderer standing in for a graphics card), must look the same: a tile in mid
// turn, the move counter's wheels rolling behind their mask, the valve's flash.
#include "level_fixture.h"
#include "support/frames.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

// Share of the pixels within two pixels of a turned square's outline whose largest channel differs
// by more than 32 levels: where a polygon's edge shows whether it was smoothed.
double edgeShareOver32(const eng::FramePixels& a, const eng::FramePixels& b, frames::Region box, double degrees) {
    const double cx = (box.x0 + box.x1) / 2.0, cy = (box.y0 + box.y1) / 2.0;
    const double t = degrees * 3.14159265358979 / 180, c = std::abs(std::cos(t)), s = std::abs(std::sin(t));
    const double half = (box.x1 - box.x0) / (c + s) / 2;
    int64_t band = 0, over = 0;
    for (int y = std::max(0, box.y0 - 3); y < std::min(a.h, box.y1 + 3); ++y)
        for (int x = std::max(0, box.x0 - 3); x < std::min(a.w, box.x1 + 3); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double u = std::cos(t) * dx + std::sin(t) * dy, v = -std::sin(t) * dx + std::cos(t) * dy;
            if (std::abs(std::max(std::abs(u), std::abs(v)) - half) > 2) continue;
            ++band;
            uint32_t p = a.at(x, y), q = b.at(x, y);
            int m = 0;
            for (int sh : {0, 8, 16}) m = std::max(m, std::abs(static_cast<int>((p >> sh) & 0xff) - static_cast<int>((q >> sh) & 0xff)));
            over += m > 32;
        }
    return band ? static_cast<double>(over) / band : 1;
}

class LevelBackends : public ::testing::Test {
protected:
    void SetUp() override {
        g = gameOn(1);
        ASSERT_TRUE(g->settle("gra_1"));
        s = levelOn(*g, 1);
    }
    void tap(const eng::Object& o) { g->h->tapObject(o); }
    eng::Engine& e() { return g->engine(); }
    std::unique_ptr<Game> g;
    LevelState* s = nullptr;
};

TEST_F(LevelBackends, TileInMidTurn) {
    auto& tile = *s->board.tiles[4];
    auto before = e().capture(eng::Backend::Raster);
    tap(tile);
    g->h->stepMs(100);
    ASSERT_NE(0, std::fmod(tile.rotation, 90.0)) << "the tile is between quarter turns";
    auto p = frames::capture(e(), "tile_turning");
    frames::Region r = frames::regionOf(e(), tile, 4);
    frames::expectAgree(p, r);
    frames::expectClose(p.raster, p.textures, r, "the turning tile");
    // Its turned edges smoothed as the rasteriser smooths them.
    EXPECT_LE(edgeShareOver32(p.raster, p.textures, frames::regionOf(e(), tile), tile.rotation), 0.01);
    // The turn shows: the tile's pixels moved, so agreement above is not agreement on nothing.
    EXPECT_GT(frames::difference(before, p.raster, r).mean, 4 * frames::difference(p.raster, p.textures, r).mean);
}

TEST_F(LevelBackends, WheelRollingBehindItsMask) {
    auto& units = *s->moves.wheels[3];
    tap(*s->board.tiles[0]);
    g->h->stepMs(130);
    ASSERT_GT(units.y, MoveCounter::kRestY) << "the units wheel is rolling";
    auto p = frames::capture(e(), "wheel_rolling");
    // The counter panel holds the windows; the wheels' digits above and below them are masked.
    frames::Region panel = frames::regionOf(e(), *s->counterPanel);
    frames::expectAgree(p, panel);
    frames::Region wheelStrip = frames::regionOf(e(), units);
    wheelStrip.y0 = std::max(wheelStrip.y0, 0);
    frames::expectAgree(p, wheelStrip);
}

TEST_F(LevelBackends, ValveFlash) {
    solveInView(*g, *s);
    auto valve = s->network.valve();
    ASSERT_TRUE(valve->effect());
    // The valve starts under the counter panel: the board is dragged until it shows.
    g->bringIntoView(*valve);
    ASSERT_TRUE(g->h->stepUntil([&] { return valve->effect()->exposure < 0.1; }, 3000));
    auto dull = e().capture(eng::Backend::Raster);
    double dullExposure = valve->effect()->exposure;
    // At the height of the blink, where the brightening saturates most of the valve.
    ASSERT_TRUE(g->h->stepUntil([&] { return valve->effect()->exposure > 4.8; }, 3000));
    auto p = frames::capture(e(), "valve_flash");
    frames::Region r = frames::regionOf(e(), *valve, 2);
    frames::expectAgree(p, r);
    frames::expectClose(p.raster, p.textures, r, "the flashing valve, its rim above all");
    EXPECT_LT(dullExposure, 1);
    EXPECT_GT(frames::difference(dull, p.raster, r).mean, 4 * frames::difference(p.raster, p.textures, r).mean)
        << "the flash brightens the valve";
}

}  // namespace
}  // namespace tarnvik::test
