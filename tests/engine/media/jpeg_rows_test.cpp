// The JPEG rows the picture store reads: the same pixels as SDL_image's decode at full size, a
// true reduction when decoded at fewer eighths, and a refusal (never a crash) for bad bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/raster.h"
#include "engine/media/jpeg_rows.h"
#include "support/media_fixtures.h"
#include "support/sdl_pixels.h"

using namespace eng;

namespace {

std::string shipped(const std::string& name) {
    const FileRead f = readRegularFile(std::filesystem::path(TARNVIK_RES_DIR) / "zasoby" / name, 16u << 20);
    EXPECT_EQ(FileRead::Status::Ok, f.status) << name;
    return f.bytes;
}

raster::Picture rowsOf(const std::string& bytes, int eighths) {
    JpegRows j(bytes, eighths);
    EXPECT_EQ("", j.failure());
    raster::Picture p;
    p.w = j.width();
    p.h = j.height();
    p.px.resize(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y) EXPECT_TRUE(j.row(y, p.px.data() + static_cast<size_t>(y) * p.w)) << j.failure();
    return p;
}

// The mean and the largest difference of a channel between two pictures of one size.
struct Difference {
    double mean = 0;
    int most = 0;
};
Difference difference(const raster::Picture& a, const raster::Picture& b) {
    Difference d;
    for (size_t i = 0; i < a.px.size(); ++i)
        for (int shift : {0, 8, 16, 24}) {
            const int v = std::abs(static_cast<int>((a.px[i] >> shift) & 0xff) - static_cast<int>((b.px[i] >> shift) & 0xff));
            d.mean += v;
            d.most = std::max(d.most, v);
        }
    d.mean /= std::max<size_t>(1, a.px.size() * 4);
    return d;
}

TEST(JpegRows, AtFullSizeTheRowsAreSdlImagesPixelsOpaque) {
    // A level background at each density, the start screen's background and the ending's.
    for (const char* name : {"tlo_gra_1.jpg", "tlo_gra_2@2x.jpg", "tlo_gra_3@4x.jpg", "tlo2@2x.jpg", "tlo_koniec_gry@4x.jpg"}) {
        SCOPED_TRACE(name);
        const std::string bytes = shipped(name);
        const raster::Picture want = mediatest::sdlPixels(bytes), got = rowsOf(bytes, 8);
        ASSERT_EQ(want.w, got.w);
        ASSERT_EQ(want.h, got.h);
        EXPECT_TRUE(want.px == got.px);
    }
}

TEST(JpegRows, AtFewerEighthsTheRowsAreTheFileReduced) {
    const std::string bytes = shipped("tlo_gra_1@4x.jpg");
    const raster::Picture whole = mediatest::sdlPixels(bytes);
    for (int eighths : {7, 6, 5, 4, 3, 1}) {
        SCOPED_TRACE(eighths);
        const raster::Picture got = rowsOf(bytes, eighths);
        // The size the decoder gives: each side at that many eighths, rounded up.
        ASSERT_EQ((whole.w * eighths + 7) / 8, got.w);
        ASSERT_EQ((whole.h * eighths + 7) / 8, got.h);
        // Close to the file resampled to that size: the decoder filters otherwise than bilinear
        // sampling does, but a wrong channel order, row or scale is tens of levels off.
        const Difference d = difference(raster::resample(whole, got.w, got.h, 0, false, false), got);
        EXPECT_LT(d.mean, 3.0);
        for (uint32_t px : got.px) ASSERT_EQ(0xffu, px >> 24);
    }
}

TEST(JpegRows, BadBytesAndAFileCutShortAreRefused) {
    const std::string good = shipped("tlo_gra_1.jpg");
    // A progressive file whose last scan lacks its data: the marker after it comes too soon.
    const std::string progressive = mediatest::progressiveJpeg(64, 32, 9);
    const std::size_t lastScan = progressive.rfind("\xff\xda");
    const std::string scanCut = progressive.substr(0, lastScan + 10) + progressive.substr(progressive.size() - 2);
    struct {
        const char* what;
        std::string bytes;
        std::string why;  // the start of the failure, empty for a file whose rows come out
    } cases[] = {
        {"no bytes", "", "cannot be decoded: "},
        {"not a JPEG", "GIF89a and the rest", "cannot be decoded: "},
        {"a frame header and nothing else", mediatest::jpegDeclaring(64, 64), "cannot be decoded: "},
        {"a file cut at half", good.substr(0, good.size() / 2), "is cut short: Premature end of JPEG file"},
        {"a file cut inside its tables", good.substr(0, 100), "is cut short: "},
        {"a progressive file whose last scan has no data", scanCut, "is cut short: Corrupt JPEG data: premature end of data segment"},
        {"a progressive file cut in its scans", progressive.substr(0, progressive.size() * 2 / 3), "is cut short: "},
        {"a mid-grey progressive file of ten scans", progressive, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JpegRows j(c.bytes, 8);
        std::vector<uint32_t> row(static_cast<size_t>(std::max(1, j.width())));
        bool all = j.failure().empty();
        for (int y = 0; all && y < j.height(); ++y) all = j.next(row.data());
        if (c.why.empty()) {
            EXPECT_TRUE(all) << j.failure();
            EXPECT_GT(j.height(), 0);
        } else {
            EXPECT_FALSE(all);
            EXPECT_EQ(0u, j.failure().rfind(c.why, 0)) << j.failure();
        }
    }
    // Every pixel of the progressive file is mid-grey: its scans were all read.
    const raster::Picture grey = rowsOf(mediatest::progressiveJpeg(64, 32, 9), 8);
    EXPECT_EQ(64, grey.w);
    for (uint32_t px : grey.px) ASSERT_EQ(0xff808080u, px);
}

// A file of several scans holds every coefficient of its picture while it is decoded: the bytes
// are asked for before the decoder takes them, whatever size it is decoded at, and a refusal
// stops it there.
TEST(JpegRows, TheCoefficientsOfAFileOfSeveralScansAreAskedForFirst) {
    const struct {
        const char* what;
        std::string bytes;
        std::size_t coefficients;
    } cases[] = {
        {"a baseline file", shipped("tlo_gra_1.jpg"), 0},
        // 8 x 4 blocks of one component, 128 bytes each.
        {"a progressive file of 64 x 32 grey", mediatest::progressiveJpeg(64, 32, 9), 8 * 4 * 128},
        {"one of 8192 x 8192", mediatest::progressiveJpeg(8192, 8192, 1), std::size_t(1024) * 1024 * 128},
    };
    for (const auto& c : cases)
        for (const int eighths : {8, 3}) {
            SCOPED_TRACE(std::string(c.what) + ", at " + std::to_string(eighths) + " eighths");
            std::vector<std::size_t> asked;
            JpegRows refused(c.bytes, eighths, [&](std::size_t bytes) {
                asked.push_back(bytes);
                return std::string("no room");
            });
            EXPECT_EQ(std::vector<std::size_t>{c.coefficients}, asked);
            EXPECT_EQ("no room", refused.failure());
            EXPECT_EQ(0, refused.height());
        }
    const std::string progressive = mediatest::progressiveJpeg(64, 32, 9);
    JpegRows taken(progressive, 8, [](std::size_t) { return std::string(); });
    EXPECT_EQ("", taken.failure());
    EXPECT_EQ(32, taken.height());
}

TEST(JpegRows, RowsAreReadInOrderEachOnce) {
    const std::string bytes = shipped("tlo_gra_1.jpg");
    JpegRows j(bytes, 8);
    std::vector<uint32_t> row(static_cast<size_t>(j.width()));
    EXPECT_TRUE(j.row(3, row.data()));
    EXPECT_FALSE(j.row(3, row.data()));
    EXPECT_NE(std::string::npos, j.failure().find("out of order"));
    JpegRows k(bytes, 8);
    EXPECT_FALSE(k.row(k.height(), row.data()));
    for (int y = 0; y < j.height(); ++y) EXPECT_FALSE(j.next(row.data()));  // failed stays failed
}

TEST(JpegRows, TheEighthsForAScaleAreTheFewestNoSmaller) {
    const struct {
        double scale;
        int eighths;
    } cases[] = {{1.0, 8}, {2.0, 8}, {0.9, 8}, {0.75, 6}, {0.75 + 1e-9, 6}, {0.7, 6}, {0.625, 5}, {0.5, 4}, {0.13, 2}, {0.125, 1}, {0.01, 1}, {0.0, 1}};
    for (auto c : cases) EXPECT_EQ(c.eighths, JpegRows::eighthsFor(c.scale)) << c.scale;
}

}  // namespace
