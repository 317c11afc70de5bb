// A window's frames are drawn again only where the display list changed; what the window then
// shows must be what a frame drawn whole shows. The window here is SDL's software renderer on a
// surface, standing in for a real one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <thread>

#include "engine/media/font_lookup.h"
#include "engine/media/resources.h"
#include "engine/platform/engine.h"
#include "engine/platform/testing.h"
#include "engine/render/render_commands.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_backend.h"
#include "software_window.h"

namespace {

constexpr int kW = 320, kH = 200;

struct Window : enginetest::SoftwareWindow {
    Window() : SoftwareWindow(kW, kH) {}
};

void writePicture(const eng::TempDir& dir, const std::string& name, int w, int h, bool ring) {
    eng::FramePixels f;
    f.w = w;
    f.h = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = x - w / 2.0, dy = y - h / 2.0, r = std::sqrt(dx * dx + dy * dy);
            uint32_t c = ring ? (r < w / 2.0 && r > w / 4.0 ? 0xffe0a020u : 0) : 0xff000000u | static_cast<uint32_t>(x * 255 / w) << 16 | static_cast<uint32_t>(y * 255 / h);
            f.px.push_back(c);
        }
    ASSERT_TRUE(eng::Engine::writePng(f, dir.path() / name));
}

// Pixels whose largest channel differs by more than `tolerance`.
int differing(const eng::FramePixels& a, const eng::FramePixels& b, int tolerance = 0) {
    int n = 0;
    for (size_t i = 0; i < a.px.size(); ++i)
        for (int sh : {0, 8, 16})
            if (std::abs(static_cast<int>((a.px[i] >> sh) & 0xff) - static_cast<int>((b.px[i] >> sh) & 0xff)) > tolerance) {
                ++n;
                break;
            }
    return n;
}

class WindowFrames : public ::testing::TestWithParam<eng::Backend> {
protected:
    void SetUp() override {
        writePicture(res, "back.png", kW, kH, false);
        writePicture(res, "ring.png", 40, 40, true);
        eng::FramePixels mask;
        mask.w = mask.h = 60;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) mask.px.push_back(x >= 10 && x < 50 && y >= 20 && y < 40 ? 0xffffffffu : 0xff000000u);
        ASSERT_TRUE(eng::Engine::writePng(mask, res.path() / "mask.png"));
        eng::resources().setRoot(res.path());
        root = std::make_shared<eng::Group>();
        eng::newImage(*root, "back.png", kW, kH, kW / 2.0, kH / 2.0);
        ring = eng::newImage(*root, "ring.png", 40, 40, 60, 60);
        ring->rotation = 30;
        box = eng::newRect(*root, 250, 50, 60, 30);
        box->setGradient({0.2f, 0.8f, 0.3f, 0.7f}, {0.1f, 0.1f, 0.9f, 1});
        dot = eng::newCircle(*root, 150, 150, 20);
        dot->fill = {1, 1, 1, 0.6f};
        label = eng::newText(*root, "Tarnvik", 150, 40, eng::kSystemFont, 18);
        masked = eng::newGroup(*root);
        masked->setMask("mask.png");
        masked->x = 250;
        masked->y = 150;
        eng::newRect(*masked, 0, 0, 80, 80)->fill = {0.9f, 0.2f, 0.2f, 1};
    }
    void TearDown() override { root->removeSelf(); }

    // A window and the renderer that draws it, the content area filling it.
    struct Drawing {
        Window w;
        eng::Renderer r;
        explicit Drawing(eng::Backend b) : r(kW, kH, w.renderer, b) { r.setView(eng::ScreenView::fit(kW, kH, kW, kH)); }
    };
    // The frame the renderer shows after drawing what changed.
    eng::FramePixels draw(Drawing& d) { return draw(d.r, d.w); }
    eng::FramePixels draw(eng::Renderer& r, Window& w) {
        r.record({root.get()}, {}, {});
        r.drawWindow();
        r.present();
        return w.pixels();
    }
    // The same display list drawn whole by a fresh renderer (which takes the objects' pictures
    // over, so it comes last).
    eng::FramePixels whole() {
        Drawing d(GetParam());
        return draw(d);
    }

    eng::TempDir res;
    std::shared_ptr<eng::Group> root, masked;
    std::shared_ptr<eng::Image> ring;
    std::shared_ptr<eng::RectShape> box;
    std::shared_ptr<eng::Circle> dot;
    std::shared_ptr<eng::Text> label;
};

TEST_P(WindowFrames, RedrawingWhatChangedShowsWhatAWholeFrameShows) {
    Window w;
    eng::Renderer r(kW, kH, w.renderer, GetParam());
    r.setView(eng::ScreenView::fit(kW, kH, kW, kH));
    draw(r, w);
    EXPECT_FALSE(r.record({root.get()}, {}, {})) << "nothing changed, nothing to draw";
    // A small change: from here on the window keeps its frame and redraws only what changes.
    dot->x += 2;
    const eng::FramePixels first = draw(r, w);

    // A picture moves and turns, a shape changes colour, a text goes, a shape comes, a masked
    // group's content slides behind its window.
    ring->x += 37;
    ring->rotation = 75;
    dot->fill = {0.1f, 0.9f, 0.9f, 1};
    label->isVisible = false;
    eng::newRect(*root, 40, 170, 50, 20)->fill = {1, 1, 0, 1};
    masked->children()[0]->y = 25;
    ASSERT_TRUE(r.record({root.get()}, {}, {}));
    r.drawWindow();
    r.present();
    const eng::FramePixels second = w.pixels();
    EXPECT_GT(differing(first, second, 8), 2000) << "the changes show";
    EXPECT_EQ(0, differing(second, whole()));
}

// The texture back end keeps the window's frame whole through frames that change everywhere (a
// scene sliding in), so that the small change after them (a control's press look) draws its own
// pixels only, not the whole screen again.
TEST_P(WindowFrames, AFrameAfterOneThatChangedEverywhereDrawsOnlyWhatChanged) {
    if (GetParam() != eng::Backend::Textures) GTEST_SKIP() << "the texture back end's kept frame";
    Drawing d(GetParam());
    eng::Renderer& r = d.r;
    draw(d);
    root->x += 3;
    draw(d);
    EXPECT_GE(r.pixelsDrawn(), kW * kH) << "everything moved: drawn whole";
    dot->x += 2;
    const eng::FramePixels after = draw(d);
    EXPECT_LT(r.pixelsDrawn(), kW * kH / 4) << "the dot's pixels, not the screen";
    EXPECT_EQ(0, differing(after, whole()));
}

// What is laid on top of the frame on the window (a panel's veil and panel shown, a scene coming
// in over the one going out) is drawn over the kept frame, once what lies beneath has been drawn
// again where it changed (a control lit as it is pressed): not everything beneath it again.
TEST_P(WindowFrames, WhatIsLaidOnTopIsDrawnOverTheKeptFrame) {
    if (GetParam() != eng::Backend::Textures) GTEST_SKIP() << "the texture back end's kept frame";
    Drawing d(GetParam());
    eng::Renderer& r = d.r;
    draw(d);
    dot->x += 2;
    draw(d);
    eng::newRect(*root, kW / 2.0, kH / 2.0, kW, kH)->fill = {0, 0, 0, 0.5f};
    eng::newRect(*root, kW / 2.0, kH / 2.0, 100, 60)->fill = {0.9f, 0.8f, 0.2f, 1};
    dot->fill = {0.1f, 0.9f, 0.9f, 1};
    const eng::FramePixels shown = draw(d);
    EXPECT_LT(r.pixelsDrawn(), kW * kH + kW * kH / 4) << "the veil, the panel and the dot beneath: not the screen beneath them again";
    EXPECT_EQ(0, differing(shown, whole()));
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, WindowFrames, ::testing::Values(eng::Backend::Raster, eng::Backend::Textures),
                         [](const auto& info) { return info.param == eng::Backend::Raster ? "Raster" : "Textures"; });

// Damage between two lists of plain rectangles, one a command.
eng::DrawCommand rect(int x0, int y0, int x1, int y1, float shade = 1) {
    eng::DrawCommand c;
    c.type = eng::DrawCommand::Type::Rect;
    c.bounds = {x0, y0, x1, y1};
    c.clip = {0, 0, 1000, 1000};
    c.top[0] = c.bottom[0] = shade;
    c.top[3] = c.bottom[3] = 1;
    return c;
}

TEST(Damage, CoversExactlyTheCommandsThatChanged) {
    const eng::raster::IRect screen{0, 0, 1000, 1000};
    const eng::DrawList base = {rect(0, 0, 100, 100), rect(200, 200, 300, 300), rect(600, 600, 700, 700)};
    using R = std::vector<eng::raster::IRect>;
    EXPECT_EQ(R{}, eng::damageBetween(base, base, screen));

    auto moved = base;
    moved[1] = rect(210, 200, 310, 300);
    EXPECT_EQ((R{{200, 200, 310, 300}}), eng::damageBetween(base, moved, screen)) << "old and new place, joined";

    auto recoloured = base;
    recoloured[0] = rect(0, 0, 100, 100, 0.5f);
    recoloured[2] = rect(600, 600, 700, 700, 0.5f);
    EXPECT_EQ((R{{0, 0, 100, 100}, {600, 600, 700, 700}}), eng::damageBetween(base, recoloured, screen)) << "far apart, kept apart";

    auto added = base;
    added.insert(added.begin() + 1, rect(400, 0, 450, 50));
    EXPECT_EQ((R{{400, 0, 450, 50}}), eng::damageBetween(base, added, screen)) << "what came, and nothing after it";

    auto removed = base;
    removed.erase(removed.begin());
    EXPECT_EQ((R{{0, 0, 100, 100}}), eng::damageBetween(base, removed, screen)) << "what went";

    auto swapped = base;
    std::swap(swapped[0], swapped[2]);
    EXPECT_EQ((R{{0, 0, 100, 100}, {600, 600, 700, 700}}), eng::damageBetween(base, swapped, screen)) << "drawn in another order";

    eng::DrawList many, manyMoved;
    for (int i = 0; i < 30; ++i) {
        many.push_back(rect(i * 33, (i * 77) % 900, i * 33 + 10, (i * 77) % 900 + 10));
        manyMoved.push_back(rect(i * 33 + 1, (i * 77) % 900, i * 33 + 11, (i * 77) % 900 + 10));
    }
    auto merged = eng::damageBetween(many, manyMoved, screen);
    EXPECT_LE(merged.size(), 8u) << "few rectangles";
    for (auto& c : manyMoved) {
        bool covered = std::any_of(merged.begin(), merged.end(), [&](auto& r) {
            return r.x0 <= c.bounds.x0 && r.y0 <= c.bounds.y0 && r.x1 >= c.bounds.x1 && r.y1 >= c.bounds.y1;
        });
        EXPECT_TRUE(covered);
    }
}

}  // namespace

namespace {

TEST(TextureUpload, ALargePictureGoesUpABandAtATimeWithinTheFramesBudget) {
    Window w;
    eng::PictureStore store(1, {}, 0);
    eng::TextureBackend textures(w.renderer, store);
    // 64 pixels wide: a band is 1024 rows, so 2000 rows take two.
    std::vector<uint32_t> px(64 * 2000, 0xff00ff00u);
    auto pic = store.fromStraight(px.data(), 64, 2000, 64);
    // Each frame has a nanosecond for uploads; a call spends it.
    auto frame = [&](std::chrono::nanoseconds budget) { return textures.upload(*pic, budget); };
    EXPECT_FALSE(frame(std::chrono::nanoseconds{0})) << "no time left, nothing done";
    EXPECT_FALSE(frame(std::chrono::nanoseconds{1})) << "one band";
    EXPECT_FALSE(pic->straight().empty()) << "the rest still to go";
    EXPECT_TRUE(frame(std::chrono::nanoseconds{1})) << "the other";
    EXPECT_TRUE(pic->straight().empty()) << "all on the card: the pixels are let go";
    EXPECT_EQ(64u * 2000 * 4, textures.textureBytes());
    EXPECT_TRUE(frame(std::chrono::nanoseconds{0})) << "and it stays there";
}

}  // namespace

namespace {

TEST(TextureUpload, AFrameHeavierThanUsualLeavesUploadsAheadToLighterOnesYetEveryFourthTakesItsShare) {
    eng::TempDir res;
    eng::resources().setRoot(res.path());
    writePicture(res, "a.png", 300, 200, false);
    writePicture(res, "b.png", 200, 300, false);
    Window w;
    eng::Renderer r(kW, kH, w.renderer, eng::Backend::Textures);
    r.setView(eng::ScreenView::fit(kW, kH, kW, kH));
    // Hidden: no frame waits for them, they go up ahead.
    auto a = r.requestFile("a.png", false), b = r.requestFile("b.png", false);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (r.pictureBytes() < 2u * 300 * 200 * 4 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // A frame begun 25 ms ago, or one begun now.
    auto frame = [&](bool heavy) {
        r.record({}, {}, {}, false, std::chrono::steady_clock::now() - std::chrono::milliseconds(heavy ? 25 : 0));
        r.present();
        return r.textureBytes();
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(0u, frame(true)) << "heavy frame " << i;
    EXPECT_GT(frame(true), 0u) << "the fourth heavy frame in a row";
    r.uploadAhead();
    const size_t both = 2u * 300 * 200 * 4;
    EXPECT_EQ(both, frame(false)) << "a light frame takes what is left at once";
    // Where every frame takes 25 ms (a large screen drawn in software), such a frame is the usual
    // one, and uploads at once.
    for (int i = 0; i < 40; ++i) frame(true);
    writePicture(res, "c.png", 100, 100, false);
    auto c = r.requestFile("c.png", false);
    while (r.pictureBytes() < both + 100u * 100 * 4 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(both + 100u * 100 * 4, frame(true));
}

}  // namespace

namespace {

TEST(TextureResting, PicturesNoObjectShowsKeepTheirTexturesWithinTheCapTheLeastRecentlyDrawnGoingFirst) {
    eng::TempDir res;
    eng::resources().setRoot(res.path());
    // 200 x 200 pictures of 160,000 bytes; the cap of a 320 x 200 window is 5 frames, 1,280,000
    // bytes: eight rest there, the ninth pushes out the first.
    constexpr int kSide = 200, kPictures = 9;
    constexpr size_t kBytes = kSide * kSide * 4;
    static_assert(kBytes * (kPictures - 1) <= eng::TextureBackend::kRestingFrames * kW * kH * 4);
    static_assert(kBytes * kPictures > eng::TextureBackend::kRestingFrames * kW * kH * 4);
    auto file = [](int i) {
        std::string name = "p";
        name += std::to_string(i);
        return name + ".png";
    };
    for (int i = 0; i < kPictures; ++i) writePicture(res, file(i), kSide, kSide, false);
    Window w;
    eng::PictureStore store(1, {}, 0);
    eng::TextureBackend textures(w.renderer, store, true);
    const auto view = eng::ScreenView::fit(kW, kH, kW, kH);
    auto show = [&](const eng::PictureRef& p) {
        eng::DrawCommand c;
        c.type = eng::DrawCommand::Type::Picture;
        c.pic = p;
        c.aligned = c.steady = true;
        c.w = c.h = kSide;
        c.bounds = c.clip = {0, 0, kW, kH};
        textures.draw({c}, {0, 0, 0, 1}, view);
    };
    std::vector<uint64_t> ids;
    for (int i = 0; i < kPictures; ++i) {
        auto p = store.request(file(i));
        ASSERT_TRUE(store.ready(*p));
        store.collect();  // as each frame does: the store lets go of what has loaded
        show(p);
        ids.push_back(p->id());
        // The object that showed it goes.
    }
    textures.draw({}, {0, 0, 0, 1}, view);
    EXPECT_EQ(kBytes * (kPictures - 1), textures.restingBytes());
    EXPECT_EQ(kBytes * (kPictures - 1), textures.textureBytes());
    auto again = store.request(file(1));
    EXPECT_EQ(ids[1], again->id()) << "found on the card, not decoded again";
    EXPECT_TRUE(store.isReady(*again));
    EXPECT_TRUE(textures.uploaded(*again));
    EXPECT_EQ(kBytes * (kPictures - 2), textures.restingBytes()) << "held again, it no longer rests";
    EXPECT_NE(ids[0], store.request(file(0))->id()) << "the least recently drawn went first";
}

}  // namespace
