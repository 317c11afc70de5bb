// Sound and font files of the install that are well formed and pass a first look, yet decode to
// far more than they seem: a WAV whose decoder reads another format chunk than the one weighed,
// a font whose glyphs come out sixty times the size asked. Run through the real binary under a
// cap on its address space, each run ends by itself in seconds with one line, and plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/records.h"
#include "app_support.h"
#include "engine/base/files.h"
#include "engine/media/font_file.h"
#include "support/game.h"
#include "support/media_fixtures.h"

namespace fs = std::filesystem;

namespace {

// As the machine the faults were found on capped it, below the cap every run of the binary has.
#if defined(__SANITIZE_ADDRESS__) || TARNVIK_HAS_ASAN
// The sanitizer's shadow memory alone takes terabytes of address space.
constexpr bool kCapped = false;
#else
constexpr bool kCapped = true;
#endif

struct GameRun {
    apptest::BinaryRun run;
    bool shotTaken = false;
};

// The game on the built resources with `file` put in place of the one at `name`, to the first
// level and out; in a window (SDL's dummy drivers: the real mixer) or headless.
GameRun withFile(const std::string& name, const std::string& file, bool window) {
    eng::TempDir data, res, shots;
    apptest::linkResources(res.path());
    fs::remove(res.path() / name);
    res.write(name, file);
    data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    const fs::path shot = shots.path() / "level.png";
    const std::string cap = kCapped ? "ulimit -v 3000000; " : "";
    GameRun r;
    r.run = apptest::runBinary(data.path(), "wait 1000\nscene gra_1\nwait 3000\nshot " + shot.string() + "\nquit\n",
                               "--res-dir \"" + res.path().string() + "\"" + (window ? " --window 640x360" : ""),
                               cap + "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", !window);
    r.shotTaken = fs::exists(shot);
    return r;
}

void endsWithItsLine(const GameRun& r, const std::string& line) {
    // 137: killed by the run's clock; above 128 otherwise, ended by a signal.
    EXPECT_NE(137, r.run.rc) << "it never ended";
    EXPECT_LT(r.run.rc, 128) << "it ended on a signal\n" << r.run.out.substr(0, 3000);
    EXPECT_EQ(0, r.run.rc) << r.run.out.substr(0, 3000);
    EXPECT_LT(r.run.seconds, 20);
    EXPECT_EQ(std::vector<std::string>{line}, apptest::linesWith(r.run.out, "WARNING: cannot ")) << r.run.out;
    EXPECT_TRUE(r.shotTaken) << "it never drew the level\n" << r.run.out.substr(0, 3000);
}

// 8 MB of samples: 47 seconds of CD stereo by the second format chunk, seventy minutes of one
// channel at 1000 Hz by the first, which the mixer reads: 740 MB once mixed.
TEST(HostileMedia, ASoundWithASecondFormatChunkNeverReachesTheMixer) {
    const GameRun r = withFile("zasoby/szum.wav", mediatest::waveOfTwoFormats(1000, 1, 8u << 20), true);
    ASSERT_EQ(std::string::npos, r.run.out.find("no sound device")) << "the mixer must be open for this test";
    endsWithItsLine(r, "WARNING: cannot load zasoby/szum.wav: has a second format chunk");
}

// Before, its first texts took 24 GB in 77 seconds (under the cap: bad_alloc, and an abort).
TEST(HostileMedia, AFontWhoseGlyphsComeOutHugeFallsBackToTheSystemFont) {
    if (!kCapped) GTEST_SKIP() << "a sanitizer build cannot run under a cap on its address space, which this run needs";
    const std::string font = mediatest::fontWithEm(eng::readRegularFile(fs::path(TARNVIK_RES_DIR) / "Bungee-Regular.ttf", eng::kMaxFontFileBytes).bytes, 16);
    ASSERT_FALSE(font.empty());
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "in a window" : "headless");
        endsWithItsLine(withFile("Bungee-Regular.ttf", font, window),
                        "WARNING: cannot load Bungee-Regular.ttf: draws a line of 1320 pixels at a size of 16, more than 8 times the size; "
                        "using the system font");
    }
}

}  // namespace
