#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/document/document_view.h"
#include "engine/render_cache.h"
#include "engine/resources.h"
#include "engine/scroll_view.h"

namespace eng {

struct ClipRect {
    SDL_Rect r;
};

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr size_t kBrightCacheSize = 48;

// Texts keep their texture with the object; the token tells whether the renderer still lives.
struct TextCache : RenderCache {
    SDL_Texture* tex = nullptr;
    int pixelSize = 0;
    int w = 0, h = 0;
    std::weak_ptr<bool> alive;
    ~TextCache() override {
        if (tex && !alive.expired()) SDL_DestroyTexture(tex);
    }
};

std::shared_ptr<bool>& aliveToken() {
    static std::shared_ptr<bool> token;
    return token;
}

Uint8 u8(double v) { return static_cast<Uint8>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

SDL_Color sdlColor(Color c, double factor, double alpha) {
    return SDL_Color{u8(c.r * factor), u8(c.g * factor), u8(c.b * factor), u8(c.a * alpha)};
}

double exposureFactor(const Object& o) {
    auto fx = o.effect();
    return fx ? std::pow(2.0, fx->exposure) : 1.0;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* r) : r_(r) {
    aliveToken() = std::make_shared<bool>(true);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    aliveToken().reset();
    for (auto& [k, t] : textures_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [k, t] : bright_) SDL_DestroyTexture(t);
}

void Renderer::setView(double scale, double offX, double offY) {
    scale_ = scale;
    offX_ = offX;
    offY_ = offY;
    view_ = Affine{scale, 0, 0, scale, offX, offY};
    resources().setPixelsPerUnit(scale);
}

Renderer::Tex* Renderer::texture(const std::string& baseName) {
    std::string name = resources().variantName(baseName);
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second.tex ? &it->second : nullptr;
    Tex t;
    t.src = resources().surface(name);
    if (t.src) {
        t.tex = SDL_CreateTextureFromSurface(r_, t.src);
        if (t.tex) {
            SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
            t.w = t.src->w;
            t.h = t.src->h;
            textureBytes_ += static_cast<size_t>(t.w) * t.h * 4;
        }
    }
    auto& slot = textures_[name] = t;
    return slot.tex ? &slot : nullptr;
}

SDL_Texture* Renderer::brightened(Tex& t, const std::string& key, double factor) {
    for (auto it = bright_.begin(); it != bright_.end(); ++it) {
        if (it->first == key) {
            bright_.splice(bright_.begin(), bright_, it);
            return it->second;
        }
    }
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(t.src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) return t.tex;
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
        for (int x = 0; x < copy->w; ++x) {
            Uint32 p = row[x];
            auto ch = [&](int shift) { return std::min<Uint32>(255, static_cast<Uint32>(((p >> shift) & 0xff) * factor + 0.5)) << shift; };
            row[x] = (p & 0xff000000u) | ch(16) | ch(8) | ch(0);
        }
    }
    SDL_UnlockSurface(copy);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, copy);
    SDL_FreeSurface(copy);
    if (!tex) return t.tex;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    bright_.emplace_front(key, tex);
    if (bright_.size() > kBrightCacheSize) {
        SDL_DestroyTexture(bright_.back().second);
        bright_.pop_back();
    }
    return tex;
}

void Renderer::draw(const std::vector<Group*>& below, const std::vector<DocumentView*>& docs, const std::vector<Group*>& above) {
    SDL_SetRenderDrawColor(r_, u8(background_.r), u8(background_.g), u8(background_.b), 255);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_RenderClear(r_);
    clips_.clear();
    for (Group* g : below) drawObject(*g, view_, 1.0);
    SDL_RenderSetClipRect(r_, nullptr);
    for (DocumentView* d : docs)
        if (d && d->visible()) d->render(r_, scale_);
    SDL_RenderSetClipRect(r_, nullptr);
    clips_.clear();
    for (Group* g : above) drawObject(*g, view_, 1.0);
    SDL_RenderSetClipRect(r_, nullptr);
}

bool Renderer::pushClip(const Rect& local, const Affine& m) {
    Point p[4] = {m.apply(local.x, local.y), m.apply(local.right(), local.y), m.apply(local.x, local.bottom()), m.apply(local.right(), local.bottom())};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    SDL_Rect r{static_cast<int>(std::floor(x0 + 0.5)), static_cast<int>(std::floor(y0 + 0.5)), 0, 0};
    r.w = static_cast<int>(std::floor(x1 + 0.5)) - r.x;
    r.h = static_cast<int>(std::floor(y1 + 0.5)) - r.y;
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&clips_.back().r, &r, &out)) out = SDL_Rect{0, 0, 0, 0};
        r = out;
    }
    clips_.push_back({r});
    if (r.w <= 0 || r.h <= 0) return false;
    SDL_RenderSetClipRect(r_, &r);
    return true;
}

void Renderer::popClip() {
    clips_.pop_back();
    if (clips_.empty()) SDL_RenderSetClipRect(r_, nullptr);
    else SDL_RenderSetClipRect(r_, &clips_.back().r);
}

void Renderer::drawObject(Object& o, const Affine& parentM, double parentAlpha) {
    if (!o.isVisible || o.removed()) return;
    double alpha = parentAlpha * o.alpha;
    if (alpha <= 0.0005) return;
    Affine m = parentM * Affine::local(o.x, o.y, o.rotation, o.xScale, o.yScale);
    switch (o.kind()) {
        case Kind::Group:
        case Kind::ScrollView: {
            auto& g = static_cast<Group&>(o);
            int clipsPushed = 0;
            bool visible = true;
            if (const Mask* mk = g.mask()) {
                Rect w{mk->window.x + g.maskX, mk->window.y + g.maskY, mk->window.w, mk->window.h};
                visible = pushClip(w, m);
                ++clipsPushed;
            }
            if (visible && o.kind() == Kind::ScrollView) {
                auto& sv = static_cast<ScrollView&>(o);
                visible = pushClip(Rect{0, 0, sv.viewWidth, sv.viewHeight}, m);
                ++clipsPushed;
            }
            if (visible) {
                Point off = g.childOffset();
                Affine shift;
                shift.tx = off.x;
                shift.ty = off.y;
                Affine cm = m * shift;
                for (auto& ch : g.children()) drawObject(*ch, cm, alpha);
            }
            while (clipsPushed--) popClip();
            break;
        }
        case Kind::Image: drawImage(static_cast<Image&>(o), m, alpha); break;
        case Kind::Text: drawText(static_cast<Text&>(o), m, alpha); break;
        case Kind::Rect: drawRect(static_cast<RectShape&>(o), m, alpha); break;
        case Kind::Circle: drawCircle(static_cast<Circle&>(o), m, alpha); break;
    }
}

void Renderer::drawTexture(SDL_Texture* tex, const Rect& box, const Affine& m, double alpha, double factor, Color tint) {
    double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    double det = m.a * m.d - m.b * m.c;
    double angle = std::atan2(m.b, m.a) * 180.0 / kPi;
    Point c = m.apply(box.x + box.w / 2, box.y + box.h / 2);
    SDL_FRect dst{static_cast<float>(c.x - box.w * sx / 2), static_cast<float>(c.y - box.h * sy / 2), static_cast<float>(box.w * sx),
                  static_cast<float>(box.h * sy)};
    double f = std::min(factor, 1.0);
    SDL_SetTextureColorMod(tex, u8(tint.r * f), u8(tint.g * f), u8(tint.b * f));
    SDL_SetTextureAlphaMod(tex, u8(alpha * tint.a));
    SDL_RendererFlip flip = det < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    if (std::abs(angle) < 1e-9 && flip == SDL_FLIP_NONE) SDL_RenderCopyF(r_, tex, nullptr, &dst);
    else SDL_RenderCopyExF(r_, tex, nullptr, &dst, angle, nullptr, flip);
}

void Renderer::drawImage(Image& img, const Affine& m, double alpha) {
    Tex* t = texture(img.file());
    if (!t) return;
    double factor = exposureFactor(img);
    SDL_Texture* tex = t->tex;
    if (factor > 1.0 + 1e-6) {
        // Quantised so that an animated exposure reuses a handful of copies.
        double q = std::round(std::log2(factor) * 16.0) / 16.0;
        tex = brightened(*t, resources().variantName(img.file()) + "#" + std::to_string(q), std::pow(2.0, q));
        factor = 1.0;
    }
    drawTexture(tex, img.localBox(), m, alpha, factor, Color{1, 1, 1, 1});
}

void Renderer::drawText(Text& t, const Affine& m, double alpha) {
    if (t.text().empty()) return;
    int px = std::max(1, static_cast<int>(std::lround(t.fontSize() * scale_)));
    auto* cache = dynamic_cast<TextCache*>(t.renderCache());
    if (!cache || cache->pixelSize != px) {
        auto fresh = std::make_unique<TextCache>();
        fresh->pixelSize = px;
        fresh->alive = aliveToken();
        if (TTF_Font* f = resources().font(t.font(), px)) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, t.text().c_str(), SDL_Color{255, 255, 255, 255})) {
                fresh->tex = SDL_CreateTextureFromSurface(r_, s);
                fresh->w = s->w;
                fresh->h = s->h;
                SDL_FreeSurface(s);
                if (fresh->tex) {
                    SDL_SetTextureBlendMode(fresh->tex, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(fresh->tex, SDL_ScaleModeLinear);
                }
            }
        }
        cache = fresh.get();
        t.setRenderCache(std::move(fresh));
    }
    if (!cache->tex) return;
    double factor = exposureFactor(t);
    Color c = t.color;
    c.r = static_cast<float>(std::min(1.0, c.r * factor));
    c.g = static_cast<float>(std::min(1.0, c.g * factor));
    c.b = static_cast<float>(std::min(1.0, c.b * factor));
    drawTexture(cache->tex, t.localBox(), m, alpha, 1.0, c);
}

void Renderer::drawRect(RectShape& r, const Affine& m, double alpha) {
    Rect b = r.localBox();
    double factor = exposureFactor(r);
    Point p0 = m.apply(b.x, b.y), p1 = m.apply(b.right(), b.y), p2 = m.apply(b.right(), b.bottom()), p3 = m.apply(b.x, b.bottom());
    Color top = r.hasGradient ? r.gradientTop : r.fill, bottom = r.hasGradient ? r.gradientBottom : r.fill;
    if (top.a > 0 || bottom.a > 0) {
        SDL_Color ct = sdlColor(top, factor, alpha), cb = sdlColor(bottom, factor, alpha);
        SDL_Vertex v[4] = {{{float(p0.x), float(p0.y)}, ct, {0, 0}},
                           {{float(p1.x), float(p1.y)}, ct, {0, 0}},
                           {{float(p2.x), float(p2.y)}, cb, {0, 0}},
                           {{float(p3.x), float(p3.y)}, cb, {0, 0}}};
        int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
    }
    if (r.strokeWidth > 0 && r.stroke.a > 0) {
        SDL_Color cs = sdlColor(r.stroke, factor, alpha);
        double s = r.strokeWidth / 2;
        Rect edges[4] = {{b.x - s, b.y - s, b.w + 2 * s, 2 * s},
                         {b.x - s, b.bottom() - s, b.w + 2 * s, 2 * s},
                         {b.x - s, b.y + s, 2 * s, b.h - 2 * s},
                         {b.right() - s, b.y + s, 2 * s, b.h - 2 * s}};
        for (auto& e : edges) {
            Point q0 = m.apply(e.x, e.y), q1 = m.apply(e.right(), e.y), q2 = m.apply(e.right(), e.bottom()), q3 = m.apply(e.x, e.bottom());
            SDL_Vertex v[4] = {{{float(q0.x), float(q0.y)}, cs, {0, 0}},
                               {{float(q1.x), float(q1.y)}, cs, {0, 0}},
                               {{float(q2.x), float(q2.y)}, cs, {0, 0}},
                               {{float(q3.x), float(q3.y)}, cs, {0, 0}}};
            int idx[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
        }
    }
}

void Renderer::drawCircle(Circle& c, const Affine& m, double alpha) {
    double factor = exposureFactor(c);
    double rpx = c.radius * std::hypot(m.a, m.b);
    int n = std::clamp(static_cast<int>(rpx * 0.8), 12, 96);
    auto ring = [&](double r0, double r1, Color col) {
        SDL_Color sc = sdlColor(col, factor, alpha);
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        for (int i = 0; i <= n; ++i) {
            double a = 2 * kPi * i / n;
            Point outer = m.apply(r1 * std::cos(a), r1 * std::sin(a));
            Point inner = m.apply(r0 * std::cos(a), r0 * std::sin(a));
            v.push_back({{float(outer.x), float(outer.y)}, sc, {0, 0}});
            v.push_back({{float(inner.x), float(inner.y)}, sc, {0, 0}});
        }
        for (int i = 0; i < n; ++i) {
            int o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * i + 2, i1 = 2 * i + 3;
            idx.insert(idx.end(), {o0, o1, i0, i0, o1, i1});
        }
        SDL_RenderGeometry(r_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    };
    if (c.fill.a > 0) ring(0, c.radius, c.fill);
    if (c.strokeWidth > 0 && c.stroke.a > 0) ring(std::max(0.0, c.radius - c.strokeWidth / 2), c.radius + c.strokeWidth / 2, c.stroke);
}

}  // namespace eng
