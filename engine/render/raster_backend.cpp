/*
 * Turns a command list into pixels in stages: draw() takes in finished copies, add() translates
 * commands into ops, and play() paints them in bands on several threads, handing each document to
 * an SDL renderer that works on the same memory. copies_, ages_ and copyBytes_ carry no lock: a
 * loader task writes only to its own Copy, and the bands only read ops_.
 */
#include "engine/render/raster_backend.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <stdexcept>

#include "engine/document/document_view.h"

namespace eng {

namespace {

// An aligned picture drawn upright at the size it is stored at needs no resampled copy.
bool asStored(const DrawCommand& c, const raster::Picture& src) {
    return c.turns == 0 && !c.mirrorX && !c.mirrorY && c.w == src.w && c.h == src.h;
}

}  // namespace

RasterBackend::RasterBackend(int w, int h, PictureStore& store, size_t copyBytesCap) : store_(store), copyCap_(copyBytesCap) {
    // The frame first: one that cannot be had leaves nothing registered with the store.
    pixels_.assign(static_cast<size_t>(w) * h, 0xff000000u);
    // frame_ and surface_ both point into pixels_, which must therefore not be resized while this
    // object lives.
    frame_.px = pixels_.data();
    frame_.w = w;
    frame_.h = h;
    frame_.pitch = w;
    frame_.clip = {0, 0, w, h};
    // SDL borrows these pixels and does not free them. Its pitch is in bytes, while frame_.pitch
    // counts pixels.
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    // Whoever makes a frame that cannot be had has nothing to draw on.
    if (!surface_) throw std::runtime_error(std::string("the frame cannot be made: ") + SDL_GetError());
    // This may be null; play() then leaves documents out.
    docRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    store_.addForms({.premultiplied = true});
    releaseToken_ = store_.addReleaseListener([this](uint64_t id) { release(id); });
}

RasterBackend::~RasterBackend() {
    // Unhooked first: dropping the sources of copies still in making_ may release pictures, and
    // that must not call back into an object being destroyed.
    store_.removeReleaseListener(releaseToken_);
    // Copies still being made point into this object.
    for (Copy* k : making_) store_.pool().wait(k->task);
    if (docRenderer_) SDL_DestroyRenderer(docRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// Finds or starts the copy for a command's picture, size, turns and mirrors, and marks it as drawn
// this frame. The result may still be in the making: its pic must not be read until finishCopies()
// has cleared its task.
RasterBackend::Copy* RasterBackend::copyFor(const DrawCommand& c, bool start) {
    Key key = keyOf(c);
    auto it = copies_.find(key);
    if (it == copies_.end()) {
        if (!start) return nullptr;
        it = copies_.emplace(key, Copy{}).first;
        Copy& k = it->second;
        ages_.push_front(key);
        k.age = ages_.begin();
        // Holding the picture keeps the pixels that the loader reads below alive.
        k.source = c.pic;
        // A std::map does not move its entries, so this pointer stays good in the task and in
        // making_ while other copies come and go.
        Copy* out = &k;
        const raster::Picture* src = &c.pic->pixels();
        int w = c.w, h = c.h, turns = c.turns;
        bool mx = c.mirrorX, my = c.mirrorY;
        k.task = store_.pool().submit([out, src, w, h, turns, mx, my] {
            // A loader thread must not die of it: the frame refuses the picture instead.
            try {
                out->pic = raster::resample(*src, w, h, turns, mx, my);
            } catch (const std::bad_alloc&) {
                out->pic = {};
                out->outOfMemory = true;
            }
        });
        making_.push_back(&k);
    }
    Copy& k = it->second;
    k.lastUse = frameNo_;
    // Splicing moves the list node itself, so k.age stays valid.
    ages_.splice(ages_.begin(), ages_, k.age);
    return &k;
}

void RasterBackend::finishCopies() {
    // A source may be its picture's last holder: letting it go releases the picture, which erases
    // its copies, so that waits until no copy is being walked.
    std::vector<PictureRef> sources;
    std::erase_if(making_, [&](Copy* k) {
        if (!k->task->done()) return false;
        k->task.reset();
        if (k->outOfMemory) store_.refuse(*k->source, "ran out of memory while it was scaled");
        sources.push_back(std::move(k->source));
        // Bytes count only from here on, so whatever subtracts them must leave unfinished copies
        // alone.
        copyBytes_ += k->pic.bytes();
        return true;
    });
}

// Drops the copies drawn longest ago until the rest fit. With a cap of 32 MiB and older copies of
// 10, 10, 8 and 12 MiB, newest first, it drops the 12 and stops at 28. The total may stay above
// the cap when what is left was drawn this frame or is still being made.
void RasterBackend::trimCopies() {
    for (auto it = ages_.end(); copyBytes_ > copyCap_ && it != ages_.begin();) {
        --it;
        auto found = copies_.find(*it);
        Copy& k = found->second;
        // Everything from here on was drawn this frame.
        if (k.lastUse == frameNo_) break;
        if (k.task) continue;
        copyBytes_ -= k.pic.bytes();
        copies_.erase(found);
        it = ages_.erase(it);
    }
}

// Keys sort by picture id first, so the smallest possible key with this id leads to the picture's
// first copy, and the walk ends at the first other id.
void RasterBackend::release(uint64_t pictureId) {
    // A copy in the making holds its picture, so every copy of a released picture is finished.
    for (auto it = copies_.lower_bound(Key{pictureId, INT_MIN, INT_MIN, INT_MIN, false, false});
         it != copies_.end() && std::get<0>(it->first) == pictureId;) {
        copyBytes_ -= it->second.pic.bytes();
        ages_.erase(it->second.age);
        it = copies_.erase(it);
    }
}

void RasterBackend::draw(const DrawList& list, Color background, const ScreenView& view, bool waitForCopies, const std::vector<raster::IRect>* areas) {
    // Raised before any copyFor() call, because trimCopies() tells this frame's copies by this
    // number.
    ++frameNo_;
    copiesPending_ = false;
    // Matches the choice made in add(), so that the copies waited for are those add() will look
    // up.
    auto needsCopy = [](const DrawCommand& c) {
        return c.type == DrawCommand::Type::Picture && c.aligned && c.steady && !asStored(c, c.pic->pixels());
    };
    if (waitForCopies) {
        // Every copy of the frame is started first, so that the loaders make them side by side.
        std::vector<Copy*> made;
        for (const DrawCommand& c : list)
            if (c.type == DrawCommand::Type::Picture && store_.ready(*c.pic) && needsCopy(c)) made.push_back(copyFor(c, true));
        for (Copy* k : made) store_.pool().wait(k->task);
    }
    // Must follow the waits and precede add(), which takes a copy as ready only once its task is
    // cleared here.
    finishCopies();

    ops_.clear();
    // The background is an ordinary opaque Rect op, so a band that something else fills skips it
    // too.
    Op clear;
    clear.bounds = clear.clip = {0, 0, frame_.w, frame_.h};
    clear.v[2] = frame_.w;
    clear.v[3] = frame_.h;
    const float back[4] = {background.r, background.g, background.b, 1};
    std::copy(back, back + 4, clear.top);
    std::copy(back, back + 4, clear.bottom);
    ops_.push_back(clear);
    for (const DrawCommand& c : list) add(c);
    const raster::IRect whole{0, 0, frame_.w, frame_.h};
    if (!areas) {
        play(whole, view);
    } else {
        for (const raster::IRect& a : *areas) play(a.intersect(whole), view);
    }
    trimCopies();
}

// The op keeps bare pointers to pixels and documents, so it is good only during the draw() call
// that built it, while the list still holds its pictures.
void RasterBackend::add(const DrawCommand& c) {
    Op op;
    op.bounds = c.bounds;
    op.clip = c.clip;
    std::copy(c.top, c.top + 4, op.top);
    std::copy(c.bottom, c.bottom + 4, op.bottom);
    std::copy(c.v, c.v + 8, op.v);
    op.gy0 = c.gy0;
    op.gy1 = c.gy1;
    switch (c.type) {
        case DrawCommand::Type::Rect: op.type = Op::Type::Rect; break;
        case DrawCommand::Type::Convex: op.type = Op::Type::Convex; break;
        case DrawCommand::Type::Ring: op.type = Op::Type::Ring; break;
        case DrawCommand::Type::Document:
            op.type = Op::Type::Document;
            op.doc = c.doc;
            break;
        case DrawCommand::Type::Picture: {
            if (!store_.ready(*c.pic)) return;
            const raster::Picture& src = c.pic->pixels();
            if (src.w == 0 || src.h == 0) return;
            op.tint = c.tint;
            op.pic = &src;
            op.type = Op::Type::Transformed;
            op.xform = c.xform;
            if (c.aligned) {
                // A 100x50 picture drawn upright at 100x50 is blitted from its own pixels. Drawn
                // steadily at 200x100 it is blitted from a copy, and until that copy is done it
                // keeps the Transformed op set above.
                bool exact = asStored(c, src);
                Copy* k = exact || !c.steady ? nullptr : copyFor(c, true);
                if (exact || (k && !k->task)) {
                    op.type = Op::Type::Blit;
                    op.pic = exact ? &src : &k->pic;
                    op.x = c.x;
                    op.y = c.y;
                } else if (k) {
                    copiesPending_ = true;
                }
            }
            break;
        }
    }
    ops_.push_back(op);
}

void RasterBackend::play(const raster::IRect& area, const ScreenView& view) {
    if (area.empty()) return;
    constexpr int kBandRows = 32;
    // Runs of commands between documents go band by band; a document is drawn over the run before.
    size_t begin = 0;
    while (begin < ops_.size()) {
        size_t end = begin;
        while (end < ops_.size() && ops_[end].type != Op::Type::Document) ++end;
        // Bands lie on fixed multiples of 32 rows. An area of rows 40 to 99 gives firstBand 1 and
        // 3 bands: 40 to 63, 64 to 95 and 96 to 99. No two share a row, so the threads write to
        // separate pixels.
        const int firstBand = area.y0 / kBandRows, bands = (area.y1 - 1) / kBandRows - firstBand + 1;
        player_.run(bands, [&](int i) {
            raster::IRect band = area.intersect({0, (firstBand + i) * kBandRows, frame_.w, (firstBand + i + 1) * kBandRows});
            // Each band has its own Frame, because the clip is changed for every op; the pixels
            // behind it are shared.
            raster::Frame f = frame_;
            // Whatever lies under an opaque command that fills the band is never seen.
            size_t from = end;
            while (from > begin && !coversOpaque(ops_[from - 1], band)) --from;
            // The loop stops just after the covering op, which must itself be drawn. If op 3 fills
            // the band, from is 4 here and becomes 3.
            if (from > begin) --from;
            for (size_t k = from; k < end; ++k) {
                const Op& op = ops_[k];
                raster::IRect clip = op.clip.intersect(band);
                if (clip.empty() || op.bounds.intersect(clip).empty()) continue;
                f.clip = clip;
                drawOp(f, op);
            }
        });
        // run() has returned, so every band below the document is finished before SDL writes to
        // the same pixels.
        if (end < ops_.size() && docRenderer_) {
            // The view narrows the clip to its own rectangle and puts it back.
            const raster::IRect a = area.intersect(ops_[end].clip);
            SDL_Rect clip{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
            if (!a.empty()) {
                SDL_RenderSetClipRect(docRenderer_, &clip);
                ops_[end].doc->render(docRenderer_, view);
            }
            SDL_RenderSetClipRect(docRenderer_, nullptr);
        }
        // Steps over the document; after the last run this passes the end of ops_ and ends the
        // loop.
        begin = end + 1;
    }
}

void RasterBackend::drawOp(raster::Frame& f, const Op& c) {
    switch (c.type) {
        case Op::Type::Blit: raster::blit(f, *c.pic, c.x, c.y, c.tint); break;
        case Op::Type::Transformed: raster::drawTransformed(f, *c.pic, c.xform, c.tint); break;
        case Op::Type::Rect: raster::fillRect(f, c.v[0], c.v[1], c.v[2], c.v[3], c.top, c.bottom); break;
        case Op::Type::Convex: {
            double xs[4] = {c.v[0], c.v[2], c.v[4], c.v[6]}, ys[4] = {c.v[1], c.v[3], c.v[5], c.v[7]};
            raster::fillConvex(f, xs, ys, 4, c.top, c.bottom, c.gy0, c.gy1);
            break;
        }
        case Op::Type::Ring: raster::fillRing(f, c.v[0], c.v[1], c.v[2], c.v[3], c.top); break;
        case Op::Type::Document: break;
    }
}

// True only if the op surely hides all of the area. A false answer merely costs drawing what lies
// beneath, so kinds not tested here give false.
bool RasterBackend::coversOpaque(const Op& c, const raster::IRect& area) {
    raster::IRect painted;
    if (c.type == Op::Type::Blit) {
        if (!c.pic->opaque || !c.tint.plain()) return false;
        painted = {c.x, c.y, c.x + c.pic->w, c.y + c.pic->h};
    } else if (c.type == Op::Type::Rect) {
        if (c.top[3] < 1 || c.bottom[3] < 1) return false;
        using raster::pixelRound;
        // The edges may come in either order, hence min and max.
        painted = {pixelRound(std::min(c.v[0], c.v[2])), pixelRound(std::min(c.v[1], c.v[3])), pixelRound(std::max(c.v[0], c.v[2])),
                   pixelRound(std::max(c.v[1], c.v[3]))};
    } else {
        return false;
    }
    // A fill of rows 0 to 599 clipped to rows 0 to 49 does not cover the band of rows 32 to 63.
    painted = painted.intersect(c.clip);
    return painted.x0 <= area.x0 && painted.y0 <= area.y0 && painted.x1 >= area.x1 && painted.y1 >= area.y1;
}

}  // namespace eng
