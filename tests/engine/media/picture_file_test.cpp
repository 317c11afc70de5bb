// The size a picture declares is read from its header before anything is decoded; what the
// header reader gets wrong either lets a huge picture reach the decoder or hides a good one.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "engine/base/files.h"
#include "engine/media/picture_file.h"
#include "support/media_fixtures.h"

using namespace eng;
using mediatest::jpegDeclaring;
using mediatest::pngDeclaring;
using mediatest::pngWithChunks;
using Format = PictureHeader::Format;

namespace {

TEST(PictureHeader, SizesAndRefusalsFromTheFirstBytes) {
    const std::string png = pngDeclaring(640, 480);
    const std::string jpeg = jpegDeclaring(800, 600);
    // A frame header after a table segment, fill bytes and a restart marker: the walk goes on
    // past each of them to the frame.
    std::string jpegLater("\xff\xd8", 2);
    jpegLater += std::string("\xff\xc4\x00\x04\x00\x00", 6) + std::string("\xff\xff\xd0", 3) + jpeg.substr(2);
    // The progressive frame marker, as a camera's file may carry it.
    std::string progressive = jpeg;
    progressive[progressive.find("\xff\xc0") + 1] = '\xc2';
    // A scan before any frame, and a segment whose length runs past the end.
    std::string scanFirst("\xff\xd8\xff\xda\x00\x08", 6);
    std::string cutSegment("\xff\xd8\xff\xe1\x40\x00", 6);
    const std::string limits = "more than a picture may decode to (16384 a side, 256 MB)";
    const struct {
        const char* what;
        std::string bytes;
        Format format;
        std::uint32_t w, h;
        std::string refusal;
    } cases[] = {
        {"a PNG", png, Format::Png, 640, 480, ""},
        {"a JPEG", jpeg, Format::Jpeg, 800, 600, ""},
        {"a JPEG whose frame comes after other segments", jpegLater, Format::Jpeg, 800, 600, ""},
        {"a progressive JPEG", progressive, Format::Jpeg, 800, 600, ""},
        {"a PNG at both limits at once", pngDeclaring(16384, 4096), Format::Png, 16384, 4096, ""},
        {"a PNG one pixel wider than a side may be", pngDeclaring(16385, 1), Format::Png, 16385, 1,
         "declares 16385x1 pixels, " + limits},
        {"a PNG within the sides but past the bytes", pngDeclaring(8193, 8192), Format::Png, 8193, 8192,
         "declares 8193x8192 pixels, " + limits},
        {"a PNG of 30000 a side", pngDeclaring(30000, 30000), Format::Png, 30000, 30000, "declares 30000x30000 pixels, " + limits},
        {"a greyscale PNG counts four bytes a pixel too", pngDeclaring(9000, 9000, 0), Format::Png, 9000, 9000,
         "declares 9000x9000 pixels, " + limits},
        {"a PNG of the largest size its header can hold", pngDeclaring(0xffffffffu, 0xffffffffu), Format::Png, 0xffffffffu,
         0xffffffffu, "declares 4294967295x4294967295 pixels, " + limits},
        {"a JPEG of the largest size its header can hold", jpegDeclaring(65535, 65535), Format::Jpeg, 65535, 65535,
         "declares 65535x65535 pixels, " + limits},
        {"a PNG of no width", pngDeclaring(0, 5), Format::Png, 0, 5, "declares an empty picture (0x5 pixels)"},
        {"a PNG cut inside its header", png.substr(0, 20), Format::Unknown, 0, 0, "is not a PNG or JPEG picture"},
        {"a JPEG cut inside its frame header", jpeg.substr(0, jpeg.find("\xff\xc0") + 7), Format::Unknown, 0, 0,
         "is not a PNG or JPEG picture"},
        {"a JPEG with a scan before its frame", scanFirst, Format::Unknown, 0, 0, "is not a PNG or JPEG picture"},
        {"a JPEG segment running past the end", cutSegment, Format::Unknown, 0, 0, "is not a PNG or JPEG picture"},
        {"a bitmap, which is not decoded", std::string("BM") + std::string(60, '\0'), Format::Unknown, 0, 0,
         "is not a PNG or JPEG picture"},
        {"no bytes", "", Format::Unknown, 0, 0, "is not a PNG or JPEG picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureHeader h = readPictureHeader(c.bytes);
        EXPECT_EQ(c.format, h.format);
        EXPECT_EQ(c.w, h.width);
        EXPECT_EQ(c.h, h.height);
        EXPECT_EQ(c.refusal, pictureRefusal(h));
    }
}

// A JPEG's scans are counted through its whole file before it is decoded: too many, and the file
// would keep a loader decoding for minutes.
TEST(PictureHeader, AJpegOfMoreScansThanAProgressiveOneNeedsIsRefused) {
    using mediatest::progressiveJpeg;
    const std::string tooMany = "holds more than 48 scans, more than a picture is decoded from (a progressive one has about ten)";
    // An application segment holding a whole small file, scans and all, as a thumbnail does: its
    // markers are not the file's.
    const std::string thumbnail = progressiveJpeg(8, 8, 60);
    std::string app1("\xff\xe1", 2);
    mediatest::putBe(app1, static_cast<std::uint32_t>(thumbnail.size() + 2), 2);
    const std::string withThumbnail = std::string("\xff\xd8", 2) + app1 + thumbnail + progressiveJpeg(64, 64, 9).substr(2);
    std::string baseline = jpegDeclaring(800, 600);
    baseline.resize(baseline.size() - 2);
    baseline += std::string("\xff\xda\x00\x02\x12\xff\x00\x34\xff\xd3\x56\xff\xd9", 13);
    const struct {
        const char* what;
        std::string bytes;
        std::uint32_t scans;
        std::string refusal;
    } cases[] = {
        {"a progressive JPEG of ten scans", progressiveJpeg(64, 64, 9), 10, ""},
        {"one of the most scans taken", progressiveJpeg(64, 64, 47), 48, ""},
        {"one scan more", progressiveJpeg(64, 64, 48), 49, tooMany},
        {"its last scan repeated 10,000 times", progressiveJpeg(64, 64, 10000), 49, tooMany},
        {"a thumbnail of 61 scans inside a segment", withThumbnail, 10, ""},
        {"a baseline JPEG's one scan, its data holding a stuffed byte and a restart marker", baseline, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureHeader h = readPictureHeader(c.bytes);
        EXPECT_EQ(Format::Jpeg, h.format);
        EXPECT_EQ(c.scans, h.scans);
        EXPECT_EQ(c.refusal, pictureRefusal(h));
    }
    // The picture a decoder makes of the generated file is the size its header declares: it is a
    // real progressive JPEG, not bytes that only the counter reads.
    const std::string ten = progressiveJpeg(64, 32, 9);
    SDL_RWops* rw = SDL_RWFromConstMem(ten.data(), static_cast<int>(ten.size()));
    SDL_Surface* s = IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    ASSERT_NE(nullptr, s) << IMG_GetError();
    EXPECT_EQ(64, s->w);
    EXPECT_EQ(32, s->h);
    SDL_FreeSurface(s);
}

// A PNG's text, profiles and other chunks beside its pixels are weighed as a decoder keeps them,
// inflated where compressed, before anything is decoded: 300 compressed texts of a 3 MB file
// took 2 GB through libpng, 4 GB as a palette file through SDL_image.
TEST(PictureHeader, APngWhoseChunksBesideItsPixelsInflatePastTheirBudgetIsRefused) {
    using mediatest::pngChunk;
    using mediatest::zTxtChunk;
    const std::string png = pngDeclaring(64, 64);
    const std::string tooMuch = "holds more than 1 MB of text and other chunks beside its pixels once inflated, more than a picture is decoded with";
    auto compressed = [](const std::string& type, const std::string& head, std::size_t inflated) {
        return pngChunk(type, head + mediatest::zlibOf(std::string(inflated, 'A')));
    };
    const std::string iTxt = compressed("iTXt", std::string("XML:com.adobe.xmp\0\x01\0en\0\0", 24), 2u << 20);
    const std::string iTxtPlain = pngChunk("iTXt", std::string("Comment\0\0\0\0\0", 12) + std::string(1000, 'A'));
    const std::string profile = compressed("iCCP", std::string("ICC profile\0\0", 13), 2u << 20);
    std::string manyPlain;
    for (int i = 0; i < 40; ++i) manyPlain += pngChunk("tEXt", "Comment" + std::string(1, '\0') + std::string(30000, 'A'));
    // Chunks after the pixels count as those before, the end chunk closes the file.
    const std::string afterPixels = png.substr(0, png.size() - 12) + zTxtChunk("Comment", 2u << 20) + png.substr(png.size() - 12);
    const std::string afterEnd = png + zTxtChunk("Comment", 2u << 20);
    std::string cutChunk = pngWithChunks(png, zTxtChunk("Comment", 2u << 20));
    cutChunk.resize(60);
    const struct {
        const char* what;
        std::string bytes;
        std::uint64_t atLeast, atMost;  // what the header reader counts
        bool refused;
    } cases[] = {
        {"no chunk beside the pixels", png, 0, 0, false},
        {"a background colour, as the game's files carry", pngWithChunks(png, pngChunk("bKGD", std::string(6, '\0'))), 18, 18, false},
        {"a compressed text of 900 KB", pngWithChunks(png, zTxtChunk("Comment", 900u << 10)), 900u << 10, (900u << 10) + 4096, false},
        {"a compressed text of 2 MB", pngWithChunks(png, zTxtChunk("Comment", 2u << 20)), kMaxPngAncillaryBytes + 1, kMaxPngAncillaryBytes + 1, true},
        {"300 compressed texts of 7 MB each", pngWithChunks(png, [&] {
             std::string all;
             const std::string one = zTxtChunk("Comment", 7u << 20);
             for (int i = 0; i < 300; ++i) all += one;
             return all;
         }()),
         kMaxPngAncillaryBytes + 1, kMaxPngAncillaryBytes + 1, true},
        {"a compressed international text", pngWithChunks(png, iTxt), kMaxPngAncillaryBytes + 1, kMaxPngAncillaryBytes + 1, true},
        {"an international text not compressed", pngWithChunks(png, iTxtPlain), 1012, 1012 + 12, false},
        {"a compressed colour profile", pngWithChunks(png, profile), kMaxPngAncillaryBytes + 1, kMaxPngAncillaryBytes + 1, true},
        {"40 plain texts of 30 KB", pngWithChunks(png, manyPlain), kMaxPngAncillaryBytes + 1, kMaxPngAncillaryBytes + 1, true},
        {"a compressed text after the pixels", afterPixels, kMaxPngAncillaryBytes + 1, kMaxPngAncillaryBytes + 1, true},
        {"a compressed text after the end chunk", afterEnd, 0, 0, false},
        {"a text chunk cut by the file's end", cutChunk, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureHeader h = readPictureHeader(c.bytes);
        EXPECT_EQ(Format::Png, h.format);
        EXPECT_GE(h.ancillaryBytes, c.atLeast);
        EXPECT_LE(h.ancillaryBytes, c.atMost);
        EXPECT_EQ(c.refused ? tooMuch : "", pictureRefusal(h));
    }
}

// Every picture the game ships passes the check, and its header gives the size the decoder gives.
TEST(PictureHeader, EveryShippedPictureIsTakenAtTheSizeItDecodesTo) {
    int pictures = 0, decoded = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(TARNVIK_RES_DIR)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".png" && ext != ".jpg") continue;
        SCOPED_TRACE(e.path().string());
        ++pictures;
        const FileRead file = readRegularFile(e.path(), kMaxPictureFileBytes);
        ASSERT_EQ(FileRead::Status::Ok, file.status);
        const PictureHeader h = readPictureHeader(file.bytes);
        EXPECT_EQ(ext == ".png" ? Format::Png : Format::Jpeg, h.format);
        EXPECT_EQ("", pictureRefusal(h));
        // Decoding every file would take long in the sanitizer build: every JPEG and one PNG in ten.
        if (ext == ".png" && pictures % 10 != 0) continue;
        std::string why;
        SDL_Surface* s = loadPicture(e.path(), &why);
        ASSERT_NE(nullptr, s) << why;
        EXPECT_EQ(h.width, static_cast<std::uint32_t>(s->w));
        EXPECT_EQ(h.height, static_cast<std::uint32_t>(s->h));
        SDL_FreeSurface(s);
        ++decoded;
    }
    EXPECT_GT(pictures, 400);
    EXPECT_GT(decoded, 50);
}

}  // namespace
