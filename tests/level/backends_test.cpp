// The level scene drawn by both back ends, the rasteriser's and SDL's renderer with textures
// (SDL's software renderer standing in for a graphics card), must look the same: a tile in mid
// turn, the move counter's wheels rolling behind their mask, the valve's flash.
#include "level_fixture.h"
#include "support/frames.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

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
    ASSERT_TRUE(g->h->stepUntil([&] { return valve->effect()->exposure > 2; }, 3000));
    auto p = frames::capture(e(), "valve_flash");
    frames::Region r = frames::regionOf(e(), *valve, 2);
    frames::expectAgree(p, r);
    EXPECT_LT(dullExposure, 1);
    EXPECT_GT(frames::difference(dull, p.raster, r).mean, 4 * frames::difference(p.raster, p.textures, r).mean)
        << "the flash brightens the valve";
}

}  // namespace
}  // namespace tarnvik::test
