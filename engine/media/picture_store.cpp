#include "engine/media/picture_store.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <new>
#include <set>

#include "engine/base/console.h"
#include "engine/media/jpeg_rows.h"
#include "engine/media/picture_file.h"
#include "engine/media/resources.h"

namespace eng {

struct StoredPicture::Hub {
    std::vector<std::pair<int, std::function<void(uint64_t)>>> listeners;
    int next = 1;
    std::set<std::string> warned;
    // Bytes of the pictures held, and those being decoded at their most (loaders add to it).
    std::atomic<size_t> held{0};
};

StoredPicture::~StoredPicture() {
    if (!hub_) return;
    hub_->held -= charged_;
    auto listeners = hub_->listeners;
    for (auto& [token, fn] : listeners) fn(id_);
}

void StoredPicture::recharge() {
    const size_t now = bytes();
    hub_->held += now;
    hub_->held -= charged_;
    charged_ = now;
}

void StoredPicture::dropStraight() {
    const size_t freed = std::min(charged_, straight_.size() * 4);
    std::vector<uint32_t>().swap(straight_);
    charged_ -= freed;
    if (hub_) hub_->held -= freed;
}

namespace {

// Straight ARGB rows of a decoded file. The common layouts are read directly, so that a large
// picture is never held twice over while it is converted.
class RowReader {
public:
    explicit RowReader(SDL_Surface* s) : s_(s) {
        Uint32 f = s->format->format;
        direct_ = f == SDL_PIXELFORMAT_RGB24 || f == SDL_PIXELFORMAT_RGBA32 || f == SDL_PIXELFORMAT_ARGB8888;
        if (!direct_) converted_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    ~RowReader() {
        if (converted_) SDL_FreeSurface(converted_);
    }
    bool ok() const { return direct_ || converted_; }
    void row(int y, uint32_t* out) const {
        SDL_Surface* s = converted_ ? converted_ : s_;
        const auto* in = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        Uint32 f = s->format->format;
        if (f == SDL_PIXELFORMAT_ARGB8888) {
            std::copy_n(reinterpret_cast<const uint32_t*>(in), s->w, out);
        } else if (f == SDL_PIXELFORMAT_RGB24) {
            for (int x = 0; x < s->w; ++x, in += 3) out[x] = 0xff000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
        } else {  // RGBA32: bytes R, G, B, A
            for (int x = 0; x < s->w; ++x, in += 4) out[x] = (uint32_t(in[3]) << 24) | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
        }
    }

private:
    SDL_Surface* s_;
    SDL_Surface* converted_ = nullptr;
    bool direct_ = false;
};

uint32_t unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 0 || a == 255) return p;
    auto ch = [&](int shift) { return std::min(255u, (((p >> shift) & 0xffu) * 255 + a / 2) / a) << shift; };
    return (a << 24) | ch(16) | ch(8) | ch(0);
}

// Gives every fully transparent pixel the mean colour of its visible neighbours (its alpha stays
// 0), so that bilinear filtering of straight colours does not darken the edges. In place: a pixel
// it changes stays transparent, so it never serves as a neighbour.
void bleed(std::vector<uint32_t>& px, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& self = px[static_cast<size_t>(y) * w + x];
            if (self >> 24) continue;
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    uint32_t q = px[static_cast<size_t>(ny) * w + nx];
                    if (!(q >> 24)) continue;
                    r += (q >> 16) & 0xff;
                    g += (q >> 8) & 0xff;
                    b += q & 0xff;
                    ++n;
                }
            if (n) self = ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
}

// The most a decode may hold at once, taken from the budget before it starts and given back when
// it ends, when what the picture keeps is counted instead.
class Reservation {
public:
    explicit Reservation(std::atomic<size_t>& held) : held_(held) {}
    ~Reservation() { held_ -= bytes_; }
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;
    bool take(size_t bytes, size_t cap) {
        size_t now = held_.load();
        do {
            if (bytes > cap || now > cap - bytes) return false;
        } while (!held_.compare_exchange_weak(now, now + bytes));
        bytes_ += bytes;
        return true;
    }

private:
    std::atomic<size_t>& held_;
    size_t bytes_ = 0;
};

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// A JPEG's rows, reduced to `tw` x `th` on the way: by the decoder to the fewest eighths of its
// size that are no smaller, then by bilinear filtering for what is left (nothing, for a file at
// four pixels a unit on a screen of three). Every pixel is opaque, so none is premultiplied.
// `measured`: the picture is drawn by the rasteriser, which needs its rows measured. Empty, or
// why the file cannot be decoded.
std::string decodeJpeg(const PictureBytes& file, double scale, int tw, int th, bool measured, raster::Picture& pic) {
    JpegRows jpeg(file.bytes, JpegRows::eighthsFor(scale < 0.97 ? scale : 1.0));
    if (!jpeg.failure().empty()) return jpeg.failure();
    // What was admitted is the size the header declares: a decoder that read another frame would
    // hold what nobody counted.
    if (jpeg.fileWidth() != static_cast<int>(file.header.width) || jpeg.fileHeight() != static_cast<int>(file.header.height))
        return "cannot be decoded: its frame is not the one its header declares";
    const int jw = jpeg.width(), jh = jpeg.height();
    // Thrown out of a row asked for by the scaler, which has no way to stop otherwise.
    struct Failed {};
    auto rowOf = [&](int y, uint32_t* out) {
        if (!jpeg.row(y, out)) throw Failed{};
    };
    try {
        if (jw == tw && jh == th) {
            pic.w = tw;
            pic.h = th;
            pic.px.resize(static_cast<size_t>(tw) * th);
            for (int y = 0; y < th; ++y) rowOf(y, pic.px.data() + static_cast<size_t>(y) * tw);
            if (measured) pic.measure();
            else pic.opaque = true;
        } else if (tw * 2 >= jw && th * 2 >= jh) {
            pic = raster::scaleRows(jw, jh, rowOf, tw, th);
        } else {
            raster::Picture whole;
            whole.w = jw;
            whole.h = jh;
            whole.px.resize(static_cast<size_t>(jw) * jh);
            for (int y = 0; y < jh; ++y) rowOf(y, whole.px.data() + static_cast<size_t>(y) * jw);
            pic = raster::resample(whole, tw, th, 0, false, false);
        }
    } catch (const Failed&) {
        pic = {};
        return jpeg.failure();
    }
    return {};
}

bool allOpaque(const std::vector<uint32_t>& px) {
    return !px.empty() && std::all_of(px.begin(), px.end(), [](uint32_t v) { return (v >> 24) == 255; });
}

std::vector<uint32_t> straightOf(const raster::Picture& p) {
    std::vector<uint32_t> s(p.px.size());
    std::transform(p.px.begin(), p.px.end(), s.begin(), unpremultiply);
    bleed(s, p.w, p.h);
    return s;
}

}  // namespace

double PictureStore::fileDensity(const std::string& name) {
    auto dot = name.rfind('.');
    std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    if (stem.ends_with("@4x")) return 4;
    if (stem.ends_with("@2x")) return 2;
    return 1;
}

namespace {
std::atomic<uint64_t> nextSerial{1};
}

PictureStore::PictureStore(double ppu, PictureForms forms, int loaderThreads, int largeAtOnce, int loaderNiceness)
    : ppu_(ppu),
      forms_(forms),
      largeTurns_(std::max(1, largeAtOnce)),
      hub_(std::make_shared<StoredPicture::Hub>()),
      serial_(nextSerial++),
      pool_(loaderThreads, loaderNiceness) {}

PictureStore::~PictureStore() {
    // Pictures that outlive the store tell nobody; those it still holds go without a word.
    hub_->listeners.clear();
}

PictureRef PictureStore::make(const std::string& name) {
    PictureRef p(new StoredPicture());
    p->id_ = nextId_++;
    p->name_ = name;
    p->hub_ = hub_;
    return p;
}

PictureRef PictureStore::request(const std::string& name) {
    const double reduce = std::min(1.0, ppu_ / fileDensity(name));
    auto it = byName_.find(name);
    // One kept for another screen density (before the window changed size) serves its holders only.
    if (it != byName_.end())
        if (auto p = it->second.lock(); p && p->reduce_ == reduce) return p;
    PictureRef p = make(name);
    p->path_ = resources().path(name).string();
    p->reduce_ = reduce;
    p->forms_ = forms_;
    std::error_code ec;
    p->fileBytes_ = std::filesystem::file_size(p->path_, ec);
    if (ec) p->fileBytes_ = 0;
    StoredPicture* raw = p.get();
    PictureForms forms = forms_;
    // The largest first: the last to finish is then a small one.
    p->task_ = pool_.submit([this, raw, forms] { decode(*raw, forms); }, static_cast<int64_t>(p->fileBytes_));
    loading_.push_back(p);
    byName_[name] = p;
    return p;
}

void PictureStore::decode(StoredPicture& p, PictureForms forms) {
    // A large file decoded holds its full-size pixels beside the copy made of them: only so many
    // at a time, while small ones go on alongside.
    struct Turn {
        LargeTurns* turns = nullptr;
        bool unwanted = false;
        ~Turn() {
            if (turns) turns->give(unwanted);
        }
    } turn;
    if (p.fileBytes_ >= kLargeFileBytes) {
        turn.unwanted = largeTurns_.take(p.wanted_);
        turn.turns = &largeTurns_;
    }
    // Reduced to the screen's density when the file is finer than the screen; within a few per
    // cent the file is drawn as it is.
    const double scale = p.reduce_;
    auto target = [scale](int side) { return scale < 0.97 ? std::max(1, static_cast<int>(std::lround(side * scale))) : side; };
    Reservation held(hub_->held);
    // At its most a decode holds the decoded file, a converted or premultiplied copy of it as
    // large, and the pixels it keeps.
    auto admit = [&](const PictureHeader& h) -> std::string {
        const size_t file = size_t(h.width) * h.height * 4;
        const size_t kept = size_t(target(int(h.width))) * target(int(h.height)) * 4 * ((forms.premultiplied ? 1 : 0) + (forms.straight ? 1 : 0));
        if (held.take(2 * file + kept, kHeldBytesCap)) return {};
        return "decoding it would take the pictures held at once past " + std::to_string(kHeldBytesCap >> 20) + " MB";
    };
    try {
        std::optional<PictureBytes> file = readPictureFile(p.path_, &p.failure_, admit);
        if (!file) return;
        int tw = 0, th = 0;
        raster::Picture pic;
        if (file->header.format == PictureHeader::Format::Jpeg) {
            tw = target(static_cast<int>(file->header.width));
            th = target(static_cast<int>(file->header.height));
            p.failure_ = decodeJpeg(*file, scale, tw, th, forms.premultiplied, pic);
            if (!p.failure_.empty()) return;
        } else {
            std::unique_ptr<SDL_Surface, SurfaceFree> raw(decodePicture(*file, &p.failure_));
            if (!raw) return;
            file.reset();
            const int w = raw->w, h = raw->h;
            tw = target(w);
            th = target(h);
            RowReader reader(raw.get());
            if (!reader.ok()) {
                p.failure_ = std::string("cannot be converted: ") + SDL_GetError();
                return;
            }
            std::vector<uint32_t> row(static_cast<size_t>(w));
            auto premultipliedRow = [&](int y, uint32_t* out) {
                reader.row(y, row.data());
                raster::premultiplyRow(row.data(), out, w);
            };
            auto premultipliedWhole = [&] {
                raster::Picture whole;
                whole.w = w;
                whole.h = h;
                whole.px.resize(static_cast<size_t>(w) * h);
                for (int y = 0; y < h; ++y) premultipliedRow(y, whole.px.data() + static_cast<size_t>(y) * w);
                return whole;
            };
            if (tw == w && th == h && !forms.premultiplied) {
                // Only for a texture, at the file's own size: straight colours as they are.
                p.straight_.resize(static_cast<size_t>(w) * h);
                for (int y = 0; y < h; ++y) reader.row(y, p.straight_.data() + static_cast<size_t>(y) * w);
            } else if (tw == w && th == h) {
                pic = premultipliedWhole();
                pic.measure();
            } else if (tw * 2 >= w && th * 2 >= h) {
                // Row by row from the decoded file: the file's pixels are never held twice.
                pic = raster::scaleRows(w, h, premultipliedRow, tw, th);
            } else {
                pic = raster::resample(premultipliedWhole(), tw, th, 0, false, false);
            }
        }
        if (pic.px.empty()) {
            p.opaque_ = allOpaque(p.straight_);
            bleed(p.straight_, tw, th);
        } else {
            p.opaque_ = pic.opaque;
            // Where every pixel is opaque the straight colours are the premultiplied ones.
            if (forms.straight && forms.premultiplied) {
                p.straight_ = pic.opaque ? pic.px : straightOf(pic);
            } else if (forms.straight) {
                // The premultiplied pixels become the straight ones in place.
                if (!pic.opaque) std::transform(pic.px.begin(), pic.px.end(), pic.px.begin(), unpremultiply);
                p.straight_ = std::move(pic.px);
                if (!pic.opaque) bleed(p.straight_, tw, th);
            }
            if (forms.premultiplied) p.pixels_ = std::move(pic);
        }
        p.w_ = tw;
        p.h_ = th;
        p.ok_ = true;
    } catch (const std::bad_alloc&) {
        // Refused as a file that cannot be read is: a loader thread must not die of it, nor the
        // frame loop, which decodes a picture it waits for itself when no loader has begun.
        p.failure_ = "ran out of memory while it was decoded";
        p.ok_ = false;
        p.pixels_ = {};
        std::vector<uint32_t>().swap(p.straight_);
    }
    p.recharge();
}

bool PictureStore::isReady(const StoredPicture& p) const { return !p.task_ || p.task_->done(); }

void PictureStore::want(StoredPicture& p) {
    // Read first: a frame asks this of every picture it draws, and most are wanted already.
    if (!p.wanted_.load(std::memory_order_relaxed) && !p.wanted_.exchange(true)) largeTurns_.wake();
}

void PictureStore::hurry(StoredPicture& p, bool first) {
    want(p);
    if (p.task_) pool_.hurry(p.task_, first);
}

bool PictureStore::holds(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return false;
    auto p = it->second.lock();
    return p && p->reduce_ == std::min(1.0, ppu_ / fileDensity(name));
}

bool PictureStore::ready(StoredPicture& p) {
    want(p);
    if (p.task_) pool_.wait(p.task_);
    return finish(p);
}

bool PictureStore::readyBy(StoredPicture& p, std::chrono::steady_clock::time_point deadline) {
    want(p);
    if (p.task_ && !pool_.waitUntil(p.task_, deadline)) return false;
    finish(p);
    return true;
}

void PictureStore::warnOnce(const StoredPicture& p) {
    if (hub_->warned.insert(p.path_).second) print("WARNING: cannot load " + p.name_ + ": " + p.failure_);
}

void PictureStore::refuse(StoredPicture& p, const std::string& why) {
    if (!p.ok_) return;
    p.ok_ = false;
    p.failure_ = why;
    warnOnce(p);
}

bool PictureStore::finish(StoredPicture& p) {
    if (p.task_) {
        p.task_.reset();
        if (!p.ok_) warnOnce(p);
    }
    if (!p.ok_) return false;
    bool missing = (forms_.premultiplied && !p.forms_.premultiplied) || (forms_.straight && !p.forms_.straight);
    if (missing && !p.path_.empty()) {
        // Asked for by a back end that started after the picture was decoded (a screenshot of a
        // windowed run): decoded again, here, with every form now wanted.
        PictureForms all = forms_;
        all.straight = all.straight && !p.forms_.straight;
        p.forms_ = forms_;
        auto keepStraight = std::move(p.straight_);
        decode(p, all);
        if (!p.ok_) {
            warnOnce(p);
        } else if (p.straight_.empty()) {
            p.straight_ = std::move(keepStraight);
            p.recharge();
        }
    }
    return p.ok_;
}

PictureRef PictureStore::fromStraight(const uint32_t* px, int w, int h, int pitchPixels, bool bleedEdges) {
    PictureRef p = make("");
    p->forms_ = forms_;
    p->w_ = w;
    p->h_ = h;
    p->ok_ = w > 0 && h > 0;
    if (!p->ok_) return p;
    if (forms_.premultiplied) p->pixels_ = raster::fromStraightARGB(px, w, h, pitchPixels);
    p->opaque_ = true;
    for (int y = 0; y < h && p->opaque_; ++y)
        for (int x = 0; x < w && p->opaque_; ++x) p->opaque_ = (px[static_cast<size_t>(y) * pitchPixels + x] >> 24) == 255;
    if (forms_.straight) {
        p->straight_.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) std::copy_n(px + static_cast<size_t>(y) * pitchPixels, w, p->straight_.data() + static_cast<size_t>(y) * w);
        if (bleedEdges) bleed(p->straight_, w, h);
    }
    return p;
}

void PictureStore::addForms(PictureForms f) {
    forms_.premultiplied = forms_.premultiplied || f.premultiplied;
    forms_.straight = forms_.straight || f.straight;
}

int PictureStore::addReleaseListener(std::function<void(uint64_t)> fn) {
    int token = hub_->next++;
    hub_->listeners.emplace_back(token, std::move(fn));
    return token;
}

void PictureStore::removeReleaseListener(int token) {
    std::erase_if(hub_->listeners, [token](auto& l) { return l.first == token; });
}

void PictureStore::collect() {
    std::erase_if(loading_, [](const PictureRef& p) { return !p->task_ || p->task_->done(); });
    std::erase_if(byName_, [](auto& kv) { return kv.second.expired(); });
}

size_t PictureStore::bytes() const {
    size_t n = 0;
    for (auto& [name, w] : byName_)
        if (auto p = w.lock(); p && isReady(*p)) n += p->bytes();
    return n;
}

size_t PictureStore::count() const {
    size_t n = 0;
    for (auto& [name, w] : byName_) n += w.expired() ? 0 : 1;
    return n;
}

}  // namespace eng
