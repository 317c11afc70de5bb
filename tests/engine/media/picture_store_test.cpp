#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>

#include <cstdio>

#include "engine/base/files.h"
#include "engine/media/picture_store.h"
#include "engine/media/resources.h"
#include "engine/platform/engine.h"
#include "engine/platform/testing.h"
#include "support/sdl_pixels.h"
#include "../engine_fixture.h"

namespace {

// A picture file of w x h pixels, every pixel `argb` (straight alpha).
void writePicture(const eng::TempDir& dir, const std::string& name, int w, int h, uint32_t argb) {
    eng::FramePixels f;
    f.w = w;
    f.h = h;
    f.px.assign(static_cast<size_t>(w) * h, argb);
    std::filesystem::create_directories((dir.path() / name).parent_path());
    ASSERT_TRUE(eng::Engine::writePng(f, dir.path() / name));
}

class PictureStoreTest : public ::testing::Test {
protected:
    void SetUp() override { eng::resources().setRoot(res.path()); }
    eng::TempDir res;
};

TEST_F(PictureStoreTest, FilesFinerThanTheScreenAreKeptAtTheScreensDensity) {
    writePicture(res, "a@4x.png", 40, 20, 0xff336699u);
    writePicture(res, "b@2x.png", 40, 20, 0xff336699u);
    writePicture(res, "c.png", 40, 20, 0xff336699u);
    struct {
        double ppu;
        const char* file;
        int w, h;
    } cases[] = {{3, "a@4x.png", 30, 15}, {4, "a@4x.png", 40, 20}, {6, "a@4x.png", 40, 20}, {1.5, "b@2x.png", 30, 15},
                 {3, "b@2x.png", 40, 20}, {0.5, "c.png", 20, 10},    {1, "c.png", 40, 20}};
    for (auto c : cases) {
        eng::PictureStore store(c.ppu, {.premultiplied = true, .straight = true});
        auto p = store.request(c.file);
        ASSERT_TRUE(store.ready(*p)) << c.file;
        EXPECT_EQ(c.w, p->width()) << c.file << " at " << c.ppu;
        EXPECT_EQ(c.h, p->height()) << c.file << " at " << c.ppu;
        EXPECT_EQ(c.w, p->pixels().w);
        EXPECT_EQ(static_cast<size_t>(c.w * c.h), p->straight().size());
        EXPECT_TRUE(p->opaque());
    }
}

TEST_F(PictureStoreTest, AReducedPictureIsTheResampledFile) {
    // Row by row from the file, or from the whole file in memory: the same pixels.
    eng::FramePixels f;
    f.w = 48;
    f.h = 30;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) f.px.push_back(static_cast<uint32_t>(((x * 5) & 0xff) << 24 | (x * 9 + y * 3) << 16 | (y * 8) << 8 | ((x ^ y) * 7 & 0xff)));
    ASSERT_TRUE(eng::Engine::writePng(f, res.path() / "g@4x.png"));
    eng::PictureStore store(3, {.premultiplied = true});
    auto p = store.request("g@4x.png");
    ASSERT_TRUE(store.ready(*p));
    auto whole = eng::raster::fromStraightARGB(f.px.data(), f.w, f.h, f.w);
    auto want = eng::raster::resample(whole, 36, 23, 0, false, false);
    ASSERT_EQ(36, p->pixels().w);
    ASSERT_EQ(23, p->pixels().h);
    EXPECT_EQ(want.px, p->pixels().px);
}

// A JPEG is reduced by its decoder to the fewest eighths of its size no smaller than the
// screen's density asks, then filtered the rest of the way: close to the whole file resampled,
// opaque, and its straight colours its premultiplied ones.
TEST_F(PictureStoreTest, AReducedJpegIsCloseToTheResampledFile) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 160, 96, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(nullptr, s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            static_cast<uint32_t*>(s->pixels)[y * s->w + x] = 0xff000000u | uint32_t(x * 255 / 159) << 16 | uint32_t(y * 255 / 95) << 8 | uint32_t((x + y) & 0x3f);
    ASSERT_EQ(0, IMG_SaveJPG(s, (res.path() / "j@4x.jpg").c_str(), 92)) << IMG_GetError();
    SDL_FreeSurface(s);
    const eng::raster::Picture decoded = mediatest::sdlPixels(eng::readRegularFile(res.path() / "j@4x.jpg", 1u << 20).bytes);
    ASSERT_EQ(160, decoded.w);
    const auto whole = eng::raster::fromStraightARGB(decoded.px.data(), decoded.w, decoded.h, decoded.w);
    struct {
        double ppu;
        int w, h;  // the file at the screen's density
    } cases[] = {
        {4, 160, 96},  // as it is
        {3, 120, 72},  // six eighths, nothing left to filter
        {2.5, 100, 60},
        {2.2, 88, 53},  // five eighths, then filtered
        {3.8, 152, 91},  // 0.95 of its size: more than a few per cent off, so reduced
        {0.2, 8, 5},  // an eighth, then filtered from the whole picture
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.ppu);
        eng::PictureStore store(c.ppu, {.premultiplied = true, .straight = true});
        auto p = store.request("j@4x.jpg");
        ASSERT_TRUE(store.ready(*p));
        ASSERT_TRUE(p->ok());
        ASSERT_EQ(c.w, p->width());
        ASSERT_EQ(c.h, p->height());
        EXPECT_TRUE(p->opaque());
        EXPECT_TRUE(p->pixels().opaque);
        EXPECT_TRUE(p->straight() == p->pixels().px);
        const auto want = eng::raster::resample(whole, c.w, c.h, 0, false, false);
        double sum = 0;
        for (size_t i = 0; i < want.px.size(); ++i)
            for (int shift : {0, 8, 16}) sum += std::abs(int((want.px[i] >> shift) & 0xff) - int((p->pixels().px[i] >> shift) & 0xff));
        EXPECT_LT(sum / (want.px.size() * 3), c.w < 20 ? 8.0 : 3.0);
    }
}

TEST_F(PictureStoreTest, OnePictureForEveryHolderLetGoWithTheLast) {
    writePicture(res, "a.png", 10, 10, 0xff000000u);
    eng::PictureStore store(1, {.premultiplied = true});
    std::vector<uint64_t> released;
    store.addReleaseListener([&](uint64_t id) { released.push_back(id); });
    auto first = store.request("a.png");
    auto second = store.request("a.png");
    EXPECT_EQ(first, second);
    ASSERT_TRUE(store.ready(*first));
    store.collect();
    EXPECT_EQ(1u, store.count());
    EXPECT_EQ(400u, store.bytes());
    const uint64_t id = first->id();
    first.reset();
    EXPECT_TRUE(released.empty());
    second.reset();
    EXPECT_EQ(std::vector<uint64_t>{id}, released);
    EXPECT_EQ(0u, store.count());
    EXPECT_EQ(0u, store.bytes());
    // Asked for again, it is decoded anew.
    auto again = store.request("a.png");
    EXPECT_NE(id, again->id());
}

TEST_F(PictureStoreTest, FormsAskedForLaterAreMadeWhenThePictureIsNext) {
    writePicture(res, "a.png", 4, 4, 0x80ff0000u);
    eng::PictureStore store(1, {.straight = true});
    auto p = store.request("a.png");
    ASSERT_TRUE(store.ready(*p));
    EXPECT_TRUE(p->pixels().px.empty());
    store.addForms({.premultiplied = true});
    ASSERT_TRUE(store.ready(*p));
    ASSERT_EQ(16u, p->pixels().px.size());
    EXPECT_EQ(0x80800000u, p->pixels().px[0]) << "half-transparent red, premultiplied";
    EXPECT_FALSE(p->opaque());
}

TEST_F(PictureStoreTest, TransparentPixelsTakeTheColourOfTheirNeighbours) {
    // One opaque green pixel in the middle of a transparent black 3 x 3 picture.
    eng::PictureStore store(1, {.straight = true});
    std::vector<uint32_t> px(9, 0);
    px[4] = 0xff00ff00u;
    auto p = store.fromStraight(px.data(), 3, 3, 3);
    ASSERT_TRUE(p->ok());
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(i == 4 ? 0xff00ff00u : 0x0000ff00u, p->straight()[i]) << i;
}

class PictureStoreEngineTest : public EngineTest {};

// A JPEG of w x h pixels of one grey, written a row at a time (a picture of 8192 pixels a side
// would otherwise be held whole to be written).
void writeGreyJpeg(const std::filesystem::path& at, int w, int h) {
    std::FILE* f = std::fopen(at.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(w), 0x60);
    JSAMPROW rows[1] = {row.data()};
    while (c.next_scanline < c.image_height) jpeg_write_scanlines(&c, rows, 1);
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

// Pictures asked for ahead of their scene may take half the held pictures' cap: a decode that
// would pass it gives way, unread and unsaid, and the scene that names the file has it decoded
// within the whole cap. An 8192 x 8192 file counts 512 MB for its decode however small it is kept.
TEST_F(PictureStoreEngineTest, APictureAskedForAheadGivesWayToTheScenesPictures) {
    eng::TempDir res;
    writeGreyJpeg(res.path() / "big.jpg", 8192, 8192);
    eng::resources().setRoot(res.path());
    eng::PictureStore store(0.125, {.premultiplied = true});
    auto ahead = store.request("big.jpg", true);
    EXPECT_FALSE(store.ready(*ahead));
    EXPECT_EQ(0u, store.bytes());
    auto shown = store.request("big.jpg");
    EXPECT_NE(ahead->id(), shown->id()) << "made anew for the scene";
    ASSERT_TRUE(store.ready(*shown));
    EXPECT_EQ(1024, shown->width());
    EXPECT_EQ(shown, store.request("big.jpg", true)) << "asked for ahead again: the scene's";
    for (const std::string& l : h.console()) EXPECT_EQ(std::string::npos, l.find("cannot load")) << l;
}

TEST_F(PictureStoreEngineTest, AMissingFileIsSaidOnceAndDrawsNothing) {
    eng::PictureStore store(1, {.premultiplied = true});
    auto a = store.request("zasoby/none.png");
    EXPECT_FALSE(store.ready(*a));
    EXPECT_FALSE(a->ok());
    auto b = store.request("zasoby/none.png");
    EXPECT_FALSE(store.ready(*b));
    EXPECT_EQ(1, std::count(h.console().begin(), h.console().end(), "WARNING: cannot load zasoby/none.png: does not exist"));
}

}  // namespace

namespace {

TEST_F(PictureStoreTest, AFrameWaitsForAPictureOnlyUntilItsDeadline) {
    writePicture(res, "a.png", 8, 8, 0xff000000u);
    eng::PictureStore store(1, {.premultiplied = true}, 1);
    // The one loader is busy until the test lets it go.
    std::mutex m;
    std::condition_variable cv;
    bool go = false, started = false;
    auto busy = store.pool().submit([&] {
        std::unique_lock<std::mutex> l(m);
        started = true;
        cv.notify_all();
        cv.wait(l, [&] { return go; });
    });
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return started; });
    }
    auto p = store.request("a.png");
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.readyBy(*p, start + std::chrono::milliseconds(5)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    {
        std::lock_guard<std::mutex> l(m);
        go = true;
    }
    cv.notify_all();
    EXPECT_TRUE(store.readyBy(*p, std::chrono::steady_clock::now() + std::chrono::seconds(30)));
    EXPECT_TRUE(p->ok());
    store.pool().wait(busy);
}

}  // namespace
