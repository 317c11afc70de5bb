#pragma once
// Records the display list as one frame's command list (render_commands.h) and has a back end
// draw it. Content units map to pixels with one uniform scale.
//
// Headless runs and screenshots are drawn by our own rasteriser; a window is drawn by SDL's
// renderer with textures, or by the rasteriser where that is faster (see README). The pictures of
// every object in the display list, hidden ones too, are requested as soon as the object exists,
// so they are decoded by the time they first show.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/render_commands.h"
#include "engine/scene/display.h"
#include "engine/scene/screen_view.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class DocumentView;
class RasterBackend;
class TextureBackend;

class Renderer {
public:
    // Without a window every frame is rasterised; with one, `backend` draws what the window shows.
    // `store`: one made ahead by makeStore (with pictures already on their way), else made here.
    Renderer(int pixelWidth, int pixelHeight, SDL_Renderer* window = nullptr, Backend backend = Backend::Raster,
             int loaderThreads = TaskPool::defaultThreads(), std::unique_ptr<PictureStore> store = nullptr);
    // The picture store a renderer for a window (or without one) makes, at `pixelsPerUnit`: made
    // before the window, it lets pictures be decoded while the window and its renderer open.
    static std::unique_ptr<PictureStore> makeStore(double pixelsPerUnit, bool window, int loaderThreads = TaskPool::defaultThreads());
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Where the content area lies on the frame: everything drawn is placed by it and clipped to
    // the content area's pixels, so nothing spills into the bars of a screen of another shape.
    void setView(const ScreenView& view);
    // The frame has a new size (the window's changed): the rasteriser's frame, the window's upload
    // texture and the offscreen capture are made again at it; set the view for it next. Document
    // views drawn so far must release their textures first.
    void resize(int pixelWidth, int pixelHeight);
    double scale() const { return scale_; }
    void setBackground(Color c) {
        if (c.r != background_.r || c.g != background_.g || c.b != background_.b) invalidate();
        background_ = c;
    }
    Backend backend() const { return backend_; }

    // Records the frame. `waitForPictures` false (a window's frames, begun at `started`): a picture
    // still loading once the frame has had its few milliseconds (or at once, while it is faint) is
    // left out of this frame and drawn in a later one, rather than holding the frame up. False when
    // the frame equals the one the window shows, so nothing needs drawing.
    bool record(const std::vector<Group*>& below, const std::vector<DocumentView*>& docs, const std::vector<Group*>& above,
                bool waitForPictures = true, std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());
    const DrawList& commands() const { return frame_; }
    // Pictures the frame recorded last left out because they were still on their way.
    int picturesLeftOut() const { return leftOut_; }
    // The next frame is drawn whole even when nothing changed (the window lost its pixels, say).
    void invalidate() { forceNext_ = redrawAll_ = true; }

    // Draws the recorded frame on the window, then shows it.
    void drawWindow();
    void present();
    // When the last present returned: the window shows the frame from then on.
    std::chrono::steady_clock::time_point presentedAt() const { return presentedAt_; }
    // Puts pictures that have not shown yet on the card, for a while; present() does it too.
    void uploadAhead();
    // Draws the recorded frame with the rasteriser (made on first use in windowed runs).
    void drawRaster();
    // Records the frame and draws it with the rasteriser.
    void draw(const std::vector<Group*>& below, const std::vector<DocumentView*>& docs, const std::vector<Group*>& above) {
        prepareCapture(Backend::Raster);
        record(below, docs, above);
        drawRaster();
    }
    // The rasteriser's frame drawn last, as an ARGB surface (opaque).
    SDL_Surface* surface();
    // The recorded frame as each back end draws it; SDL's software renderer stands in for a graphics
    // card when the back end is Textures. Call prepareCapture before recording the frame, so that
    // its pictures carry the pixels that back end needs.
    void prepareCapture(Backend b);
    FramePixels capture(Backend b);

    // The picture of a resource file (its variant for this screen), asked for ahead of any object
    // that shows it; for the texture back end it goes up to the card after the frames are shown.
    // `shown`: a frame will show it as soon as its scene is in, so it is decoded before hidden ones.
    // `ahead`: asked for before any scene's object names it, its decode gives way to theirs
    // (PictureStore::request).
    PictureRef requestFile(const std::string& file, bool shown = true, bool ahead = false);
    // Whether the picture of a resource file is held already (shown, or asked for ahead).
    bool holds(const std::string& file);
    // True once every picture that the visible objects under `view` show, with the view itself at
    // rest (in place, unscaled, opaque), is decoded and, for the texture back end, on the card.
    // What is missing is asked for and decoded before anything else, and uploads get more time
    // after the next frame.
    bool picturesReady(Group& view);

    // Bytes held by decoded pictures, resampled copies, textures and texts; by textures alone.
    size_t pictureBytes() const;
    size_t textureBytes() const;
    size_t picturesDecoded() const;
    // Milliseconds spent making and filling the window's textures so far.
    double textureMakingMs() const;
    // The pixels the texture back end's last frame covered, each as often as drawn (0 without it).
    int64_t pixelsDrawn() const;

private:
    // The streaming texture the rasterised frame goes up to the window through.
    void makeUpload();
    void dropCapture();
    void prepare(Object& o, bool shown, int depth);
    struct ImageCache;
    struct TextCache;
    ImageCache& imageCache(Image& img, bool shown = true);
    // The text's picture at its pixel size, rendered now when it has none (null where even its
    // cache cannot be had).
    TextCache* textCache(Text& t);
    PictureRef renderText(Text& t, int pixelSize);
    // Says once that a text is not drawn, and why.
    void refuseText(const Text& t, const std::string& why) noexcept;
    bool pictureReady(StoredPicture& p, double alpha);
    bool shownReady(Object& o, const Affine& m, double alpha);
    void record(Object& o, const Affine& m, double alpha);
    void recordPicture(Image& img, const Rect& box, const Affine& m, const raster::Tint& tint);
    void recordRect(RectShape& r, const Affine& m, double alpha);
    void recordCircle(Circle& c, const Affine& m, double alpha);
    void recordText(Text& t, const Affine& m, double alpha);
    bool pushClip(const Rect& local, const Affine& m);
    void popClip();
    void emit(DrawCommand c, double x0, double y0, double x1, double y1);
    // A picture of pw x ph pixels placed by `a`, which may touch the box around its four corners.
    void emitTransformed(DrawCommand c, const Affine& a, int pw, int ph);
    void emitRect(double x0, double y0, double x1, double y1, const float top[4], const float bottom[4]);
    void emitConvex(const Point p[4], const float top[4], const float bottom[4], double gy0, double gy1);
    void emitRing(double cx, double cy, double r0, double r1, const float rgba[4]);

    int w_, h_;
    SDL_Renderer* window_;
    Backend backend_;
    ScreenView screen_;
    double scale_ = 1;
    Affine view_;
    Color background_{0, 0, 0, 1};
    std::unique_ptr<PictureStore> store_;
    std::unique_ptr<RasterBackend> raster_;
    std::unique_ptr<TextureBackend> textures_;
    SDL_Texture* upload_ = nullptr;  // the rasterised frame on its way to the window
    // Offscreen SDL software renderer for capture().
    SDL_Surface* captureSurface_ = nullptr;
    SDL_Renderer* captureRenderer_ = nullptr;
    std::unique_ptr<TextureBackend> captureTextures_;
    std::vector<std::weak_ptr<StoredPicture>> warm_;  // requested, not uploaded yet
    std::vector<raster::IRect> clips_;
    raster::IRect clip_;
    DrawList frame_, shown_;
    bool shownValid_ = false, forceNext_ = false, redrawAll_ = false, waitForPictures_ = true;
    std::chrono::steady_clock::time_point prepareDeadline_, textsAheadUntil_, frameStarted_, presentedAt_;
    int heavyInARow_ = 0;       // frames in a row too heavy to upload ahead
    double usualFrameMs_ = 0;  // a frame's time up to its uploads ahead, averaged over the last ten or so
    int64_t frameNo_ = 0;
    int leftOut_ = 0;
    bool waitingFor_ = false;  // picturesReady found something missing since the last frame shown
    // Texts (font and text) refused for the size of their picture, each said once.
    std::set<std::pair<std::string, std::string>> textsRefused_;
};

}  // namespace eng
