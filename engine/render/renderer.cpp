#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "engine/base/console.h"
#include "engine/document/document_view.h"
#include "engine/media/font_file.h"
#include "engine/media/resources.h"
#include "engine/render/raster_backend.h"
#include "engine/render/texture_backend.h"
#include "engine/scene/render_cache.h"
#include "engine/scene/scroll_view.h"

namespace eng {

// A text's picture, rendered at the pixel size it is drawn at.
struct Renderer::TextCache : RenderCache {
    PictureRef pic;
    uint64_t store = 0;
    int pixelSize = 0;
    PictureForms forms;
};

// What the renderer keeps of an image between frames: its picture, and the pixel size it was last
// drawn at. A picture whose size changes from frame to frame is being animated and is drawn
// straight from its source instead of filling the cache with one copy per size.
struct Renderer::ImageCache : RenderCache {
    PictureRef pic;
    uint64_t store = 0;  // the picture's store
    std::string file;
    int w = 0, h = 0, turns = 0;
    int64_t frame = -10;
};

namespace {

// How far into a window's frame (logic included) it may go on waiting for pictures still being
// decoded, uploading the ones it shows and rendering texts ahead; and how long, after it is shown,
// on uploading pictures that have not shown yet.
constexpr auto kPrepare = std::chrono::milliseconds(5), kPrepareAtLeast = std::chrono::milliseconds(1);
constexpr std::chrono::nanoseconds kUploadAhead = std::chrono::milliseconds(2);
// A nice value of 5 weighs a loader a third of a thread at the default one.
constexpr int kLoaderNiceness = 5;
// While a scene is held back for its pictures the frames are cheap (the scene going out changes
// little), so uploads take more of them.
constexpr std::chrono::nanoseconds kUploadWhileWaiting = std::chrono::milliseconds(8);
// A frame is heavy past 10 ms, and past the usual frame's time by 4 ms where frames take longer
// (every frame of a large screen drawn in software).
constexpr double kLightFrameMs = 10, kHeavierByMs = 4;
constexpr int kHeavyFramesSkipped = 4;
// Below this alpha a picture still loading is left out without waiting: hardly anything of it
// would show.
constexpr double kFaint = 0.25;

double exposureFactor(const Object& o) {
    auto fx = o.effect();
    if (!fx) return 1.0;
    double f = std::pow(2.0, fx->exposure);
    // Closer to 1 than half a step of an 8-bit channel changes no pixel: draw it plain.
    return std::abs(f - 1.0) < 0.5 / 255.0 ? 1.0 : f;
}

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

void colorArray(Color c, double factor, double alpha, float out[4]) {
    out[0] = static_cast<float>(std::min(1.0, c.r * factor));
    out[1] = static_cast<float>(std::min(1.0, c.g * factor));
    out[2] = static_cast<float>(std::min(1.0, c.b * factor));
    out[3] = static_cast<float>(c.a * alpha);
}

bool nearZero(double v, double scale) { return std::abs(v) < 1e-7 * std::max(1.0, scale); }

bool covers(const PictureForms& have, const PictureForms& want) {
    return (have.premultiplied || !want.premultiplied) && (have.straight || !want.straight);
}

bool inside(const raster::IRect& a, const raster::IRect& b) { return a.x0 >= b.x0 && a.y0 >= b.y0 && a.x1 <= b.x1 && a.y1 <= b.y1; }

// Drops every command that lies wholly under an opaque one drawn after it: no back end would show
// any of its pixels. A full-screen background hides the backdrop drawn before it, say.
void cullHidden(DrawList& list) {
    constexpr int kMinCover = 64 * 64;  // smaller covers hide too little to be worth the tests
    std::vector<raster::IRect> covers;
    size_t out = list.size();
    for (size_t i = list.size(); i-- > 0;) {
        DrawCommand& c = list[i];
        raster::IRect area = c.bounds.intersect(c.clip);
        bool hidden = c.type != DrawCommand::Type::Document &&
                      std::any_of(covers.begin(), covers.end(), [&](const raster::IRect& r) { return inside(area, r); });
        if (hidden) continue;
        raster::IRect cover = opaqueArea(c);
        if (!cover.empty() && static_cast<int64_t>(cover.x1 - cover.x0) * (cover.y1 - cover.y0) >= kMinCover) covers.push_back(cover);
        if (--out != i) list[out] = std::move(c);
    }
    list.erase(list.begin(), list.begin() + static_cast<long>(out));
}

FramePixels pixelsOf(SDL_Surface* s) {
    FramePixels f;
    if (!s) return f;
    f.w = s->w;
    f.h = s->h;
    f.px.resize(static_cast<size_t>(f.w) * f.h);
    SDL_LockSurface(s);
    for (int y = 0; y < f.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < f.w; ++x) f.px[static_cast<size_t>(y) * f.w + x] = row[x] | 0xff000000u;
    }
    SDL_UnlockSurface(s);
    return f;
}

}  // namespace

std::unique_ptr<PictureStore> Renderer::makeStore(double pixelsPerUnit, bool window, int loaderThreads) {
    // A window's frames do not wait for pictures: every loader may decode a large one, below the
    // priority of the frame loop and of the driver's drawing threads, which decodes on as many
    // loaders would otherwise starve (a frame's own wait for a picture runs it here when no loader
    // has begun it).
    return std::make_unique<PictureStore>(pixelsPerUnit, PictureForms{}, loaderThreads, window ? loaderThreads : 1, window ? kLoaderNiceness : 0);
}

Renderer::Renderer(int w, int h, SDL_Renderer* window, Backend backend, int loaderThreads, std::unique_ptr<PictureStore> store)
    : w_(w), h_(h), window_(window), backend_(window ? backend : Backend::Raster), screen_(ScreenView::fit(w, h, w, h)) {
    store_ = store ? std::move(store) : makeStore(scale_, window != nullptr, loaderThreads);
    // A store made ahead guessed at the back end: the one that draws says what it needs.
    store_->setForms({});
    if (backend_ == Backend::Textures) {
        textures_ = std::make_unique<TextureBackend>(window_, *store_, true);
    } else {
        raster_ = std::make_unique<RasterBackend>(w, h, *store_);
        makeUpload();
    }
}

void Renderer::makeUpload() {
    if (!window_) return;
    upload_ = SDL_CreateTexture(window_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w_, h_);
    // Without it the window would show nothing of the game.
    if (!upload_) throw std::runtime_error("the window's frame of " + std::to_string(w_) + "x" + std::to_string(h_) + " pixels cannot be made: " + SDL_GetError());
}

Renderer::~Renderer() {
    frame_.clear();
    shown_.clear();
    dropCapture();
    textures_.reset();
    raster_.reset();
    if (upload_) SDL_DestroyTexture(upload_);
}

void Renderer::dropCapture() {
    captureTextures_.reset();
    if (captureRenderer_) SDL_DestroyRenderer(captureRenderer_);
    if (captureSurface_) SDL_FreeSurface(captureSurface_);
    captureRenderer_ = nullptr;
    captureSurface_ = nullptr;
}

void Renderer::resize(int w, int h) {
    if (w == w_ && h == h_) return;
    w_ = w;
    h_ = h;
    // The resampled copies are of the old scale's sizes: the new frame needs none of them.
    if (raster_) raster_ = std::make_unique<RasterBackend>(w, h, *store_);
    if (upload_) {
        SDL_DestroyTexture(upload_);
        upload_ = nullptr;
        makeUpload();
    }
    dropCapture();  // made again at the new size when next asked for
    shownValid_ = false;
    invalidate();
}

void Renderer::setView(const ScreenView& view) {
    screen_ = view;
    scale_ = view.scale;
    view_ = Affine{view.scale, 0, 0, view.scale, view.offX, view.offY};
    resources().setPixelsPerUnit(view.scale);
    store_->setPixelsPerUnit(view.scale);
    invalidate();
}

size_t Renderer::pictureBytes() const {
    size_t n = store_->bytes();
    if (raster_) n += raster_->copyBytes();
    if (textures_) n += textures_->textureBytes();
    return n;
}

size_t Renderer::picturesDecoded() const { return store_->count(); }

size_t Renderer::textureBytes() const { return textures_ ? textures_->textureBytes() : 0; }

double Renderer::textureMakingMs() const { return textures_ ? textures_->makingMs() : 0; }

int64_t Renderer::pixelsDrawn() const { return textures_ ? textures_->pixelsDrawn() : 0; }

Renderer::ImageCache& Renderer::imageCache(Image& img, bool shown) {
    auto* ic = dynamic_cast<ImageCache*>(img.renderCache());
    if (!ic) {
        auto fresh = std::make_unique<ImageCache>();
        ic = fresh.get();
        img.setRenderCache(std::move(fresh));
    }
    if (!ic->pic || ic->file != img.file() || ic->store != store_->serial()) {
        ic->file = img.file();
        ic->store = store_->serial();
        ic->pic = requestFile(img.file(), shown);
    }
    return *ic;
}

PictureRef Renderer::requestFile(const std::string& file, bool shown, bool ahead) {
    PictureRef p = store_->request(resources().variantName(file), ahead);
    // What a frame will show goes before what is hidden (a panel that opens later, water at
    // alpha 0), whatever their sizes.
    if (shown) store_->hurry(*p);
    if (textures_) warm_.push_back(p);
    return p;
}

bool Renderer::holds(const std::string& file) { return store_->holds(resources().variantName(file)); }

bool Renderer::picturesReady(Group& view) {
    bool ready = true;
    // Each child is looked at, so that everything missing is asked for at once.
    for (auto& ch : view.children()) ready = shownReady(*ch, view_, 1.0) && ready;
    if (!ready) waitingFor_ = true;
    return ready;
}

bool Renderer::shownReady(Object& o, const Affine& parentM, double parentAlpha) {
    if (!o.isVisible || o.removed()) return true;
    const double alpha = parentAlpha * o.alpha;
    if (alpha <= 0.0005) return true;
    const Affine m = parentM * Affine::local(o.x, o.y, o.rotation, o.xScale, o.yScale);
    if (o.kind() == Kind::Group || o.kind() == Kind::ScrollView) {
        auto& g = static_cast<Group&>(o);
        Affine shift;
        shift.tx = g.childOffset().x;
        shift.ty = g.childOffset().y;
        bool ready = true;
        for (auto& ch : g.children()) ready = shownReady(*ch, m * shift, alpha) && ready;
        return ready;
    }
    if (o.kind() != Kind::Image) return true;
    auto& img = static_cast<Image&>(o);
    const Rect b = m.boundsOf(img.localBox());
    const raster::IRect onScreen{raster::pixelFloor(b.x), raster::pixelFloor(b.y), raster::pixelCeil(b.right()), raster::pixelCeil(b.bottom())};
    if (onScreen.intersect(screen_.content).empty()) return true;
    StoredPicture& p = *imageCache(img).pic;
    if (!store_->isReady(p)) {
        // A frame waits for it: before everything else.
        store_->hurry(p, true);
        return false;
    }
    // One that cannot be read draws nothing, however long it is waited for.
    return !p.ok() || !textures_ || textures_->uploaded(p);
}

void Renderer::prepare(Object& o, bool shown, int depth) {
    if (o.removed()) return;
    // Shown as the scene stands at rest: the layers and the scenes' views themselves are faded and
    // moved by transitions, what lies in them is not.
    shown = shown && o.isVisible && (depth <= 1 || o.alpha > 0.0005);
    switch (o.kind()) {
        case Kind::Group:
        case Kind::ScrollView:
            for (auto& ch : static_cast<Group&>(o).children()) prepare(*ch, shown, depth + 1);
            break;
        case Kind::Image: imageCache(static_cast<Image&>(o), shown); break;
        case Kind::Text:
            // Rendered ahead, while there is time left in the frame: a scene's texts are then
            // ready by the time it shows (its first frames are often off screen or faded out).
            if (!waitForPictures_ && std::chrono::steady_clock::now() < textsAheadUntil_) textCache(static_cast<Text&>(o));
            break;
        default: break;
    }
}

bool Renderer::pictureReady(StoredPicture& p, double alpha) {
    if (waitForPictures_) return store_->ready(p);
    ++leftOut_;
    // Still loading, or still going up to the card: left out of this frame. The frame that has it
    // differs, so it is drawn then. A picture barely seen yet (a scene fading in) is not waited for.
    const bool faint = alpha < kFaint;
    const auto now = std::chrono::steady_clock::now();
    if (!store_->readyBy(p, faint ? now : prepareDeadline_)) return false;
    if (!p.ok()) {
        --leftOut_;
        return false;
    }
    auto left = faint ? std::chrono::nanoseconds::zero() : std::chrono::duration_cast<std::chrono::nanoseconds>(prepareDeadline_ - std::chrono::steady_clock::now());
    if (textures_ && !textures_->upload(p, left, true)) return false;
    --leftOut_;
    return true;
}

bool Renderer::record(const std::vector<Group*>& below, const std::vector<DocumentView*>& docs, const std::vector<Group*>& above,
                      bool waitForPictures, std::chrono::steady_clock::time_point started) {
    ++frameNo_;
    leftOut_ = 0;
    waitForPictures_ = waitForPictures;
    if (textures_) textures_->newFrame();
    // The frame's logic may have used the time already, but something is always done, so that what
    // is loading gets there.
    prepareDeadline_ = std::max(started + kPrepare, std::chrono::steady_clock::now() + kPrepareAtLeast);
    frameStarted_ = started;
    // Texts not shown yet wait for a frame with time to spare: one can take milliseconds.
    textsAheadUntil_ = started + kPrepare;
    store_->collect();
    for (Group* g : below) prepare(*g, true, 0);
    for (Group* g : above) prepare(*g, true, 0);
    frame_.clear();
    clips_.clear();
    // Nothing is drawn outside the content area's pixels: the bars of a screen of another shape
    // stay the background's colour.
    const raster::IRect content = screen_.content.intersect({0, 0, w_, h_});
    clip_ = content;
    for (Group* g : below) record(*g, view_, 1.0);
    for (DocumentView* d : docs) {
        const auto place = d ? d->placement() : std::nullopt;
        if (!place) continue;
        // Placed and clipped as its owner puts it this frame (a scene sliding in takes it along).
        const raster::IRect box = d->screenBox(screen_).intersect(content);
        if (box.empty()) continue;
        DrawCommand c;
        c.type = DrawCommand::Type::Document;
        c.bounds = c.clip = box;
        c.doc = d;
        c.docScroll = d->scrollY();
        c.docRevision = d->revision();
        c.docPlace[0] = place->x;
        c.docPlace[1] = place->y;
        c.docPlace[2] = place->scale;
        c.docPlace[3] = place->alpha;
        frame_.push_back(c);
    }
    clip_ = content;
    for (Group* g : above) record(*g, view_, 1.0);
    cullHidden(frame_);
    bool same = shownValid_ && !forceNext_ && frame_ == shown_;
    forceNext_ = false;
    return !same;
}

void Renderer::drawWindow() {
    if (!window_) return;
    // Only what changed since the frame on the window is drawn again; the back ends keep the rest.
    const raster::IRect whole{0, 0, w_, h_};
    std::vector<raster::IRect> areas = shownValid_ && !redrawAll_ ? damageBetween(shown_, frame_, whole) : std::vector<raster::IRect>{whole};
    redrawAll_ = false;
    if (textures_) {
        // Commands laid on top of what the window shows (a panel shown, a scene coming in over the
        // one going out) are drawn over the kept frame once what lies beneath them is brought up
        // to date where it changed (a control's press look), instead of everything they cover.
        size_t over = 0;
        if (shownValid_ && frame_.size() > shown_.size()) {
            over = shown_.size();
            areas = damageBetween(shown_, DrawList(frame_.begin(), frame_.begin() + static_cast<std::ptrdiff_t>(over)), whole);
        }
        textures_->draw(frame_, background_, screen_, &areas, over);
    } else {
        raster_->draw(frame_, background_, screen_, false, &areas);
        // The pictures drawn the slow way for want of their copies are drawn again once they are
        // made, though the list stays the same.
        if (raster_->copiesPending()) redrawAll_ = forceNext_ = true;
        if (upload_) {
            SDL_Surface* s = raster_->surface();
            for (const raster::IRect& a : areas) {
                SDL_Rect r{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
                if (r.w > 0 && r.h > 0) SDL_UpdateTexture(upload_, &r, static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(a.y0) * s->pitch + a.x0 * 4, s->pitch);
            }
            SDL_RenderCopy(window_, upload_, nullptr, nullptr);
        }
    }
    shown_ = frame_;
    shownValid_ = true;
}

void Renderer::present() {
    if (!window_) return;
    SDL_RenderPresent(window_);
    presentedAt_ = std::chrono::steady_clock::now();
    uploadAhead();
}

void Renderer::uploadAhead() {
    // A frame that has taken much longer than the frames before it (a tap that makes a driver
    // drawing in software draw the whole screen) leaves what goes up ahead to the lighter frames
    // around it; should every frame be that heavy, every fourth still takes its share.
    const double spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStarted_).count();
    const bool heavy = spent > std::max(kLightFrameMs, usualFrameMs_ + kHeavierByMs);
    usualFrameMs_ += (spent - usualFrameMs_) / 10;
    if (!waitingFor_ && heavy && ++heavyInARow_ < kHeavyFramesSkipped) return;
    heavyInARow_ = 0;
    if (textures_) textures_->uploadAhead(warm_, waitingFor_ ? kUploadWhileWaiting : kUploadAhead, waitingFor_);
    waitingFor_ = false;
}

void Renderer::drawRaster() {
    prepareCapture(Backend::Raster);
    raster_->draw(frame_, background_, screen_, true);
}

SDL_Surface* Renderer::surface() {
    prepareCapture(Backend::Raster);
    return raster_->surface();
}

void Renderer::prepareCapture(Backend b) {
    if (b == Backend::Raster && !raster_) raster_ = std::make_unique<RasterBackend>(w_, h_, *store_);
    if (b == Backend::Textures && !captureRenderer_) {
        captureSurface_ = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (captureSurface_) captureRenderer_ = SDL_CreateSoftwareRenderer(captureSurface_);
        if (captureRenderer_) captureTextures_ = std::make_unique<TextureBackend>(captureRenderer_, *store_);
    }
}

FramePixels Renderer::capture(Backend b) {
    prepareCapture(b);
    if (b == Backend::Raster) {
        drawRaster();
        return pixelsOf(raster_->surface());
    }
    if (!captureTextures_) return {};
    captureTextures_->draw(frame_, background_, screen_);
    SDL_RenderFlush(captureRenderer_);
    return pixelsOf(captureSurface_);
}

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

void Renderer::record(Object& o, const Affine& parentM, double parentAlpha) {
    if (!o.isVisible || o.removed()) return;
    double alpha = parentAlpha * o.alpha;
    if (alpha <= 0.0005) return;
    Affine m = parentM * Affine::local(o.x, o.y, o.rotation, o.xScale, o.yScale);
    switch (o.kind()) {
        case Kind::Group:
        case Kind::ScrollView: {
            auto& g = static_cast<Group&>(o);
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
            recordPicture(img, img.localBox(), m, tintFor(img, alpha));
            break;
        }
        case Kind::Text: recordText(static_cast<Text&>(o), m, alpha); break;
        case Kind::Rect: recordRect(static_cast<RectShape&>(o), m, alpha); break;
        case Kind::Circle: recordCircle(static_cast<Circle&>(o), m, alpha); break;
    }
}

void Renderer::recordPicture(Image& img, const Rect& box, const Affine& m, const raster::Tint& tint) {
    if (box.w == 0 || box.h == 0) return;
    // Off screen or clipped away: the picture is not needed yet.
    Rect sb = m.boundsOf(box);
    using raster::pixelCeil, raster::pixelFloor;
    raster::IRect onScreen{pixelFloor(sb.x) - 1, pixelFloor(sb.y) - 1, pixelCeil(sb.right()) + 1, pixelCeil(sb.bottom()) + 1};
    if (onScreen.intersect(clip_).empty()) return;
    ImageCache& ic = imageCache(img);
    StoredPicture& pic = *ic.pic;
    if (!pictureReady(pic, tint.a) || pic.width() == 0 || pic.height() == 0) return;
    // Picture pixels to screen pixels.
    Affine a = m * Affine{box.w / pic.width(), 0, 0, box.h / pic.height(), box.x, box.y};
    DrawCommand c;
    c.type = DrawCommand::Type::Picture;
    c.pic = ic.pic;
    c.tint = tint;
    c.xform = raster::Xform{a.a, a.b, a.c, a.d, a.tx, a.ty};
    double size = std::max(std::abs(a.a) + std::abs(a.c), std::abs(a.b) + std::abs(a.d));
    bool straight = nearZero(a.b, size) && nearZero(a.c, size);
    bool quarter = nearZero(a.a, size) && nearZero(a.d, size);
    if (straight || quarter) {
        int turns = 0;
        bool mx = false, my = false;
        if (straight) {
            mx = a.a < 0;
            my = a.d < 0;
        } else if (a.b > 0 && a.c < 0) {
            turns = 1;
        } else if (a.b < 0 && a.c > 0) {
            turns = 3;
        } else {
            turns = a.b > 0 ? 1 : 3;
            my = true;
        }
        Point c0 = a.apply(0, 0), c1 = a.apply(pic.width(), pic.height());
        using raster::pixelRound;
        int x0 = pixelRound(std::min(c0.x, c1.x)), x1 = pixelRound(std::max(c0.x, c1.x)), y0 = pixelRound(std::min(c0.y, c1.y)),
            y1 = pixelRound(std::max(c0.y, c1.y));
        int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) return;
        bool resizing = ic.frame == frameNo_ - 1 && (ic.w != w || ic.h != h || ic.turns != turns);
        ic.w = w;
        ic.h = h;
        ic.turns = turns;
        ic.frame = frameNo_;
        c.aligned = true;
        c.steady = !resizing;
        c.x = x0;
        c.y = y0;
        c.w = w;
        c.h = h;
        c.turns = turns;
        c.mirrorX = mx;
        c.mirrorY = my;
        emit(std::move(c), x0, y0, x1, y1);
        return;
    }
    emitTransformed(std::move(c), a, pic.width(), pic.height());
}

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

void Renderer::refuseText(const Text& t, const std::string& why) noexcept {
    // Saying it takes memory too: when even that cannot be had, the text goes without a word.
    try {
        if (textsRefused_.insert({t.font(), t.text()}).second)
            print("WARNING: cannot draw the text \"" + echoed(t.text(), 40) + "\" in " + t.font() + ": " + why);
    } catch (const std::bad_alloc&) {
    }
}

PictureRef Renderer::renderText(Text& t, int px) {
    TTF_Font* f = t.text().empty() ? nullptr : resources().font(t.font(), px);
    if (!f) return nullptr;
    if (std::string why = textRefusal(f, t.text()); !why.empty()) {
        refuseText(t, why);
        return nullptr;
    }
    // Measured as it would be rendered: one past the budgets is not rendered at all.
    if (int w = 0, h = 0; TTF_SizeUTF8(f, t.text().c_str(), &w, &h) == 0)
        if (std::string why = store_->roomForText(w, h); !why.empty()) {
            refuseText(t, why);
            return nullptr;
        }
    // White glyphs on white of no alpha: the colours need no bleeding at the edges. The font
    // engine does not always say why it made nothing (its own allocation failing, say).
    SDL_ClearError();
    SurfacePtr s(TTF_RenderUTF8_Blended(f, t.text().c_str(), SDL_Color{255, 255, 255, 255}));
    SurfacePtr converted;
    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) converted.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_Surface* argb = converted ? converted.get() : s && s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s.get() : nullptr;
    if (!argb) {
        // The font engine's own allocations failing come back as no surface.
        const std::string error = SDL_GetError();
        refuseText(t, error.empty() ? "cannot be rendered" : "cannot be rendered: " + error);
        return nullptr;
    }
    // Surfaces of the font engine and of a conversion are never run-length coded: their pixels
    // are at hand without locking.
    PictureRef pic = store_->fromStraight(static_cast<const uint32_t*>(argb->pixels), argb->w, argb->h, argb->pitch / 4, false);
    if (!pic->ok()) {
        refuseText(t, pic->failure());
        return nullptr;
    }
    // Rendered ahead, it goes up to the card ahead too, rather than in the frame that first
    // shows it.
    if (textures_) warm_.push_back(pic);
    return pic;
}

Renderer::TextCache* Renderer::textCache(Text& t) {
    int px = std::max(1, static_cast<int>(std::lround(t.fontSize() * scale_)));
    auto* cache = dynamic_cast<TextCache*>(t.renderCache());
    if (cache && cache->pixelSize == px && cache->store == store_->serial() && covers(cache->forms, store_->forms())) return cache;
    // A text whose picture cannot be had is refused, said once, and drawn nowhere at that size,
    // as one too large is; the game plays on.
    PictureRef pic;
    try {
        pic = renderText(t, px);
    } catch (const std::bad_alloc&) {
        refuseText(t, "ran out of memory while it was drawn");
    }
    try {
        auto fresh = std::make_unique<TextCache>();
        fresh->pixelSize = px;
        fresh->store = store_->serial();
        fresh->forms = store_->forms();
        fresh->pic = std::move(pic);
        cache = fresh.get();
        t.setRenderCache(std::move(fresh));
        return cache;
    } catch (const std::bad_alloc&) {
        // Tried again in a later frame.
        return nullptr;
    }
}

void Renderer::recordText(Text& t, const Affine& m, double alpha) {
    if (t.text().empty()) return;
    TextCache* cache = textCache(t);
    if (!cache || !cache->pic || !cache->pic->ok()) return;
    const int pw = cache->pic->width(), ph = cache->pic->height();
    // The picture is drawn at the pixel size it was rendered at, on the text's box.
    Rect box = t.localBox();
    Rect picBox{box.x, box.y, pw / scale_, ph / scale_};
    double f = exposureFactor(t);
    Color col = t.color;
    DrawCommand c;
    c.type = DrawCommand::Type::Picture;
    c.pic = cache->pic;
    c.tint.r = static_cast<float>(std::min(1.0, col.r * f));
    c.tint.g = static_cast<float>(std::min(1.0, col.g * f));
    c.tint.b = static_cast<float>(std::min(1.0, col.b * f));
    c.tint.a = static_cast<float>(col.a * alpha);
    Affine a = m * Affine{picBox.w / pw, 0, 0, picBox.h / ph, picBox.x, picBox.y};
    c.xform = raster::Xform{a.a, a.b, a.c, a.d, a.tx, a.ty};
    double size = std::max(std::abs(a.a) + std::abs(a.c), std::abs(a.b) + std::abs(a.d));
    if (nearZero(a.b, size) && nearZero(a.c, size) && std::abs(a.a - 1) < 1e-6 && std::abs(a.d - 1) < 1e-6) {
        c.aligned = c.steady = true;
        c.x = raster::pixelRound(a.tx);
        c.y = raster::pixelRound(a.ty);
        c.w = pw;
        c.h = ph;
        int x = c.x, y = c.y;
        emit(std::move(c), x, y, x + pw, y + ph);
        return;
    }
    emitTransformed(std::move(c), a, pw, ph);
}

void Renderer::recordRect(RectShape& r, const Affine& m, double alpha) {
    Rect b = r.localBox();
    double f = exposureFactor(r);
    float top[4], bottom[4];
    colorArray(r.hasGradient ? r.gradientTop : r.fill, f, alpha, top);
    colorArray(r.hasGradient ? r.gradientBottom : r.fill, f, alpha, bottom);
    double size = std::max(std::abs(m.a) + std::abs(m.c), std::abs(m.b) + std::abs(m.d));
    bool straight = nearZero(m.b, size) && nearZero(m.c, size);
    auto fill = [&](const Rect& e, const float* t, const float* bt) {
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
    double scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    double r = c.radius * scale;
    if (c.fill.a > 0) {
        float col[4];
        colorArray(c.fill, f, alpha, col);
        emitRing(centre.x, centre.y, 0, r, col);
    }
    if (c.strokeWidth > 0 && c.stroke.a > 0) {
        float col[4];
        colorArray(c.stroke, f, alpha, col);
        double hw = c.strokeWidth * scale / 2;
        emitRing(centre.x, centre.y, std::max(0.0, r - hw), r + hw, col);
    }
}

void Renderer::emit(DrawCommand c, double x0, double y0, double x1, double y1) {
    c.clip = clip_;
    c.bounds = {raster::pixelFloor(std::min(x0, x1)) - 1, raster::pixelFloor(std::min(y0, y1)) - 1, raster::pixelCeil(std::max(x0, x1)) + 1,
                raster::pixelCeil(std::max(y0, y1)) + 1};
    if (c.bounds.intersect(c.clip).empty()) return;
    frame_.push_back(std::move(c));
}

void Renderer::emitTransformed(DrawCommand c, const Affine& a, int pw, int ph) {
    double xs[4] = {a.tx, a.tx + a.a * pw, a.tx + a.c * ph, a.tx + a.a * pw + a.c * ph};
    double ys[4] = {a.ty, a.ty + a.b * pw, a.ty + a.d * ph, a.ty + a.b * pw + a.d * ph};
    emit(std::move(c), *std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4));
}

void Renderer::emitRect(double x0, double y0, double x1, double y1, const float top[4], const float bottom[4]) {
    DrawCommand c;
    c.type = DrawCommand::Type::Rect;
    c.v[0] = x0;
    c.v[1] = y0;
    c.v[2] = x1;
    c.v[3] = y1;
    std::copy(top, top + 4, c.top);
    std::copy(bottom, bottom + 4, c.bottom);
    emit(c, x0, y0, x1, y1);
}

void Renderer::emitConvex(const Point p[4], const float top[4], const float bottom[4], double gy0, double gy1) {
    DrawCommand c;
    c.type = DrawCommand::Type::Convex;
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 0; i < 4; ++i) {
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
    DrawCommand c;
    c.type = DrawCommand::Type::Ring;
    c.v[0] = cx;
    c.v[1] = cy;
    c.v[2] = r0;
    c.v[3] = r1;
    std::copy(rgba, rgba + 4, c.top);
    emit(c, cx - r1, cy - r1, cx + r1, cy + r1);
}

}  // namespace eng
