/*
 * Flattens trees of display objects into drawing commands and plays them in bands into a pixel
 * buffer in main memory. A frame has two passes, groups below and groups above, with the documents
 * drawn between them through an SDL software renderer set up on the same pixels. Recording runs on
 * one thread and carries matrix, alpha and a clip stack down the tree; only playback is spread
 * over threads. Commands point at pictures held in the source map, the scaled cache or a text
 * object's own cache, so those must stay alive until the pass has been played, and the scaled
 * cache is trimmed last.
 */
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

namespace {

// Counts resampled copies only; source pictures and rendered texts are not held to this limit.
constexpr size_t kScaledCacheBytes = 192u << 20;

// What the renderer remembers of an image between frames: the pixel size it was last drawn at.
// A picture whose size changes from frame to frame is being animated and is drawn straight from
// its source instead of filling the cache with one copy per size.
struct ImageCache : RenderCache {
    int w = 0, h = 0, turns = 0;
    // Far from any frame number in use, so a new entry, whose size is still 0, is not mistaken for
    // a picture that changed size since the last frame.
    int64_t frame = -10;
};

// Holds the text in white, so a change of colour needs only another tint. The pixel size is all
// that recordText compares: another string or font shows only once this cache has been replaced.
struct TextCache : RenderCache {
    raster::Picture pic;
    int pixelSize = 0;
};

// Exposure counts in doublings: 1 gives 2.0 and -1 gives 0.5. An exposure of 0.002 gives about
// 1.0014, which is within the threshold of about 0.00196 and so returns exactly 1.
double exposureFactor(const Object& o) {
    auto fx = o.effect();
    if (!fx) return 1.0;
    double f = std::pow(2.0, fx->exposure);
    // Closer to 1 than half a step of an 8-bit channel changes no pixel: draw it plain.
    return std::abs(f - 1.0) < 0.5 / 255.0 ? 1.0 : f;
}

// Splits the exposure in two, since colour factors can only darken: 0.5 halves r, g and b and
// leaves bright at 1, while 3 leaves the colours alone and sets bright to 3. Alpha is not touched
// by exposure.
raster::Tint tintFor(const Object& o, double alpha, Color base = {1, 1, 1, 1}) {
    double f = exposureFactor(o);
    raster::Tint t;
    double dim = std::min(f, 1.0);
    t.r = static_cast<float>(base.r * dim);
    t.g = static_cast<float>(base.g * dim);
    t.b = static_cast<float>(base.b * dim);
    t.a = static_cast<float>(base.a * alpha);
    t.bright = static_cast<float>(std::max(f, 1.0));
    return t;
}

// For plain colours the brightening can be worked in directly, each channel stopping at 1: 0.6 at
// factor 2 becomes 1, not 1.2.
void colorArray(Color c, double factor, double alpha, float out[4]) {
    out[0] = static_cast<float>(std::min(1.0, c.r * factor));
    out[1] = static_cast<float>(std::min(1.0, c.g * factor));
    out[2] = static_cast<float>(std::min(1.0, c.b * factor));
    out[3] = static_cast<float>(c.a * alpha);
}

// The tolerance grows with the matrix's own size, so that rounding left by a rotation of a large
// picture still counts as zero: at scale 200 it is 0.00002.
bool nearZero(double v, double scale) { return std::abs(v) < 1e-7 * std::max(1.0, scale); }

}  // namespace

// The frame and the SDL surface both point into pixels_, so the vector must not be resized while
// they exist. Without a surface there is no document renderer, and draw leaves the documents out.
Renderer::Renderer(int w, int h) : screen_(ScreenView::fit(w, h, w, h)) {
    pixels_.assign(static_cast<size_t>(w) * h, 0xff000000u);
    frame_.px = pixels_.data();
    frame_.w = w;
    frame_.h = h;
    frame_.pitch = w;
    frame_.clip = {0, 0, w, h};
    // SDL counts the pitch in bytes, hence w * 4, where the frame above counts it in pixels.
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) docRenderer_ = SDL_CreateSoftwareRenderer(surface_);
}

Renderer::~Renderer() {
    // The renderer draws into the surface, so it goes first. Freeing the surface leaves the pixels
    // alone, as they belong to the vector.
    if (docRenderer_) SDL_DestroyRenderer(docRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::setView(const ScreenView& view) {
    screen_ = view;
    scale_ = view.scale;
    // Units to pixels: with scale 2 and offX 10, x = 100 lands on pixel column 210.
    view_ = Affine{view.scale, 0, 0, view.scale, view.offX, view.offY};
    resources().setPixelsPerUnit(view.scale);
}

size_t Renderer::pictureBytes() const {
    size_t n = scaledBytes_;
    for (auto& [k, s] : sources_) n += s.pic.bytes();
    return n;
}

// A picture that could not be loaded is remembered too, with ok false, so that it is not tried
// again every frame. The address of the returned picture is part of the key in scaled_, so an
// entry must stay where it is as long as scaled copies of it are looked up.
const raster::Picture* Renderer::source(const std::string& baseName) {
    std::string name = resources().variantName(baseName);
    auto it = sources_.find(name);
    if (it == sources_.end()) {
        Source s;
        if (SDL_Surface* surf = resources().surface(name)) {
            SDL_LockSurface(surf);
            // The surface's pitch is in bytes; four bytes a pixel make it a pitch in pixels.
            s.pic = raster::fromStraightARGB(static_cast<const uint32_t*>(surf->pixels), surf->w, surf->h, surf->pitch / 4);
            SDL_UnlockSurface(surf);
            s.ok = true;
        }
        it = sources_.emplace(name, std::move(s)).first;
    }
    return it->second.ok ? &it->second.pic : nullptr;
}

const raster::Picture& Renderer::scaled(const raster::Picture& src, int w, int h, int turns, bool mx, bool my) {
    Key key{&src, w, h, turns, mx, my};
    auto it = scaled_.find(key);
    if (it == scaled_.end()) {
        Scaled s;
        s.pic = raster::resample(src, w, h, turns, mx, my);
        scaledBytes_ += s.pic.bytes();
        it = scaled_.emplace(key, std::move(s)).first;
    }
    // Marks the copy as used by this frame, which keeps trimCache from erasing it.
    it->second.lastUse = frameNo_;
    return it->second.pic;
}

// Drops the least recently used copies until the rest fit. A frame that needs more than the limit
// by itself keeps all its copies, since erasing them would only mean resampling them again next
// frame.
void Renderer::trimCache() {
    while (scaledBytes_ > kScaledCacheBytes && !scaled_.empty()) {
        auto oldest = scaled_.begin();
        for (auto it = scaled_.begin(); it != scaled_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        if (oldest->second.lastUse == frameNo_) break;  // everything left is in use this frame
        // The size has to be read before the erase destroys the picture.
        scaledBytes_ -= oldest->second.pic.bytes();
        scaled_.erase(oldest);
    }
}

void Renderer::draw(const std::vector<Group*>& below, const std::vector<DocumentView*>& docs, const std::vector<Group*>& above) {
    // Counted up before anything is recorded: the cache stamps and the test for a size that
    // changed since the last frame both rely on it.
    ++frameNo_;
    // Clamps and rounds to the nearest 8-bit step: 0.5 becomes 128.
    auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const uint32_t back = (b(background_.r) << 16) | (b(background_.g) << 8) | b(background_.b);
    // Recording is clipped to the content area, so the margins around it get nothing but the
    // clearing colour.
    const raster::IRect content = screen_.content.intersect({0, 0, frame_.w, frame_.h});
    commands_.clear();
    clips_.clear();
    clip_ = content;
    for (Group* g : below) record(*g, view_, 1.0);
    // The first pass also clears its band.
    Command clear;
    clear.type = Command::Type::Rect;
    // Covers the whole frame, margins included, and is opaque, so that every band has at least one
    // command that hides all before it.
    clear.bounds = clear.clip = {0, 0, frame_.w, frame_.h};
    clear.v[2] = frame_.w;
    clear.v[3] = frame_.h;
    for (int i = 0; i < 3; ++i) clear.top[i] = clear.bottom[i] = static_cast<float>(((back >> (16 - 8 * i)) & 0xff) / 255.0);
    clear.top[3] = clear.bottom[3] = 1;
    // Put in front only after recording, so that it lies beneath everything else.
    commands_.insert(commands_.begin(), clear);
    play();
    // The first pass has been played to its end here, so no worker is still writing to the pixels
    // that the documents go over.
    if (docRenderer_ && !content.empty()) {
        const SDL_Rect area{content.x0, content.y0, content.x1 - content.x0, content.y1 - content.y0};
        for (DocumentView* d : docs) {
            // Each view narrows the clip to its own rectangle and puts it back.
            SDL_RenderSetClipRect(docRenderer_, &area);
            if (d && d->visible()) d->render(docRenderer_, screen_);
        }
        SDL_RenderSetClipRect(docRenderer_, nullptr);
    }
    // The second pass starts with an empty list and no clearing command, which leaves the lower
    // groups and the documents standing wherever it draws nothing.
    commands_.clear();
    clips_.clear();
    clip_ = content;
    for (Group* g : above) record(*g, view_, 1.0);
    play();
    // Not earlier, because blit commands point into the scaled cache. Commands still in the list
    // may now point at erased pictures; the next draw clears them before it plays anything.
    trimCache();
}

void Renderer::play() {
    if (commands_.empty()) return;
    constexpr int kBandRows = 32;
    // Rounds up so that the last rows get a band: 720 rows make 23 bands, the last one only 16
    // rows high.
    int bands = (frame_.h + kBandRows - 1) / kBandRows;
    player_.run(bands, [this](int i) {
        raster::IRect band{0, i * kBandRows, frame_.w, std::min(frame_.h, (i + 1) * kBandRows)};
        // Each band has its own copy of the frame, as the clip set below differs from thread to
        // thread; the pixels are shared, but no two bands have a row in common.
        raster::Frame f = frame_;
        // Whatever lies under an opaque command that fills the band is never seen.
        size_t from = commands_.size();
        while (from > 0 && !coversOpaque(commands_[from - 1], band)) --from;
        // The search stops just past the covering command, so one step back includes it. Of ten
        // commands with number 6 covering the band, from stops at 7 and drawing starts at 6. With
        // none covering it is 0 already, and all are considered.
        if (from > 0) --from;
        for (size_t k = from; k < commands_.size(); ++k) {
            const Command& c = commands_[k];
            raster::IRect clip = c.clip.intersect(band);
            if (clip.empty() || c.bounds.intersect(clip).empty()) continue;
            f.clip = clip;
            drawCommand(f, c);
        }
    });
}

// Narrows the clip to the upright pixel rectangle around a local one. The old clip is pushed even
// when the result is empty, so each call needs its popClip whatever it returns.
bool Renderer::pushClip(const Rect& local, const Affine& m) {
    Rect b = m.boundsOf(local);
    raster::IRect c{raster::pixelRound(b.x), raster::pixelRound(b.y), raster::pixelRound(b.right()), raster::pixelRound(b.bottom())};
    c = c.intersect(clip_);
    clips_.push_back(clip_);
    clip_ = c;
    return !c.empty();
}

void Renderer::popClip() {
    clip_ = clips_.back();
    clips_.pop_back();
}

// Walks the tree in drawing order, parents' matrix and alpha multiplied in on the way down.
// Returning early for a hidden or transparent group leaves out everything inside it.
void Renderer::record(Object& o, const Affine& parentM, double parentAlpha) {
    if (!o.isVisible || o.removed()) return;
    double alpha = parentAlpha * o.alpha;
    // At 0.0005 even white adds about an eighth of an 8-bit step, too little to change a pixel.
    if (alpha <= 0.0005) return;
    Affine m = parentM * Affine::local(o.x, o.y, o.rotation, o.xScale, o.yScale);
    switch (o.kind()) {
        case Kind::Group:
        case Kind::ScrollView: {
            auto& g = static_cast<Group&>(o);
            // Counts the clips pushed, none to two, so that the same number is popped even when
            // one of them turned out empty and the children were skipped.
            int pushed = 0;
            bool visible = true;
            if (const Mask* mk = g.mask()) {
                Rect w{mk->window.x + g.maskX, mk->window.y + g.maskY, mk->window.w, mk->window.h};
                visible = pushClip(w, m);
                ++pushed;
            }
            if (visible && o.kind() == Kind::ScrollView) {
                auto& sv = static_cast<ScrollView&>(o);
                visible = pushClip(Rect{0, 0, sv.viewWidth, sv.viewHeight}, m);
                ++pushed;
            }
            if (visible) {
                // The offset moves the children only. The clips above were taken with the group's
                // own matrix, so the window stands still while its content moves beneath it.
                Point off = g.childOffset();
                Affine shift;
                shift.tx = off.x;
                shift.ty = off.y;
                Affine cm = m * shift;
                for (auto& ch : g.children()) record(*ch, cm, alpha);
            }
            while (pushed--) popClip();
            break;
        }
        case Kind::Image: {
            auto& img = static_cast<Image&>(o);
            if (const raster::Picture* pic = source(img.file())) recordPicture(img, *pic, img.localBox(), m, tintFor(img, alpha));
            break;
        }
        case Kind::Text: recordText(static_cast<Text&>(o), m, alpha); break;
        case Kind::Rect: recordRect(static_cast<RectShape&>(o), m, alpha); break;
        case Kind::Circle: recordCircle(static_cast<Circle&>(o), m, alpha); break;
    }
}

// Picks the cheapest way to draw a picture: a plain blit at its own size, a blit of a cached
// resampled copy when upright or turned by quarters, and otherwise a transformed draw from the
// source.
void Renderer::recordPicture(Object& o, const raster::Picture& pic, const Rect& box, const Affine& m, const raster::Tint& tint) {
    if (pic.w == 0 || pic.h == 0 || box.w == 0 || box.h == 0) return;
    // Picture pixels to screen pixels.
    Affine toBox{box.w / pic.w, 0, 0, box.h / pic.h, box.x, box.y};
    Affine a = m * toBox;
    double size = std::max(std::abs(a.a) + std::abs(a.c), std::abs(a.b) + std::abs(a.d));
    // Upright means that x and y do not mix; a quarter turn means that they change places
    // entirely.
    bool straight = nearZero(a.b, size) && nearZero(a.c, size);
    bool quarter = nearZero(a.a, size) && nearZero(a.d, size);
    if (straight || quarter) {
        int turns = 0;
        bool mx = false, my = false;
        if (straight) {
            mx = a.a < 0;
            my = a.d < 0;
        } else if (a.b > 0 && a.c < 0) {
            // With y pointing down, b > 0 and c < 0 take the picture's x axis down the screen, a
            // quarter turn; opposite signs make three quarters. Equal signs mean that the picture
            // is mirrored as well, recorded as a turn with a flip.
            turns = 1;
        } else if (a.b < 0 && a.c > 0) {
            turns = 3;
        } else {
            turns = a.b > 0 ? 1 : 3;
            my = true;
        }
        Point c0 = a.apply(0, 0), c1 = a.apply(pic.w, pic.h);
        using raster::pixelRound;
        // The edges are rounded, not the width, so pictures that share an edge meet without gap or
        // overlap: 10.4 to 20.6 becomes 10 to 21, 11 pixels wide.
        int x0 = pixelRound(std::min(c0.x, c1.x)), x1 = pixelRound(std::max(c0.x, c1.x)), y0 = pixelRound(std::min(c0.y, c1.y)),
            y1 = pixelRound(std::max(c0.y, c1.y));
        int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) return;
        // An object may hold no cache yet, or one of another type; both give null here and are
        // replaced.
        auto* ic = dynamic_cast<ImageCache*>(o.renderCache());
        if (!ic) {
            auto fresh = std::make_unique<ImageCache>();
            ic = fresh.get();
            o.setRenderCache(std::move(fresh));
        }
        // Only a change against the very last frame counts as animation. Once the size holds for a
        // second frame, or after a frame in which the picture was not drawn, the cached copy is
        // used again.
        bool resizing = ic->frame == frameNo_ - 1 && (ic->w != w || ic->h != h || ic->turns != turns);
        ic->w = w;
        ic->h = h;
        ic->turns = turns;
        ic->frame = frameNo_;
        bool exact = turns == 0 && !mx && !my && w == pic.w && h == pic.h;
        if (exact) {
            emitBlit(pic, x0, y0, tint);
            return;
        }
        if (!resizing) {
            emitBlit(scaled(pic, w, h, turns, mx, my), x0, y0, tint);
            return;
        }
    }
    // Reached by pictures at odd angles and by those still changing size; nothing is stored for
    // them.
    emitTransformed(pic, raster::Xform{a.a, a.b, a.c, a.d, a.tx, a.ty}, tint);
}

void Renderer::recordText(Text& t, const Affine& m, double alpha) {
    if (t.text().empty()) return;
    // The font is rendered at its size on screen, at least 1 pixel: size 24 at scale 1.5 gives 36.
    int px = std::max(1, static_cast<int>(std::lround(t.fontSize() * scale_)));
    auto* cache = dynamic_cast<TextCache*>(t.renderCache());
    if (!cache || cache->pixelSize != px) {
        // Stored even when the font or the rendering fails. The empty picture then draws nothing,
        // and no new attempt is made each frame until the pixel size changes.
        auto fresh = std::make_unique<TextCache>();
        fresh->pixelSize = px;
        if (TTF_Font* f = resources().font(t.font(), px)) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, t.text().c_str(), SDL_Color{255, 255, 255, 255})) {
                if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
                    SDL_LockSurface(argb);
                    fresh->pic = raster::fromStraightARGB(static_cast<const uint32_t*>(argb->pixels), argb->w, argb->h, argb->pitch / 4);
                    SDL_UnlockSurface(argb);
                    SDL_FreeSurface(argb);
                }
                SDL_FreeSurface(s);
            }
        }
        // Taken before the move, which hands the cache to the text object and leaves fresh empty.
        cache = fresh.get();
        t.setRenderCache(std::move(fresh));
    }
    if (cache->pic.w == 0) return;
    // The picture is drawn at the pixel size it was rendered at, on the text's box.
    Rect box = t.localBox();
    // Dividing by the scale cancels the view's own: a picture 90 pixels wide at scale 1.5 is 60
    // units, which come out as 90 pixels again, so a.a is 1 and the text can be blitted.
    Rect picBox{box.x, box.y, cache->pic.w / scale_, cache->pic.h / scale_};
    double f = exposureFactor(t);
    Color c = t.color;
    // White times the tint is the tint, so brightening can go into the colour itself and
    // tint.bright is left as it is.
    c.r = static_cast<float>(std::min(1.0, c.r * f));
    c.g = static_cast<float>(std::min(1.0, c.g * f));
    c.b = static_cast<float>(std::min(1.0, c.b * f));
    raster::Tint tint;
    tint.r = c.r;
    tint.g = c.g;
    tint.b = c.b;
    tint.a = static_cast<float>(c.a * alpha);
    Affine a = m * Affine{picBox.w / cache->pic.w, 0, 0, picBox.h / cache->pic.h, picBox.x, picBox.y};
    double size = std::max(std::abs(a.a) + std::abs(a.c), std::abs(a.b) + std::abs(a.d));
    // Text that its object or a parent scales, flips or turns fails this test and is drawn
    // transformed from the same picture.
    if (nearZero(a.b, size) && nearZero(a.c, size) && std::abs(a.a - 1) < 1e-6 && std::abs(a.d - 1) < 1e-6) {
        emitBlit(cache->pic, raster::pixelRound(a.tx), raster::pixelRound(a.ty), tint);
    } else {
        emitTransformed(cache->pic, raster::Xform{a.a, a.b, a.c, a.d, a.tx, a.ty}, tint);
    }
}

void Renderer::recordRect(RectShape& r, const Affine& m, double alpha) {
    Rect b = r.localBox();
    double f = exposureFactor(r);
    float top[4], bottom[4];
    colorArray(r.hasGradient ? r.gradientTop : r.fill, f, alpha, top);
    // Without a gradient both ends get the fill colour, so one path serves both.
    colorArray(r.hasGradient ? r.gradientBottom : r.fill, f, alpha, bottom);
    double size = std::max(std::abs(m.a) + std::abs(m.c), std::abs(m.b) + std::abs(m.d));
    bool straight = nearZero(m.b, size) && nearZero(m.c, size);
    auto fill = [&](const Rect& e, const float* t, const float* bt) {
        // Corners in order around the shape: top left, top right, bottom right, bottom left.
        // Opposite corners 0 and 2 are enough for an upright rectangle.
        Point p[4] = {m.apply(e.x, e.y), m.apply(e.right(), e.y), m.apply(e.right(), e.bottom()), m.apply(e.x, e.bottom())};
        if (straight) {
            // A flipped rectangle turns its gradient upside down.
            bool up = m.d < 0;
            emitRect(p[0].x, p[0].y, p[2].x, p[2].y, up ? bt : t, up ? t : bt);
        } else {
            emitConvex(p, t, bt, std::min(p[0].y, p[3].y), std::max(p[0].y, p[3].y));
        }
    };
    if (top[3] > 0 || bottom[3] > 0) fill(b, top, bottom);
    if (r.strokeWidth > 0 && r.stroke.a > 0) {
        float s[4];
        colorArray(r.stroke, f, alpha, s);
        double hw = r.strokeWidth / 2;
        // The stroke straddles the edge, half inside and half outside. The top and bottom strips
        // take the corners and the sides fit between them, so a translucent stroke is not laid
        // twice there: a 100 x 50 box with stroke 4 gets strips 104 x 4 and sides 4 x 46.
        Rect edges[4] = {{b.x - hw, b.y - hw, b.w + 2 * hw, 2 * hw},
                         {b.x - hw, b.bottom() - hw, b.w + 2 * hw, 2 * hw},
                         {b.x - hw, b.y + hw, 2 * hw, b.h - 2 * hw},
                         {b.right() - hw, b.y + hw, 2 * hw, b.h - 2 * hw}};
        for (auto& e : edges) fill(e, s, s);
    }
}

void Renderer::recordCircle(Circle& c, const Affine& m, double alpha) {
    double f = exposureFactor(c);
    Point centre = m.apply(0, 0);
    // A circle stays round under uneven scaling and takes the radius that keeps its area: scales 2
    // and 8 give 4.
    double scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    double r = c.radius * scale;
    if (c.fill.a > 0) {
        float col[4];
        colorArray(c.fill, f, alpha, col);
        // An inner radius of 0 makes the ring a full disc.
        emitRing(centre.x, centre.y, 0, r, col);
    }
    if (c.strokeWidth > 0 && c.stroke.a > 0) {
        float col[4];
        colorArray(c.stroke, f, alpha, col);
        double hw = c.strokeWidth * scale / 2;
        // A stroke wider than the circle would give a negative inner radius: radius 1 and half
        // width 3 give a ring from 0 to 4.
        emitRing(centre.x, centre.y, std::max(0.0, r - hw), r + hw, col);
    }
}

// Every command recorded from the tree passes here, taking the clip in force and its bounds. Edges
// are rounded outwards with one pixel to spare, so 10.2 to 19.7 becomes 9 to 21; bounds too small
// would make play skip bands that the shape touches. What lies outside the clip is not recorded.
void Renderer::emit(Command c, double x0, double y0, double x1, double y1) {
    c.clip = clip_;
    c.bounds = {raster::pixelFloor(std::min(x0, x1)) - 1, raster::pixelFloor(std::min(y0, y1)) - 1, raster::pixelCeil(std::max(x0, x1)) + 1,
                raster::pixelCeil(std::max(y0, y1)) + 1};
    if (c.bounds.intersect(c.clip).empty()) return;
    commands_.push_back(c);
}

void Renderer::emitBlit(const raster::Picture& pic, int x, int y, const raster::Tint& tint) {
    Command c;
    c.type = Command::Type::Blit;
    // Only the address is kept, so the picture must outlive the playing of this pass.
    c.pic = &pic;
    c.x = x;
    c.y = y;
    c.tint = tint;
    emit(c, x, y, x + pic.w, y + pic.h);
}

void Renderer::emitTransformed(const raster::Picture& pic, const raster::Xform& m, const raster::Tint& tint) {
    Command c;
    c.type = Command::Type::Transformed;
    c.pic = &pic;
    c.xform = m;
    c.tint = tint;
    // The picture's four corners on screen; turned or mirrored, any of them may be the outermost,
    // hence the minimum and maximum over all four.
    double xs[4] = {m.tx, m.tx + m.a * pic.w, m.tx + m.c * pic.h, m.tx + m.a * pic.w + m.c * pic.h};
    double ys[4] = {m.ty, m.ty + m.b * pic.w, m.ty + m.d * pic.h, m.ty + m.b * pic.w + m.d * pic.h};
    emit(c, *std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4));
}

void Renderer::emitRect(double x0, double y0, double x1, double y1, const float top[4], const float bottom[4]) {
    Command c;
    c.type = Command::Type::Rect;
    c.v[0] = x0;
    c.v[1] = y0;
    c.v[2] = x1;
    c.v[3] = y1;
    std::copy(top, top + 4, c.top);
    std::copy(bottom, bottom + 4, c.bottom);
    emit(c, x0, y0, x1, y1);
}

void Renderer::emitConvex(const Point p[4], const float top[4], const float bottom[4], double gy0, double gy1) {
    Command c;
    c.type = Command::Type::Convex;
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 0; i < 4; ++i) {
        // Corners are stored as x, y pairs, the layout that drawCommand takes apart again.
        c.v[2 * i] = p[i].x;
        c.v[2 * i + 1] = p[i].y;
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    std::copy(top, top + 4, c.top);
    std::copy(bottom, bottom + 4, c.bottom);
    c.gy0 = gy0;
    c.gy1 = gy1;
    emit(c, x0, y0, x1, y1);
}

void Renderer::emitRing(double cx, double cy, double r0, double r1, const float rgba[4]) {
    Command c;
    c.type = Command::Type::Ring;
    c.v[0] = cx;
    c.v[1] = cy;
    c.v[2] = r0;
    c.v[3] = r1;
    // A ring has one colour, carried in top; bottom is not read for it.
    std::copy(rgba, rgba + 4, c.top);
    emit(c, cx - r1, cy - r1, cx + r1, cy + r1);
}

}  // namespace eng
