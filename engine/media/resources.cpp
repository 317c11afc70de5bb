/*
 * Finds which file stands for a resource name and caches what is read from it: picture variants,
 * mask outlines and fonts. A picture name is normalised, then matched to a denser variant when the
 * current density calls for one; masks skip that step. A font name becomes a path, the path
 * becomes bytes read once, and each pixel size is opened from those bytes. Failures are cached
 * like successes, so a bad file is tried and reported once, not at each use. The caches take no
 * lock, so calls must not overlap.
 */
#include "engine/media/resources.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/base/console.h"
#include "engine/media/font_file.h"
#include "engine/media/font_lookup.h"
#include "engine/media/picture_file.h"

namespace eng {

struct Resources::Impl {
    // An empty value records a file that could not be loaded.
    std::map<std::string, std::optional<Mask>> masks;  // by full path
    std::map<std::string, std::string> variants;      // base name to the variant drawn
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    // Each font file read once, by path; every size is opened from its bytes, which stay while
    // the fonts do. A file that is refused keeps its reason.
    struct FontEntry {
        // Null when the file was refused.
        std::shared_ptr<const FontFile> file;
        std::string why;
    };
    std::map<std::string, FontEntry> fontFiles;
    // Requested font name to the path used for it, which is the system font's after a fallback.
    std::map<std::string, std::string> fontPaths;
    // Paths already warned about, shared by variants, masks and fonts; clear() leaves it alone, so
    // a reload does not repeat a warning.
    std::set<std::string> warned;
};

// A refused file is cached too, with a null pointer and its reason, so later calls report the same
// reason without reading again until clear().
std::shared_ptr<const FontFile> Resources::fontFile(const std::string& path, std::string* why) {
    auto it = impl_->fontFiles.find(path);
    if (it == impl_->fontFiles.end()) {
        Impl::FontEntry e;
        e.file = FontFile::read(path, &e.why);
        it = impl_->fontFiles.emplace(path, std::move(e)).first;
    }
    if (why) *why = it->second.why;
    return it->second.file;
}

Resources::Resources() : impl_(new Impl) {}

Resources::~Resources() {
    clear();
    delete impl_;
}

void Resources::clear() {
    impl_->masks.clear();
    impl_->variants.clear();
    // Once SDL_ttf has been shut down its fonts may no longer be closed, which can be the case
    // when the static instance is destroyed at exit.
    if (TTF_WasInit())
        for (auto& [k, f] : impl_->fonts)
            if (f) TTF_CloseFont(f);
    impl_->fonts.clear();
    // Only after the fonts are closed, since they read from these bytes.
    impl_->fontFiles.clear();
}

Resources& resources() {
    static Resources r;
    return r;
}

std::string Resources::withSuffix(const std::string& base, const std::string& suffix) {
    auto dot = base.rfind('.');
    auto slash = base.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return base + suffix;
    return base.substr(0, dot) + suffix + base.substr(dot);
}

void Resources::setRoot(const std::filesystem::path& root) {
    root_ = root;
    // The cached choices came from looking under the old root. Masks can stay, being keyed by full
    // path.
    impl_->variants.clear();
}

void Resources::setPixelsPerUnit(double ppu) {
    // Setting the same density again keeps the cache, so no file is looked up anew.
    if (ppu != ppu_) impl_->variants.clear();
    ppu_ = ppu;
}

void Resources::setVariantThresholds(double x2, double x4) {
    variant2x_ = x2;
    variant4x_ = x4;
    impl_->variants.clear();
}

// Works on the text of the name alone, without touching the disk. "a/../b.png" becomes "b.png",
// while "a/../../b.png" becomes "../b.png" and is refused. A refusal returns an empty string.
std::string Resources::normalName(const std::string& name, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return std::string();
    };
    if (name.empty()) return refuse("is empty");
    if (name.size() > kMaxNameBytes) return refuse("is too long for a resource's name");
    if (name.find('\0') != std::string::npos) return refuse("holds a NUL byte");
    const std::filesystem::path p = std::filesystem::path(name).lexically_normal();
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return refuse("lies outside the resource folder");
    if (!p.empty() && *p.begin() == "..") return refuse("lies outside the resource folder");
    if (p.empty() || !p.has_filename() || p == ".") return refuse("names no file");
    return p.generic_string();
}

// The reference points into the cache: it survives later lookups but not clear() or a change of
// root, density or thresholds.
const std::string& Resources::variantName(const std::string& base) {
    auto it = impl_->variants.find(base);
    if (it != impl_->variants.end()) return it->second;
    // Every spelling of one file is looked up, and named to the picture store, as the one.
    if (const std::string normal = normalName(base); !normal.empty() && normal != base)
        return impl_->variants.emplace(base, variantName(normal)).first->second;
    // A variant that is there but cannot even be looked at (a link loop, a folder it may not
    // enter) is passed over for the next smaller one, said once.
    std::vector<std::pair<std::string, std::string>> unseen;  // the variant, and why
    auto there = [&](const std::string& variant) {
        std::error_code ec;
        if (std::filesystem::exists(path(variant), ec)) return true;
        // A file that is merely missing sets no error, so only real lookup failures are collected.
        if (ec) unseen.emplace_back(variant, ec.message());
        return false;
    };
    std::string name = base;
    // With thresholds of 1.5 and 2.5, a density of 3 tries "@4x", then "@2x", then keeps the base
    // name; a density of 2 starts at "@2x".
    if (ppu_ >= variant4x_ && there(withSuffix(base, "@4x"))) name = withSuffix(base, "@4x");
    else if (ppu_ >= variant2x_ && there(withSuffix(base, "@2x"))) name = withSuffix(base, "@2x");
    for (const auto& [variant, why] : unseen)
        if (impl_->warned.insert(path(variant).string()).second)
            print("WARNING: cannot load " + variant + ": cannot be looked at: " + why + "; drawing " + name + " instead");
    return impl_->variants.emplace(base, std::move(name)).first->second;
}

std::optional<Mask> Resources::maskInfo(const std::string& name) {
    std::string full = path(name).string();
    auto known = impl_->masks.find(full);
    if (known != impl_->masks.end()) return known->second;
    // Entered before loading, so each failing return below leaves an empty result behind.
    std::optional<Mask>& out = impl_->masks[full];
    // Always the base file: its pixels are the mask's content units.
    std::string why;
    SDL_Surface* raw = loadPicture(full, &why);
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) {
        if (!s) why = std::string("cannot be converted: ") + SDL_GetError();
        SDL_FreeSurface(raw);
    }
    if (!s) {
        if (impl_->warned.insert(full).second) print("WARNING: cannot load " + name + ": " + why);
        return out;
    }
    Mask m;
    m.file = name;
    m.width = s->w;
    m.height = s->h;
    // Starts as an inside-out box; x1 stays at -1 if no pixel is bright enough.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // The pitch counts bytes and may exceed the row's width, hence the step through a byte
        // pointer.
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            uint8_t r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            // Brightness weighted by alpha: opaque grey 200 counts, but at alpha 128 it comes to
            // about 100 and does not.
            double lum = (0.299 * r + 0.587 * g + 0.114 * b) * a / 255.0;
            if (lum > 127) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    SDL_UnlockSurface(s);
    if (x1 < 0) {
        m.window = {0, 0, 0, 0};
    } else {
        // Measured from the picture's centre, both edge pixels included: in a mask 100 wide, lit
        // columns 20 to 59 give x = -30 and width 40.
        m.window = {x0 - s->w / 2.0, y0 - s->h / 2.0, double(x1 - x0 + 1), double(y1 - y0 + 1)};
    }
    SDL_FreeSurface(s);
    out = m;
    return out;
}

std::string Resources::fontPath(const std::string& font) {
    auto it = impl_->fontPaths.find(font);
    if (it != impl_->fontPaths.end()) return it->second;
    std::string p;
    if (font != kSystemFont && (TTF_WasInit() || TTF_Init() == 0)) {
        // One that is there but cannot be opened falls back as a missing one does: its texts
        // would otherwise vanish without a word.
        std::string candidate = path(font).string();
        std::string why;
        if (fontFile(candidate, &why)) p = std::move(candidate);
        else print("WARNING: cannot load " + font + ": " + why + "; using the system font");
    }
    if (p.empty()) p = systemFontPath(false);
    // Caching the outcome also keeps the warning above to once per font name.
    impl_->fontPaths[font] = p;
    return p;
}

// The font stays owned by the cache: callers must not close it, and it is gone after clear().
TTF_Font* Resources::font(const std::string& fontName, int pixelSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    pixelSize = std::max(1, pixelSize);
    std::string p = fontPath(fontName);
    // Keyed by path, not name, so names that fall back to the system font share one opened font
    // per size.
    auto key = std::make_pair(p, pixelSize);
    auto it = impl_->fonts.find(key);
    if (it != impl_->fonts.end()) return it->second;
    TTF_Font* f = nullptr;
    if (!p.empty()) {
        std::string why;
        if (auto file = fontFile(p, &why)) f = file->open(pixelSize);
        // The system's font, which nothing falls back from.
        else if (impl_->warned.insert(p).second) print("WARNING: cannot load " + p + ": " + why);
    }
    impl_->fonts[key] = f;
    return f;
}

Point Resources::measureText(const std::string& fontName, double size, const std::string& text) {
    // Measured at the size it is drawn, so that bounds match the pixels on screen.
    int px = static_cast<int>(std::lround(size * ppu_));
    TTF_Font* f = font(fontName, px);
    // Without a font, a rough estimate of 0.6 of the size per byte: five bytes at size 10 give 30
    // by 10.
    if (!f) return {size * 0.6 * static_cast<double>(text.size()), size};
    int w = 0, h = 0;
    if (text.empty()) {
        h = TTF_FontHeight(f);
    } else if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) {
        return {0, size};
    }
    // Back from pixels to units: at density 2, size 12 is measured at 24 pixels, and a width of
    // 100 pixels returns 50.
    double scale = static_cast<double>(px) > 0 ? 1.0 / ppu_ : 1.0;
    return {w * scale, h * scale};
}

}  // namespace eng
