/*
 * Checks the performance meter: the text it builds from a time span and two byte counts, and the
 * label it keeps on the overlay layer. The label exists only when the run options ask for it,
 * starts with a placeholder and is rewritten as frames are stepped. A tap stops the rewriting and
 * the next tap resumes it.
 */
#include <gtest/gtest.h>

#include "app/performance_meter.h"
#include "app_support.h"
#include "support/game.h"

namespace {

eng::Text* meterLabel(eng::Harness& h) { return static_cast<eng::Text*>(h.find("performance_meter")); }

TEST(PerformanceMeter, TextFormat) {
    const long long frame = eng::kTicksPerFrame;
    EXPECT_EQ("60 FPS 12.34 MB TEXTURE 1 KB MEMORY", tarnvik::meterText(frame, 12345678, 2047));
    EXPECT_EQ("30 FPS 0.00 MB TEXTURE 0 KB MEMORY", tarnvik::meterText(2 * frame, 9999, 1023));
    EXPECT_EQ("1 FPS 1.05 MB TEXTURE 1000 KB MEMORY", tarnvik::meterText(60 * frame, 1050000, 1024000));
    EXPECT_EQ("0 FPS 0.00 MB TEXTURE 0 KB MEMORY", tarnvik::meterText(61 * frame, 0, 0));
}

TEST(PerformanceMeter, OnlyShownWhenAskedFor) {
    tarnvik::test::Game plain;
    plain.h->step(2);
    EXPECT_EQ(nullptr, meterLabel(*plain.h));

    eng::TempDir data;
    data.write("ustawienia.json", tarnvik::test::kAcceptedSettings);
    eng::RunOptions run;
    run.meter = true;
    auto h = apptest::launch(data.path(), run);
    eng::Text* label = meterLabel(*h);
    ASSERT_TRUE(label);
    EXPECT_EQ("00 00.00 000", label->text());
    EXPECT_EQ(&h->engine().overlayLayer(), label->parent());
    EXPECT_DOUBLE_EQ(320, label->x);
    EXPECT_DOUBLE_EQ(25, label->y);
    EXPECT_DOUBLE_EQ(0, label->anchorY);
    EXPECT_DOUBLE_EQ(14, label->fontSize());

    h->step();
    EXPECT_EQ(0u, label->text().find("60 FPS ")) << label->text();
    EXPECT_NE(std::string::npos, label->text().find(" MB TEXTURE ")) << label->text();
    // Kept in front of everything in its layer.
    eng::newRect(h->engine().overlayLayer(), 10, 10, 5, 5);
    h->step();
    EXPECT_EQ(label, h->engine().overlayLayer().children().back().get());
}

TEST(PerformanceMeter, TapsPauseAndResumeTheUpdate) {
    eng::TempDir data;
    data.write("ustawienia.json", tarnvik::test::kAcceptedSettings);
    eng::RunOptions run;
    run.meter = true;
    auto h = apptest::launch(data.path(), run);
    h->step(3);
    eng::Text* label = meterLabel(*h);
    ASSERT_TRUE(label);
    // The label's y is its top edge, so the tap goes 5 units lower to land on the text.
    h->tap(label->x, label->y + 5);
    EXPECT_DOUBLE_EQ(0.01, label->alpha);
    std::string frozen = label->text();
    // This second shows the text is frozen and also makes the long gap that the resumed meter
    // divides by.
    h->stepMs(1000);
    EXPECT_EQ(frozen, label->text());

    // Still tappable while nearly invisible; the first update after it divides by the pause.
    h->tap(label->x, label->y + 5);
    EXPECT_DOUBLE_EQ(1, label->alpha);
    // The update is back within the tap's own frame: over a second since the last one.
    EXPECT_EQ(0u, label->text().find("0 FPS ")) << label->text();
    h->step();
    EXPECT_EQ(0u, label->text().find("60 FPS ")) << label->text();
}

}  // namespace
