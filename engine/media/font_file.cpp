#include "engine/media/font_file.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/base/files.h"

namespace eng {

namespace {

std::uint64_t be(std::string_view b, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

bool isFontVersion(std::string_view tag) {
    return tag == std::string_view("\0\1\0\0", 4) || tag == "OTTO" || tag == "true" || tag == "typ1";
}

constexpr const char* kCutShort = "is cut short: a part of the font lies past the end of the file";

// One font's offset table at `at`: its version, its number of tables, then a record of 16 bytes
// per table giving where the table lies.
std::string directoryRefusal(std::string_view b, std::uint64_t at) {
    if (at + 12 > b.size()) return kCutShort;
    const std::uint64_t tables = be(b, at + 4, 2);
    if (at + 12 + tables * 16 > b.size()) return kCutShort;
    for (std::uint64_t t = 0; t < tables; ++t) {
        const std::size_t record = static_cast<std::size_t>(at + 12 + t * 16);
        if (be(b, record + 8, 4) + be(b, record + 12, 4) > b.size()) return kCutShort;
    }
    return {};
}

}  // namespace

std::string fontDirectoryRefusal(std::string_view b) {
    if (b.size() < 4) return {};
    const std::string_view tag = b.substr(0, 4);
    if (isFontVersion(tag)) return directoryRefusal(b, 0);
    if (tag != "ttcf") return {};
    // A collection: its version, its number of fonts, and where each font's offset table lies.
    if (b.size() < 12) return kCutShort;
    const std::uint64_t fonts = be(b, 8, 4);
    if (12 + fonts * 4 > b.size()) return kCutShort;
    for (std::uint64_t f = 0; f < fonts; ++f) {
        std::string refusal = directoryRefusal(b, be(b, static_cast<std::size_t>(12 + f * 4), 4));
        if (!refusal.empty()) return refusal;
    }
    return {};
}

std::string fontBoxRefusal(std::string_view b) {
    if (b.size() < 4) return {};
    std::uint64_t at = 0;
    if (b.substr(0, 4) == "ttcf") {
        if (b.size() < 16) return {};
        at = be(b, 12, 4);
    } else if (!isFontVersion(b.substr(0, 4))) {
        return {};
    }
    if (at + 12 > b.size()) return {};
    const std::uint64_t tables = be(b, static_cast<std::size_t>(at + 4), 2);
    for (std::uint64_t t = 0; t < tables && at + 12 + (t + 1) * 16 <= b.size(); ++t) {
        const std::size_t record = static_cast<std::size_t>(at + 12 + t * 16);
        if (b.substr(record, 4) != "head") continue;
        const std::uint64_t head = be(b, record + 8, 4);
        // unitsPerEm 18 bytes in, then, from 36, the box: xMin, yMin, xMax, yMax.
        if (be(b, record + 12, 4) < 44 || head + 44 > b.size()) return {};
        const std::uint64_t em = be(b, static_cast<std::size_t>(head + 18), 2);
        if (em == 0) return {};
        std::int64_t reach = 0;
        for (int k = 0; k < 4; ++k)
            reach = std::max<std::int64_t>(reach, std::abs(static_cast<std::int16_t>(be(b, static_cast<std::size_t>(head + 36 + 2 * k), 2))));
        if (reach <= static_cast<std::int64_t>(kMaxGlyphReachPerEm * em)) return {};
        return "declares glyphs reaching " + std::to_string(reach) + " units from their origin, more than " +
               std::to_string(kMaxGlyphReachPerEm) + " times its em of " + std::to_string(em);
    }
    return {};
}

std::string textRefusal(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    // Measured as the rendering lays it out, to the same picture size, without drawing a pixel.
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return {};
    if (std::uint64_t(std::max(w, 0)) * std::uint64_t(std::max(h, 0)) <= kMaxTextPixels) return {};
    return "would be drawn " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than a text may take (" +
           std::to_string(kMaxTextPixels) + " pixels)";
}

std::shared_ptr<const FontFile> FontFile::read(const std::string& path, std::string* why) {
    FileRead file = readRegularFile(path, kMaxFontFileBytes);
    if (file.status != FileRead::Status::Ok) {
        *why = refusalReason(file);
        return nullptr;
    }
    return fromBytes(path, std::move(file.bytes), why);
}

namespace {

// How far from its origin the furthest of the glyphs the game's texts are drawn with reaches,
// in pixels: ASCII, the Latin letters beside it, and the glyph drawn for a letter the font lacks
// (U+FFFF is no letter: every font lacks it).
int glyphReach(TTF_Font* font) {
    int reach = 0;
    const auto measure = [&](Uint32 c) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, c, &minX, &maxX, &minY, &maxY, &advance) != 0) return;
        for (int v : {minX, maxX, minY, maxY}) reach = std::max(reach, std::abs(v));
    };
    for (Uint32 c = 0x20; c < 0x7f; ++c) measure(c);
    for (Uint32 c = 0xa0; c < 0x180; ++c) measure(c);
    measure(0xffff);
    return reach;
}

}  // namespace

std::shared_ptr<const FontFile> FontFile::fromBytes(const std::string& path, std::string bytes, std::string* why) {
    if (bytes.empty()) {
        *why = "is empty";
        return nullptr;
    }
    if (std::string refusal = fontDirectoryRefusal(bytes); !refusal.empty()) {
        *why = std::move(refusal);
        return nullptr;
    }
    std::shared_ptr<FontFile> font(new FontFile());
    font->path_ = path;
    font->bytes_ = std::move(bytes);
    // Whether any face opens at all: a picture or a text under a font's name opens at no size.
    constexpr int kProbeSize = 16;
    TTF_Font* probe = font->open(kProbeSize);
    if (!probe) {
        *why = std::string("cannot be opened as a font: ") + TTF_GetError();
        return nullptr;
    }
    const int line = TTF_FontHeight(probe);
    const int reach = line > kMaxLinePerSize * kProbeSize ? 0 : glyphReach(probe);
    TTF_CloseFont(probe);
    const auto size = [&] { return " at a size of " + std::to_string(kProbeSize) + ", more than "; };
    if (line > kMaxLinePerSize * kProbeSize) {
        *why = "draws a line of " + std::to_string(line) + " pixels" + size() + std::to_string(kMaxLinePerSize) + " times the size";
        return nullptr;
    }
    if (std::string refusal = fontBoxRefusal(font->bytes_); !refusal.empty()) {
        *why = std::move(refusal);
        return nullptr;
    }
    if (reach > kMaxGlyphReachPerEm * kProbeSize) {
        *why = "draws glyphs reaching " + std::to_string(reach) + " pixels from their origin" + size() +
               std::to_string(kMaxGlyphReachPerEm) + " times the size";
        return nullptr;
    }
    return font;
}

TTF_Font* FontFile::open(int pixelSize) const {
    // Within the cap, so its size fits the int SDL takes.
    return TTF_OpenFontRW(SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size())), 1, pixelSize);
}

}  // namespace eng
