#pragma once
// Plays a frame's command list through an SDL renderer, on the graphics card where there is one:
// one texture per picture, uploaded once and kept while anything shows the picture (a window keeps
// those of scenes left recently too, within a budget); rotation, scale and alpha through SDL's own
// copy calls, a clip window as the renderer's clip rectangle, and brightening above the picture's
// own colours as added passes of the same picture, saturating at its alpha as the rasteriser's.
//
// A large picture uploaded ahead of its first frame goes up as bands of rows, one texture each and
// one a frame, since making a texture cannot be split and a large one costs milliseconds; drawn in
// place, the bands show it whole (each holds a row of its neighbours' beyond its own, so that
// filtering across their seams reads the same pixels as across one texture). Drawn any other way
// (turned, brightened), the picture is first copied into one texture on the card.
#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/types.h"
#include "engine/render/render_commands.h"
#include "engine/scene/screen_view.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class TextureBackend {
public:
    // `window`: frames are drawn into a texture that is kept, so that a frame need redraw only what
    // changed and is then copied to the renderer's own target; and the textures of pictures that no
    // object shows any more stay on the card, the least recently drawn going first beyond
    // kRestingFrames frames' worth of bytes, so that a scene entered again finds its pictures there.
    TextureBackend(SDL_Renderer* renderer, PictureStore& store, bool window = false);
    ~TextureBackend();
    TextureBackend(const TextureBackend&) = delete;
    TextureBackend& operator=(const TextureBackend&) = delete;

    // Draws the list into the renderer's target; documents are placed by `view`. With `areas` (and a
    // kept frame) only those pixels are drawn again. With `drawnBefore` as well, the list's first
    // `drawnBefore` commands stand for the frame drawn last, `areas` being where they differ from
    // it, and the commands after them are laid over the whole frame.
    void draw(const DrawList& list, Color background, const ScreenView& view, const std::vector<raster::IRect>* areas = nullptr, size_t drawnBefore = 0);
    // Puts as much of a decoded picture on the card as `budget` (what is left of this frame's time
    // for uploads) allows, a band of rows at a time; true once all of it is there and it can be
    // drawn. `waitedFor`: a frame waits for it (one that would draw it, or a change standing still
    // for its pictures), so textures are made as fast as the budget allows, not one a frame.
    bool upload(StoredPicture& p, std::chrono::nanoseconds& budget, bool waitedFor = false);
    // Uploads decoded pictures that no frame has drawn yet, within `budget`, so that they cost
    // nothing when they first show; drops from `waiting` what is uploaded or gone.
    void uploadAhead(std::vector<std::weak_ptr<StoredPicture>>& waiting, std::chrono::nanoseconds budget, bool waitedFor = false);
    // True once the whole picture is on the card (or cannot be put there: it draws nothing).
    bool uploaded(const StoredPicture& p) const;
    size_t textureBytes() const { return bytes_; }
    size_t textureCount() const { return textures_.size(); }
    // Bytes of the textures kept for pictures that no object shows.
    size_t restingBytes() const;
    // A frame begins: textures may be made again (see kCreateBytesPerFrame).
    void newFrame() { createdThisFrame_ = 0; }
    // Textures made afresh, and textures of pictures gone taken over by pictures of the same size,
    // since the back end was made; the most bytes made afresh in one frame.
    int64_t texturesMade() const { return made_; }
    int64_t texturesReused() const { return reused_; }
    size_t mostMadeInAFrame() const { return mostMadeInAFrame_; }
    // Milliseconds spent in the driver making textures and filling them since the back end was
    // made (for the frame log: a frame that makes a large one stalls by as much).
    double makingMs() const { return makingMs_; }
    // The pixels the last frame's drawing covered, each as often as it was drawn (the kept frame's
    // copy to the window left out): what a frame drew again, for tests.
    int64_t pixelsDrawn() const { return pixelsDrawn_; }
    size_t spareBytes() const { return spareBytes_; }

    // The most added passes a brightened picture takes (2^5 = 32 times its own colour).
    static constexpr int kMaxBrightPasses = 31;
    // Five, so that these and the spares below together hold less than the eight frames' worth
    // resting textures alone held before spares were kept.
    static constexpr int kRestingFrames = 5;
    // Making a texture cannot be split over frames, and one of a large picture costs milliseconds
    // (the driver allocates and clears its storage whole): a frame that has made one makes no other
    // unless all it made stays within this, except where a picture must be drawn now, or a frame
    // waits for it (`upload`'s `waitedFor`). A picture larger than this goes up in bands of at most
    // this.
    static constexpr size_t kCreateBytesPerFrame = 2u << 20;
    // A window keeps the textures of pictures gone, kSpareFrames frames' worth of bytes at most,
    // the oldest going first, for pictures of the same size to take over without making one (a
    // level's background bands, say). One: three frames' worth put a tour of every scene 22 MB
    // above the memory it took before spares were kept, and bands take the making out of single
    // frames anyway.
    static constexpr int kSpareFrames = 1;

private:
    // Rows y0 to y1 of a picture, in a texture that holds from row `from` (y0, or the row above it)
    // to the row below y1 (or y1 at the picture's foot).
    struct Band {
        SDL_Texture* tex = nullptr;
        int y0 = 0, y1 = 0, from = 0;
        bool nearest = false;
    };
    struct Texture {
        SDL_Texture* tex = nullptr;  // null: it could not be made, or it is in bands
        std::vector<Band> bands;     // a large picture's, made a band a frame ahead of its first
        bool banded = false;         // bands or none: it goes up, or went up, in bands
        // The picture inside a transparent border of one pixel, made on the card the first time
        // the picture is drawn turned: linear sampling then smooths its edges.
        SDL_Texture* bordered = nullptr;
        size_t bytes = 0;
        int rows = 0;  // rows uploaded so far
        bool nearest = false, borderedNearest = false;  // sampled without filtering
        PictureRef kept;  // a file's picture, held while its texture rests
        int64_t drawn = 0;  // the draw that used it last
    };
    // A target texture used in passing, as large as the largest asked for so far.
    struct Scratch {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    // The picture's texture, uploaded whole; null when it cannot be drawn.
    Texture* texture(StoredPicture& p);
    // Whether it could not be made at all (it draws nothing).
    static bool failed(const Texture& t) { return !t.tex && !t.banded; }
    // Makes the next bands of a banded picture, within the budget; false when one could not be made
    // (said once) and the picture draws nothing.
    bool uploadBands(StoredPicture& p, Texture& t, std::chrono::nanoseconds budget, bool mayWait);
    // The bands drawn in place; or the bands copied into one texture that takes their place (null
    // when the renderer cannot draw into a texture).
    void drawBands(Texture& t, const DrawCommand& c, bool oneToOne, bool solid);
    SDL_Texture* joined(Texture& t, int w, int h);
    // A texture of a picture gone: kept as a spare where a window keeps them, else destroyed.
    void spare(SDL_Texture* tex, int w, int h);
    SDL_Texture* bordered(Texture& t, int w, int h);
    SDL_Texture* scratch(Scratch& s, int w, int h);
    // The w x h texture `src` brightened by `bright` into the top left of a scratch texture, each
    // channel saturating at the pixel's alpha; null when it cannot be made.
    SDL_Texture* brightened(SDL_Texture* src, int w, int h, float bright);
    void restTextures();
    void setClip(const raster::IRect& clip);
    void drawArea(const DrawList& list, Color background, const ScreenView& view, const raster::IRect& area, size_t from = 0, size_t to = SIZE_MAX);
    void picture(const DrawCommand& c);
    void rect(const DrawCommand& c);
    void convex(const DrawCommand& c);
    void ring(const DrawCommand& c);
    void release(uint64_t pictureId);
    // A texture of this size and kind, taken from the spares or made; null when it cannot be made
    // now (`mayWait`: in a later frame) or at all.
    SDL_Texture* makeTexture(int w, int h, bool mayWait, bool& deferred);

    struct Spare {
        SDL_Texture* tex;
        int w, h;
    };

    SDL_Renderer* r_;
    PictureStore& store_;
    int releaseToken_ = 0;
    int width_ = 0, height_ = 0;
    std::unordered_map<uint64_t, Texture> textures_;
    size_t bytes_ = 0;
    bool clipKnown_ = false;
    raster::IRect clip_;
    bool keepFrame_;
    SDL_Texture* frame_ = nullptr;  // the kept frame
    bool frameValid_ = false;
    int64_t pixelsDrawn_ = 0;
    int64_t draws_ = 0;
    Scratch opaque_, lit_;
    std::vector<Spare> spares_;  // oldest first
    size_t spareBytes_ = 0;
    size_t createdThisFrame_ = 0, mostMadeInAFrame_ = 0;
    double makingMs_ = 0;
    int64_t made_ = 0, reused_ = 0;
};

}  // namespace eng
