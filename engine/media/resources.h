#pragma once
// Where resources live and how they are found: image variants by pixel density, fonts, masks.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/types.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class FontFile;

class Resources {
public:
    Resources();
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    void setRoot(const std::filesystem::path& root);
    const std::filesystem::path& root() const { return root_; }
    // The full path of a resource named relative to the root.
    std::filesystem::path path(const std::string& name) const { return root_ / name; }
    // The one spelling of a resource's name, as its file is found under the root: no "." steps
    // or doubled separators, a ".." step folded into the folder before it ("zasoby/./a.png" and
    // "zasoby/b/../a.png" are "zasoby/a.png"). Empty, with the reason in `why`, for a name that
    // leaves the root (absolute, or climbing above it), names no file (empty, or ending in a
    // separator), holds a NUL byte (which would end the path the system is given early) or is
    // longer than kMaxNameBytes.
    static std::string normalName(const std::string& name, std::string* why = nullptr);
    static constexpr std::size_t kMaxNameBytes = 1024;

    // Pixels per content unit decide which image variant is drawn: "@4x" from 2.1, "@2x" from 1.1.
    void setPixelsPerUnit(double ppu);
    // From how many pixels per unit the "@2x" and "@4x" files are drawn.
    void setVariantThresholds(double x2, double x4);
    double pixelsPerUnit() const { return ppu_; }
    // The variant's name for a base name at the current density, falling back step by step to the
    // base file when a variant does not exist. Looked up on disk once per name; every spelling of
    // one file (normalName) gives the same variant's name, so that it is decoded once.
    const std::string& variantName(const std::string& base);
    static std::string withSuffix(const std::string& base, const std::string& suffix);

    // The clip window of a mask image, read once per file; nothing when it cannot be read.
    std::optional<Mask> maskInfo(const std::string& name);

    // Fonts: a file under the root, or kSystemFont. A file that is missing, refused by the file
    // reader, opens as no font or draws far larger than asked falls back to the system font, said
    // once on the console.
    std::string fontPath(const std::string& font);
    TTF_Font* font(const std::string& font, int pixelSize);
    // A font file at a full path, read once for the run (the document views' faces too); null,
    // with the reason in `why`, when it is refused. Fonts opened from it read its bytes: whoever
    // opens one holds the file as long.
    std::shared_ptr<const FontFile> fontFile(const std::string& path, std::string* why = nullptr);
    // Size of a one-line text in content units.
    Point measureText(const std::string& font, double size, const std::string& text);

    void clear();

private:
    std::filesystem::path root_;
    double ppu_ = 1;
    double variant2x_ = 1.1, variant4x_ = 2.1;
    struct Impl;
    Impl* impl_;
};

Resources& resources();

}  // namespace eng
