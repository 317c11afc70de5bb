// Screens whose shape is not the content area's: the area is letterboxed, nothing is drawn in the
// bars, document views lie over their panels, and a touch lands on what is drawn under it.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/document/document_view.h"
#include "level/level_fixture.h"
#include "support/game.h"

using tarnvik::test::Game;
using tarnvik::test::GameOptions;
using tarnvik::test::levelOn;
using tarnvik::test::takeShot;

namespace {

struct Screen {
    const char* what;
    const char* shot;
    int pw, ph;            // the frame's pixels
    int askedW, askedH;    // what the content area was computed for (0: the frame)
    int windowW, windowH;  // the window in its own units, over which the frame is stretched
} kScreens[] = {
    {"portrait 1080 x 1920", "1080x1920", 1080, 1920, 0, 0, 1080, 1920},
    {"portrait on a high-density screen", nullptr, 1080, 1920, 0, 0, 540, 960},
    {"a window given 1366 x 1000 for the 1920 x 1080 asked", "1366x1000", 1366, 1000, 1920, 1080, 1366, 1000},
};

GameOptions on(const Screen& s, std::optional<std::string> settings, std::string scene = "") {
    GameOptions o;
    o.settings = std::move(settings);
    o.scene = std::move(scene);
    o.pixelWidth = s.pw;
    o.pixelHeight = s.ph;
    o.askedWidth = s.askedW;
    o.askedHeight = s.askedH;
    return o;
}

// Pixels outside the content area that are not the black of the bars.
long paintedInTheBars(const eng::Harness::Frame& f, const eng::ScreenView& v) {
    long n = 0;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            bool inside = x >= v.content.x0 && x < v.content.x1 && y >= v.content.y0 && y < v.content.y1;
            if (!inside && f.at(x, y) != 0xff000000u) ++n;
        }
    return n;
}

uint32_t at(const eng::Harness::Frame& f, eng::Point px) { return f.at(static_cast<int>(px.x), static_cast<int>(px.y)); }
int red(uint32_t p) { return (p >> 16) & 0xff; }
int green(uint32_t p) { return (p >> 8) & 0xff; }
int blue(uint32_t p) { return p & 0xff; }

// Where a player's finger on the pixel under content point (x, y) lands, through the window.
eng::Point touchOver(const eng::Engine& e, const Screen& s, double x, double y) {
    eng::Point px = e.screenView().toPixels(x, y);
    return e.screenView().windowToContent(px.x * s.windowW / s.pw, px.y * s.windowH / s.ph, s.windowW, s.windowH);
}

TEST(ScreenShape, ConsentGateStaysInTheContentAreaAndItsButtonsAnswerWhereTheyShow) {
    for (const auto& s : kScreens) {
        SCOPED_TRACE(s.what);
        Game g(on(s, std::nullopt));
        g.h->step();
        const auto& v = g.engine().screenView();
        const double W = g.engine().W(), H = g.engine().H(), cx = W / 2, cy = H / 2;
        ASSERT_TRUE(v.content.x1 - v.content.x0 < s.pw || v.content.y1 - v.content.y0 < s.ph) << "a letterboxed screen";
        if (s.shot) takeShot(*g.h, std::string("consent_gate_") + s.shot + ".png");
        auto f = g.h->grab();
        EXPECT_EQ(0, paintedInTheBars(f, v));
        // The Agree button shows orange at its place, beside its label.
        uint32_t agree = at(f, v.toPixels(cx + 150 - 6, H - 50 + 6));
        EXPECT_EQ(255, red(agree));
        EXPECT_NEAR(128, green(agree), 2);
        EXPECT_EQ(0, blue(agree));
        // The document's text lies on its panel.
        auto doc = g.engine().documents().at(0);
        eng::Point a = v.toPixels(doc->rect().x, doc->rect().y), b = v.toPixels(doc->rect().right(), doc->rect().bottom());
        long text = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
                if (uint32_t p = f.at(x, y); red(p) > 200 && green(p) > 200 && blue(p) > 200) ++text;
        EXPECT_GT(text, 500);
        EXPECT_NEAR(cy, doc->rect().y + doc->rect().h / 2, 1e-9);

        // A finger on the orange pixels accepts the terms.
        eng::Point t = touchOver(g.engine(), s, cx + 150 - 6, H - 50 + 6);
        g.h->tap(t.x, t.y);
        EXPECT_EQ("menu_ekran_start", g.h->scene());
        EXPECT_TRUE(g.data.exists("ustawienia.json"));
    }
}

TEST(ScreenShape, LevelStaysInTheContentAreaAndItsTilesTurnWhereTheyShow) {
    for (const auto& s : kScreens) {
        SCOPED_TRACE(s.what);
        Game g(on(s, std::string(tarnvik::test::kAcceptedSettings), "gra_1"));
        g.engine().ads().script.loadSucceeds = false;
        ASSERT_TRUE(g.settle("gra_1"));
        g.h->stepMs(500);
        if (s.shot) takeShot(*g.h, std::string("level_01_") + s.shot + ".png");
        const auto& v = g.engine().screenView();
        auto f = g.h->grab();
        EXPECT_EQ(0, paintedInTheBars(f, v));
        // The content area's own corners are drawn (the title bar, the level's background).
        EXPECT_NE(0xff000000u, f.at(v.content.x0 + 2, v.content.y0 + 2));
        EXPECT_NE(0xff000000u, f.at(v.content.x1 - 3, v.content.y1 - 3));

        auto* st = levelOn(g, 1);
        ASSERT_TRUE(st);
        const eng::Object& tile = *st->board.tiles[0];
        const double before = tile.rotation;
        eng::Rect b = tile.contentBounds();
        eng::Point t = touchOver(g.engine(), s, b.x + b.w / 2, b.y + b.h / 2);
        g.h->tap(t.x, t.y);
        g.h->stepMs(300);
        EXPECT_EQ(1, st->moves.count);
        EXPECT_DOUBLE_EQ(90, std::fmod(tile.rotation - before + 360, 360));
    }
}

}  // namespace
