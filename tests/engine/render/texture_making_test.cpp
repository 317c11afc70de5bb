// Making a texture cannot be split over frames and costs milliseconds for a large picture, so a
// frame makes one large texture at most, small ones within a few megabytes, and a picture of the
// size of one gone takes over its texture instead. The window is SDL's software renderer on a
// surface, standing in for a real one.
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

TEST_F(TextureMaking, AFrameMakesOneLargeTextureAndSmallOnesTogether) {
    ASSERT_NE(nullptr, window.renderer);
    constexpr size_t large = 1024u * 512 * 4;  // 2 MB, as much as a frame makes
    const struct {
        int w, h, count, frames;
    } cases[] = {{1024, 512, 4, 4}, {1024, 700, 3, 3}, {64, 64, 40, 1}, {512, 512, 4, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::vector<eng::PictureRef> pics;
        for (int i = 0; i < c.count; ++i) pics.push_back(solid(store, c.w, c.h, 0xff102030u));
        const int64_t before = back.texturesMade();
        EXPECT_EQ(c.frames, framesToUpload(back, pics));
        EXPECT_EQ(c.count, back.texturesMade() - before);
        for (auto& p : pics) EXPECT_TRUE(back.uploaded(*p));
    }
    // The largest made alone; nothing beyond one large texture or 2 MB of small ones in a frame.
    EXPECT_EQ(static_cast<size_t>(1024) * 700 * 4, back.mostMadeInAFrame());
    EXPECT_EQ(0, back.texturesReused());
    static_assert(eng::TextureBackend::kCreateBytesPerFrame == large);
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
    {
        std::vector<eng::PictureRef> old;
        for (int i = 0; i < 4; ++i) old.push_back(solid(store, 1024, 512, 0xff102030u));
        ASSERT_EQ(4, framesToUpload(back, old));
    }
    // Gone: their textures wait for pictures of their size, within three frames' worth of bytes.
    EXPECT_EQ(static_cast<size_t>(4) * 1024 * 512 * 4, back.spareBytes());
    EXPECT_EQ(0u, back.textureBytes());
    std::vector<eng::PictureRef> next;
    for (int i = 0; i < 4; ++i) next.push_back(solid(store, 1024, 512, 0xffc08040u));
    next.push_back(solid(store, 1024, 700, 0xffc08040u));
    EXPECT_EQ(1, framesToUpload(back, next));  // taken over in one frame, and one made
    EXPECT_EQ(4, back.texturesReused());
    EXPECT_EQ(5, back.texturesMade());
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
