// The pictures, sounds and font of the resource folder are files from outside like any other: a
// broken install or a hostile hand may put a pipe, a folder, a device, a cut or an empty file, or
// a small one that declares a huge picture or sound in their place. Run through the real binary,
// each such run ends by itself, says once what it could not load, and plays on as it does when
// the file is missing: the same frame, pixel for pixel.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/records.h"
#include "app_support.h"
#include "engine/base/files.h"
#include "engine/media/font_file.h"
#include "engine/media/picture_file.h"
#include "engine/media/sound_file.h"
#include "support/game.h"
#include "support/media_fixtures.h"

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

// The run with the files missing, then with each form in their place: the same frame, and one
// line for the file read.
void refusedAsMissing(const Kind& kind, const std::vector<Form>& forms) {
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
        const apptest::BinaryRun run = apptest::runBinary(data.path(), kLevelScript + "shot " + shot.string() + "\nquit\n",
                                                          "--res-dir \"" + res.path().string() + "\"");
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

}  // namespace
