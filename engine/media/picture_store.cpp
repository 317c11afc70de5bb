#include "engine/media/picture_store.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <set>

#include "engine/base/console.h"
#include "engine/media/jpeg_rows.h"
#include "engine/media/picture_file.h"
#include "engine/media/png_rows.h"
#include "engine/media/resources.h"

namespace eng {

struct StoredPicture::Hub {
    std::vector<std::pair<int, std::function<void(uint64_t)>>> listeners;
    int next = 1;
    std::set<std::string> warned;
    // Bytes of the pictures held, and those being decoded at their most (loaders add to it); of
    // them, those of the texts' pictures.
    std::atomic<size_t> held{0}, texts{0};
};

StoredPicture::~StoredPicture() {
    if (!hub_) return;
    hub_->held -= charged_;
    if (text_) hub_->texts -= charged_;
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
    if (hub_ && text_) hub_->texts -= freed;
}

namespace {

// Straight ARGB rows of a surface SDL_image decoded, read as a decoder's rows are. The common
// layouts are read directly, so that a large picture is never held twice over while it is
// converted.
class SurfaceRows {
public:
    explicit SurfaceRows(SDL_Surface* s) : s_(s) {
        Uint32 f = s->format->format;
        const bool direct = f == SDL_PIXELFORMAT_RGB24 || f == SDL_PIXELFORMAT_RGBA32 || f == SDL_PIXELFORMAT_ARGB8888;
        if (!direct) converted_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!direct && !converted_) failure_ = std::string("cannot be converted: ") + SDL_GetError();
    }
    ~SurfaceRows() {
        if (converted_) SDL_FreeSurface(converted_);
    }
    SurfaceRows(const SurfaceRows&) = delete;
    SurfaceRows& operator=(const SurfaceRows&) = delete;
    const std::string& failure() const { return failure_; }
    int width() const { return s_->w; }
    int height() const { return s_->h; }
    bool row(int y, uint32_t* out) const {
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
        return true;
    }

private:
    SDL_Surface* s_;
    SDL_Surface* converted_ = nullptr;
    std::string failure_;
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
    // What was taken stays taken: the holder of the pixels gives it back.
    void keep() { bytes_ = 0; }

private:
    std::atomic<size_t>& held_;
    size_t bytes_ = 0;
};

// Said of a text whose picture could not be had.
constexpr const char* kOutOfMemoryDrawing = "ran out of memory while it was drawn";

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// A decoder's rows (JpegRows, PngRows: straight ARGB, in order) made into the picture at `tw` x
// `th`, row by row, so that the file's full size is never held but where the reduction is more
// than half: into `straight` as they come where only a texture's pixels at the decoder's size are
// wanted, else premultiplied into `pic` (no multiplying where every pixel is `opaque`). Empty, or
// why the file cannot be decoded.
template <class Rows>
std::string fromRows(Rows& rows, bool opaque, int tw, int th, PictureForms forms, raster::Picture& pic, std::vector<uint32_t>& straight) {
    const int w = rows.width(), h = rows.height();
    // Thrown out of a row asked for by the scaler, which has no way to stop otherwise.
    struct Failed {};
    std::vector<uint32_t> line(opaque ? 0 : static_cast<size_t>(w));
    auto premultipliedRow = [&](int y, uint32_t* out) {
        if (!rows.row(y, opaque ? out : line.data())) throw Failed{};
        if (!opaque) raster::premultiplyRow(line.data(), out, w);
    };
    auto whole = [&](raster::Picture& into) {
        into.w = w;
        into.h = h;
        into.px.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) premultipliedRow(y, into.px.data() + static_cast<size_t>(y) * w);
    };
    try {
        if (tw == w && th == h && !forms.premultiplied) {
            straight.resize(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                if (!rows.row(y, straight.data() + static_cast<size_t>(y) * w)) throw Failed{};
        } else if (tw == w && th == h) {
            whole(pic);
            pic.measure();
        } else if (tw * 2 >= w && th * 2 >= h) {
            pic = raster::scaleRows(w, h, premultipliedRow, tw, th);
        } else {
            raster::Picture all;
            whole(all);
            pic = raster::resample(all, tw, th, 0, false, false);
        }
    } catch (const Failed&) {
        pic = {};
        std::vector<uint32_t>().swap(straight);
        return rows.failure();
    }
    return {};
}

// What was admitted is the size the header declares: a decoder that read another would hold what
// nobody counted.
std::string sizeRefusal(const PictureHeader& h, int w, int h2) {
    if (w == static_cast<int>(h.width) && h2 == static_cast<int>(h.height)) return {};
    return "cannot be decoded: its pixels are not of the size its header declares";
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
      pool_(loaderThreads, loaderNiceness) {
    unavailable_ = make("");
}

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

PictureRef PictureStore::request(const std::string& name, bool ahead) {
    const double reduce = std::min(1.0, ppu_ / fileDensity(name));
    auto it = byName_.find(name);
    // One kept for another screen density (before the window changed size) serves its holders only.
    if (it != byName_.end())
        if (auto p = it->second.lock(); p && p->reduce_ == reduce) {
            if (ahead) return p;
            p->scene_ = true;
            // One whose decode gave way is made anew for the scene; the decode that wins the flag
            // goes on (see decode).
            if (!p->givingWay_.exchange(false)) return p;
        }
    try {
        PictureRef p = make(name);
        p->scene_ = !ahead;
        p->path_ = resources().path(name).string();
        p->reduce_ = reduce;
        p->forms_ = forms_;
        std::error_code ec;
        p->fileBytes_ = std::filesystem::file_size(p->path_, ec);
        if (ec) p->fileBytes_ = 0;
        StoredPicture* raw = p.get();
        PictureForms forms = forms_;
        // Held while its decode may run, before the decode is queued.
        loading_.push_back(p);
        try {
            // The largest first: the last to finish is then a small one.
            p->task_ = pool_.submit([this, raw, forms] { decode(*raw, forms); }, static_cast<int64_t>(p->fileBytes_));
        } catch (const std::bad_alloc&) {
            loading_.pop_back();
            throw;
        }
        byName_[name] = p;
        return p;
    } catch (const std::bad_alloc&) {
        // Refused as a file that cannot be read is, and said once.
        try {
            if (hub_->warned.insert(name).second) print("WARNING: cannot load " + name + ": ran out of memory while it was asked for");
        } catch (const std::bad_alloc&) {
        }
        return unavailable_;
    }
}

void PictureStore::decode(StoredPicture& p, PictureForms forms) {
    // A large file's decode holds tens of megabytes (its pixels, and where SDL_image decodes it
    // the whole file's besides): only so many at a time, while small ones go on alongside.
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
    // At its most (a file SDL_image decodes) a decode holds the decoded file, a converted or
    // premultiplied copy of it as large, and the pixels it keeps; one read a row at a time holds
    // the last only, but is counted the same.
    auto take = [&](size_t bytes) -> std::string {
        if (!p.scene_) {
            if (held.take(bytes, kAheadBytesCap)) return {};
            // Past the share of pictures asked for ahead: it gives way, unless a scene has asked
            // for it meanwhile and this decode wins the flag before that request does.
            p.givingWay_ = true;
            if (!p.scene_ || !p.givingWay_.exchange(false)) {
                p.gaveWay_ = true;
                return "gave way to the pictures of the scenes";
            }
        }
        if (held.take(bytes, kHeldBytesCap)) return {};
        return "decoding it would take the pictures held at once past " + std::to_string(kHeldBytesCap >> 20) + " MB";
    };
    auto admit = [&](const PictureHeader& h) {
        const size_t file = size_t(h.width) * h.height * 4;
        const size_t kept = size_t(target(int(h.width))) * target(int(h.height)) * 4 * ((forms.premultiplied ? 1 : 0) + (forms.straight ? 1 : 0));
        return take(2 * file + kept);
    };
    // Everything from here may run out of memory, which refuses the picture.
    try {
        std::optional<PictureBytes> file = readPictureFile(p.path_, &p.failure_, admit);
        if (!file) return;
        int tw = target(static_cast<int>(file->header.width)), th = target(static_cast<int>(file->header.height));
        raster::Picture pic;
        bool knownOpaque = false;
        // A reader's rows, once its file is known to be the size admitted.
        auto read = [&](auto& rows, int fileW, int fileH, bool opaque) {
            knownOpaque = opaque;
            p.failure_ = rows.failure();
            if (p.failure_.empty()) p.failure_ = sizeRefusal(file->header, fileW, fileH);
            if (p.failure_.empty()) p.failure_ = fromRows(rows, opaque, tw, th, forms, pic, p.straight_);
            return p.failure_.empty();
        };
        // Whether libpng reads the file's rows here; the reader it took to find out is let go
        // before SDL_image decodes the file, so that the two never hold their memory at once.
        auto pngDirect = [&] {
            auto png = std::make_unique<PngRows>(file->bytes);
            return png->direct() || !png->failure().empty() ? std::move(png) : nullptr;
        };
        std::unique_ptr<PngRows> png;
        if (file->header.format == PictureHeader::Format::Jpeg) {
            // A JPEG of several scans holds their coefficients beside all that until its last is
            // read (the reader asks for them). Reduced by the decoder to the fewest eighths of its size no smaller than the screen
            // asks (six of an @4x file on a screen of three pixels a unit), filtered the rest.
            JpegRows jpeg(file->bytes, JpegRows::eighthsFor(scale < 0.97 ? scale : 1.0), take);
            if (!read(jpeg, jpeg.fileWidth(), jpeg.fileHeight(), true)) return;
        } else if ((png = pngDirect())) {
            if (!read(*png, png->width(), png->height(), png->opaque())) return;
        } else {
            // Other layouts of PNG (palettes, grey, 16 bits, interlaced, a colour key) through
            // SDL_image, whose surface is then read as the decoders' rows are.
            std::unique_ptr<SDL_Surface, SurfaceFree> raw(decodePicture(*file, &p.failure_));
            if (!raw) return;
            tw = target(raw->w);
            th = target(raw->h);
            SurfaceRows rows(raw.get());
            p.failure_ = rows.failure();
            if (p.failure_.empty()) p.failure_ = fromRows(rows, false, tw, th, forms, pic, p.straight_);
            if (!p.failure_.empty()) return;
        }
        if (pic.px.empty()) {
            p.opaque_ = knownOpaque || allOpaque(p.straight_);
            if (!p.opaque_) bleed(p.straight_, tw, th);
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
        p.ok_ = false;
        p.pixels_ = {};
        std::vector<uint32_t>().swap(p.straight_);
        // Saying so takes memory too; without it the line names the file alone.
        try {
            p.failure_ = "ran out of memory while it was decoded";
        } catch (const std::bad_alloc&) {
            p.failure_.clear();
        }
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
        if (!p.ok_ && !p.gaveWay_) warnOnce(p);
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

namespace {

std::string pastAllPictures() {
    return "its picture would take the pictures held at once past " + std::to_string(PictureStore::kHeldBytesCap >> 20) + " MB";
}

std::string pastTexts() {
    return "its picture would take the texts held at once past " + std::to_string(PictureStore::kHeldTextBytesCap >> 20) + " MB";
}

}  // namespace

size_t PictureStore::textBytes(int w, int h) const {
    return static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4 * ((forms_.premultiplied ? 1 : 0) + (forms_.straight ? 1 : 0));
}

std::string PictureStore::roomForText(int w, int h) const {
    const size_t bytes = textBytes(w, h), held = hub_->held, texts = hub_->texts;
    if (held > kHeldBytesCap || bytes > kHeldBytesCap - held) return pastAllPictures();
    if (texts > kHeldTextBytesCap || bytes > kHeldTextBytesCap - texts) return pastTexts();
    return {};
}

PictureRef PictureStore::fromStraight(const uint32_t* px, int w, int h, int pitchPixels, bool bleedEdges) {
    PictureRef p = make("");
    p->forms_ = forms_;
    p->text_ = true;
    if (w <= 0 || h <= 0) return p;
    const size_t bytes = textBytes(w, h);
    // Taken from both budgets before any pixel is made; a refusal gives back what it took.
    Reservation all(hub_->held), texts(hub_->texts);
    if (!all.take(bytes, kHeldBytesCap)) {
        p->failure_ = pastAllPictures();
        return p;
    }
    if (!texts.take(bytes, kHeldTextBytesCap)) {
        p->failure_ = pastTexts();
        return p;
    }
    try {
        if (forms_.premultiplied) p->pixels_ = raster::fromStraightARGB(px, w, h, pitchPixels);
        if (forms_.straight) {
            p->straight_.resize(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y) std::copy_n(px + static_cast<size_t>(y) * pitchPixels, w, p->straight_.data() + static_cast<size_t>(y) * w);
            if (bleedEdges) bleed(p->straight_, w, h);
        }
    } catch (const std::bad_alloc&) {
        p->pixels_ = {};
        std::vector<uint32_t>().swap(p->straight_);
        p->failure_ = kOutOfMemoryDrawing;
        return p;
    }
    p->opaque_ = true;
    for (int y = 0; y < h && p->opaque_; ++y)
        for (int x = 0; x < w && p->opaque_; ++x) p->opaque_ = (px[static_cast<size_t>(y) * pitchPixels + x] >> 24) == 255;
    // What the picture holds now counts against the budgets for as long as it is held.
    all.keep();
    texts.keep();
    p->charged_ = bytes;
    p->w_ = w;
    p->h_ = h;
    p->ok_ = true;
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
