// In a window the mixer converts every sound to its own rate as it loads it. A sound that would
// grow past the budget is refused before that, weighed at the format the mixer really opened and
// by the format chunk the mixer reads; one within it loads from its bytes with its length, as
// from its file before.
#include <gtest/gtest.h>

#include "engine/media/audio.h"
#include "engine/platform/engine.h"
#include "engine/platform/testing.h"
#include "support/media_fixtures.h"

using namespace eng;

namespace {

TEST(AudioMixer, ASoundThatWouldGrowPastTheBudgetIsRefusedBeforeTheMixerConvertsIt) {
    TempDir res;
    res.write("short.wav", mediatest::waveDeclaring(44100, 8820));  // 200 ms
    res.write("slow.wav", mediatest::waveDeclaring(1, 3000, 2));
    // The mixer decodes with the first of two format chunks: 68 ms of CD stereo by the last are
    // fifty minutes at one sample a second by the first, 529 MB once mixed.
    res.write("two.wav", mediatest::waveOfTwoFormats(1, 2, 12000));
    Harness::Options o;
    o.contentWidth = 640;
    o.contentHeight = 360;
    o.resourceDir = res.path();
    o.window = true;
    Harness h(o);
    // The budget is weighed at the format the mixer opened, so nothing is tested without one
    // (SDL's dummy sound driver opens one on any machine).
    for (const std::string& line : h.console())
        if (line.find("no sound device") != std::string::npos) GTEST_SKIP() << "the mixer could not be opened: " << line;

    Audio& a = h.engine().audio();
    SoundHandle good = a.load("short.wav");
    ASSERT_NE(nullptr, good->chunk);
    EXPECT_NEAR(200, good->lengthMs, 1);
    EXPECT_EQ(2, a.play(good));

    SoundHandle slow = a.load("slow.wav");
    EXPECT_EQ(nullptr, slow->chunk);
    EXPECT_EQ(0, a.play(slow)) << "silent, as a missing sound";
    EXPECT_TRUE(h.consoleHas(
        "WARNING: cannot load slow.wav: declares 1 Hz, 16-bit, 2 channels: 505 MB once mixed, more than a sound may take (64 MB)"));

    SoundHandle two = a.load("two.wav");
    EXPECT_EQ(nullptr, two->chunk);
    EXPECT_EQ(0, a.play(two));
    EXPECT_TRUE(h.consoleHas("WARNING: cannot load two.wav: has a second format chunk"));
}

}  // namespace
