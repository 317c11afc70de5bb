#pragma once
// A font file read whole, as any file from outside is read, and opened at any size from its bytes.
//
// Each size opened from the file itself would read its glyphs with a seek and a read apiece, in
// the frame that first measures a text at that size; and a pipe or a device at the font's name
// would block or fill memory. So the file is read once through the regular-file reader and every
// size is opened from memory. A font that opens but is cut short draws every glyph blank, so the
// table directory of a TrueType or OpenType file is checked against the bytes that are there.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace eng {

// The install's font is some 100 KB; the system's, which texts fall back to, may be far larger.
inline constexpr std::size_t kMaxFontFileBytes = 32u << 20;
// A font's line is a little over its size (the install's is 1.4 times it, the system's 1.2). A
// well-formed font whose glyphs are drawn at many times the size asked (its em declared a few
// units wide) would render every text into a picture of gigabytes, so one whose line passes this
// many times its size is refused.
inline constexpr int kMaxLinePerSize = 8;

// A glyph of a font may reach this many times the font's em (its size) from its origin, in any
// direction: by their boxes, the glyphs of Debian's DejaVu fonts reach 3.6 ems at most, those of
// the install's 1.9. A font whose outlines are drawn many times larger than its em and line declare
// fills the screen with each glyph, and every text's picture with gigabytes.
inline constexpr int kMaxGlyphReachPerEm = 8;

// Why the bytes of a TrueType or OpenType file (or a collection of them) cannot be a whole font:
// they are too short for their table directory, or a table lies past their end. Empty when the
// directory is sound, and for other formats, which are left to the font engine to judge.
std::string fontDirectoryRefusal(std::string_view bytes);

// Why the glyphs of the font (the first of a collection) are too large for its em, by the box its
// `head` table declares around every glyph; empty when they are not, or when the bytes have no
// such table (left to the font engine, and to the glyphs' own measure). The directory must be
// sound (fontDirectoryRefusal).
std::string fontBoxRefusal(std::string_view bytes);

// What the picture of one rendered text may hold, in pixels: 16 million, 64 MB. The largest text
// the game draws on a 4K screen, the pause panel's title, holds some two million (2519 x 792).
inline constexpr std::uint64_t kMaxTextPixels = 16u << 20;

// Why `text` is not rendered in `font`: its picture would hold more than kMaxTextPixels. Empty
// when it may be (a text that cannot even be measured is left to the renderer to refuse).
std::string textRefusal(TTF_Font* font, const std::string& text);

class FontFile {
public:
    // The file at `path`, once a face opens from it with a line of a sound height and glyphs
    // within kMaxGlyphReachPerEm of their origin (those of the texts the game draws: ASCII and
    // the Latin letters beside it); null, with the reason in `why`, when it is refused, cut
    // short, no font at all or drawn far too large.
    static std::shared_ptr<const FontFile> read(const std::string& path, std::string* why);
    // The same for the bytes of a file read already.
    static std::shared_ptr<const FontFile> fromBytes(const std::string& path, std::string bytes, std::string* why);

    // The face at `pixelSize` (null when it cannot be opened). Every font opened from the file
    // reads its bytes: close them before the last holder of the file lets go of it.
    TTF_Font* open(int pixelSize) const;
    const std::string& path() const { return path_; }

private:
    FontFile() = default;
    std::string path_, bytes_;
};

}  // namespace eng
