#pragma once
// Draws the display list into our own frame buffer (see raster.h). Content units map to pixels
// with one uniform scale. Document views draw through an SDL software renderer on the same buffer.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/display.h"
#include "engine/raster.h"
#include "engine/render_commands.h"
#include "engine/screen_view.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class DocumentView;

class Renderer {
public:
    Renderer(int pixelWidth, int pixelHeight);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Where the content area lies on the frame: everything drawn is placed by it and clipped to
    // the content area's pixels, so nothing spills into the bars of a screen of another shape.
    void setView(const ScreenView& view);
    double scale() const { return scale_; }
    void setBackground(Color c) { background_ = c; }

    void draw(const std::vector<Group*>& below, const std::vector<DocumentView*>& docs, const std::vector<Group*>& above);

    // The frame drawn last, as an ARGB surface (opaque).
    SDL_Surface* surface() const { return surface_; }
    // Bytes held by decoded pictures, resampled copies and texts.
    size_t pictureBytes() const;
    size_t picturesDecoded() const { return sources_.size(); }

private:
    struct Source {
        raster::Picture pic;
        bool ok = false;
    };
    using Key = std::tuple<const raster::Picture*, int, int, int, bool, bool>;
    struct Scaled {
        raster::Picture pic;
        int64_t lastUse = 0;
    };
    const raster::Picture* source(const std::string& baseName);
    const raster::Picture& scaled(const raster::Picture& src, int w, int h, int turns, bool mx, bool my);
    void trimCache();
    // Walking the display list records drawing commands; the commands are then played band by band.
    void record(Object& o, const Affine& m, double alpha);
    void recordPicture(Object& o, const raster::Picture& pic, const Rect& box, const Affine& m, const raster::Tint& tint);
    void recordRect(RectShape& r, const Affine& m, double alpha);
    void recordCircle(Circle& c, const Affine& m, double alpha);
    void recordText(Text& t, const Affine& m, double alpha);
    bool pushClip(const Rect& local, const Affine& m);
    void popClip();
    void play();
    void emit(Command c, double x0, double y0, double x1, double y1);
    void emitBlit(const raster::Picture& pic, int x, int y, const raster::Tint& tint);
    void emitTransformed(const raster::Picture& pic, const raster::Xform& m, const raster::Tint& tint);
    void emitRect(double x0, double y0, double x1, double y1, const float top[4], const float bottom[4]);
    void emitConvex(const Point p[4], const float top[4], const float bottom[4], double gy0, double gy1);
    void emitRing(double cx, double cy, double r0, double r1, const float rgba[4]);

    std::vector<uint32_t> pixels_;
    raster::Frame frame_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* docRenderer_ = nullptr;
    ScreenView screen_;
    double scale_ = 1;
    Affine view_;
    Color background_{0, 0, 0, 1};
    std::map<std::string, Source> sources_;
    std::map<Key, Scaled> scaled_;
    size_t scaledBytes_ = 0;
    std::vector<raster::IRect> clips_;
    raster::IRect clip_;
    CommandList commands_;
    BandPlayer player_;
    int64_t frameNo_ = 0;
};

}  // namespace eng
