// The pictures, sounds and font of the resource folder are files from outside like any other: a
// broken install or a hostile hand may put a pipe, a folder, a device, a cut or an empty file, or
// a small one that declares a huge picture or sound in their place. Run through the real binary,
// each such run ends by itself, says once what it could not load, and plays on as it does when
// the file is missing: the same frame, pixel for pixel.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/records.h"
#include "engine/media/picture_store.h"
#include "app_support.h"
#include "engine/base/files.h"
#include "engine/media/font_file.h"
#include "engine/media/picture_file.h"
#include "engine/media/sound_file.h"
#include "support/game.h"
#include "support/media_fixtures.h"
#include "support/png_writer.h"

namespace fs = std::filesystem;

namespace {

std::string builtFile(const std::string& name) { return eng::readRegularFile(fs::path(TARNVIK_RES_DIR) / name, 16u << 20).bytes; }

using Place = std::function<void(const fs::path& at, const std::string& name)>;

void write(const fs::path& at, const std::string& bytes) { std::ofstream(at, std::ios::binary) << bytes; }

const Place kFifo = [](const fs::path& at, const std::string&) { ASSERT_EQ(0, ::mkfifo(at.c_str(), 0644)); };
const Place kFolder = [](const fs::path& at, const std::string&) { fs::create_directory(at); };
const Place kZero = [](const fs::path& at, const std::string&) { fs::create_symlink("/dev/zero", at); };
const Place kEmpty = [](const fs::path& at, const std::string&) { write(at, ""); };
Place bytes(std::string b) {
    return [b](const fs::path& at, const std::string&) { write(at, b); };
}
// The first `keep` bytes of the shipped file (or its first half, for 0).
Place cut(std::size_t keep) {
    return [keep](const fs::path& at, const std::string& name) {
        const std::string whole = builtFile(name);
        write(at, whole.substr(0, keep ? keep : whole.size() / 2));
    };
}
// A file one byte over the cap, of no blocks on disk.
Place overCap(std::size_t cap) {
    return [cap](const fs::path& at, const std::string&) {
        write(at, "");
        fs::resize_file(at, cap + 1);
    };
}

struct Form {
    const char* what;
    Place place;
    std::string why;  // the start of what follows the file's name in its line
};

struct Kind {
    const char* what;
    std::vector<std::string> files;  // every file replaced (a picture's variants), one of which is read
    std::string after;               // what follows the reason, for the font
};

const std::string kLevelScript = "wait 1000\nscene gra_1\nwait 3000\n";

// How the binary is run: what it plays before its screenshot, its options and what goes before
// its command (a tighter address-space limit, say).
struct Run {
    std::string script = kLevelScript;
    std::string options;
    std::string prefix;
};

// The run with the files missing, then with each form in their place: the same frame, and one
// line for the file read.
void refusedAsMissing(const Kind& kind, const std::vector<Form>& forms, const Run& how = {}) {
    std::string missingShot;
    std::vector<Form> all{{"missing", nullptr, "does not exist"}};
    all.insert(all.end(), forms.begin(), forms.end());
    for (const Form& form : all) {
        SCOPED_TRACE(std::string(kind.what) + ": " + form.what);
        eng::TempDir shots, data, res;
        apptest::linkResources(res.path());
        for (const std::string& f : kind.files) {
            fs::remove(res.path() / f);
            if (form.place) form.place(res.path() / f, f);
        }
        data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
        const fs::path shot = shots.path() / "level.png";
        const apptest::BinaryRun run = apptest::runBinary(data.path(), how.script + "shot " + shot.string() + "\nquit\n",
                                                          "--res-dir \"" + res.path().string() + "\" " + how.options, how.prefix);
        // 137: killed by the timeout, so the game hung; any other code but 0 a crash or an abort.
        EXPECT_EQ(0, run.rc);
        const std::vector<std::string> lines = apptest::linesWith(run.out, "WARNING: cannot load ");
        EXPECT_EQ(1u, lines.size()) << run.out.substr(0, 3000);
        if (lines.size() == 1) {
            bool named = false;
            for (const std::string& f : kind.files) {
                const std::string head = "WARNING: cannot load " + f + ": " + form.why;
                named = named || (lines[0].rfind(head, 0) == 0 && lines[0].ends_with(kind.after));
            }
            EXPECT_TRUE(named) << lines[0];
        }
        if (!fs::exists(shot)) {
            ADD_FAILURE() << "the run never reached the level\n" << run.out.substr(0, 3000);
            continue;
        }
        const std::string frame = shots.read("level.png");
        if (missingShot.empty()) missingShot = frame;
        else EXPECT_TRUE(frame == missingShot) << "played as with the file missing";
    }
}

// The forms the file reader refuses unread, then `rest`.
std::vector<Form> notRegularThen(std::vector<Form> rest) {
    std::vector<Form> all{{"a named pipe", kFifo, "is not a regular file"},
                          {"a folder", kFolder, "is not a regular file"},
                          {"a link to /dev/zero", kZero, "is not a regular file"}};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

std::vector<std::string> variants(const std::string& stem, const std::string& ext) {
    return {stem + ext, stem + "@2x" + ext, stem + "@4x" + ext};
}

TEST(HostileInstall, ATilePictureInAnyFormIsLeftOutAsAMissingOneIs) {
    refusedAsMissing({"a tile picture", variants("zasoby/rura_1_i", ".png"), ""},
                     notRegularThen({
                         {"no bytes", kEmpty, "is not a PNG or JPEG picture"},
                         {"cut after its header", cut(300), "cannot be decoded: "},
                         {"over the size cap", overCap(eng::kMaxPictureFileBytes), "is larger than 16777216 bytes"},
                         {"a PNG declaring 30000 pixels a side", bytes(mediatest::pngDeclaring(30000, 30000)),
                          "declares 30000x30000 pixels, more than a picture may decode to"},
                         {"a greyscale PNG declaring 40000 a side", bytes(mediatest::pngDeclaring(40000, 40000, 0)),
                          "declares 40000x40000 pixels"},
                     }));
}

TEST(HostileInstall, ALevelBackgroundOrMaskThatDeclaresTooMuchIsLeftOut) {
    refusedAsMissing({"the level's background", variants("zasoby/tlo_gra_1", ".jpg"), ""},
                     {
                         {"a JPEG declaring 30000 pixels a side", bytes(mediatest::jpegDeclaring(30000, 30000)),
                          "declares 30000x30000 pixels"},
                         {"a JPEG of a frame header and nothing else", bytes(mediatest::jpegDeclaring(640, 512)), "cannot be decoded: "},
                         {"a named pipe", kFifo, "is not a regular file"},
                     });
    // The move counter's mask is read on the frame loop, not by a loader.
    refusedAsMissing({"the move counter's mask", {"zasoby/maska.png"}, ""},
                     {
                         {"a named pipe", kFifo, "is not a regular file"},
                         {"a PNG declaring 30000 pixels a side", bytes(mediatest::pngDeclaring(30000, 30000)),
                          "declares 30000x30000 pixels"},
                     });
}

TEST(HostileInstall, TheStartScreensNoiseInAnyFormIsSilentAsAMissingOneIs) {
    refusedAsMissing({"the start screen's noise", {"zasoby/szum.wav"}, ""},
                     notRegularThen({
                         {"no bytes", kEmpty, "is not a WAV sound"},
                         {"cut in its samples", cut(300), "is cut short: it holds 256 of the "},
                         {"over the size cap", overCap(eng::kMaxSoundFileBytes), "is larger than 16777216 bytes"},
                         {"a WAV of one sample a second", bytes(mediatest::waveDeclaring(1, 3000, 2)),
                          "declares 1 Hz, 16-bit, 2 channels: 505 MB once mixed"},
                     }));
}

TEST(HostileInstall, AFontInAnyFormThatOpensAsNoFontFallsBackAsAMissingOneDoes) {
    refusedAsMissing({"the game's font", {"Bungee-Regular.ttf"}, "; using the system font"},
                     notRegularThen({
                         {"no bytes", kEmpty, "is empty"},
                         {"cut at half", cut(0), "is cut short"},
                         {"over the size cap", overCap(eng::kMaxFontFileBytes), "is larger than 33554432 bytes"},
                         {"a picture", bytes(mediatest::pngDeclaring(4, 4)), "cannot be opened as a font: "},
                     }));
}

TEST(HostileInstall, AJpegOfEndlessScansIsLeftOutBeforeItIsDecoded) {
    // A scan of 4096 x 4096 pixels in 39 bytes: the decoder took 21 s for 10,000 of them.
    refusedAsMissing({"the level's background", variants("zasoby/tlo_gra_1", ".jpg"), ""},
                     {{"a progressive JPEG that repeats its last scan 100,000 times", bytes(mediatest::progressiveJpeg(4096, 4096, 100000)),
                       "holds more than 48 scans"}});
}

// The start screen's background carrying compressed texts of 7 MB each, a few kilobytes apiece in
// the file: libpng inflated and kept them all (2 GB for 300 of them), and SDL_image's libpng the
// same for a palette file (4 GB). Refused before any decoder sees them.
TEST(HostileInstall, APngOfTextChunksThatInflateToGigabytesIsLeftOutUndecoded) {
    std::string texts;
    const std::string text = mediatest::zTxtChunk("Comment", 7u << 20);
    for (int i = 0; i < 40; ++i) texts += text;
    const std::string why = "holds more than 1 MB of text and other chunks beside its pixels once inflated";
    const std::string palette = mediatest::pngOf(640, 512, {PNG_COLOR_TYPE_PALETTE, 8, false, false, 6},
                                                 [](std::uint32_t x, std::uint32_t y, int) { return (x / 8 + y / 8) & 0xffu; });
    refusedAsMissing({"the start screen's background", variants("zasoby/scena1", ".png"), ""},
                     {{"the shipped file with 40 texts", bytes(mediatest::pngWithChunks(builtFile("zasoby/scena1@4x.png"), texts)), why},
                      {"a palette file with 40 texts", bytes(mediatest::pngWithChunks(palette, texts)), why}},
                     {"wait 2000\n", "", ""});
}

// A level's background cut at half was drawn with its lower half grey and no line; a progressive
// JPEG of a few hundred bytes declaring 8192 x 8192 held 602 MB headless (951 in a window) for
// the coefficients its decoder keeps, which nothing counted.
TEST(HostileInstall, AJpegCutShortOrWhoseCoefficientsPassTheBudgetIsLeftOut) {
    refusedAsMissing({"the level's background", variants("zasoby/tlo_gra_1", ".jpg"), ""},
                     {{"cut at half", cut(0), "is cut short: Premature end of JPEG file"},
                      {"a progressive JPEG of 8192 pixels a side in 521 bytes", bytes(mediatest::progressiveJpegDeclaring(8192, 8192)),
                       "decoding it would take the pictures held at once past 1024 MB"}});
}

// A picture of 8192 x 8192 opaque pixels: 211 KB of PNG that decodes to 192 MB of RGB, 256 MB
// once premultiplied.
void writeHugePng(const fs::path& at) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8192, 8192, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(nullptr, s) << SDL_GetError();
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0x30, 0x60, 0x90));
    const int saved = IMG_SavePNG(s, at.c_str());
    SDL_FreeSurface(s);
    ASSERT_EQ(0, saved) << IMG_GetError();
}

Place linkTo(const fs::path& target) {
    return [target](const fs::path& at, const std::string&) { fs::create_symlink(target, at); };
}

// The start screen's background as a huge picture whose decode runs out of memory: an 8192 x 8192
// PNG of the layout the game's files have, read a row at a time into the game's pixels (the first
// allocation of 128 MB or more); and one of 16 bits a channel, which SDL_image decodes, in its own
// decode (the first), or in the game's copy of its pixels (the second). The build before aborted
// with std::bad_alloc. Then a level's background, a JPEG, in its decoder.
TEST(HostileInstall, APictureWhoseDecodeRunsOutOfMemoryIsLeftOutAsAMissingOneIs) {
    if (TARNVIK_HAS_ASAN) GTEST_SKIP() << "AddressSanitizer's allocator is not the C library's, which the test's shim stands in for";
    eng::TempDir pictures;
    writeHugePng(pictures.path() / "huge.png");
    write(pictures.path() / "huge16.png",
          mediatest::pngOf(8192, 8192, {PNG_COLOR_TYPE_RGB, 16, false, false, 1}, [](std::uint32_t, std::uint32_t, int c) { return 0x3000u + 0x3000u * c; }));
    const struct {
        const char* what;
        const char* file;
        int skip;  // large allocations that succeed before the first that fails
        const char* why;
    } failures[] = {{"an 8192x8192 PNG, in the game's pixels", "huge.png", 0, "ran out of memory while it was decoded"},
                    {"one of 16 bits a channel, in SDL's decode", "huge16.png", 0, "cannot be decoded"},
                    {"one of 16 bits a channel, in the game's copy", "huge16.png", 1, "ran out of memory while it was decoded"}};
    for (const char* window : {"1920x1080", "3840x2160"})
        for (const auto& f : failures) {
            SCOPED_TRACE(std::string(window) + ", " + f.what);
            const std::string prefix = "LD_PRELOAD='" TARNVIK_ALLOC_SHIM "' TARNVIK_ALLOC_FAIL=128:" + std::to_string(f.skip);
            refusedAsMissing({"the start screen's background", variants("zasoby/scena1", ".png"), ""},
                             {{f.what, linkTo(pictures.path() / f.file), f.why}},
                             {"wait 2000\n", std::string("--window ") + window, prefix});
        }
    // A progressive JPEG holds every coefficient of its picture until its last scan is read: 128 MB
    // at 8192 x 8192, the JPEG decoder's own allocation, which it reports as an error of its own.
    const std::string progressive = mediatest::progressiveJpeg(8192, 8192, 9);
    for (const char* window : {"1920x1080", "3840x2160"}) {
        SCOPED_TRACE(window);
        refusedAsMissing({"the level's background", variants("zasoby/tlo_gra_1", ".jpg"), ""},
                         {{"a progressive JPEG of 8192 pixels a side", bytes(progressive), "ran out of memory while it was decoded"}},
                         {kLevelScript, std::string("--window ") + window, "LD_PRELOAD='" TARNVIK_ALLOC_SHIM "' TARNVIK_ALLOC_FAIL=128:0"});
    }
}

// Nine of the start screen's pictures, each 8192 x 8192: the build before held 1.9 GB at once
// for them (3.2 GB at 3840x2160). The pictures held stay within their budget, those past it
// refused with their line.
TEST(HostileInstall, HugePicturesTakeNoMoreThanThePicturesBudget) {
    eng::TempDir pictures, data, res;
    writeHugePng(pictures.path() / "huge.png");
    apptest::linkResources(res.path());
    const std::vector<std::string> names = {"scena1",   "tlo_rury",      "UI_tab_tarnvik",     "menu_rura",          "menu_rura_j",
                                            "UI_ikona_info", "UI_ikona_sklep", "UI_ikona_dzwiek_wl", "UI_ikona_dzwiek_wyl"};
    for (const std::string& n : names)
        for (const std::string& f : variants("zasoby/" + n, ".png")) {
            fs::remove(res.path() / f);
            fs::create_symlink(pictures.path() / "huge.png", res.path() / f);
        }
    data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    // The screenshot waits for every picture.
    const apptest::BinaryRun run = apptest::runBinary(data.path(), "wait 2000\nshot " + (pictures.path() / "start.png").string() + "\nquit\n",
                                                      "--res-dir \"" + res.path().string() + "\"");
    EXPECT_EQ(0, run.rc) << run.out.substr(0, 3000);
    const auto refused = apptest::linesWith(run.out, "decoding it would take the pictures held at once past " +
                                                         std::to_string(eng::PictureStore::kHeldBytesCap >> 20) + " MB");
    EXPECT_GE(refused.size(), 4u) << run.out.substr(0, 3000);
    // Eight of them are on the screen at once (one sound icon of the two).
    EXPECT_LE(refused.size(), 7u) << "those within the budget are drawn";
    if (!TARNVIK_HAS_ASAN) {
        // The largest child this test has run; the game with none of these takes about 120 MB.
        rusage use{};
        getrusage(RUSAGE_CHILDREN, &use);
        EXPECT_LT(use.ru_maxrss / 1024, long(eng::PictureStore::kHeldBytesCap >> 20) + 300) << "MB at the most";
    }
}

TEST(HostileInstall, AVariantThatCannotBeLookedAtIsSaidOnceAndTheSmallerOneDrawn) {
    // At 1920x1080 the level draws its background's "@4x" file; with that one gone, the "@2x".
    std::string missingShot;
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "a link to itself" : "missing");
        eng::TempDir shots, data, res;
        apptest::linkResources(res.path());
        const fs::path at = res.path() / "zasoby/tlo_gra_1@4x.jpg";
        fs::remove(at);
        if (loop) fs::create_symlink(at.filename(), at);
        data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
        const fs::path shot = shots.path() / "level.png";
        const apptest::BinaryRun run =
            apptest::runBinary(data.path(), kLevelScript + "shot " + shot.string() + "\nquit\n", "--res-dir \"" + res.path().string() + "\"");
        EXPECT_EQ(0, run.rc);
        const auto lines = apptest::linesWith(run.out, "WARNING: cannot load ");
        if (loop) {
            EXPECT_EQ(std::vector<std::string>{"WARNING: cannot load zasoby/tlo_gra_1@4x.jpg: cannot be looked at: Too many levels of "
                                               "symbolic links; drawing zasoby/tlo_gra_1@2x.jpg instead"},
                      lines);
        } else {
            EXPECT_TRUE(lines.empty()) << lines[0];
        }
        ASSERT_TRUE(fs::exists(shot)) << run.out.substr(0, 3000);
        if (missingShot.empty()) missingShot = shots.read("level.png");
        else EXPECT_TRUE(shots.read("level.png") == missingShot) << "drawn as with the file missing";
    }
}

}  // namespace
