// The PNG rows the picture store reads: SDL_image's pixels for every file the game ships, other
// layouts left to SDL_image, and a refusal (never a crash) for a damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/raster.h"
#include "engine/media/picture_store.h"
#include "engine/media/png_rows.h"
#include "engine/media/resources.h"
#include "engine/platform/testing.h"
#include "support/media_fixtures.h"
#include "support/png_writer.h"
#include "support/sdl_pixels.h"

using namespace eng;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC names the address sanitizer with a macro, Clang through __has_feature. The call to
// __has_feature sits in an #if of its own because a preprocessor without that feature test could
// not parse it.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Reads the rows from top to bottom through next(), so r must not have given a row yet. A row that
// fails is reported and the loop goes on: ASSERT_ would need a function returning void.
std::vector<uint32_t> rowsOf(PngRows& r) {
    // The width is widened to size_t before the multiplication, so the pixel count is not worked
    // out in int.
    std::vector<uint32_t> px(static_cast<size_t>(r.width()) * r.height());
    for (int y = 0; y < r.height(); ++y) EXPECT_TRUE(r.next(px.data() + static_cast<size_t>(y) * r.width())) << r.failure();
    return px;
}

TEST(PngRows, EveryShippedPngIsReadHereAsSdlImageReadsIt) {
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(TARNVIK_RES_DIR)) {
        if (e.path().extension() != ".png") continue;
        // The sanitizer build decodes ten times slower: one file in eight there.
        if (kSanitized && files++ % 8 != 0) continue;
        // The sanitizer build has already counted the file in the condition above, where files++
        // runs only if kSanitized is true. Either way each PNG counts once, and the sanitizer
        // build goes on to decode those numbered 0, 8, 16 and so on.
        if (!kSanitized) ++files;
        SCOPED_TRACE(e.path().string());
        const FileRead f = readRegularFile(e.path(), 16u << 20);
        ASSERT_EQ(FileRead::Status::Ok, f.status);
        PngRows r(f.bytes);
        ASSERT_TRUE(r.direct()) << r.failure();
        const raster::Picture want = mediatest::sdlPixels(f.bytes);
        ASSERT_EQ(want.w, r.width());
        ASSERT_EQ(want.h, r.height());
        const std::vector<uint32_t> got = rowsOf(r);
        EXPECT_TRUE(want.px == got);
        bool opaque = true;
        for (uint32_t px : got) opaque = opaque && (px >> 24) == 0xff;
        // The check goes one way. A reader that calls a file opaque must give full alpha in every
        // pixel, while a file that merely happens to have full alpha everywhere need not be called
        // opaque.
        if (r.opaque()) {
            EXPECT_TRUE(opaque);
        }
    }
    // Without a floor the test would pass on a directory holding no PNG at all. The count includes
    // the files the sanitizer build skips, so the same floor serves both builds.
    EXPECT_GT(files, 400);
}

// Layouts the game's files do not have go to SDL_image, and come out of the store as they did.
TEST(PngRows, OtherLayoutsAreLeftToSdlImageAndStoredAsItDecodesThem) {
    TempDir res;
    resources().setRoot(res.path());
    // Multiplying by 257 repeats a byte in both halves of a 16-bit sample: x, y and c of 1 give
    // 118, then 30326 or 0x7676. Shifted right by 8 it is 118 again, so both depths carry the same
    // picture.
    auto sample = [](std::uint32_t x, std::uint32_t y, int c) { return unsigned((x * 37 + y * 11 + c * 70) % 256) * 257u; };
    auto sample8 = [&](std::uint32_t x, std::uint32_t y, int c) { return sample(x, y, c) >> 8; };
    const struct {
        const char* what;
        mediatest::PngLayout layout;
        bool direct;
    } cases[] = {
        {"RGB, 8 bits", {PNG_COLOR_TYPE_RGB, 8}, true},
        {"RGBA, 8 bits", {PNG_COLOR_TYPE_RGB_ALPHA, 8}, true},
        {"grey", {PNG_COLOR_TYPE_GRAY, 8}, false},
        {"grey and alpha", {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, false},
        {"a palette", {PNG_COLOR_TYPE_PALETTE, 8}, false},
        {"RGB, 16 bits", {PNG_COLOR_TYPE_RGB, 16}, false},
        {"RGBA, 16 bits", {PNG_COLOR_TYPE_RGB_ALPHA, 16}, false},
        {"RGB, interlaced", {PNG_COLOR_TYPE_RGB, 8, true}, false},
        {"RGB with a colour key", {PNG_COLOR_TYPE_RGB, 8, false, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two lambdas have two unrelated types, so each is wrapped in the same std::function for
        // the conditional to have one type.
        const std::string bytes = mediatest::pngOf(40, 24, c.layout, c.layout.depth == 16 ? std::function<unsigned(std::uint32_t, std::uint32_t, int)>(sample)
                                                                                          : std::function<unsigned(std::uint32_t, std::uint32_t, int)>(sample8));
        ASSERT_FALSE(bytes.empty());
        PngRows r(bytes);
        // A layout left to SDL_image is no failure: direct() is false while failure() stays empty.
        // A damaged file differs by having a failure text.
        EXPECT_EQ(c.direct, r.direct());
        EXPECT_EQ("", r.failure());
        std::filesystem::remove(res.path() / "p.png");
        {
            std::FILE* f = std::fopen((res.path() / "p.png").c_str(), "wb");
            ASSERT_NE(nullptr, f);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        // The file name is the same in every case, so each case takes a store of its own. At one
        // pixel a unit the 40 x 24 file keeps its size and can be compared pixel for pixel.
        PictureStore store(1, {.premultiplied = true, .straight = true});
        auto p = store.request("p.png");
        ASSERT_TRUE(store.ready(*p));
        ASSERT_TRUE(p->ok());
        const raster::Picture want = mediatest::sdlPixels(bytes);
        ASSERT_EQ(40, want.w);
        const raster::Picture premultiplied = raster::fromStraightARGB(want.px.data(), 40, 24, 40);
        EXPECT_TRUE(premultiplied.px == p->pixels().px);
    }
}

// Text and the other chunks beside the pixels are stepped over: the rows are those of the file
// without them, and a colour key, which changes the pixels, is still seen.
TEST(PngRows, ChunksBesideThePixelsChangeNoRow) {
    auto sample = [](std::uint32_t x, std::uint32_t y, int c) { return unsigned((x * 5 + y * 3 + c * 70) & 0xff); };
    // The lengths are given because these strings hold zero bytes, at which a string made from a
    // bare literal would end.
    const std::string chunks = mediatest::zTxtChunk("Comment", 900u << 10) + mediatest::pngChunk("tEXt", std::string("Title\0", 6) + "pipes") +
                               mediatest::pngChunk("gAMA", std::string("\0\0\xb1\x8f", 4));
    for (const int type : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA}) {
        SCOPED_TRACE(type);
        const std::string plain = mediatest::pngOf(40, 24, {type, 8, false, false, 6}, sample);
        const std::string withChunks = mediatest::pngWithChunks(plain, chunks);
        PngRows a(plain), b(withChunks);
        ASSERT_TRUE(b.direct()) << b.failure();
        EXPECT_TRUE(rowsOf(a) == rowsOf(b));
    }
    const std::string keyedFile = mediatest::pngWithChunks(mediatest::pngOf(40, 24, {PNG_COLOR_TYPE_RGB, 8, false, true, 6}, sample), chunks);
    PngRows keyed(keyedFile);
    EXPECT_FALSE(keyed.direct());
    EXPECT_EQ("", keyed.failure());
}

TEST(PngRows, ADamagedFileIsRefusedAtTheRowItBreaks) {
    auto sample = [](std::uint32_t x, std::uint32_t y, int c) { return unsigned((x * 7 + y * 5 + c * 90) & 0xff); };
    const std::string good = mediatest::pngOf(64, 64, {PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 0}, sample);
    std::string flipped = good;
    // find() gives the place of the chunk's type, whose four letters come before the data, so the
    // changed byte is the one 36 bytes into the data.
    flipped[flipped.find("IDAT") + 40] ^= 0x55;  // the chunk's checksum no longer holds
    const struct {
        const char* what;
        std::string bytes;
        bool opens;  // its header is read, so the failure comes with a row
    } cases[] = {
        {"no bytes", "", false},
        {"not a PNG", "GIF89a and the rest of it", false},
        {"a header and no data", mediatest::pngDeclaring(64, 64), true},
        {"cut at half", good.substr(0, good.size() / 2), true},
        {"a byte of its data changed", flipped, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PngRows r(c.bytes);
        std::vector<uint32_t> row(64);
        // From here all means that nothing has failed yet. It starts false for a file that does
        // not open, and the loop below then reads no row; otherwise the loop stops at the first
        // row refused.
        bool all = r.failure().empty() && r.direct();
        EXPECT_EQ(c.opens, all) << r.failure();
        for (int y = 0; all && y < r.height(); ++y) all = r.next(row.data());
        EXPECT_FALSE(all);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the text begins with this prefix.
        EXPECT_EQ(0u, r.failure().rfind("cannot be decoded: ", 0)) << r.failure();
    }
    PngRows r(good);
    std::vector<uint32_t> row(64);
    // Rows may be skipped going forward: row 5 is given though 0 to 4 were never asked for. Asking
    // for it a second time would mean going back, which is refused with a failure text even though
    // the file is whole.
    EXPECT_TRUE(r.row(5, row.data()));
    EXPECT_FALSE(r.row(5, row.data()));
    EXPECT_NE(std::string::npos, r.failure().find("out of order"));
}

}  // namespace
