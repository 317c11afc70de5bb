#pragma once
// The engine: one instance per run, owning the clock, display list, scene manager, animations,
// timers, input, sound, table store, advert service and document views, stepped one frame at a
// time on one thread.
//
// Frame order: input (touch phases, then taps), advert events, due timers, animations, per-frame
// listeners, the scene transition step. A window's run then draws the frame (see runner.cpp).
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/console.h"
#include "engine/base/random.h"
#include "engine/media/audio.h"
#include "engine/platform/input.h"
#include "engine/render/backend.h"
#include "engine/save/store.h"
#include "engine/scene/ads.h"
#include "engine/scene/animation.h"
#include "engine/scene/display.h"
#include "engine/scene/scenes.h"
#include "engine/scene/screen_view.h"
#include "engine/scene/timers.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class DocumentView;
struct DocumentStyle;
class Renderer;
class ScenePictures;

// Says in one line why the run cannot go on (what could not be had, memory or a thread or a
// window): a failure that no refusal of one file or one text can answer.
void cannotGoOn(const std::exception& e) noexcept;

struct EngineConfig {
    int pixelWidth = 1920, pixelHeight = 1080;
    double contentWidth = 640, contentHeight = 360;  // W and H
    bool headless = true;
    bool fullScreen = false;
    std::filesystem::path resourceDir;
    std::filesystem::path dataDir;   // empty: the platform's user data folder
    // A descriptor of dataDir that the caller keeps open for the engine's life (the folder lock's),
    // through which every table is read and written; -1: the engine opens dataDir itself.
    int dataFolder = -1;
    std::string title = "Tarnvik";
    bool echoConsole = true;
    // What draws a window's frames; by default SDL's renderer with textures where SDL offers an
    // accelerated one, and our rasteriser where it draws in software only (the faster of the two
    // there, see README).
    std::optional<Backend> backend;
    // The scene start-up shows first (after any gate): a window's run decodes its pictures while
    // the window opens.
    std::string firstScene;
};

class Engine {
public:
    explicit Engine(EngineConfig cfg);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return cfg_; }
    double W() const { return cfg_.contentWidth; }
    double H() const { return cfg_.contentHeight; }
    double pixelsPerUnit() const { return scale_; }
    // How the content area lies on the frame; touches from a window come back through it.
    const ScreenView& screenView() const { return view_; }

    Clock& clock() { return *clock_; }
    Console& console() { return console_; }
    Random& random() { return random_; }
    Animator& anims() { return *anims_; }
    Timers& timers() { return *timers_; }
    Input& input() { return input_; }
    Audio& audio() { return *audio_; }
    TableStore& store() { return *store_; }
    AdService& ads() { return *ads_; }
    SceneManager& scenes() { return *scenes_; }

    // Layers, bottom to top: scene views, an overlay above every scene, native overlays.
    Group& stage() { return *stage_; }
    Group& sceneLayer() { return *sceneLayer_; }
    Group& overlayLayer() { return *overlayLayer_; }
    Group& nativeLayer() { return *nativeLayer_; }

    ListenerId addFrameListener(std::function<void()> fn, const ObjectPtr& owner = nullptr);
    void removeFrameListener(ListenerId id);
    bool hasFrameListener(ListenerId id) const;

    // Document views lie above every display object; the engine draws them and feeds them touches.
    std::shared_ptr<DocumentView> openDocument(const std::string& resource, Rect rect, std::string* error = nullptr);
    // A view that shows nothing until a document is loaded into it.
    std::shared_ptr<DocumentView> openEmptyDocument(Rect rect);
    void removeDocument(const std::shared_ptr<DocumentView>& doc);
    const std::vector<std::shared_ptr<DocumentView>>& documents() const { return docs_; }

    // Native services.
    // Ends the run after the current frame; a non-zero code reports a failure to the shell. An
    // engine that could not open (no window, or no memory for what it needs) has asked for it with
    // code 1, having said why in one line.
    void requestQuit(int code = 0) {
        quit_ = true;
        if (code != 0) exitCode_ = code;
    }
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }
    // Full screen, or back to a window of the size it had before (two thirds of the display for
    // one that opened full screen); the picture is fitted to the new size.
    void setFullScreen(bool on);
    bool fullScreen() const;
    // Fits the content area into the window's frame again once the window changed size: the same
    // area, letterboxed into the new frame, and touches come back through the new view. True when
    // the frame's size had changed.
    bool fitToWindow();
    // The mouse wheel at (x, y) in content units: moves what scrolls there as a drag by (dx, dy)
    // would (a document view, else the scroll view a touch there would reach). False when
    // nothing there scrolls.
    bool wheelAt(double x, double y, double dx, double dy);
    void setStatusBarHidden(bool) {}  // desktop windows have no status bar
    void setBackground(Color c);

    // One frame's logic with the given touch phases as its input; nothing is drawn.
    void step(const std::vector<TouchEvent>& touches = {});
    // Draws the display list: headless into the rasteriser's frame, windowed on the window
    // (shown by present()).
    void render();
    void present();
    // A window's frame: drawn and presented unless it would show the same as the one before;
    // true when it was. Pictures still loading are left out for a frame rather than waited for.
    bool drawFrame(std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());
    ScenePictures* scenePictures() const { return pictures_.get(); }
    // How long a window's scene change waits at most for the pictures of the scene coming in (a
    // quarter of a second; see ScenePictures).
    void setLongestPictureWait(double ms);
    // Whether the frame recorded last left out pictures still on their way (a window's frames).
    bool picturesLeftOut() const;
    // Whether the last step's scene change stood waiting for the pictures of the scene coming in.
    bool heldForPictures() const;
    // When the window's last present returned.
    std::chrono::steady_clock::time_point presentedAt() const;
    // Milliseconds the window has spent making and filling textures so far (0 headless).
    double textureMakingMs() const;
    // The window lost its pixels: the next frame is drawn whatever it shows.
    void invalidate();
    // The current display list through the rasteriser, as a PNG file.
    bool saveFrame(const std::filesystem::path& png);
    // The frame the window presented last, read back from its renderer (for tests, whose windows SDL
    // draws in software).
    FramePixels windowPixels() const;
    // The current display list as a back end draws it (Textures: through SDL's software renderer,
    // offscreen); tests set the two side by side.
    FramePixels capture(Backend b);
    static bool writePng(const FramePixels& f, const std::filesystem::path& png);
    // Which back end draws the window (Raster headless).
    Backend backend() const;
    size_t textureBytes() const;
    SDL_Window* window() const { return window_; }
    int64_t frameCount() const { return frames_; }

private:
    bool advertCovers(double x, double y) const;
    // A document following a view that is closed to input (its scene leaving) takes no touch.
    bool documentClosed(const DocumentView& d) const;
    bool record(bool waitForPictures, std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());
    // Opens everything the game plays on: the resources, the window and its renderer, audio, the
    // data folder's store, the scenes.
    void open();
    struct FrameListener {
        ListenerId id;
        std::shared_ptr<std::function<void()>> fn;
        std::weak_ptr<Object> owner;
        bool bound;
    };
    EngineConfig cfg_;
    double scale_ = 1;
    ScreenView view_;
    std::unique_ptr<Clock> clock_;
    Console console_;
    Random random_;
    std::unique_ptr<Animator> anims_;
    std::unique_ptr<Timers> timers_;
    Input input_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<TableStore> store_;
    std::shared_ptr<Group> stage_, sceneLayer_, overlayLayer_, nativeLayer_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<FrameListener> frameListeners_;
    std::vector<std::shared_ptr<DocumentView>> docs_;
    ListenerId nextFrameId_ = 1;
    bool quit_ = false;
    int exitCode_ = 0;
    int64_t frames_ = 0;
    int windowedW_ = 0, windowedH_ = 0;  // the window's size when it is not full screen
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<ScenePictures> pictures_;  // a window's only
    uint64_t expectedSeen_ = UINT64_MAX;       // the scenes' expectations last passed to pictures_
    uint64_t changesSeen_ = 0;                 // the scene changes whose incoming view pictures_ saw
    Engine* previous_ = nullptr;
};

// The engine of the current run.
Engine& engine();
bool hasEngine();
// The platform's user data folder for the game, where an engine keeps its tables unless told.
std::filesystem::path defaultDataDir();

// Shortcuts to the current engine's services.
inline Animator& anims() { return engine().anims(); }
inline Timers& timers() { return engine().timers(); }
inline Input& input() { return engine().input(); }
inline Audio& audio() { return engine().audio(); }
inline SceneManager& scenes() { return engine().scenes(); }
inline TableStore& store() { return engine().store(); }
inline AdService& ads() { return engine().ads(); }
inline Random& random() { return engine().random(); }

}  // namespace eng
