// Making a texture cannot be split over frames and costs milliseconds for a large picture, so a
// frame makes textures of 2 MB at most, a larger picture going up in bands of rows over several
// frames and drawn from them as from one texture, and a picture of the size of one gone takes over
// its texture instead. The window is SDL's software renderer on a surface, standing in for a real
// one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <vector>

#include "engine/media/picture_store.h"
#include "engine/render/render_commands.h"
#include "engine/render/texture_backend.h"
#include "engine/scene/screen_view.h"
#include "software_window.h"

namespace {

constexpr int kW = 1024, kH = 768;

struct Window : enginetest::SoftwareWindow {
    Window() : SoftwareWindow(kW, kH) {}
};

eng::PictureRef solid(eng::PictureStore& store, int w, int h, uint32_t argb) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h, argb);
    return store.fromStraight(px.data(), w, h, w, false);
}

// Frames of uploads ahead, each with far more time than any needs, until all is on the card.
int framesToUpload(eng::TextureBackend& back, const std::vector<eng::PictureRef>& pics) {
    std::vector<std::weak_ptr<eng::StoredPicture>> waiting(pics.begin(), pics.end());
    int frames = 0;
    while (!waiting.empty() && frames < 100) {
        back.newFrame();
        back.uploadAhead(waiting, std::chrono::seconds(10));
        ++frames;
    }
    return frames;
}

class TextureMaking : public ::testing::Test {
protected:
    Window window;
    eng::PictureStore store{1, {}, 0};
    eng::TextureBackend back{window.renderer, store, true};
};

TEST_F(TextureMaking, AFrameMakesTwoMegabytesOfTexturesALargerPictureABandAFrame) {
    ASSERT_NE(nullptr, window.renderer);
    constexpr size_t large = 1024u * 512 * 4;  // 2 MB, as much as a frame makes
    const struct {
        int w, h, count, frames, textures;
    } cases[] = {
        {1024, 512, 4, 4, 4},
        // Rows 0-510 (one borrowed from below) and 509-700 (one from above): 2.09 and 0.78 MB.
        {1024, 700, 3, 6, 6},
        {1000, 2100, 1, 5, 5},
        {64, 64, 40, 1, 40},
        {512, 512, 4, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::vector<eng::PictureRef> pics;
        for (int i = 0; i < c.count; ++i) pics.push_back(solid(store, c.w, c.h, 0xff102030u));
        const int64_t before = back.texturesMade();
        EXPECT_EQ(c.frames, framesToUpload(back, pics));
        EXPECT_EQ(c.textures, back.texturesMade() - before);
        for (auto& p : pics) EXPECT_TRUE(back.uploaded(*p));
    }
    EXPECT_LE(back.mostMadeInAFrame(), large);
    EXPECT_GT(back.mostMadeInAFrame(), large - 4096u * 2) << "a band as large as a frame makes";
    EXPECT_EQ(0, back.texturesReused());
    static_assert(eng::TextureBackend::kCreateBytesPerFrame == large);
}

// A picture of distinct rows and columns, so that any band drawn out of place shows (red and green
// run down and across it, blue steps every 50 rows), and scaled differently by a pixel shows little.
eng::PictureRef ramp(eng::PictureStore& store, int w, int h, bool opaque) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y) * w + x] = (opaque ? 0xff000000u : 0xc0000000u) | static_cast<uint32_t>((y * 255 / h) << 16) |
                                                  static_cast<uint32_t>((x * 255 / w) << 8) | static_cast<uint32_t>(y / 50 % 2 * 200);
    return store.fromStraight(px.data(), w, h, w, false);
}

TEST(TextureBands, APictureInBandsDrawsAsItDoesWhole) {
    constexpr int w = 1000, h = 1500;  // 6 MB: three bands
    const struct {
        const char* what;
        int x, y, dw, dh, turns;
        bool opaque;
        float alpha;
        // SDL's software renderer scales each band's slice by itself, a row off the whole's here
        // and there: only the smooth channels (red and green) are compared, within a level or two.
        // A row left out between bands would show the background, far from them.
        int tolerance, firstChannel;
    } cases[] = {
        {"in place, pixel for pixel", 12, -300, w, h, 0, true, 1, 0, 0},
        {"faded, pixel for pixel", 0, -700, w, h, 0, false, 0.5f, 0, 0},
        {"scaled", 3, -40, 700, 1050, 0, true, 1, 2, 8},
        {"turned: joined into one texture first", 0, -200, w, h, 1, true, 1, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        enginetest::SoftwareWindow a(kW, kH), b(kW, kH);
        eng::PictureStore store{1, {}, 0};
        eng::TextureBackend banded{a.renderer, store, true}, whole{b.renderer, store, true};
        auto pic = ramp(store, w, h, k.opaque);
        auto copy = ramp(store, w, h, k.opaque);
        EXPECT_GE(framesToUpload(banded, {pic}), 3) << "a band a frame";
        auto unlimited = std::chrono::nanoseconds::max();
        ASSERT_TRUE(whole.upload(*copy, unlimited)) << "to be drawn now: one texture at once";
        eng::DrawCommand c;
        c.type = eng::DrawCommand::Type::Picture;
        c.aligned = true;
        c.x = k.x;
        c.y = k.y;
        c.w = k.turns % 2 ? k.dh : k.dw;
        c.h = k.turns % 2 ? k.dw : k.dh;
        c.turns = k.turns;
        c.tint.a = k.alpha;
        c.bounds = c.clip = {0, 0, kW, kH};
        eng::ScreenView view;
        c.pic = pic;
        banded.draw({c}, {0.1, 0.2, 0.3, 1}, view);
        c.pic = copy;
        whole.draw({c}, {0.1, 0.2, 0.3, 1}, view);
        // Levels apart, in the worst channel of each pixel: none far, and few at all where scaled.
        int worst = 0, off = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                int d = 0;
                for (int s = k.firstChannel; s < 24; s += 8) d = std::max(d, std::abs(static_cast<int>((a.at(x, y) >> s) & 0xff) - static_cast<int>((b.at(x, y) >> s) & 0xff)));
                worst = std::max(worst, d);
                off += d > 0;
            }
        EXPECT_LE(worst, k.tolerance) << off << " pixels differ";
    }
}

TEST_F(TextureMaking, APictureThatMustBeDrawnNowIsMadeWhateverTheFrameMadeAlready) {
    auto a = solid(store, 1024, 512, 0xff102030u), b = solid(store, 1024, 512, 0xff405060u);
    back.newFrame();
    auto some = std::chrono::nanoseconds(std::chrono::seconds(10));
    auto unlimited = std::chrono::nanoseconds::max();
    EXPECT_TRUE(back.upload(*a, some));
    EXPECT_FALSE(back.upload(*b, some));  // a later frame's
    EXPECT_TRUE(back.upload(*b, unlimited));
    EXPECT_EQ(2, back.texturesMade());
}

TEST_F(TextureMaking, APictureTakesOverTheTextureOfOneGoneOfItsSizeAndShowsItsOwnPixels) {
    // As many 2 MB pictures as the spares may hold.
    const int fits = static_cast<int>(static_cast<size_t>(eng::TextureBackend::kSpareFrames) * kW * kH * 4 / (1024u * 512 * 4));
    ASSERT_GE(fits, 1);
    {
        std::vector<eng::PictureRef> old;
        for (int i = 0; i < fits; ++i) old.push_back(solid(store, 1024, 512, 0xff102030u));
        ASSERT_EQ(fits, framesToUpload(back, old));
    }
    // Gone: their textures wait for pictures of their size, within the spares' frames' worth of bytes.
    EXPECT_EQ(static_cast<size_t>(fits) * 1024 * 512 * 4, back.spareBytes());
    EXPECT_EQ(0u, back.textureBytes());
    std::vector<eng::PictureRef> next;
    for (int i = 0; i < fits; ++i) next.push_back(solid(store, 1024, 512, 0xffc08040u));
    next.push_back(solid(store, 1024, 700, 0xffc08040u));
    // Taken over in one frame; the larger picture made in two bands, the second in a frame of its own.
    EXPECT_EQ(2, framesToUpload(back, next));
    EXPECT_EQ(fits, back.texturesReused());
    EXPECT_EQ(fits + 2, back.texturesMade());
    EXPECT_EQ(0u, back.spareBytes());

    // A taken-over texture shows the new picture: drawn whole, pixel for pixel.
    eng::DrawCommand c;
    c.type = eng::DrawCommand::Type::Picture;
    c.pic = next[0];
    c.aligned = true;
    c.w = 1024;
    c.h = 512;
    c.bounds = c.clip = {0, 0, kW, kH};
    eng::ScreenView view;
    back.draw({c}, {0, 0, 0, 1}, view);
    SDL_RenderPresent(window.renderer);
    EXPECT_EQ(0xffc08040u, window.at(10, 10));
    EXPECT_EQ(0xffc08040u, window.at(1000, 500));
    EXPECT_EQ(0xff000000u, window.at(10, 600));

    // More gone than the spares may hold: the oldest go, and the rest stay within the cap.
    next.clear();
    EXPECT_LE(back.spareBytes(), static_cast<size_t>(eng::TextureBackend::kSpareFrames) * kW * kH * 4);
    EXPECT_GT(back.spareBytes(), 0u);
}

}  // namespace
