// Sound and font files of the install that are well formed and pass a first look, yet decode to
// far more than they seem: a WAV whose decoder reads another format chunk than the one weighed,
// sounds that each take megabytes once mixed, a font whose glyphs come out many times the size
// asked; and a game that runs out of memory or threads as it makes its sounds. Run through the
// real binary under a cap on its address space, each run ends by itself in seconds with its
// lines, and plays on.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/records.h"
#include "app_support.h"
#include "engine/base/files.h"
#include "engine/media/font_file.h"
#include "engine/media/sound_file.h"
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

const std::vector<std::string> kSounds = {"zasoby/szum.wav",          "zasoby/dzwiek_przycisk_1.wav",       "zasoby/dzwiek_przycisk_2.wav",
                                          "zasoby/dzwiek_przycisk_rura_dotyk.wav", "zasoby/dzwiek_zawor_2.wav",  "zasoby/para.wav",
                                          "zasoby/obrot_rura.wav",    "zasoby/dzwiek_bum.wav",              "zasoby/dzwiek_wyciek_petla.wav",
                                          "zasoby/dzwiek_poziom_ukonczony.wav"};

// The game on the built resources with `file` put in place of those at `names`, to the first
// level and out; in a window (SDL's dummy drivers: the real mixer) or headless. `environment`
// goes before the command (a library preloaded).
GameRun withFiles(const std::vector<std::string>& names, const std::string& file, bool window, const std::string& environment = "") {
    eng::TempDir data, res, shots;
    apptest::linkResources(res.path());
    for (const std::string& name : names) {
        fs::remove(res.path() / name);
        if (name == names.front()) res.write(name, file);
        else fs::create_symlink(res.path() / names.front(), res.path() / name);
    }
    data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    const fs::path shot = shots.path() / "level.png";
    const std::string cap = kCapped ? "ulimit -v 3000000; " : "";
    GameRun r;
    r.run = apptest::runBinary(data.path(), "wait 1000\nscene gra_1\nwait 3000\nshot " + shot.string() + "\nquit\n",
                               "--res-dir \"" + res.path().string() + "\"" + (window ? " --window 640x360" : ""),
                               cap + "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + environment, !window);
    r.shotTaken = fs::exists(shot);
    return r;
}

GameRun withFile(const std::string& name, const std::string& file, bool window) { return withFiles({name}, file, window); }

// The most memory any run of this test has held, in MB.
long peakMb() {
    rusage use{};
    getrusage(RUSAGE_CHILDREN, &use);
    return use.ru_maxrss / 1024;
}

// The run ended by itself, played to the level and said what it could not do in `lines`.
void endsWithItsLines(const GameRun& r, const std::vector<std::string>& lines) {
    // 137: killed by the run's clock; above 128 otherwise, ended by a signal.
    EXPECT_NE(137, r.run.rc) << "it never ended";
    EXPECT_LT(r.run.rc, 128) << "it ended on a signal\n" << r.run.out.substr(0, 3000);
    EXPECT_EQ(0, r.run.rc) << r.run.out.substr(0, 3000);
    EXPECT_LT(r.run.seconds, 20);
    EXPECT_EQ(lines, apptest::linesWith(r.run.out, "WARNING: cannot ")) << r.run.out;
    EXPECT_TRUE(r.shotTaken) << "it never drew the level\n" << r.run.out.substr(0, 3000);
}

void endsWithItsLine(const GameRun& r, const std::string& line) { endsWithItsLines(r, {line}); }

// 8 MB of samples: 47 seconds of CD stereo by the second format chunk, seventy minutes of one
// channel at 1000 Hz by the first, which the mixer reads: 740 MB once mixed.
TEST(HostileMedia, ASoundWithASecondFormatChunkNeverReachesTheMixer) {
    const GameRun r = withFile("zasoby/szum.wav", mediatest::waveOfTwoFormats(1000, 1, 8u << 20), true);
    ASSERT_EQ(std::string::npos, r.run.out.find("no sound device")) << "the mixer must be open for this test";
    endsWithItsLine(r, "WARNING: cannot load zasoby/szum.wav: has a second format chunk");
}

// 16 MB of 8-bit samples at 192 kHz: 87 seconds, 15 MB once mixed. The mixer's own loader held
// each at 128 MB, the size of its widest step, and a level of them took 1.79 GB; at 2 MHz, 8 s,
// 1.5 GB. One such sound is held at its mixed size; every sound replaced at once, those past the
// budget of the sounds held are refused.
std::string slowWave(std::uint32_t rate) { return mediatest::waveDeclaring(rate, (16u << 20) - 44, 1, 8); }

TEST(HostileMedia, ASoundIsHeldAtWhatItTakesOnceMixed) {
    const GameRun shipped = withFiles({}, "", true);
    ASSERT_EQ(0, shipped.run.rc) << shipped.run.out.substr(0, 3000);
    ASSERT_EQ(std::string::npos, shipped.run.out.find("no sound device")) << "the mixer must be open for this test";
    const long before = peakMb();
    const GameRun r = withFile("zasoby/dzwiek_zawor_2.wav", slowWave(192000), true);
    endsWithItsLines(r, {});
    // Its file, its samples and the sound once mixed, at once, as it is decoded.
    if (!TARNVIK_HAS_ASAN) {
        EXPECT_LT(peakMb(), before + 16 + 16 + 15 + 16) << "MB at the most; the shipped files took " << before;
    }
}

TEST(HostileMedia, EverySoundReplacedTakesNoMoreThanTheBudgetOfSoundsHeld) {
    const GameRun shipped = withFiles({}, "", true);
    ASSERT_EQ(0, shipped.run.rc) << shipped.run.out.substr(0, 3000);
    const long before = peakMb();
    for (std::uint32_t rate : {192000u, 2000000u}) {
        SCOPED_TRACE(std::to_string(rate) + " Hz");
        const GameRun r = withFiles(kSounds, slowWave(rate), true);
        EXPECT_EQ(0, r.run.rc) << r.run.out.substr(0, 3000);
        EXPECT_TRUE(r.shotTaken) << r.run.out.substr(0, 3000);
        const auto refused = apptest::linesWith(r.run.out, "WARNING: cannot load ");
        for (const std::string& line : refused)
            EXPECT_TRUE(line.ends_with(": decoding it would take the sounds held at once past 128 MB")) << line;
        // At 192 kHz each takes 15 MB mixed and 47 MB as it is decoded: no more than eight fit,
        // and the level and the menus before it load ten. At 2 MHz each takes 1.5 MB.
        if (rate == 192000u) {
            EXPECT_FALSE(refused.empty()) << r.run.out.substr(0, 3000);
        } else {
            EXPECT_TRUE(refused.empty()) << refused[0];
        }
    }
    if (!TARNVIK_HAS_ASAN) {
        EXPECT_LT(peakMb(), before + long(eng::kMaxHeldSoundBytes >> 20) + 16) << "MB at the most; the shipped files took " << before;
    }
}

// The start screen's noise as the 192 kHz sound, with the first, second or third allocation of
// 12 MB or more failing: its file's bytes, the decoder's samples, the sound once mixed. The rest
// of the game at 640x360 takes none that large.
TEST(HostileMedia, ASoundThatRunsOutOfMemoryIsSilentAndTheGamePlaysOn) {
    if (TARNVIK_HAS_ASAN) GTEST_SKIP() << "AddressSanitizer's allocator is not the C library's, which the test's shim stands in for";
    for (int skip : {0, 1, 2}) {
        SCOPED_TRACE("the allocation failing: " + std::to_string(skip + 1));
        for (bool window : {false, true}) {
            SCOPED_TRACE(window ? "in a window" : "headless");
            endsWithItsLine(withFiles({"zasoby/szum.wav"}, slowWave(192000), window,
                                      "LD_PRELOAD='" TARNVIK_ALLOC_SHIM "' TARNVIK_ALLOC_FAIL=12:" + std::to_string(skip)),
                            skip == 0 ? "WARNING: cannot load zasoby/szum.wav: cannot be read: ran out of memory while it was read"
                                      : "WARNING: cannot load zasoby/szum.wav: ran out of memory while it was decoded");
        }
    }
}

// No thread can be started, from the first or later: the sound device's, the loaders', the
// drawing threads', the one that decodes sounds ahead. The build before ended on an uncaught
// std::system_error from the last. Every run ends by itself, plays to the level and says what
// it had to go without.
TEST(HostileMedia, AGameThatCannotStartItsThreadsPlaysOnWithout) {
    if (TARNVIK_HAS_ASAN) GTEST_SKIP() << "AddressSanitizer starts threads through its own interceptor, ahead of the test's shim";
    for (int skip : {0, 2, 6}) {
        SCOPED_TRACE("threads started: " + std::to_string(skip));
        const GameRun r = withFiles({}, "", true, "LD_PRELOAD='" TARNVIK_ALLOC_SHIM "' TARNVIK_THREAD_FAIL=" + std::to_string(skip));
        EXPECT_EQ(0, r.run.rc) << r.run.out.substr(0, 3000);
        EXPECT_LT(r.run.seconds, 20);
        EXPECT_TRUE(r.shotTaken) << r.run.out.substr(0, 3000);
        const auto lines = apptest::linesWith(r.run.out, "WARNING: ");
        EXPECT_FALSE(lines.empty());
        for (const std::string& line : lines)
            EXPECT_TRUE(line.find("Resource temporarily unavailable") != std::string::npos || line.find("Couldn't create audio thread") != std::string::npos)
                << line;
    }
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

// Every outline drawn sixteen times larger, the em, the line and the advances as they were: the
// build before drew every glyph over the screen, and a tour at 1920x1080 took 1.24 GB where the
// shipped font takes 160 MB. Refused by the box its head table declares, or, where the table
// still gives the box of the glyphs before, by the glyphs themselves.
TEST(HostileMedia, AFontWhoseOutlinesAreHugeFallsBackToTheSystemFont) {
    const std::string shipped = eng::readRegularFile(fs::path(TARNVIK_RES_DIR) / "Bungee-Regular.ttf", eng::kMaxFontFileBytes).bytes;
    const struct {
        bool box;
        const char* why;
    } cases[] = {{true, "declares glyphs reaching 16383 units from their origin, more than 8 times its em of 1000"},
                 {false, "draws glyphs reaching 284 pixels from their origin at a size of 16, more than 8 times the size"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box ? "its box scaled too" : "its box as it was");
        const std::string font = mediatest::fontScaled(shipped, 16, c.box);
        ASSERT_FALSE(font.empty());
        for (bool window : {false, true}) {
            SCOPED_TRACE(window ? "in a window" : "headless");
            endsWithItsLine(withFile("Bungee-Regular.ttf", font, window),
                            std::string("WARNING: cannot load Bungee-Regular.ttf: ") + c.why + "; using the system font");
        }
    }
}

}  // namespace
