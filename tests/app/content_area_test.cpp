/*
 * Checks how a screen's pixel size becomes a content area, which picture variant the resulting
 * density picks, and the app's fixed settings. Tables hold the expected numbers, and each test
 * loops over its rows, so a new case is usually one more row. The same rule is reached by three
 * routes: contentArea directly, contentAreaForScreen for a drawn screen, and runScalingCheck for a
 * device list. The device table is matched to the app's own list by index, so both must keep the
 * same order.
 */
#include <gtest/gtest.h>

#include "app/content_area.h"
#include "app/scaling_check.h"
#include "app/settings.h"
#include "engine/media/resources.h"
#include "engine/platform/testing.h"

using tarnvik::ContentArea;
using tarnvik::contentArea;

namespace {

// One screen size and its expected area. ppu is pixels per unit, the pixel width over the short
// side: 540 x 960 with a short side of 320 gives 540 / 320 = 1.6875, and a long side of 960 /
// 1.6875, about 568.9.
struct AreaCase {
    int pw, ph;
    double step;
    bool cover;
    double shortSide, longSide;
    double ppu;
    const char* variant;  // "", "@2x", "@4x"
};

// Every row of the content-area rule's edge cases.
const AreaCase kEdgeCases[] = {
    {320, 480, 1, true, 320, 480, 1, ""},
    {240, 320, 1, true, 360, 480, 240.0 / 360, ""},
    {400, 854, 1, true, 320, 683.2, 1.25, "@2x"},
    {540, 960, 1.5, true, 320, 960 * 320.0 / 540, 1.6875, "@2x"},
    {600, 800, 1.5, true, 360, 480, 600.0 / 360, "@2x"},
    {640, 960, 2, false, 320, 480, 2, "@2x"},
    {640, 1136, 2, false, 320, 568, 2, "@2x"},
    {750, 1334, 2, false, 375, 667, 2, "@2x"},
    {1080, 1920, 3, false, 360, 640, 3, "@4x"},
    {1536, 2048, 4, false, 384, 512, 4, "@4x"},
    {1600, 2560, 4, false, 400, 640, 4, "@4x"},
};

// The engine picks the variant files; give it all three of one picture.
void useVariantFolder(eng::Resources& r, const eng::TempDir& res) {
    // Empty files are enough, because the tests ask only which name is picked.
    res.write("x.png", "");
    res.write("x@2x.png", "");
    res.write("x@4x.png", "");
    r.setRoot(res.path());
}

TEST(ContentArea, EdgeCasesGiveTheTabledAreaDensityAndImageVariant) {
    eng::TempDir res;
    eng::Resources r;
    useVariantFolder(r, res);
    for (const auto& c : kEdgeCases) {
        SCOPED_TRACE(std::to_string(c.pw) + " x " + std::to_string(c.ph));
        ContentArea a = contentArea(c.pw, c.ph);
        EXPECT_EQ(c.step, a.step);
        EXPECT_EQ(c.cover, a.cover);
        EXPECT_DOUBLE_EQ(c.shortSide, a.shortSide);
        EXPECT_DOUBLE_EQ(c.longSide, a.longSide);
        double ppu = c.pw / a.shortSide;
        EXPECT_NEAR(c.ppu, ppu, 1e-9);
        r.setPixelsPerUnit(ppu);
        EXPECT_EQ(std::string("x") + c.variant + ".png", r.variantName("x.png"));
    }
}

// Swapping width and height must not change the result: W is the longer side and H the shorter,
// whichever comes first.
TEST(ContentArea, IsDrawnInLandscapeWhateverWayTheScreenIsHeld) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
        ContentArea a = tarnvik::contentAreaForScreen(w, h);
        EXPECT_DOUBLE_EQ(640, a.W());
        EXPECT_DOUBLE_EQ(360, a.H());
    }
    ContentArea small = tarnvik::contentAreaForScreen(480, 320);
    EXPECT_DOUBLE_EQ(480, small.W());
    EXPECT_DOUBLE_EQ(320, small.H());
}

// A density equal to a threshold already takes the larger file, while 1.0999 and 2.0999 still take
// the smaller one.
TEST(ContentArea, DensityThresholdsAreInclusive) {
    eng::TempDir res;
    eng::Resources r;
    useVariantFolder(r, res);
    struct {
        double ppu;
        const char* want;
    } cases[] = {{1.0999, "x.png"}, {tarnvik::kVariant2x, "x@2x.png"}, {2.0999, "x@2x.png"}, {tarnvik::kVariant4x, "x@4x.png"}};
    for (auto c : cases) {
        r.setPixelsPerUnit(c.ppu);
        EXPECT_EQ(c.want, r.variantName("x.png")) << c.ppu;
    }
}

// A step of 0 is this table's own mark for cover scaling, not a value expected from the rule. For
// 480 x 800 the short side is 320, so the long side is 800 * 320 / 480 = 533 1/3.
struct DeviceCase {
    const char* label;
    int pw, ph;
    double step;  // 0: cover scaling
    double shortSide, longSide;
};

// The scaling check's devices and what the rule gives them.
const DeviceCase kDevices[] = {
    {"iPhone 3 ", 320, 480, 0, 320, 480},
    {"iPhone 4 ", 640, 960, 2, 320, 480},
    {"iPhone 5 ", 640, 1136, 2, 320, 568},
    {"iPhone 6 ", 750, 1334, 2, 375, 667},
    {"iPhone 6+", 1080, 1920, 3, 360, 640},
    {"iPad Mini", 768, 1024, 2, 384, 512},
    {"iPad Air ", 1536, 2048, 4, 384, 512},
    {"medium 1 ", 400, 854, 0, 320, 683.2},
    {"medium 2 ", 480, 800, 0, 320, 533 + 1.0 / 3},
    {"medium 3 ", 480, 854, 0, 320, 569 + 1.0 / 3},
    {"medium 4 ", 600, 800, 0, 360, 480},
    {"high 1   ", 540, 960, 0, 320, 568 + 8.0 / 9},
    {"high 2   ", 600, 1024, 0, 320, 546 + 2.0 / 15},
    {"high 3   ", 800, 1024, 2, 400, 512},
    {"xhigh 1  ", 720, 1280, 2, 360, 640},
    {"xhigh 2  ", 768, 1280, 2, 384, 640},
    {"xhigh 3  ", 768, 1366, 2, 384, 683},
    {"xhigh 4  ", 800, 1280, 2, 400, 640},
    {"xxhigh 1 ", 1200, 1920, 3, 400, 640},
    {"xxhigh 2 ", 1600, 2560, 4, 400, 640},
};

TEST(ScalingCheck, RunsTheRuleOverTheTwentyDevicesInListOrder) {
    const auto& devices = tarnvik::scalingDevices();
    auto results = tarnvik::runScalingCheck();
    ASSERT_EQ(std::size(kDevices), devices.size());
    ASSERT_EQ(devices.size(), results.size());
    for (size_t i = 0; i < devices.size(); ++i) {
        const auto& want = kDevices[i];
        SCOPED_TRACE(want.label);
        EXPECT_EQ(want.label, devices[i].label);
        // Labels are padded with blanks to nine characters, so a new device needs the same width.
        EXPECT_EQ(9u, devices[i].label.size());
        EXPECT_EQ(want.pw, devices[i].pw);
        EXPECT_EQ(want.ph, devices[i].ph);
        EXPECT_EQ(want.step == 0, results[i].cover);
        // With cover scaling the table has no step to compare, so only the flag and the sides are
        // checked.
        if (want.step != 0) {
            EXPECT_EQ(want.step, results[i].step);
        }
        EXPECT_DOUBLE_EQ(want.shortSide, results[i].shortSide);
        EXPECT_DOUBLE_EQ(want.longSide, results[i].longSide);
    }
}

TEST(AppSettings, MetadataAndPackageIdentifier) {
    EXPECT_STREQ("Tarnvik", tarnvik::kAppName);
    EXPECT_STREQ("1.1.8", tarnvik::kVersion);
    EXPECT_STREQ("release", tarnvik::kBuildMode);
    EXPECT_EQ(60, tarnvik::kFramesPerSecond);
    // Reverse-domain form: parts separated by dots, no blanks.
    std::string id = tarnvik::kPackageId;
    EXPECT_NE(std::string::npos, id.find('.'));
    EXPECT_EQ(std::string::npos, id.find(' '));
}

}  // namespace
