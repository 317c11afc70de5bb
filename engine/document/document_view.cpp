#include "engine/document/document_view.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/font_lookup.h"

namespace eng {

namespace {

// Text is measured with fonts this many times larger than a content unit, so that widths are
// nearly free of hinting and the layout does not depend on the scale it is drawn at.
constexpr double kMeasureScale = 8;

std::optional<std::string> readFile(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return fail(path + " is a folder, not a document");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open " + path + ": " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return fail("cannot read " + path);
    return text.str();
}

SDL_Color toSdl(const Color& c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

int toPx(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

DocumentView::DocumentView(Rect rect, const DocumentStyle& style) : rect_(rect), style_(style) {}

DocumentView::~DocumentView() {
    dropTextures();
    closeFonts(measureFonts_);
    closeFonts(renderFonts_);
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
    view->faces_[3] = !boldItalic.empty() ? Face{boldItalic, 0}
                      : !italic.empty()   ? Face{italic, TTF_STYLE_BOLD}
                      : !bold.empty()     ? Face{bold, TTF_STYLE_ITALIC}
                                          : Face{regular, TTF_STYLE_BOLD | TTF_STYLE_ITALIC};
    return view;
}

std::unique_ptr<DocumentView> DocumentView::open(const std::string& path, Rect rect, const DocumentStyle& style,
                                                 std::string* error) {
    auto view = empty(rect, style, error);
    if (view && !view->load(path, error)) return nullptr;
    return view;
}

bool DocumentView::load(const std::string& path, std::string* error) {
    std::optional<std::string> html = readFile(path, error);
    if (!html) return false;
    blocks_ = parseHtmlBlocks(*html);
    path_ = path;
    scrollY_ = 0;
    dragging_ = false;  // a drag in progress would jump to the old offset
    relayout();
    return true;
}

void DocumentView::setVisible(bool v) {
    visible_ = v;
    if (!v) {
        dragging_ = false;
        takenTouches_.clear();
    }
}

double DocumentView::contentHeight() const { return layout_.height + 2 * style_.padding; }

double DocumentView::maxScroll() const { return std::max(0.0, contentHeight() - rect_.h); }

bool DocumentView::onTouch(const TouchEvent& e) {
    if (!visible_) return false;
    auto taken = std::find(takenTouches_.begin(), takenTouches_.end(), e.id);
    if (e.phase == TouchPhase::Began) {
        if (!rect_.contains(e.x, e.y)) return false;
        if (taken == takenTouches_.end()) takenTouches_.push_back(e.id);
        // The latest touch drives the scroll; earlier ones stay taken but stop scrolling.
        dragging_ = true;
        dragId_ = e.id;
        dragStartY_ = e.y;
        dragStartScroll_ = scrollY_;
        return true;
    }
    if (taken == takenTouches_.end()) return false;
    if (dragging_ && dragId_ == e.id) scrollY_ = std::clamp(dragStartScroll_ - (e.y - dragStartY_), 0.0, maxScroll());
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) {
        takenTouches_.erase(taken);
        if (dragId_ == e.id) dragging_ = false;
    }
    return true;
}

void DocumentView::dragBy(double dy) { scrollY_ = std::clamp(scrollY_ - dy, 0.0, maxScroll()); }

TTF_Font* DocumentView::font(FontMap& fonts, int px, const RunStyle& style, bool underline) {
    px = std::max(px, 1);
    const Face& face = faces_[(style.italic ? 2 : 0) + (style.bold ? 1 : 0)];
    const FontKey key{px, style.bold, style.italic, underline};
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(face.path.c_str(), px);
    if (f) {
        int flags = face.synthStyle;
        if (underline) flags |= TTF_STYLE_UNDERLINE;
        TTF_SetFontStyle(f, flags);
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    } else {
        SDL_Log("document view: cannot open font: %s", TTF_GetError());
    }
    fonts[key] = f;
    return f;
}

double DocumentView::measureWidth(const std::string& text, const RunStyle& style) {
    TTF_Font* f = font(measureFonts_, toPx(style.size * kMeasureScale), style, false);
    int w = 0, h = 0;
    if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w / kMeasureScale;
}

double DocumentView::measureLineHeight(const RunStyle& style) {
    TTF_Font* f = font(measureFonts_, toPx(style.size * kMeasureScale), style, false);
    return f ? TTF_FontLineSkip(f) / kMeasureScale : style.size * 1.2;
}

void DocumentView::relayout() {
    TextMeasurer m;
    m.width = [this](const std::string& t, const RunStyle& s) { return measureWidth(t, s); };
    m.lineHeight = [this](const RunStyle& s) { return measureLineHeight(s); };
    layout_ = layoutDocument(blocks_, std::max(0.0, rect_.w - 2 * style_.padding), style_.baseSize, m);
    ++revision_;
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
    for (auto& line : textures_) line = {};
}

void DocumentView::buildLine(SDL_Renderer* r, double scale, size_t index) {
    LineTextures& lt = textures_[index];
    lt.built = true;
    for (const PlacedRun& run : layout_.lines[index].runs) {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        TTF_Font* f = font(renderFonts_, toPx(run.style.size * scale), run.style, run.style.link);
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
        lt.runs.push_back(tex);
        lt.widths.push_back(w);
        lt.heights.push_back(h);
    }
}

void DocumentView::render(SDL_Renderer* r, const ScreenView& view) {
    const double scale = view.scale;
    if (!visible_ || !r || scale <= 0) return;
    if (r != textureRenderer_ || scale != textureScale_) {
        dropTextures();
        if (scale != textureScale_) closeFonts(renderFonts_);
        textureRenderer_ = r;
        textureScale_ = scale;
    }

    const SDL_bool hadClip = SDL_RenderIsClipEnabled(r);
    SDL_Rect oldClip{0, 0, 0, 0};
    SDL_RenderGetClipRect(r, &oldClip);
    auto px = [&](double x) { return toPx(x * scale + view.offX); };
    auto py = [&](double y) { return toPx(y * scale + view.offY); };
    SDL_Rect clip{px(rect_.x), py(rect_.y), 0, 0};
    clip.w = px(rect_.right()) - clip.x;
    clip.h = py(rect_.bottom()) - clip.y;
    if (hadClip && !SDL_IntersectRect(&clip, &oldClip, &clip)) return;
    if (clip.w <= 0 || clip.h <= 0) return;
    SDL_RenderSetClipRect(r, &clip);

    const double left = rect_.x + style_.padding;
    const double top = rect_.y + style_.padding - scrollY_;
    for (size_t i = 0; i < layout_.lines.size(); ++i) {
        const LaidLine& line = layout_.lines[i];
        if (top + line.y + line.height <= rect_.y) continue;
        if (top + line.y >= rect_.bottom()) break;
        if (!textures_[i].built) buildLine(r, scale, i);
        const LineTextures& lt = textures_[i];
        const int y = py(top + line.y);
        for (size_t k = 0; k < line.runs.size(); ++k) {
            if (!lt.runs[k]) continue;
            SDL_Rect dst{px(left + line.runs[k].x), y, lt.widths[k], lt.heights[k]};
            SDL_RenderCopy(r, lt.runs[k], nullptr, &dst);
        }
    }

    SDL_RenderSetClipRect(r, hadClip ? &oldClip : nullptr);
}

}  // namespace eng
