#include "engine/platform/engine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "engine/document/document_view.h"
#include "engine/media/font_lookup.h"
#include "engine/media/resources.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_pictures.h"

namespace eng {

namespace {
Engine* currentEngine = nullptr;

// The display list's masks and texts are measured by the run's resources.
struct ResourceMetrics final : DisplayMetrics {
    std::optional<Mask> maskInfo(const std::string& file) override { return resources().maskInfo(file); }
    Point measureText(const std::string& font, double size, const std::string& text) override {
        return resources().measureText(font, size, text);
    }
};
ResourceMetrics resourceMetrics;
}  // namespace

std::filesystem::path defaultDataDir() {
    char* p = SDL_GetPrefPath("", "Tarnvik");
    std::filesystem::path out = p ? std::filesystem::path(p) : std::filesystem::current_path() / "data";
    SDL_free(p);
    return out;
}

void cannotGoOn(const std::exception& e) noexcept {
    // Made without taking memory, which may have run out.
    char line[320];
    std::snprintf(line, sizeof line, "ERROR: the game cannot go on: %s",
                  dynamic_cast<const std::bad_alloc*>(&e) ? "it ran out of memory" : e.what());
    try {
        print(line);
    } catch (const std::exception&) {
        std::puts(line);
    }
    std::fflush(stdout);
}

Engine& engine() {
    SDL_assert_release(currentEngine != nullptr);
    return *currentEngine;
}

bool hasEngine() { return currentEngine != nullptr; }

Engine::Engine(EngineConfig cfg) : cfg_(std::move(cfg)) {
    previous_ = currentEngine;
    currentEngine = this;
    setCurrentConsole(&console_);
    setDisplayMetrics(&resourceMetrics);
#if defined(__GLIBC__)
    // Pictures are large and come and go with their scenes. Taken from the system one by one, each
    // goes back whole when it is freed; left to the heap, glibc raises its threshold after the
    // first large free and keeps every later picture's pages once they are freed.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // Every thread that allocates would otherwise get a heap of its own, each reserving 64 MB of
    // address space: with a loader for each CPU, a tour of every scene ran out of memory under a
    // 1 GB limit while it held 105 MB. The large buffers come from the system anyway.
    mallopt(M_ARENA_MAX, 2);
#endif
    console_.setEcho(cfg_.echoConsole);
    // What cannot be had at the start leaves nothing to play: said in one line, the run ends.
    try {
        open();
    } catch (const std::exception& e) {
        cannotGoOn(e);
        requestQuit(1);
    }
}

void Engine::open() {
    resources().clear();
    resources().setRoot(cfg_.resourceDir);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 sub = SDL_INIT_TIMER | SDL_INIT_EVENTS;
    if (!cfg_.headless) sub |= SDL_INIT_VIDEO;
    // Before any thread of ours starts: the video subsystem may fork (libdbus starting its bus),
    // and a child forked while other threads hold locks (an allocator's) can hang before its exec.
    SDL_InitSubSystem(sub);
    // A window's pictures of the first scene are decoded while the window, its renderer and the
    // game open (a tenth of a second and more), so that its first frames need not wait for them.
    SceneList sceneList;
    std::unique_ptr<PictureStore> early;
    std::vector<PictureRef> firstPictures;
    if (!cfg_.headless) {
        sceneList = readSceneList(resources().path(kSceneListFile));
        // At the density the screen asked for is expected to have: a window that opens at
        // another has its pictures decoded again at its own.
        const double expected = ScreenView::fit(W(), H(), cfg_.pixelWidth, cfg_.pixelHeight).scale;
        resources().setPixelsPerUnit(expected);
        early = Renderer::makeStore(expected, true);
        // Textures are what a window is drawn with wherever SDL accelerates its drawing; where
        // it is drawn by the rasteriser instead, its pixels are made when first drawn.
        if (cfg_.backend != Backend::Raster) early->addForms({.straight = true});
        if (auto it = sceneList.scenes.find(cfg_.firstScene); it != sceneList.scenes.end())
            for (const std::string& f : ScenePictures::affordable(it->second.shown, expected)) {
                firstPictures.push_back(early->request(resources().variantName(f), true));
                early->hurry(*firstPictures.back());
            }
    }

    if (!TTF_WasInit()) TTF_Init();
    // fontconfig reads its configuration and caches on the first lookup, milliseconds that would
    // otherwise fall in the entry frame of the first scene showing a system-font text.
    systemFontPath(false);

    clock_ = std::make_unique<FixedClock>();
    anims_ = std::make_unique<Animator>(*clock_);
    timers_ = std::make_unique<Timers>(*clock_);

    std::unique_ptr<AudioBackend> backend;
    if (!cfg_.headless) {
        std::string why;
        backend = makeMixerBackend(&why);
        if (!backend) print("WARNING: no sound device, the game runs silent (" + echoed(why, 120) + ")");
    }
    if (!backend) backend = makeVirtualBackend(*clock_);
    audio_ = std::make_unique<Audio>(*clock_, std::move(backend));
    if (auto it = sceneList.sounds.find(cfg_.firstScene); it != sceneList.sounds.end()) audio_->prefetch(it->second);

    const std::filesystem::path dataDir = cfg_.dataDir.empty() ? defaultDataDir() : cfg_.dataDir;
    store_ = cfg_.dataFolder >= 0 ? std::make_unique<TableStore>(dataDir, cfg_.dataFolder) : std::make_unique<TableStore>(dataDir);

    stage_ = std::make_shared<Group>();
    stage_->name = "stage";
    sceneLayer_ = newGroup(*stage_);
    overlayLayer_ = newGroup(*stage_);
    nativeLayer_ = newGroup(*stage_);
    input_.setRoots({stage_.get()});
    input_.setInterceptor([this](const TouchEvent& e) {
        // An advert lies above the documents: where it shows, it takes the touch.
        if (advertCovers(e.x, e.y)) return false;
        for (auto it = docs_.rbegin(); it != docs_.rend(); ++it) {
            auto keep = *it;
            if (!documentClosed(*keep) && keep->onTouch(e)) return true;
        }
        return false;
    });
    // A scene that is leaving is done with: the player's next touch is for the one coming in.
    input_.setClosed([this](const Object& o) { return scenes_ && scenes_->departing(o); });

    ads_ = std::make_unique<AdService>(*clock_, *nativeLayer_, W(), H());
    scenes_ = std::make_unique<SceneManager>(*clock_, *sceneLayer_, W(), H());

    int outW = cfg_.pixelWidth, outH = cfg_.pixelHeight;
    Backend drawing = Backend::Raster;
    if (!cfg_.headless) {
        Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
        if (cfg_.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        windowedW_ = cfg_.pixelWidth;
        windowedH_ = cfg_.pixelHeight;
        SDL_DisplayMode desktop;
        // A window that opens full screen has no size of its own to go back to: a window of the
        // screen's shape, small enough to show its frame, stands in.
        if (cfg_.fullScreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            windowedW_ = std::max(1, desktop.w * 2 / 3);
            windowedH_ = std::max(1, desktop.h * 2 / 3);
        }
        // The click that gives the window the focus back acts as any other: SDL on X11 drops a
        // click that comes within a few milliseconds of the focus it gives, unless told not to.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        window_ = SDL_CreateWindow(cfg_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg_.pixelWidth, cfg_.pixelHeight, flags);
        if (window_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (window_ && !sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (sdlRenderer_) {
            SDL_GetRendererOutputSize(sdlRenderer_, &outW, &outH);
            SDL_RendererInfo info;
            bool accelerated = SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
            // Where SDL draws in software only, our rasteriser is the faster of the two (README).
            drawing = cfg_.backend.value_or(accelerated ? Backend::Textures : Backend::Raster);
        } else {
            // A game asked to play in a window has nothing to show without one.
            throw std::runtime_error(std::string("no window can be opened: ") + SDL_GetError());
        }
    }
    // The frame is drawn at the size the window really has, which need not be the size asked for
    // (nor the content area's shape): the content area is fitted into it.
    view_ = ScreenView::fit(W(), H(), outW, outH);
    scale_ = view_.scale;
    resources().setPixelsPerUnit(scale_);
    renderer_ = std::make_unique<Renderer>(outW, outH, sdlRenderer_, drawing, TaskPool::defaultThreads(),
                                           sdlRenderer_ ? std::move(early) : nullptr);
    renderer_->setView(view_);
    if (sdlRenderer_) {
        pictures_ = std::make_unique<ScenePictures>(*renderer_, *clock_);
        pictures_->setList(std::move(sceneList));
        pictures_->setScenes(scenes_.get());
        // Held from here until the first scene comes in, through whichever change shows it.
        if (!cfg_.firstScene.empty()) pictures_->ask(cfg_.firstScene);
        // A scene's pictures and sounds are asked for as soon as a change to it begins (a
        // control's press look, or a change asked for outright).
        scenes_->setChangeBegun([this](const std::string&, const std::string& target) {
            pictures_->ask(target);
            const auto& sounds = pictures_->list().sounds;
            if (auto it = sounds.find(target); it != sounds.end()) audio_->prefetch(it->second);
        });
        scenes_->setLeaving([this](const std::string& name, Group& view) { pictures_->leaving(name, view); });
        scenes_->setHold([this](Group& incoming) { return pictures_->hold(incoming, scenes_->changesApplied()); });
    }
}

Engine::~Engine() {
    scenes_.reset();
    ads_.reset();
    for (auto& d : docs_) d->releaseTextures();
    docs_.clear();
    frameListeners_.clear();
    if (stage_) stage_->removeSelf();
    stage_.reset();
    audio_.reset();
    pictures_.reset();
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    resources().clear();
    currentEngine = previous_;
    setCurrentConsole(previous_ ? &previous_->console() : nullptr);
    if (!previous_) setDisplayMetrics(nullptr);
}

ListenerId Engine::addFrameListener(std::function<void()> fn, const ObjectPtr& owner) {
    FrameListener l{nextFrameId_++, std::make_shared<std::function<void()>>(std::move(fn)), owner, owner != nullptr};
    frameListeners_.push_back(l);
    return l.id;
}

void Engine::removeFrameListener(ListenerId id) {
    std::erase_if(frameListeners_, [id](auto& l) { return l.id == id; });
}

bool Engine::hasFrameListener(ListenerId id) const {
    return std::any_of(frameListeners_.begin(), frameListeners_.end(), [id](auto& l) { return l.id == id; });
}

std::shared_ptr<DocumentView> Engine::openDocument(const std::string& resource, Rect rect, std::string* error) {
    DocumentStyle style;
    style.pixelsPerUnit = view_.scale;
    auto doc = DocumentView::open(resources().path(resource).string(), rect, style, error);
    if (!doc) return nullptr;
    std::shared_ptr<DocumentView> shared(std::move(doc));
    docs_.push_back(shared);
    return shared;
}

std::shared_ptr<DocumentView> Engine::openEmptyDocument(Rect rect) {
    DocumentStyle style;
    style.pixelsPerUnit = view_.scale;
    auto doc = DocumentView::empty(rect, style);
    if (!doc) return nullptr;
    std::shared_ptr<DocumentView> shared(std::move(doc));
    docs_.push_back(shared);
    return shared;
}

void Engine::removeDocument(const std::shared_ptr<DocumentView>& doc) {
    // A view that game code still holds must not keep textures of a renderer that may go first.
    if (doc) doc->releaseTextures();
    std::erase(docs_, doc);
}

void Engine::setFullScreen(bool on) {
    if (!window_ || on == fullScreen()) return;
    if (on) {
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        // Not every video driver gives the window its own size back by itself.
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // Where the window manager answers later, its size change fits the picture again then.
    fitToWindow();
}

bool Engine::fullScreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN); }

bool Engine::fitToWindow() {
    if (!sdlRenderer_ || !renderer_) return false;
    int w = 0, h = 0;
    // A minimised window may have no pixels at all: it keeps the fit it had.
    if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (w == view_.pixelW && h == view_.pixelH) return false;
    // The frame's own renderers are made again at the new size, and the documents' textures
    // belong to them.
    for (auto& d : docs_) d->releaseTextures();
    view_ = ScreenView::fit(W(), H(), w, h);
    scale_ = view_.scale;
    renderer_->resize(w, h);
    renderer_->setView(view_);
    return true;
}

bool Engine::advertCovers(double x, double y) const {
    for (auto& ad : nativeLayer_->children())
        if (ad->effectivelyVisible() && ad->contentBounds().contains(x, y)) return true;
    return false;
}

bool Engine::documentClosed(const DocumentView& d) const {
    auto owner = d.owner();
    return owner && input_.closed(*owner);
}

bool Engine::wheelAt(double x, double y, double dx, double dy) {
    if (advertCovers(x, y)) return false;
    for (auto it = docs_.rbegin(); it != docs_.rend(); ++it) {
        DocumentView& d = **it;
        // Where it is drawn this frame, as a touch finds it (a view that follows its scene moves).
        if (!d.visible() || !d.placement() || documentClosed(d) || !d.placedRect().contains(x, y)) continue;
        d.dragBy(dy);
        return true;
    }
    return input_.wheelAt(x, y, dx, dy);
}

void Engine::setBackground(Color c) {
    if (renderer_) renderer_->setBackground(c);
}

void Engine::step(const std::vector<TouchEvent>& touches) {
    clock_->advance();
    ++frames_;
    // What was asked for in the step before is built now, before this step's input.
    scenes_->beginStep();
    for (auto& t : touches) input_.touch(t);
    input_.flushTaps();
    ads_->deliver();
    timers_->update();
    anims_->update();
    std::erase_if(frameListeners_, [](auto& l) {
        if (!l.bound) return false;
        auto o = l.owner.lock();
        return !o || o->removed();
    });
    auto listeners = frameListeners_;
    for (auto& l : listeners) {
        if (!hasFrameListener(l.id)) continue;
        // An owner removed by an earlier listener of this frame takes its listener with it.
        if (l.bound) {
            auto o = l.owner.lock();
            if (!o || o->removed()) continue;
        }
        (*l.fn)();
    }
    scenes_->step();
    if (pictures_) {
        const bool made = scenes_->changesApplied() != changesSeen_;
        if (made) {
            changesSeen_ = scenes_->changesApplied();
            if (Scene* s = scenes_->currentScene(); s && s->view()) pictures_->entering(s->sceneName(), *s->view());
        }
        // Asked only when it changed: it copies the names.
        if (scenes_->expectedRevision() != expectedSeen_) {
            expectedSeen_ = scenes_->expectedRevision();
            pictures_->expect(scenes_->expected());
        }
        // Not in the step that made a scene, the heaviest of its change.
        if (!made) pictures_->gatherExpected();
    }
}

bool Engine::record(bool waitForPictures, std::chrono::steady_clock::time_point started) {
    std::vector<DocumentView*> docs;
    for (auto& d : docs_) docs.push_back(d.get());
    // Documents lie above every display object, the advert above the documents.
    return renderer_->record({sceneLayer_.get(), overlayLayer_.get()}, docs, {nativeLayer_.get()}, waitForPictures, started);
}

void Engine::render() {
    if (!renderer_) return;
    record(true);
    if (sdlRenderer_) renderer_->drawWindow();
    else renderer_->drawRaster();
}

void Engine::present() {
    if (renderer_) renderer_->present();
}

bool Engine::drawFrame(std::chrono::steady_clock::time_point started) {
    if (!renderer_ || !sdlRenderer_) return false;
    fitToWindow();
    if (!record(false, started)) {
        // Nothing to show, but what is on its way still goes up to the card.
        renderer_->uploadAhead();
        return false;
    }
    renderer_->drawWindow();
    renderer_->present();
    return true;
}

void Engine::setLongestPictureWait(double ms) {
    if (pictures_) pictures_->setLongestHold(msToTicks(ms));
}

bool Engine::picturesLeftOut() const { return renderer_ && renderer_->picturesLeftOut() > 0; }

std::chrono::steady_clock::time_point Engine::presentedAt() const { return renderer_ ? renderer_->presentedAt() : std::chrono::steady_clock::time_point{}; }

double Engine::textureMakingMs() const { return renderer_ ? renderer_->textureMakingMs() : 0; }

bool Engine::heldForPictures() const { return pictures_ && pictures_->holding(); }

void Engine::invalidate() {
    if (renderer_) renderer_->invalidate();
}

Backend Engine::backend() const { return renderer_ ? renderer_->backend() : Backend::Raster; }

FramePixels Engine::capture(Backend b) {
    if (!renderer_) return {};
    renderer_->prepareCapture(b);
    record(true);
    return renderer_->capture(b);
}

bool Engine::writePng(const FramePixels& f, const std::filesystem::path& png) {
    if (f.w <= 0 || f.h <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(f.px.data()), f.w, f.h, 32, f.w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    std::error_code ec;
    if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
    bool ok = IMG_SavePNG(s, png.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool Engine::saveFrame(const std::filesystem::path& png) {
    if (!renderer_) return false;
    renderer_->prepareCapture(Backend::Raster);
    record(true);
    renderer_->drawRaster();
    std::error_code ec;
    if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
    return IMG_SavePNG(renderer_->surface(), png.string().c_str()) == 0;
}

FramePixels Engine::windowPixels() const {
    if (!sdlRenderer_) return {};
    // The frame's pixels, at its top left where the window has since grown (made full screen).
    FramePixels f;
    f.w = view_.pixelW;
    f.h = view_.pixelH;
    f.px.resize(static_cast<size_t>(f.w) * f.h);
    const SDL_Rect r{0, 0, f.w, f.h};
    if (SDL_RenderReadPixels(sdlRenderer_, &r, SDL_PIXELFORMAT_ARGB8888, f.px.data(), f.w * 4) != 0) return {};
    for (uint32_t& p : f.px) p |= 0xff000000u;
    return f;
}

size_t Engine::textureBytes() const { return renderer_ ? renderer_->pictureBytes() : 0; }

}  // namespace eng
