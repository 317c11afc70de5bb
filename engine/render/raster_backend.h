#pragma once
// Plays a frame's command list into our own frame buffer (see raster.h): headless runs,
// screenshots, and windows that SDL can only draw in software.
//
// A picture that stands upright at a steady size is drawn from a copy resampled to that size once,
// row by row; one turning or scaling is sampled bilinearly every frame. The frame is drawn in bands
// of rows, several at once, and whatever lies under an opaque command filling a band is skipped.
#include <cstdint>
#include <list>
#include <map>
#include <tuple>
#include <vector>

#include "engine/base/types.h"
#include "engine/render/band_player.h"
#include "engine/render/render_commands.h"
#include "engine/scene/screen_view.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class RasterBackend {
public:
    RasterBackend(int pixelWidth, int pixelHeight, PictureStore& store, size_t copyBytesCap = kCopyBytesCap);
    ~RasterBackend();
    RasterBackend(const RasterBackend&) = delete;
    RasterBackend& operator=(const RasterBackend&) = delete;

    // Draws the list; documents are placed by `view`. With `waitForCopies` every
    // resampled copy is made before the frame is drawn, so the same list always gives the same
    // pixels; without, a copy still being made leaves its picture to the bilinear path until the
    // copy is done, and copiesPending() asks for another frame. With `areas`, only those pixels
    // are drawn again and the rest of the frame stays as it was.
    void draw(const DrawList& list, Color background, const ScreenView& view, bool waitForCopies,
              const std::vector<raster::IRect>* areas = nullptr);
    bool copiesPending() const { return copiesPending_; }

    // The frame drawn last, as an opaque ARGB surface.
    SDL_Surface* surface() const { return surface_; }
    size_t copyBytes() const { return copyBytes_; }
    size_t copyCount() const { return copies_.size(); }
    // Bytes the resampled copies may hold; the least recently drawn go first beyond it.
    static constexpr size_t kCopyBytesCap = 32u << 20;

private:
    struct Op {
        enum class Type { Blit, Transformed, Rect, Convex, Ring, Document };
        Type type = Type::Rect;
        raster::IRect bounds, clip;
        const raster::Picture* pic = nullptr;
        int x = 0, y = 0;
        raster::Xform xform;
        raster::Tint tint;
        float top[4] = {0, 0, 0, 0}, bottom[4] = {0, 0, 0, 0};
        double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        double gy0 = 0, gy1 = 0;
        DocumentView* doc = nullptr;
    };
    using Key = std::tuple<uint64_t, int, int, int, bool, bool>;
    struct Copy {
        raster::Picture pic;
        PictureRef source;  // held only while the copy is being made
        TaskPool::TaskPtr task;
        bool outOfMemory = false;  // set by the task: the copy could not be made
        int64_t lastUse = 0;
        std::list<Key>::iterator age;
    };
    static Key keyOf(const DrawCommand& c) { return {c.pic->id(), c.w, c.h, c.turns, c.mirrorX, c.mirrorY}; }
    Copy* copyFor(const DrawCommand& c, bool start);
    void finishCopies();
    void trimCopies();
    void release(uint64_t pictureId);
    void add(const DrawCommand& c);
    void play(const raster::IRect& area, const ScreenView& view);
    static void drawOp(raster::Frame& f, const Op& op);
    static bool coversOpaque(const Op& op, const raster::IRect& area);

    PictureStore& store_;
    size_t copyCap_;
    int releaseToken_ = 0;
    std::vector<uint32_t> pixels_;
    raster::Frame frame_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* docRenderer_ = nullptr;
    std::map<Key, Copy> copies_;
    std::list<Key> ages_;  // most recently drawn first
    // Copies whose task was not yet seen done, so that a frame looks at these alone. Neither
    // trimming nor a release erases one: trimming passes them by, and each holds its picture.
    std::vector<Copy*> making_;
    size_t copyBytes_ = 0;
    int64_t frameNo_ = 0;
    bool copiesPending_ = false;
    std::vector<Op> ops_;
    BandPlayer player_;
};

}  // namespace eng
