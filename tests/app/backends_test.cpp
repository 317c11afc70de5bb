// The consent gate on a tall screen, drawn by both back ends: its document view lies over its
// panel and nothing is drawn in the bars, in the rasteriser and in SDL's renderer alike.
#include <gtest/gtest.h>

#include "engine/document/document_view.h"
#include "support/frames.h"
#include "support/game.h"

namespace {

// No settings file, so that the gate shows.
tarnvik::test::GameOptions tallWithoutSettings(std::optional<std::string> settings) {
    tarnvik::test::GameOptions o;
    o.settings = std::move(settings);
    o.pixelWidth = 1080;
    o.pixelHeight = 1920;
    return o;
}

TEST(AppBackends, ConsentGateLetterboxedOnATallScreen) {
    tarnvik::test::Game g(tallWithoutSettings(std::nullopt));
    g.h->step();
    ASSERT_FALSE(g.engine().documents().empty());
    auto p = frames::capture(g.engine(), "consent_gate_1080x1920");
    const auto& v = g.engine().screenView();
    ASSERT_GT(v.content.y0, 0) << "bars above and below";
    // The document's rectangle, and the bars.
    auto doc = g.engine().documents().at(0)->rect();
    eng::Point a = v.toPixels(doc.x, doc.y), b = v.toPixels(doc.right(), doc.bottom());
    frames::expectAgree(p, {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y)});
    for (frames::Region bar : {frames::Region{0, 0, p.raster.w, v.content.y0}, frames::Region{0, v.content.y1, p.raster.w, p.raster.h}})
        for (int y = bar.y0; y < bar.y1; ++y)
            for (int x = bar.x0; x < bar.x1; ++x) ASSERT_EQ(0xff000000u, p.textures.at(x, y)) << x << "," << y;
}

}  // namespace
