#include "engine/render/texture_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/base/console.h"
#include "engine/document/document_view.h"

namespace eng {

namespace {

// Calls `f` and adds the milliseconds it took to `ms`.
template <class F>
auto timed(double& ms, F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    auto result = f();
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return result;
}

constexpr double kPi = 3.14159265358979323846;

Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color colorOf(const float c[4], float alphaFactor = 1) {
    return {channel(c[0]), channel(c[1]), channel(c[2]), channel(c[3] * alphaFactor)};
}

// Places far beyond any frame (a picture scaled a million times, a ring of a billion pixels) are
// left undrawn here: SDL's renderers work in floats and ints of their own and would overflow, while
// no screen could show more of them than the clip's few pixels.
constexpr double kFar = 1 << 24;
bool near(double v) { return std::abs(v) < kFar; }

SDL_Vertex vertex(double x, double y, SDL_Color c) {
    SDL_Vertex v;
    v.position = {static_cast<float>(x), static_cast<float>(y)};
    v.color = c;
    v.tex_coord = {0, 0};
    return v;
}

// The colour of a vertical blend from `top` at gy0 to `bottom` at gy1, at height y.
SDL_Color blendAt(const float top[4], const float bottom[4], double gy0, double gy1, double y) {
    float t = static_cast<float>(std::clamp((y - gy0) / std::max(1e-9, gy1 - gy0), 0.0, 1.0));
    float c[4];
    for (int i = 0; i < 4; ++i) c[i] = top[i] + (bottom[i] - top[i]) * t;
    return colorOf(c);
}

}  // namespace

TextureBackend::TextureBackend(SDL_Renderer* renderer, PictureStore& store, bool window)
    : r_(renderer), store_(store), keepFrame_(window) {
    store_.addForms({.straight = true});
    releaseToken_ = store_.addReleaseListener([this](uint64_t id) { release(id); });
    SDL_GetRendererOutputSize(r_, &width_, &height_);
}

TextureBackend::~TextureBackend() {
    store_.removeReleaseListener(releaseToken_);
    for (auto& [id, t] : textures_) {
        if (t.tex) SDL_DestroyTexture(t.tex);
        for (const Band& b : t.bands) SDL_DestroyTexture(b.tex);
        if (t.bordered) SDL_DestroyTexture(t.bordered);
    }
    for (Scratch* k : {&opaque_, &lit_})
        if (k->tex) SDL_DestroyTexture(k->tex);
    if (frame_) SDL_DestroyTexture(frame_);
    for (const Spare& k : spares_) SDL_DestroyTexture(k.tex);
    // The pictures held for their resting textures go last: they may call no listener of ours.
    std::vector<PictureRef> kept;
    for (auto& [id, t] : textures_) kept.push_back(std::move(t.kept));
    textures_.clear();
}

void TextureBackend::spare(SDL_Texture* tex, int w, int h) {
    if (!keepFrame_) {
        SDL_DestroyTexture(tex);
        return;
    }
    spares_.push_back({tex, w, h});
    spareBytes_ += static_cast<size_t>(w) * h * 4;
    const size_t cap = static_cast<size_t>(kSpareFrames) * width_ * height_ * 4;
    size_t drop = 0;
    while (drop < spares_.size() && spareBytes_ > cap) {
        SDL_DestroyTexture(spares_[drop].tex);
        spareBytes_ -= static_cast<size_t>(spares_[drop].w) * spares_[drop].h * 4;
        ++drop;
    }
    spares_.erase(spares_.begin(), spares_.begin() + static_cast<std::ptrdiff_t>(drop));
}

void TextureBackend::release(uint64_t pictureId) {
    auto it = textures_.find(pictureId);
    if (it == textures_.end()) return;
    Texture& t = it->second;
    // Only a whole texture is kept: one whose filling failed may be in any state. Each band was
    // filled whole as it was made.
    int w = 0, h = 0;
    if (t.tex && SDL_QueryTexture(t.tex, nullptr, nullptr, &w, &h) == 0 && t.rows == h) spare(t.tex, w, h);
    else if (t.tex) SDL_DestroyTexture(t.tex);
    for (const Band& b : t.bands)
        if (SDL_QueryTexture(b.tex, nullptr, nullptr, &w, &h) == 0) spare(b.tex, w, h);
        else SDL_DestroyTexture(b.tex);
    if (t.bordered) SDL_DestroyTexture(t.bordered);
    bytes_ -= t.bytes;
    textures_.erase(it);
}

SDL_Texture* TextureBackend::makeTexture(int w, int h, bool mayWait, bool& deferred) {
    deferred = false;
    // The newest spare of the size: its storage is the likeliest still in the processor's caches.
    for (size_t i = spares_.size(); i-- > 0;)
        if (spares_[i].w == w && spares_[i].h == h) {
            SDL_Texture* tex = spares_[i].tex;
            spareBytes_ -= static_cast<size_t>(w) * h * 4;
            spares_.erase(spares_.begin() + static_cast<std::ptrdiff_t>(i));
            // As made: the draws queued with its old settings go first.
            SDL_RenderFlush(r_);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            ++reused_;
            return tex;
        }
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    if (mayWait && createdThisFrame_ > 0 && createdThisFrame_ + bytes > kCreateBytesPerFrame) {
        deferred = true;
        return nullptr;
    }
    SDL_Texture* tex = timed(makingMs_, [&] { return SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h); });
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    ++made_;
    createdThisFrame_ += bytes;
    mostMadeInAFrame_ = std::max(mostMadeInAFrame_, createdThisFrame_);
    return tex;
}

bool TextureBackend::uploaded(const StoredPicture& p) const {
    auto it = textures_.find(p.id());
    return it != textures_.end() && (failed(it->second) || it->second.rows == p.height());
}

size_t TextureBackend::restingBytes() const {
    size_t n = 0;
    for (auto& [id, t] : textures_)
        if (t.kept && t.kept.use_count() == 1) n += t.bytes;
    return n;
}

void TextureBackend::restTextures() {
    // A texture rests once its picture is held by nothing but this back end.
    std::vector<std::pair<int64_t, uint64_t>> resting;
    size_t bytes = 0;
    for (auto& [id, t] : textures_)
        if (t.kept && t.kept.use_count() == 1) {
            resting.emplace_back(t.drawn, id);
            bytes += t.bytes;
        }
    const size_t cap = static_cast<size_t>(kRestingFrames) * width_ * height_ * 4;
    if (bytes <= cap) return;
    std::sort(resting.begin(), resting.end());
    // Letting go of a picture releases it, which erases its texture: done once the walk is over.
    std::vector<PictureRef> going;
    for (auto& [drawn, id] : resting) {
        if (bytes <= cap) break;
        Texture& t = textures_.at(id);
        bytes -= t.bytes;
        going.push_back(std::move(t.kept));
    }
}

bool TextureBackend::uploadBands(StoredPicture& p, Texture& t, std::chrono::nanoseconds budget, bool mayWait) {
    using Clock = std::chrono::steady_clock;
    const int w = p.width(), h = p.height();
    // Each band within what a frame makes, the rows it borrows from its neighbours included.
    const int rows = std::max(1, static_cast<int>(kCreateBytesPerFrame / (static_cast<size_t>(w) * 4)) - 2);
    const auto start = Clock::now();
    for (bool first = true; t.rows < h && (first || Clock::now() - start < budget); first = false) {
        Band b;
        b.y0 = t.rows;
        b.y1 = std::min(h, b.y0 + rows);
        b.from = std::max(0, b.y0 - 1);
        const int to = std::min(h, b.y1 + 1);
        bool deferred = false;
        b.tex = makeTexture(w, to - b.from, mayWait, deferred);
        if (deferred) return true;
        if (!b.tex || timed(makingMs_, [&] { return SDL_UpdateTexture(b.tex, nullptr, p.straight().data() + static_cast<size_t>(b.from) * w, w * 4); }) != 0) {
            print("WARNING: cannot make a texture for " + (p.name().empty() ? std::string("a text") : p.name()) + ": " + SDL_GetError());
            if (b.tex) SDL_DestroyTexture(b.tex);
            for (const Band& k : t.bands) SDL_DestroyTexture(k.tex);
            t.bands.clear();
            t.banded = false;
            bytes_ -= t.bytes;
            t.bytes = 0;
            p.dropStraight();
            return false;
        }
        const size_t bytes = static_cast<size_t>(w) * (to - b.from) * 4;
        t.bytes += bytes;
        bytes_ += bytes;
        t.bands.push_back(b);
        t.rows = b.y1;
    }
    return true;
}

bool TextureBackend::upload(StoredPicture& p, std::chrono::nanoseconds& budget, bool waitedFor) {
    using Clock = std::chrono::steady_clock;
    auto it = textures_.find(p.id());
    if (it != textures_.end() && (it->second.rows == p.height() || failed(it->second))) return !failed(it->second);
    if (budget.count() <= 0 || !store_.ready(p)) return false;
    const auto start = Clock::now();
    const bool now = budget == std::chrono::nanoseconds::max();
    if (it == textures_.end()) {
        Texture t;
        bool deferred = false;
        // Ahead of its first frame, a large picture goes up a band a frame; one to be drawn now is
        // made whole at once.
        t.banded = !now && !p.straight().empty() && static_cast<size_t>(p.width()) * p.height() * 4 > kCreateBytesPerFrame;
        if (t.banded) {
            it = textures_.emplace(p.id(), t).first;
        } else {
            if (!p.straight().empty()) t.tex = makeTexture(p.width(), p.height(), !now && !waitedFor, deferred);
            if (deferred) return false;
            if (t.tex) {
                t.bytes = static_cast<size_t>(p.width()) * p.height() * 4;
                bytes_ += t.bytes;
            } else {
                print("WARNING: cannot make a texture for " + (p.name().empty() ? std::string("a text") : p.name()) + ": " + SDL_GetError());
                p.dropStraight();
            }
            it = textures_.emplace(p.id(), t).first;
            if (!t.tex) return false;
        }
    }
    Texture& t = it->second;
    if (t.banded) {
        const bool ok = uploadBands(p, t, budget, !now && !waitedFor);
        budget -= std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start);
        if (!ok || t.rows < p.height()) return false;
        p.dropStraight();
        if (keepFrame_ && !p.name().empty()) t.kept = p.shared_from_this();
        return true;
    }
    // In bands of rows, so that a large picture goes up over a few frames instead of holding one;
    // at least one band a call, so that it gets there.
    const int w = p.width(), band = std::max(16, (256 << 10) / std::max(1, w * 4));
    for (bool first = true; t.rows < p.height() && (first || Clock::now() - start < budget); first = false) {
        SDL_Rect r{0, t.rows, w, std::min(band, p.height() - t.rows)};
        if (timed(makingMs_, [&] { return SDL_UpdateTexture(t.tex, &r, p.straight().data() + static_cast<size_t>(t.rows) * w, w * 4); }) != 0) {
            print("WARNING: cannot fill the texture of " + (p.name().empty() ? std::string("a text") : p.name()) + ": " + SDL_GetError());
            SDL_DestroyTexture(t.tex);
            t.tex = nullptr;
            bytes_ -= t.bytes;
            t.bytes = 0;
            p.dropStraight();
            return false;
        }
        t.rows += r.h;
    }
    budget -= std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start);
    if (t.rows < p.height()) return false;
    // All on the card: the pixels are not needed again. A window keeps a file's picture while its
    // texture rests, so that asking for the file again finds both.
    p.dropStraight();
    if (keepFrame_ && !p.name().empty()) t.kept = p.shared_from_this();
    return true;
}

TextureBackend::Texture* TextureBackend::texture(StoredPicture& p) {
    auto unlimited = std::chrono::nanoseconds::max();
    return upload(p, unlimited) ? &textures_.at(p.id()) : nullptr;
}

void TextureBackend::uploadAhead(std::vector<std::weak_ptr<StoredPicture>>& waiting, std::chrono::nanoseconds budget, bool waitedFor) {
    // What a frame shows or waits for goes up before what is hidden (a panel that opens later).
    std::stable_partition(waiting.begin(), waiting.end(), [](const std::weak_ptr<StoredPicture>& w) {
        auto p = w.lock();
        return p && p->wanted();
    });
    std::erase_if(waiting, [&](const std::weak_ptr<StoredPicture>& w) {
        auto p = w.lock();
        if (!p) return true;
        if (!store_.isReady(*p)) return false;
        // Done, or failed for good, either way nothing more to do.
        return upload(*p, budget, waitedFor) || (textures_.count(p->id()) && failed(textures_.at(p->id())));
    });
}

void TextureBackend::setClip(const raster::IRect& c) {
    if (clipKnown_ && c == clip_) return;
    clipKnown_ = true;
    clip_ = c;
    if (c.x0 <= 0 && c.y0 <= 0 && c.x1 >= width_ && c.y1 >= height_) {
        SDL_RenderSetClipRect(r_, nullptr);
    } else {
        SDL_Rect r{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
        SDL_RenderSetClipRect(r_, &r);
    }
}

void TextureBackend::draw(const DrawList& list, Color background, const ScreenView& view, const std::vector<raster::IRect>* areas, size_t drawnBefore) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    if (keepFrame_ && (!frame_ || w != width_ || h != height_)) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_RenderTargetSupported(r_) ? timed(makingMs_, [&] { return SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h); }) : nullptr;
        if (frame_) {
            SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
        }
        frameValid_ = false;
    }
    width_ = w;
    height_ = h;
    ++draws_;
    pixelsDrawn_ = 0;
    if (keepFrame_) restTextures();
    const raster::IRect whole{0, 0, w, h};
    int64_t changed = 0;
    if (areas)
        for (const raster::IRect& a : *areas) {
            const raster::IRect r = a.intersect(whole);
            changed += static_cast<int64_t>(r.x1 - r.x0) * (r.y1 - r.y0);
        }
    const bool most = !areas || changed * 4 > static_cast<int64_t>(w) * h * 3;
    if (!frame_) {
        drawArea(list, background, view, whole);
        return;
    }
    // A frame that changes nearly everywhere (a scene sliding in, say) is drawn into the kept frame
    // as well, at the cost of its copy to the window: the frame after it (a control lit as the
    // scene stands still) then draws its own pixels only, where the kept frame would otherwise be
    // drawn anew, the whole screen over, often in the turn that takes a tap.
    SDL_SetRenderTarget(r_, frame_);
    if (frameValid_ && drawnBefore > 0 && areas) {
        // What lies beneath is brought up to date where it changed, then the rest laid over it.
        for (const raster::IRect& a : *areas) drawArea(list, background, view, a.intersect(whole), 0, drawnBefore);
        drawArea(list, background, view, whole, drawnBefore);
    } else if (frameValid_ && !most) {
        for (const raster::IRect& a : *areas) drawArea(list, background, view, a.intersect(whole));
    } else {
        drawArea(list, background, view, whole);
    }
    SDL_SetRenderTarget(r_, nullptr);
    SDL_RenderSetClipRect(r_, nullptr);
    clipKnown_ = false;
    SDL_RenderCopy(r_, frame_, nullptr, nullptr);
    frameValid_ = true;
}

void TextureBackend::drawArea(const DrawList& list, Color background, const ScreenView& view, const raster::IRect& area, size_t from, size_t to) {
    to = std::min(to, list.size());
    if (area.empty()) return;
    clipKnown_ = false;
    setClip(area);
    // The background shows only where nothing opaque covers the area; what lies over commands
    // already drawn has it beneath them.
    const bool covered = from > 0 || std::any_of(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(to), [&](const DrawCommand& c) {
        raster::IRect o = opaqueArea(c);
        return o.x0 <= area.x0 && o.y0 <= area.y0 && o.x1 >= area.x1 && o.y1 >= area.y1;
    });
    if (!covered) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, channel(background.r), channel(background.g), channel(background.b), 255);
        SDL_Rect all{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
        SDL_RenderFillRect(r_, &all);
        pixelsDrawn_ += static_cast<int64_t>(all.w) * all.h;
    }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    for (size_t i = from; i < to; ++i) {
        const DrawCommand& c = list[i];
        raster::IRect clip = c.clip.intersect(area);
        // An empty clip rectangle would switch SDL's clipping off instead of hiding everything.
        const raster::IRect covered = c.bounds.intersect(clip);
        if (clip.empty() || covered.empty()) continue;
        pixelsDrawn_ += static_cast<int64_t>(covered.x1 - covered.x0) * (covered.y1 - covered.y0);
        setClip(clip);
        switch (c.type) {
            case DrawCommand::Type::Picture: picture(c); break;
            case DrawCommand::Type::Rect: rect(c); break;
            case DrawCommand::Type::Convex: convex(c); break;
            case DrawCommand::Type::Ring: ring(c); break;
            case DrawCommand::Type::Document:
                c.doc->render(r_, view);
                // The view sets its own clip and colours.
                clipKnown_ = false;
                SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
                break;
        }
    }
}

SDL_Texture* TextureBackend::scratch(Scratch& k, int w, int h) {
    if (k.tex && k.w >= w && k.h >= h) return k.tex;
    if (!SDL_RenderTargetSupported(r_)) return nullptr;
    if (k.tex) SDL_DestroyTexture(k.tex);
    k.w = std::max(k.w, w);
    k.h = std::max(k.h, h);
    k.tex = timed(makingMs_, [&] { return SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, k.w, k.h); });
    if (!k.tex) k.w = k.h = 0;
    return k.tex;
}

namespace {

// Draws into the target texture `dst`, then comes back to the target drawn before with the
// blending that shapes are drawn with there; textures copied are left with plain modulation.
class Detour {
public:
    Detour(SDL_Renderer* r, SDL_Texture* dst) : r_(r), prev_(SDL_GetRenderTarget(r)) { SDL_SetRenderTarget(r_, dst); }
    ~Detour() {
        SDL_SetRenderTarget(r_, prev_);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    }
    void copy(SDL_Texture* src, SDL_BlendMode mode, const SDL_Rect& from, const SDL_Rect& to, Uint8 k = 255) {
        SDL_SetTextureBlendMode(src, mode);
        SDL_SetTextureColorMod(src, k, k, k);
        SDL_SetTextureAlphaMod(src, 255);
        SDL_RenderCopy(r_, src, &from, &to);
    }

private:
    SDL_Renderer* r_;
    SDL_Texture* prev_;
};

}  // namespace

SDL_Texture* TextureBackend::bordered(Texture& t, int w, int h) {
    if (t.bordered || !t.tex || !SDL_RenderTargetSupported(r_)) return t.bordered;
    t.bordered = timed(makingMs_, [&] { return SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w + 2, h + 2); });
    if (!t.bordered) return nullptr;
    const raster::IRect clip = clip_;
    {
        Detour d(r_, t.bordered);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
        SDL_RenderClear(r_);
        d.copy(t.tex, SDL_BLENDMODE_NONE, {0, 0, w, h}, {1, 1, w, h});
        // The border takes the colour of the pixels beside it, its alpha staying 0 (an added copy
        // leaves the target's alpha), so that filtering blends the edge towards the picture's own
        // colour and not towards black.
        const SDL_Rect edges[][2] = {{{0, 0, 1, h}, {0, 1, 1, h}},         {{w - 1, 0, 1, h}, {w + 1, 1, 1, h}},
                                     {{0, 0, w, 1}, {1, 0, w, 1}},         {{0, h - 1, w, 1}, {1, h + 1, w, 1}},
                                     {{0, 0, 1, 1}, {0, 0, 1, 1}},         {{w - 1, 0, 1, 1}, {w + 1, 0, 1, 1}},
                                     {{0, h - 1, 1, 1}, {0, h + 1, 1, 1}}, {{w - 1, h - 1, 1, 1}, {w + 1, h + 1, 1, 1}}};
        for (auto& e : edges) d.copy(t.tex, SDL_BLENDMODE_ADD, e[0], e[1]);
    }
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(t.bordered, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.bordered, SDL_ScaleModeLinear);
    const size_t bytes = static_cast<size_t>(w + 2) * (h + 2) * 4;
    t.bytes += bytes;
    bytes_ += bytes;
    clipKnown_ = false;
    setClip(clip);
    return t.bordered;
}

SDL_Texture* TextureBackend::brightened(SDL_Texture* src, int w, int h, float bright) {
    const SDL_Rect area{0, 0, w, h};
    SDL_Texture* opaque = scratch(opaque_, w, h);
    SDL_Texture* lit = scratch(lit_, w, h);
    if (!opaque || !lit) return nullptr;
    const raster::IRect clip = clip_;
    const SDL_Rect at{0, 0, w, h};
    {
        // The picture's straight colours over opaque white: added to another picture, they add
        // whatever the alpha of the pixel they come from.
        Detour d(r_, opaque);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 255, 255, 255, 255);
        SDL_RenderFillRect(r_, &at);
        d.copy(src, SDL_BLENDMODE_MOD, area, at);
    }
    {
        // The picture as it is, then its colours added until they are `bright` times as strong. The
        // target's channels saturate at full strength and its alpha stays the picture's, so a
        // channel ends at min(a, c * bright) premultiplied, as the rasteriser has it.
        Detour d(r_, lit);
        d.copy(src, SDL_BLENDMODE_NONE, area, at);
        double left = bright - 1.0;
        for (int pass = 0; pass < kMaxBrightPasses && left > 0.5 / 255; ++pass, left -= 1) d.copy(opaque, SDL_BLENDMODE_ADD, at, at, channel(static_cast<float>(std::min(1.0, left))));
    }
    SDL_SetTextureBlendMode(src, SDL_BLENDMODE_BLEND);
    clipKnown_ = false;
    setClip(clip);
    return lit;
}

void TextureBackend::picture(const DrawCommand& c) {
    const raster::Xform& m = c.xform;
    const int W = c.pic->width(), H = c.pic->height();
    const double reach = std::max(W, H);
    if (!near(m.tx) || !near(m.ty) || !near(m.a * reach) || !near(m.b * reach) || !near(m.c * reach) || !near(m.d * reach)) return;
    Texture* kept = texture(*c.pic);
    if (!kept) return;
    kept->drawn = draws_;
    const raster::Tint& t = c.tint;
    if (!kept->bands.empty()) {
        if (c.aligned && c.turns == 0 && !c.mirrorX && !c.mirrorY && t.bright <= 1) {
            drawBands(*kept, c, c.w == W && c.h == H, c.pic->opaque() && t.a >= 1);
            return;
        }
        if (!joined(*kept, W, H)) return;
    }
    SDL_Texture* tex = kept->tex;
    // The rectangle of the texture drawn, and the picture's own border beyond its edges (one pixel
    // where the picture is turned, from the bordered texture).
    int border = 0;
    bool* nearest = &kept->nearest;
    SDL_FRect dst;
    double angle = 0;
    int flip = SDL_FLIP_NONE;
    bool plain = false;
    if (c.aligned) {
        // The same whole pixels as the rasteriser covers.
        bool odd = c.turns % 2 == 1;
        double sw = odd ? c.h : c.w, sh = odd ? c.w : c.h;
        dst = {static_cast<float>(c.x + c.w / 2.0 - sw / 2), static_cast<float>(c.y + c.h / 2.0 - sh / 2), static_cast<float>(sw), static_cast<float>(sh)};
        angle = 90.0 * c.turns;
        flip = (c.mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (c.mirrorY ? SDL_FLIP_VERTICAL : 0);
        plain = c.turns == 0 && flip == SDL_FLIP_NONE;
    } else {
        if (SDL_Texture* b = bordered(*kept, W, H)) {
            tex = b;
            border = 1;
            nearest = &kept->borderedNearest;
        }
        // [a c; b d] as a turn times a scale along the picture's own axes, when its columns are
        // square to each other; a sheared picture goes through as two triangles.
        double sx = std::hypot(m.a, m.b), colY = std::hypot(m.c, m.d);
        double theta = std::atan2(m.b, m.a);
        double sy = -std::sin(theta) * m.c + std::cos(theta) * m.d;
        double cx = m.a * W / 2 + m.c * H / 2 + m.tx, cy = m.b * W / 2 + m.d * H / 2 + m.ty;
        if (std::abs(m.a * m.c + m.b * m.d) > 1e-6 * sx * colY + 1e-12) {
            if (*nearest) {
                SDL_RenderFlush(r_);
                SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
                *nearest = false;
            }
            const float tint[4] = {c.tint.r, c.tint.g, c.tint.b, c.tint.a};
            SDL_Color col = colorOf(tint);
            auto at = [&](double u, double v, float tu, float tv) {
                SDL_Vertex q = vertex(m.a * u + m.c * v + m.tx, m.b * u + m.d * v + m.ty, col);
                q.tex_coord = {tu, tv};
                return q;
            };
            const double b = border;
            SDL_Vertex q[4] = {at(-b, -b, 0, 0), at(W + b, -b, 1, 0), at(W + b, H + b, 1, 1), at(-b, H + b, 0, 1)};
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(r_, tex, q, 4, idx, 6);
            return;
        }
        double w = sx * (W + 2 * border), h = std::abs(sy) * (H + 2 * border);
        dst = {static_cast<float>(cx - w / 2), static_cast<float>(cy - h / 2), static_cast<float>(w), static_cast<float>(h)};
        angle = theta * 180.0 / kPi;
        flip = sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    }
    const SDL_Rect area{0, 0, W + 2 * border, H + 2 * border};
    // Brightened, the picture is drawn from a copy that carries the whole brightening.
    if (t.bright > 1)
        if (SDL_Texture* lit = brightened(tex, area.w, area.h, t.bright)) {
            tex = lit;
            nearest = nullptr;
        }
    // Drawn pixel for pixel, a picture needs no filtering, and sampling it plainly is much cheaper
    // for a renderer that works in software. The mode is part of the texture, so the commands
    // queued with the old one go first.
    const bool oneToOne = c.aligned && (c.turns % 2 == 0 ? c.w == W && c.h == H : c.w == H && c.h == W);
    if (!nearest || *nearest != oneToOne) {
        SDL_RenderFlush(r_);
        SDL_SetTextureScaleMode(tex, oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        if (nearest) *nearest = oneToOne;
    }
    SDL_SetTextureColorMod(tex, channel(t.r), channel(t.g), channel(t.b));
    SDL_SetTextureAlphaMod(tex, channel(t.a));
    // An opaque picture needs no blending, which spares reading what lies beneath it.
    const bool solid = c.pic->opaque() && t.a >= 1 && border == 0;
    SDL_SetTextureBlendMode(tex, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (plain) {
        SDL_Rect d{c.x, c.y, c.w, c.h};
        SDL_RenderCopy(r_, tex, &area, &d);
    } else {
        SDL_RenderCopyExF(r_, tex, &area, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    if (solid) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

void TextureBackend::drawBands(Texture& kept, const DrawCommand& c, bool oneToOne, bool solid) {
    const int W = c.pic->width(), H = c.pic->height();
    const raster::Tint& t = c.tint;
    // Each band's slice of the picture's place: neighbours meet on a shared edge, so every pixel is
    // drawn from exactly one.
    const double scale = static_cast<double>(c.h) / H;
    for (Band& b : kept.bands) {
        if (b.nearest != oneToOne) {
            SDL_RenderFlush(r_);
            SDL_SetTextureScaleMode(b.tex, oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            b.nearest = oneToOne;
        }
        SDL_SetTextureColorMod(b.tex, channel(t.r), channel(t.g), channel(t.b));
        SDL_SetTextureAlphaMod(b.tex, channel(t.a));
        SDL_SetTextureBlendMode(b.tex, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_Rect from{0, b.y0 - b.from, W, b.y1 - b.y0};
        if (oneToOne) {
            const SDL_Rect to{c.x, c.y + b.y0, c.w, b.y1 - b.y0};
            SDL_RenderCopy(r_, b.tex, &from, &to);
        } else {
            const SDL_FRect to{static_cast<float>(c.x), static_cast<float>(c.y + b.y0 * scale), static_cast<float>(c.w),
                               static_cast<float>((b.y1 - b.y0) * scale)};
            SDL_RenderCopyF(r_, b.tex, &from, &to);
        }
        if (solid) SDL_SetTextureBlendMode(b.tex, SDL_BLENDMODE_BLEND);
    }
}

SDL_Texture* TextureBackend::joined(Texture& t, int w, int h) {
    if (!SDL_RenderTargetSupported(r_)) return nullptr;
    SDL_Texture* whole = timed(makingMs_, [&] { return SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h); });
    if (!whole) return nullptr;
    const raster::IRect clip = clip_;
    {
        Detour d(r_, whole);
        for (const Band& b : t.bands) d.copy(b.tex, SDL_BLENDMODE_NONE, {0, b.y0 - b.from, w, b.y1 - b.y0}, {0, b.y0, w, b.y1 - b.y0});
    }
    SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(whole, SDL_ScaleModeLinear);
    int bw = 0, bh = 0;
    for (const Band& b : t.bands)
        if (SDL_QueryTexture(b.tex, nullptr, nullptr, &bw, &bh) == 0) spare(b.tex, bw, bh);
    t.bands.clear();
    t.banded = false;
    t.tex = whole;
    t.nearest = false;
    bytes_ -= t.bytes;
    t.bytes = static_cast<size_t>(w) * h * 4;
    bytes_ += t.bytes;
    clipKnown_ = false;
    setClip(clip);
    return whole;
}

void TextureBackend::rect(const DrawCommand& c) {
    // The edges the rasteriser fills, kept within the clip so that far ones stay ints SDL can take.
    using raster::pixelRound;
    const int x0 = std::max(pixelRound(std::min(c.v[0], c.v[2])), c.clip.x0), x1 = std::min(pixelRound(std::max(c.v[0], c.v[2])), c.clip.x1);
    const int y0 = std::max(pixelRound(std::min(c.v[1], c.v[3])), c.clip.y0), y1 = std::min(pixelRound(std::max(c.v[1], c.v[3])), c.clip.y1);
    if (x1 <= x0 || y1 <= y0) return;
    if (std::equal(c.top, c.top + 4, c.bottom)) {
        SDL_Color col = colorOf(c.top);
        SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
        SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRect(r_, &r);
        return;
    }
    // The blend runs over the whole rectangle, clipped or not.
    const int fy0 = pixelRound(std::min(c.v[1], c.v[3])), fy1 = pixelRound(std::max(c.v[1], c.v[3]));
    SDL_Color top = blendAt(c.top, c.bottom, fy0, fy1, y0), bottom = blendAt(c.top, c.bottom, fy0, fy1, y1);
    SDL_Vertex q[4] = {vertex(x0, y0, top), vertex(x1, y0, top), vertex(x1, y1, bottom), vertex(x0, y1, bottom)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, nullptr, q, 4, idx, 6);
}

void TextureBackend::convex(const DrawCommand& c) {
    if (!std::all_of(c.v, c.v + 8, near)) return;
    SDL_Vertex q[4];
    for (int i = 0; i < 4; ++i) q[i] = vertex(c.v[2 * i], c.v[2 * i + 1], blendAt(c.top, c.bottom, c.gy0, c.gy1, c.v[2 * i + 1]));
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, nullptr, q, 4, idx, 6);
}

void TextureBackend::ring(const DrawCommand& c) {
    const double cx = c.v[0], cy = c.v[1], r0 = c.v[2], r1 = c.v[3];
    if (!(r1 > 0) || !near(cx) || !near(cy) || !near(r1) || !near(r0)) return;
    // Coverage as the rasteriser has it: edges smoothed over one pixel, linear between the radii
    // listed here.
    auto cover = [&](double d) {
        double k = std::clamp(r1 - d + 0.5, 0.0, 1.0);
        if (r0 > 0) k *= std::clamp(d - r0 + 0.5, 0.0, 1.0);
        return static_cast<float>(k);
    };
    std::vector<double> radii;
    if (r0 > 0) radii = {std::max(0.0, r0 - 0.5), r0 + 0.5, (r0 + r1) / 2, r1 - 0.5, r1 + 0.5};
    else radii = {0, r1 - 0.5, r1 + 0.5};
    std::erase_if(radii, [](double r) { return r < 0; });
    std::sort(radii.begin(), radii.end());
    radii.erase(std::unique(radii.begin(), radii.end()), radii.end());
    // Enough sides that the outline strays less than a tenth of a pixel from the circle.
    const double outer = r1 + 0.5;
    const double wanted = outer > 0.1 ? std::ceil(kPi / std::acos(std::max(-1.0, 1 - 0.1 / outer))) : 8;
    const int sides = wanted < 512 ? std::max(8, static_cast<int>(wanted)) : 512;
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    verts.reserve(radii.size() * sides);
    for (double r : radii)
        for (int s = 0; s < sides; ++s) {
            double a = 2 * kPi * s / sides;
            verts.push_back(vertex(cx + r * std::cos(a), cy + r * std::sin(a), colorOf(c.top, cover(r))));
        }
    for (size_t k = 0; k + 1 < radii.size(); ++k)
        for (int s = 0; s < sides; ++s) {
            int a = static_cast<int>(k) * sides + s, b = static_cast<int>(k) * sides + (s + 1) % sides;
            int a2 = a + sides, b2 = b + sides;
            idx.insert(idx.end(), {a, b, b2, a, b2, a2});
        }
    SDL_RenderGeometry(r_, nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace eng
