#pragma once
// Decoded pictures, shared by every object that shows them and let go with the last of those.
//
// A picture is requested by its file name as soon as an object names it and decoded on a loader
// thread, so a scene's pictures are ready by the time its first frame draws them. It is kept at the
// screen's density: an "@4x" file on a screen of three pixels a unit is reduced to three quarters
// once, which is the size it is drawn at, instead of being scaled down every frame.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/raster.h"
#include "engine/base/task_pool.h"
#include "engine/media/large_turns.h"

namespace eng {

// The pixel layouts a drawing back end needs of a picture.
struct PictureForms {
    bool premultiplied = false;  // the rasteriser's
    bool straight = false;       // for textures; dropped once uploaded
};

class StoredPicture : public std::enable_shared_from_this<StoredPicture> {
public:
    ~StoredPicture();
    StoredPicture(const StoredPicture&) = delete;
    StoredPicture& operator=(const StoredPicture&) = delete;

    uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    // Meaningful once the store reports the picture ready.
    bool ok() const { return ok_; }
    // Why it is not ok, in words that follow its name.
    const std::string& failure() const { return failure_; }
    int width() const { return w_; }
    int height() const { return h_; }
    // Every pixel fully opaque: whatever lies beneath it is hidden.
    bool opaque() const { return opaque_; }
    // Premultiplied ARGB (empty unless that form is wanted).
    const raster::Picture& pixels() const { return pixels_; }
    // Straight ARGB whose fully transparent pixels carry their neighbours' colour, so that filtering
    // at the edges blends towards the picture's own colour and not towards black.
    const std::vector<uint32_t>& straight() const { return straight_; }
    void dropStraight();
    // Something shows it or waits for it (see PictureStore::hurry).
    bool wanted() const { return wanted_.load(std::memory_order_relaxed); }
    size_t bytes() const { return pixels_.bytes() + straight_.size() * 4; }

private:
    friend class PictureStore;
    struct Hub;
    StoredPicture() = default;
    // Counts the pixels it holds now against the budget, in place of those it held before.
    void recharge();
    uint64_t id_ = 0;
    std::string name_, path_;
    std::string failure_;  // why it could not be read, once decoding failed
    double reduce_ = 1;  // stored pixels per file pixel
    uintmax_t fileBytes_ = 0;
    size_t charged_ = 0;  // bytes counted against the store's budget while the picture is held
    bool text_ = false;   // made from pixels at hand: counted against the texts' share too
    PictureForms forms_;
    bool ok_ = false, opaque_ = false;
    int w_ = 0, h_ = 0;
    raster::Picture pixels_;
    std::vector<uint32_t> straight_;
    TaskPool::TaskPtr task_;
    std::atomic<bool> wanted_{false};  // something shows it or waits for it
    // Requested for an object of a scene, not only ahead of one; and whether its decode, still
    // only ahead, gave way to those (a scene that requests it then has it decoded anew).
    std::atomic<bool> scene_{false}, givingWay_{false};
    bool gaveWay_ = false;
    std::shared_ptr<Hub> hub_;
};

using PictureRef = std::shared_ptr<StoredPicture>;

class PictureStore {
public:
    // `largeAtOnce`: how many large files may be decoded side by side. Each holds its full-size
    // pixels beside the copy made of them, so one at a time keeps the peak memory down where
    // nothing waits on the time (headless frames wait for every picture anyway). Of those, only
    // one may be a picture that nothing shows yet (a panel that opens later): a scene's hidden
    // pictures then come one after the other instead of all at the moment it is made.
    // `loaderNiceness`: the loaders' lowered priority (TaskPool), where frames must not wait on them.
    PictureStore(double pixelsPerUnit, PictureForms forms, int loaderThreads = TaskPool::defaultThreads(), int largeAtOnce = 1, int loaderNiceness = 0);
    // The screen's density, for pictures requested from now on.
    void setPixelsPerUnit(double ppu) { ppu_ = ppu; }
    ~PictureStore();
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    // The picture of a resource file (a variant's name, relative to the resource root); decoding
    // starts on a loader thread. Every request gets the same picture while anything holds it, but
    // for one whose decode gave way: `ahead`, it is asked for ahead of the scene that will show it,
    // and its decode gives way to the scenes' pictures where they need the room (kAheadBytesCap).
    PictureRef request(const std::string& name, bool ahead = false);
    // Blocks until the picture is decoded, decoding it here when no loader has begun; makes the
    // forms wanted since it was decoded. False when the file cannot be read (said once on the
    // console).
    bool ready(StoredPicture& p);
    // Waits until `deadline` at most, the picture moved ahead of the others still queued; true
    // once it is decoded (ok() then tells whether it could be read).
    bool readyBy(StoredPicture& p, std::chrono::steady_clock::time_point deadline);
    bool isReady(const StoredPicture& p) const;
    // A picture still queued is decoded before those not hurried (`first`: before every other);
    // one that waits for its turn among the large files takes the turn of a shown one.
    void hurry(StoredPicture& p, bool first = false);
    // Whether a picture of this name is held (by an object, or asked for ahead) at this density.
    bool holds(const std::string& name) const;
    // A picture made from pixels at hand (a rendered text), straight ARGB; `bleed` false when its
    // transparent pixels already carry the right colour. Counted against the pictures' budget and
    // the texts' share of it: one past either, or whose pixels cannot be had, is not ok() and says
    // why in failure().
    PictureRef fromStraight(const uint32_t* px, int w, int h, int pitchPixels, bool bleed = true);
    // Why a text's picture of w x h pixels would not be taken now, or empty: asked before the
    // text is rendered, so that one past the budgets costs no rendering.
    std::string roomForText(int w, int h) const;

    // Pictures decoded from now on carry these forms too.
    void addForms(PictureForms f);
    // Pictures decoded from now on carry these forms only (those decoded before are made again
    // with what is wanted when first made ready, as always).
    void setForms(PictureForms f) { forms_ = f; }
    const PictureForms& forms() const { return forms_; }

    // Calls `fn` with the id of every picture whose last holder lets go, on the frame loop.
    int addReleaseListener(std::function<void(uint64_t)> fn);
    void removeReleaseListener(int token);

    // Lets go of the store's hold on pictures that have finished loading.
    void collect();
    // Pixels held by the pictures decoded so far, and the number of pictures held (decoded or not).
    size_t bytes() const;
    // Bytes the pictures held at once may take, those being decoded counted at their most: a
    // picture that would pass it is refused as one that cannot be read, so that a folder of
    // huge pictures cannot take the machine's memory. A headless tour of every scene holds 138 MB at
    // most at 3840x2160 (107 MB at 1920x1080).
    static constexpr size_t kHeldBytesCap = 1024u << 20;
    // Of those, the bytes that the pictures of texts (fromStraight) may take together: with a font
    // whose outlines are all drawn 16 times too large, a headless tour of every scene peaked at
    // 1.7 GB at 3840x2160 (347 MB with the game's font), where the game's own texts take 52 MB at
    // most in a window there (29 MB headless).
    static constexpr size_t kHeldTextBytesCap = 128u << 20;
    // The part of it that pictures asked for ahead may take with them: past it, a picture that no
    // scene has asked for yet is not decoded (and not said to be unreadable), so that what the
    // scene on screen shows always has the rest.
    static constexpr size_t kAheadBytesCap = kHeldBytesCap / 2;
    // Refuses a decoded picture whose copy could not be made (said once, as a failed decode is):
    // from now on it is drawn nowhere, as if its file were missing. On the frame loop.
    void refuse(StoredPicture& p, const std::string& why);
    size_t count() const;
    TaskPool& pool() { return pool_; }
    // Tells stores apart, also one made where another was before.
    uint64_t serial() const { return serial_; }
    // Pixels per content unit of a file, from its variant suffix.
    static double fileDensity(const std::string& name);

private:
    void decode(StoredPicture& p, PictureForms forms);
    // Something shows the picture or waits for it: it no longer waits behind the hidden ones.
    void want(StoredPicture& p);
    bool finish(StoredPicture& p);
    void warnOnce(const StoredPicture& p);
    PictureRef make(const std::string& name);
    // What a text's picture of w x h pixels holds in the forms wanted.
    size_t textBytes(int w, int h) const;
    // Files from this size up count as large.
    static constexpr uintmax_t kLargeFileBytes = 200 * 1024;
    double ppu_;
    PictureForms forms_;
    LargeTurns largeTurns_;
    std::shared_ptr<StoredPicture::Hub> hub_;
    std::unordered_map<std::string, std::weak_ptr<StoredPicture>> byName_;
    std::vector<PictureRef> loading_;
    // What a request that runs out of memory gets: a picture that draws nothing.
    PictureRef unavailable_;
    uint64_t nextId_ = 1;
    uint64_t serial_;
    TaskPool pool_;  // last, so that its workers stop before anything they touch goes
};

}  // namespace eng
