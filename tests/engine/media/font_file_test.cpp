// A font is read whole through the file reader and opened from memory; one cut short opens as a
// font whose every glyph is blank, so its table directory is checked against the bytes there, and
// one whose glyphs come out many times the size asked is refused before any text is drawn in it.
#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/base/files.h"
#include "engine/media/font_file.h"
#include "../engine_fixture.h"
#include "support/media_fixtures.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

const std::string kFont = std::string(TARNVIK_RES_DIR) + "/Bungee-Regular.ttf";
constexpr const char* kCutShort = "is cut short: a part of the font lies past the end of the file";

std::string fontBytes() { return readRegularFile(kFont, kMaxFontFileBytes).bytes; }

std::uint32_t be32(const std::string& b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint8_t(b[at + 3]);
}

void setBe32(std::string& b, std::size_t at, std::uint32_t v) {
    std::string s;
    mediatest::putBe(s, v, 4);
    b.replace(at, 4, s);
}

int tables(const std::string& font) { return (std::uint8_t(font[4]) << 8) | std::uint8_t(font[5]); }

// The font as the one member of a collection: a collection header before it, and every table
// found that much further on.
std::string collectionOf(std::string font, std::uint32_t fonts = 1) {
    // Its tag, version, number of fonts and the offset of the one font.
    constexpr std::uint32_t kHeader = 16;
    for (int t = 0; t < tables(font); ++t) setBe32(font, 12 + 16 * t + 8, be32(font, 12 + 16 * t + 8) + kHeader);
    std::string header = "ttcf";
    mediatest::putBe(header, 0x00010000, 4);
    mediatest::putBe(header, fonts, 4);
    mediatest::putBe(header, kHeader, 4);
    return header + font;
}

TEST(FontDirectory, EveryTableMustLieWithinTheFile) {
    const std::string font = fontBytes();
    ASSERT_GT(font.size(), 100000u);
    ASSERT_GT(tables(font), 5);
    // The first table put at the far end of the offsets: its end, 32 bits past its start, wraps
    // back into the file when reckoned in 32 bits.
    std::string wrapping = font;
    setBe32(wrapping, 12 + 8, 0xfffffff0u);
    setBe32(wrapping, 12 + 12, 0x20u);
    std::string openType = font;
    openType.replace(0, 4, "OTTO");
    const std::string png = mediatest::pngDeclaring(4, 4);
    const struct {
        const char* what;
        std::string bytes;
        std::string refusal;
    } cases[] = {
        {"the whole font", font, ""},
        {"the same directory under the OpenType tag", openType, ""},
        {"cut at half its length", font.substr(0, font.size() / 2), kCutShort},
        {"cut in its last table", font.substr(0, font.size() - 3), kCutShort},
        {"cut after its directory, before its tables", font.substr(0, 12 + 16 * tables(font) + 10), kCutShort},
        {"cut inside its directory", font.substr(0, 100), kCutShort},
        {"a table past the end of the 32-bit offsets", wrapping, kCutShort},
        {"a collection of the font", collectionOf(font), ""},
        {"a collection cut short", collectionOf(font).substr(0, font.size() / 2), kCutShort},
        {"a collection claiming more fonts than it has room for", collectionOf(font, 0x7fffffffu), kCutShort},
        {"a picture, left to the font engine", png, ""},
        {"three bytes", font.substr(0, 3), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.refusal, fontDirectoryRefusal(c.bytes));
    }
}

class FontFileTest : public EngineTest {};

// Whatever lies at a font's name, the read returns at once with a reason, and a file read is one
// a face opens from.
TEST_F(FontFileTest, OnlyAWholeFontIsTaken) {
    TempDir d;
    const std::string font = fontBytes();
    d.write("whole.ttf", font);
    d.write("empty.ttf", "");
    d.write("half.ttf", font.substr(0, font.size() / 2));
    d.write("picture.ttf", mediatest::pngDeclaring(4, 4));
    // Well-formed, with glyphs drawn at 62, 8 and 4 times the size asked.
    d.write("em16.ttf", mediatest::fontWithEm(font, 16));
    d.write("em125.ttf", mediatest::fontWithEm(font, 125));
    d.write("em250.ttf", mediatest::fontWithEm(font, 250));
    // Its em and line as they were, every outline drawn 4, 5, 8 or 16 times larger (its glyphs
    // reach 1.94 ems): by the box its head table declares, or by the glyphs themselves where the
    // table gives the box they had before; alone or in a collection.
    d.write("outlines4.ttf", mediatest::fontScaled(font, 4, true));
    d.write("outlines5.ttf", mediatest::fontScaled(font, 5, true));
    d.write("outlines16.ttf", mediatest::fontScaled(font, 16, true));
    d.write("outlines16.ttc", collectionOf(mediatest::fontScaled(font, 16, true)));
    d.write("glyphs16.ttf", mediatest::fontScaled(font, 16, false));
    d.write("glyphs8.ttf", mediatest::fontScaled(font, 8, false));
    // Only the glyph drawn for a letter the font lacks: every letter the game draws is there.
    d.write("missing16.ttf", mediatest::fontScaled(font, 16, false, 0));
    ASSERT_EQ(0, ::mkfifo((d.path() / "pipe.ttf").c_str(), 0644));
    fs::create_directory(d.path() / "folder.ttf");
    fs::create_symlink("/dev/zero", d.path() / "zero.ttf");
    d.write("huge.ttf", "");
    fs::resize_file(d.path() / "huge.ttf", kMaxFontFileBytes + 1);
    const struct {
        const char* file;
        std::string why;  // the start of it; empty: the font is taken
    } cases[] = {
        {"whole.ttf", ""},
        {"empty.ttf", "is empty"},
        {"half.ttf", kCutShort},
        {"picture.ttf", "cannot be opened as a font: "},
        {"em16.ttf", "draws a line of 1320 pixels at a size of 16, more than 8 times the size"},
        {"em125.ttf", "draws a line of 169 pixels"},
        {"em250.ttf", ""},
        {"outlines4.ttf", ""},
        {"outlines5.ttf", "declares glyphs reaching 9720 units from their origin, more than 8 times its em of 1000"},
        {"outlines16.ttf", "declares glyphs reaching 16383 units"},
        {"outlines16.ttc", "declares glyphs reaching 16383 units"},
        {"glyphs16.ttf", "draws glyphs reaching 284 pixels from their origin at a size of 16, more than 8 times the size"},
        {"glyphs8.ttf", "draws glyphs reaching "},
        {"missing16.ttf", "draws glyphs reaching "},
        {"pipe.ttf", "is not a regular file"},
        {"folder.ttf", "is not a regular file"},
        {"zero.ttf", "is not a regular file"},
        {"huge.ttf", "is larger than 33554432 bytes"},
        {"none.ttf", "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string why;
        auto file = FontFile::read((d.path() / c.file).string(), &why);
        EXPECT_EQ(c.why.empty(), file != nullptr);
        EXPECT_EQ(c.why, why.substr(0, c.why.size()));
        if (!file) continue;
        TTF_Font* f = file->open(24);
        EXPECT_NE(nullptr, f);
        if (f) TTF_CloseFont(f);
    }
}

}  // namespace
