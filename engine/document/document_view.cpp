/*
 * Turns an HTML file into laid-out text and paints it into a clipped, scrollable rectangle.
 * Loading hands parsed blocks to show, which resets the scroll and lays them out with the same
 * cached fonts that later rasterise the glyphs. Line textures are built only when render first
 * meets a line in sight, and are dropped on a new layout or a new renderer. Layout, fonts and
 * textures all belong to one scale, layoutScale_, so a draw at another scale rebuilds the three
 * together. Touches and drawing both go through placement, so a view that is not drawn takes no
 * new touch.
 */
#include "engine/document/document_view.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>

#include "engine/base/console.h"
#include "engine/base/files.h"
#include "engine/media/font_file.h"
#include "engine/media/font_lookup.h"
#include "engine/media/resources.h"

namespace eng {

namespace {

// What a refused document shows in its place.
constexpr const char* kUnavailable = "document unavailable";

// Clamps before scaling, since a channel outside 0..1 would wrap in the 8-bit cast. A channel of
// 0.75 gives 191.25, rounded to 191.
SDL_Color toSdl(const Color& c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

int toPx(double v) { return static_cast<int>(std::lround(v)); }

// Width and height are differences of edges already rounded, so two rectangles that share an edge
// leave neither gap nor overlap.
SDL_Rect toSdlRect(const raster::IRect& r) { return {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0}; }

}  // namespace

// A scale of zero or less becomes 1 because the measuring functions divide by layoutScale_; render
// keeps the rule by returning early on such a scale.
DocumentView::DocumentView(Rect rect, const DocumentStyle& style)
    : rect_(rect), style_(style), layoutScale_(style.pixelsPerUnit > 0 ? style.pixelsPerUnit : 1) {}

DocumentView::~DocumentView() {
    dropTextures();
    // Closed in the destructor's body, while the fontFiles_ member still holds the bytes these
    // fonts read.
    closeFonts(fonts_);
}

void DocumentView::closeFonts(FontMap& fonts) {
    for (auto& [key, f] : fonts)
        if (f) TTF_CloseFont(f);
    fonts.clear();
}

std::unique_ptr<DocumentView> DocumentView::empty(Rect rect, const DocumentStyle& style, std::string* error) {
    const std::string regular = systemFontPath(false);
    if (regular.empty()) {
        if (error) *error = "no system font found through fontconfig";
        return nullptr;
    }
    // fontconfig answers the nearest face, so a bold lookup that gives the regular file means
    // there is no bold face; the missing weight or slant is then synthesised.
    std::string bold = systemFontPath(true);
    if (bold == regular) bold.clear();
    const std::string italic = systemFontPath(false, true);
    std::string boldItalic = systemFontPath(true, true);
    if (boldItalic == italic) boldItalic.clear();

    std::unique_ptr<DocumentView> view(new DocumentView(rect, style));
    view->faces_[0] = {regular, 0};
    view->faces_[1] = bold.empty() ? Face{regular, TTF_STYLE_BOLD} : Face{bold, 0};
    view->faces_[2] = italic.empty() ? Face{regular, TTF_STYLE_ITALIC} : Face{italic, 0};
    // Falls back by how much must be synthesised: a real bold italic file, then the italic one
    // emboldened, then the bold one slanted, and last the regular one with both flags.
    view->faces_[3] = !boldItalic.empty() ? Face{boldItalic, 0}
                      : !italic.empty()   ? Face{italic, TTF_STYLE_BOLD}
                      : !bold.empty()     ? Face{bold, TTF_STYLE_ITALIC}
                                          : Face{regular, TTF_STYLE_BOLD | TTF_STYLE_ITALIC};
    return view;
}

std::unique_ptr<DocumentView> DocumentView::open(const std::string& path, Rect rect, const DocumentStyle& style,
                                                 std::string* error) {
    auto view = empty(rect, style, error);
    // A refused file also makes load return false, but leaves the notice showing, so the view is
    // kept. A missing file shows nothing, and unavailable() is still false on a new view, so the
    // result is null.
    if (view && !view->load(path, error) && !view->unavailable()) return nullptr;
    return view;
}

bool DocumentView::load(const std::string& path, std::string* error) {
    const FileRead file = readRegularFile(path);
    std::string why;
    if (file.status == FileRead::Status::Ok) {
        // Covers parsing and layout alike, as show lays the text out before it returns.
        try {
            show(parseHtmlBlocks(file.bytes), path, false);
            return true;
        } catch (const std::bad_alloc&) {
            // Refused as a file that cannot be read is; what it had taken goes first.
            std::vector<HtmlBlock>().swap(blocks_);
            why = "ran out of memory while it was laid out";
        }
    } else if (file.status == FileRead::Status::Missing) {
        // Returns before show is reached, so text, path and scroll offset all stay as they were.
        if (error) *error = "cannot open " + path + ": " + file.error;
        return false;
    } else {
        why = refusalReason(file);
    }
    // A pipe, a device or a huge file in a document's place: said so in the view and once on the
    // console, and the game goes on.
    HtmlBlock notice;
    notice.runs.emplace_back().text = kUnavailable;
    show({notice}, path, true);
    print("DOCUMENT VIEW: " + echoed(std::filesystem::path(path).filename().string()) + " " + why + "; " + kUnavailable);
    if (error) *error = path + " " + why;
    return false;
}

void DocumentView::show(std::vector<HtmlBlock> blocks, const std::string& path, bool unavailable) {
    blocks_ = std::move(blocks);
    path_ = path;
    unavailable_ = unavailable;
    // Zero is valid for content of any height, so no clamping is needed after the layout.
    scrollY_ = 0;
    dragging_ = false;  // a drag in progress would jump to the old offset
    relayout();
}

void DocumentView::follow(const std::shared_ptr<Object>& owner) {
    owner_ = owner;
    // Kept apart from the weak pointer, which can't tell an owner that has died from one never
    // set: the first hides the view, the second leaves it at its own rect. A null owner ends the
    // following.
    following_ = owner != nullptr;
}

std::optional<DocumentView::Placement> DocumentView::placement() const {
    if (!visible_) return std::nullopt;
    if (!following_) return Placement{};
    const auto owner = owner_.lock();
    if (!owner || owner->removed() || !owner->effectivelyVisible()) return std::nullopt;
    // Scenes move and scale their views, and never turn them.
    const Affine m = owner->contentTransform();
    return Placement{m.tx, m.ty, m.a, owner->effectiveAlpha()};
}

Rect DocumentView::placedRect() const {
    // Falls back to the unmoved rect when there is no placement, so callers that care whether the
    // view is drawn must ask placement() first. With an owner at x 100 and scale 0.5, a rect at x
    // 20 of width 200 lands at x 110 with width 100.
    const Placement p = placement().value_or(Placement{});
    return {rect_.x * p.scale + p.x, rect_.y * p.scale + p.y, rect_.w * p.scale, rect_.h * p.scale};
}

raster::IRect DocumentView::screenBox(const ScreenView& view) const {
    if (!placement()) return {};
    const Rect r = placedRect();
    auto px = [&](double x) { return toPx(x * view.scale + view.offX); };
    auto py = [&](double y) { return toPx(y * view.scale + view.offY); };
    return {px(r.x), py(r.y), px(r.right()), py(r.bottom())};
}

void DocumentView::setVisible(bool v) {
    visible_ = v;
    if (!v) {
        dragging_ = false;
        // A touch held while the view is hidden is forgotten: its later phases are no longer
        // claimed, even if the view is shown again before it ends.
        takenTouches_.clear();
    }
}

double DocumentView::contentHeight() const { return layout_.height + 2 * style_.padding; }

// Text 500 high with padding 10 makes 520; in a rect 300 high that scrolls by up to 220. Content
// that fits gives 0.
double DocumentView::maxScroll() const { return std::max(0.0, contentHeight() - rect_.h); }

bool DocumentView::onTouch(const TouchEvent& e) {
    if (!visible_) return false;
    auto taken = std::find(takenTouches_.begin(), takenTouches_.end(), e.id);
    if (e.phase == TouchPhase::Began) {
        if (!placement() || !placedRect().contains(e.x, e.y)) return false;
        // The push may invalidate `taken`, which is not used again on this path.
        if (taken == takenTouches_.end()) takenTouches_.push_back(e.id);
        // The latest touch drives the scroll; earlier ones stay taken but stop scrolling.
        dragging_ = true;
        dragId_ = e.id;
        dragStartY_ = e.y;
        dragStartScroll_ = scrollY_;
        return true;
    }
    if (taken == takenTouches_.end()) return false;
    // Computed from where the drag began, not from the last event, so rounding does not build up.
    // A start at y 200 with scroll 50, moved to y 170, gives 80.
    if (dragging_ && dragId_ == e.id) scrollY_ = std::clamp(dragStartScroll_ - (e.y - dragStartY_), 0.0, maxScroll());
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) {
        takenTouches_.erase(taken);
        // When the driving touch ends, an earlier one still held does not take over the scroll.
        if (dragId_ == e.id) dragging_ = false;
    }
    return true;
}

void DocumentView::dragBy(double dy) { scrollY_ = std::clamp(scrollY_ - dy, 0.0, maxScroll()); }

std::shared_ptr<const FontFile> DocumentView::fontFile(const std::string& path) {
    auto it = fontFiles_.find(path);
    if (it != fontFiles_.end()) return it->second;
    std::string why;
    auto file = resources().fontFile(path, &why);
    if (!file) print("WARNING: cannot load " + path + ": " + why);
    // A null result is stored too, so a refused file is neither asked for again nor warned about
    // twice.
    return fontFiles_[path] = std::move(file);
}

TTF_Font* DocumentView::font(FontMap& fonts, int px, const RunStyle& style, bool underline) {
    // A tiny text size can round to 0 pixels; 1 is the smallest size asked for.
    px = std::max(px, 1);
    const int index = (style.italic ? 2 : 0) + (style.bold ? 1 : 0);
    const FontKey key{px, style.bold, style.italic, underline};
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    // Taken by reference, so the replacement below lasts and other sizes of this style go straight
    // to the regular file.
    Face& face = faces_[index];
    auto file = fontFile(face.path);
    if (!file && face.path != faces_[0].path) {
        // A bold or slanted face that cannot be read is made from the regular one, as one the
        // system lacks is.
        face = {faces_[0].path, (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0)};
        file = fontFile(face.path);
    }
    TTF_Font* f = file ? file->open(px) : nullptr;
    if (f) {
        int flags = face.synthStyle;
        if (underline) flags |= TTF_STYLE_UNDERLINE;
        TTF_SetFontStyle(f, flags);
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    } else if (file) {
        SDL_Log("document view: cannot open font: %s", TTF_GetError());
    }
    // A failed open is cached as null, so it is logged once per key and callers must accept a null
    // font.
    fonts[key] = f;
    return f;
}

// Measured with the very fonts the text is drawn with, at the pixel size it is drawn at: a run
// then starts where the run before it ends on screen, and the space between two runs of
// different styles is as wide as one inside a run, at any scale.
double DocumentView::measureWidth(const std::string& text, const RunStyle& style) {
    TTF_Font* f = font(fonts_, toPx(style.size * layoutScale_), style, false);
    int w = 0, h = 0;
    // Empty text and a font that failed both measure as 0, matching buildLine, which draws nothing
    // for them.
    if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    // Back from pixels to content units: at scale 2, size 14 is measured at 28 pixels, and a width
    // of 90 pixels counts as 45 units.
    return w / layoutScale_;
}

double DocumentView::measureLineHeight(const RunStyle& style) {
    TTF_Font* f = font(fonts_, toPx(style.size * layoutScale_), style, false);
    // Without a font, lines still get a height, 16.8 for size 14, so the layout does not collapse.
    return f ? TTF_FontLineSkip(f) / layoutScale_ : style.size * 1.2;
}

void DocumentView::relayout() {
    TextMeasurer m;
    m.width = [this](const std::string& t, const RunStyle& s) { return measureWidth(t, s); };
    m.lineHeight = [this](const RunStyle& s) { return measureLineHeight(s); };
    // The width stops at 0 when the rect is narrower than its two paddings.
    layout_ = layoutDocument(blocks_, std::max(0.0, rect_.w - 2 * style_.padding), style_.baseSize, m);
    ++revision_;
    // Must come before the assign, which would discard the texture pointers without destroying
    // them.
    dropTextures();
    textures_.assign(layout_.lines.size(), {});
}

void DocumentView::releaseTextures() {
    dropTextures();
    textureRenderer_ = nullptr;
}

void DocumentView::dropTextures() {
    for (auto& line : textures_)
        for (SDL_Texture* t : line.runs)
            if (t) SDL_DestroyTexture(t);
    // Entries are cleared, not removed: render indexes them by line, and a cleared `built` makes
    // the line be built again.
    for (auto& line : textures_) line = {};
}

void DocumentView::buildLine(SDL_Renderer* r, double scale, size_t index) {
    LineTextures& lt = textures_[index];
    // Set before any work, so a line whose runs fail is not tried again on every frame.
    lt.built = true;
    for (const PlacedRun& run : layout_.lines[index].runs) {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        TTF_Font* f = font(fonts_, toPx(run.style.size * scale), run.style, run.style.link);
        if (f && !run.text.empty()) {
            const SDL_Color c = toSdl(run.style.link ? style_.link : style_.text);
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.text.c_str(), c)) {
                tex = SDL_CreateTextureFromSurface(r, s);
                w = s->w;
                h = s->h;
                SDL_FreeSurface(s);
                if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            }
        }
        // Pushed even when null, so that index k means the same run here and in the layout.
        lt.runs.push_back(tex);
        lt.widths.push_back(w);
        lt.heights.push_back(h);
    }
}

void DocumentView::render(SDL_Renderer* r, const ScreenView& view) {
    const double scale = view.scale;
    if (!visible_ || !r || scale <= 0) return;
    if (scale != layoutScale_) {
        // Drawn at another scale than laid out for (a screen of another size): laid out anew.
        layoutScale_ = scale;
        // Fonts are keyed by pixel size, so those of the old scale would otherwise pile up unused.
        closeFonts(fonts_);
        relayout();
        // Rounded font sizes can change the wrapping and so the height, which may leave the old
        // offset past the end.
        scrollY_ = std::min(scrollY_, maxScroll());
    }
    if (r != textureRenderer_) {
        // A texture works only with the renderer that made it.
        dropTextures();
        textureRenderer_ = r;
    }

    const std::optional<Placement> place = placement();
    if (!place) return;
    const SDL_Rect box = toSdlRect(screenBox(view));
    // Asked separately because SDL reports an empty rectangle when clipping is off, which would
    // otherwise look like a clip that hides everything.
    const SDL_bool hadClip = SDL_RenderIsClipEnabled(r);
    SDL_Rect oldClip{0, 0, 0, 0};
    SDL_RenderGetClipRect(r, &oldClip);
    SDL_Rect clip = box;
    if (hadClip && !SDL_IntersectRect(&clip, &oldClip, &clip)) return;
    if (clip.w <= 0 || clip.h <= 0) return;
    SDL_RenderSetClipRect(r, &clip);

    // Laid out in the view's own units, placed (and, while a scene zooms, scaled) by its owner.
    const double s = place->scale;
    auto px = [&](double x) { return toPx((x * s + place->x) * scale + view.offX); };
    auto py = [&](double y) { return toPx((y * s + place->y) * scale + view.offY); };
    const auto alpha = static_cast<Uint8>(std::lround(std::clamp(place->alpha, 0.0, 1.0) * 255));
    const double left = rect_.x + style_.padding;
    const double top = rect_.y + style_.padding - scrollY_;
    for (size_t i = 0; i < layout_.lines.size(); ++i) {
        const LaidLine& line = layout_.lines[i];
        // With the rect at y 100, padding 10 and scroll 50, top is 60; a line at 20 of height 17
        // ends at 97 and is skipped. The break below relies on lines being stored from top to
        // bottom.
        if (top + line.y + line.height <= rect_.y) continue;
        if (top + line.y >= rect_.bottom()) break;
        if (!textures_[i].built) buildLine(r, scale, i);
        const LineTextures& lt = textures_[i];
        const int y = py(top + line.y);
        for (size_t k = 0; k < line.runs.size(); ++k) {
            if (!lt.runs[k]) continue;
            SDL_Rect dst{px(left + line.runs[k].x), y, lt.widths[k], lt.heights[k]};
            // An owner's scale stretches the finished textures instead of rasterising again, so a
            // zoom does not cause a new layout on each frame.
            if (s != 1) {
                dst.w = toPx(lt.widths[k] * s);
                dst.h = toPx(lt.heights[k] * s);
            }
            SDL_SetTextureAlphaMod(lt.runs[k], alpha);
            SDL_RenderCopy(r, lt.runs[k], nullptr, &dst);
        }
    }

    // Passing null turns clipping off again; the early returns above leave before the clip is
    // changed, so they have nothing to restore.
    SDL_RenderSetClipRect(r, hadClip ? &oldClip : nullptr);
}

}  // namespace eng
