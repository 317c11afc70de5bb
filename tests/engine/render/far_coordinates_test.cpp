// Objects placed where no screen reaches, or at no place at all (infinities, NaN): whatever put
// them there, drawing them, by either back end, must neither misbehave nor paint anything.
#include <cmath>
#include <functional>
#include <limits>

#include "engine/media/font_lookup.h"
#include "engine/render/renderer.h"
#include "../engine_fixture.h"

namespace {

// Renders one layer through a chosen back end and returns the whole frame, so that a test can
// compare frames pixel for pixel.
class FarCoordinates : public EngineTest {
protected:
    // The scene layer drawn at half a pixel a unit, as the pixels of the frame.
    std::vector<uint32_t> draw(eng::Backend b) {
        // A new renderer for each frame, so nothing a renderer holds from an earlier object can
        // reach the next comparison.
        eng::Renderer r(320, 180);
        r.setView(eng::ScreenView::fit(640, 360, 320, 180));
        r.prepareCapture(b);
        r.record({&layer()}, {}, {});
        return r.capture(b).px;
    }
};

// Takes a reference frame from each back end, then adds one misplaced object at a time and expects
// the same frame again: 7 kinds, 8 values and 2 axes, each drawn by both back ends.
TEST_F(FarCoordinates, DrawNothingAndLeaveTheRestOfTheFrameAsItIs) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // 1e10 is finite but too large for a 32-bit integer, 1e300 overflows a float, and 1e308
    // overflows even a double once doubled. NaN fails every ordered comparison, so a bounds test
    // can let it through.
    const double values[] = {1e300, -1e300, 1e10, -1e10, 1e308, inf, -inf, std::nan("")};
    // Something near, to show the frame is drawn at all.
    auto nearRect = eng::newRect(layer(), 100, 100, 60, 40);
    nearRect->setFill({0.2f, 0.8f, 0.3f, 1});
    const eng::Backend backends[] = {eng::Backend::Raster, eng::Backend::Textures};
    std::vector<uint32_t> reference[2];
    for (int b = 0; b < 2; ++b) {
        reference[b] = draw(backends[b]);
        // Pixel (50, 50) is unit (100, 100), the rectangle's middle; pixel 0 is the frame's
        // corner, which it does not reach.
        ASSERT_NE(reference[b][0], reference[b][static_cast<size_t>(50) * 320 + 50]) << "the near rectangle shows";
    }

    using Make = std::function<void(eng::Group&, double, double)>;
    const std::pair<const char*, Make> kinds[] = {
        {"rectangle", [](eng::Group& g, double x, double y) { eng::newRect(g, x, y, 80, 80)->setFill({1, 0, 0, 1}); }},
        {"turned rectangle",
         [](eng::Group& g, double x, double y) {
             auto r = eng::newRect(g, x, y, 80, 80);
             r->setFill({1, 0, 0, 0.5f});
             r->rotation = 30;
         }},
        {"ringed circle",
         [](eng::Group& g, double x, double y) {
             auto c = eng::newCircle(g, x, y, 20);
             c->stroke = {1, 0, 0, 1};
             c->strokeWidth = 4;
         }},
        {"picture", [](eng::Group& g, double x, double y) { eng::newImage(g, "zasoby/rura_1_e.png", 80, 80, x, y); }},
        {"turning picture",
         [](eng::Group& g, double x, double y) { eng::newImage(g, "zasoby/rura_1_e.png", 80, 80, x, y)->rotation = 45; }},
        {"text", [](eng::Group& g, double x, double y) { eng::newText(g, "LEVEL 1", x, y, eng::kSystemFont, 20); }},
        {"masked group",
         [](eng::Group& g, double x, double y) {
             // The group takes the far position and its child stays at 0, 0, so the child gets
             // there only through its parent.
             auto grp = eng::newGroup(g);
             grp->x = x;
             grp->y = y;
             grp->setMask("zasoby/maska.png");
             eng::newRect(*grp, 0, 0, 40, 40)->setFill({1, 0, 0, 1});
         }},
    };
    for (const auto& [kind, make] : kinds) {
        for (double v : values) {
            for (bool alongX : {true, false}) {
                SCOPED_TRACE(std::string(kind) + " at " + std::to_string(v) + (alongX ? " across" : " down"));
                auto holder = eng::newGroup(layer());
                // The other coordinate stays at 100, which is on screen, so the object cannot be
                // ruled out by that axis.
                make(*holder, alongX ? v : 100, alongX ? 100 : v);
                // Each back end is held to its own reference, so the two need not agree with each
                // other to the last bit.
                for (int b = 0; b < 2; ++b) EXPECT_EQ(reference[b], draw(backends[b])) << (b ? "textures" : "rasteriser");
                // Otherwise the objects of earlier cases would be drawn again in every later one.
                holder->removeSelf();
            }
        }
    }
}

}  // namespace
