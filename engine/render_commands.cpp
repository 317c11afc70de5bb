/*
 * Carries out recorded commands on the CPU rasteriser and shares the bands of a frame among
 * threads. drawCommand turns one command into one raster call, and coversOpaque tells a caller
 * which earlier commands it may skip. BandPlayer keeps its workers asleep between jobs; run
 * publishes a job under the mutex, then the caller and the workers draw band numbers from one
 * atomic counter until it passes the count. The job is borrowed by pointer, so run returns only
 * when no worker is busy.
 */
#include "engine/render_commands.h"

#include <sched.h>

#include <algorithm>
#include <cmath>

namespace eng {

void drawCommand(raster::Frame& f, const Command& c) {
    switch (c.type) {
        case Command::Type::Blit: raster::blit(f, *c.pic, c.x, c.y, c.tint); break;
        case Command::Type::Transformed: raster::drawTransformed(f, *c.pic, c.xform, c.tint); break;
        case Command::Type::Rect: raster::fillRect(f, c.v[0], c.v[1], c.v[2], c.v[3], c.top, c.bottom); break;
        case Command::Type::Convex: {
            double xs[4] = {c.v[0], c.v[2], c.v[4], c.v[6]}, ys[4] = {c.v[1], c.v[3], c.v[5], c.v[7]};
            raster::fillConvex(f, xs, ys, 4, c.top, c.bottom, c.gy0, c.gy1);
            break;
        }
        case Command::Type::Ring: raster::fillRing(f, c.v[0], c.v[1], c.v[2], c.v[3], c.top); break;
    }
}

namespace {

// The CPUs this process may run on (fewer than the machine's when it is pinned).
unsigned usableCpus() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::thread::hardware_concurrency();
}

}  // namespace

// Errs towards false: a tinted blit, a transformed picture, a polygon or a ring never counts as
// covering, which costs some drawing but loses no pixel.
bool coversOpaque(const Command& c, const raster::IRect& area) {
    raster::IRect painted;
    if (c.type == Command::Type::Blit) {
        if (!c.pic->opaque || !c.tint.plain()) return false;
        painted = {c.x, c.y, c.x + c.pic->w, c.y + c.pic->h};
    } else if (c.type == Command::Type::Rect) {
        if (c.top[3] < 1 || c.bottom[3] < 1) return false;
        using raster::pixelRound;
        painted = {pixelRound(std::min(c.v[0], c.v[2])), pixelRound(std::min(c.v[1], c.v[3])), pixelRound(std::max(c.v[0], c.v[2])),
                   pixelRound(std::max(c.v[1], c.v[3]))};
    } else {
        return false;
    }
    // Only what the clip lets through is painted, so a full-screen picture behind a small clip
    // does not cover a band.
    painted = painted.intersect(c.clip);
    return painted.x0 <= area.x0 && painted.y0 <= area.y0 && painted.x1 >= area.x1 && painted.y1 >= area.y1;
}

BandPlayer::BandPlayer() {
    // The thread that calls run works too, so 4 usable CPUs give 3 workers, and a single CPU gives
    // none.
    unsigned n = std::clamp(usableCpus(), 1u, 8u);
    for (unsigned i = 1; i < n; ++i) threads_.emplace_back([this] { work(); });
}

BandPlayer::~BandPlayer() {
    {
        std::lock_guard<std::mutex> l(m_);
        quit_ = true;
    }
    start_.notify_all();
    for (auto& t : threads_) t.join();
}

void BandPlayer::work() {
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* job;
        int count;
        {
            std::unique_lock<std::mutex> l(m_);
            // Comparing generations lets a worker that missed the signal still find the job, and
            // keeps it from taking the same one twice.
            start_.wait(l, [&] { return quit_ || generation_ != seen; });
            if (quit_) return;
            seen = generation_;
            job = job_;
            count = count_;
            ++busy_;
        }
        // A worker that woke late may hold the finished job's empty slot: nothing to do then.
        if (job)
            for (int i; (i = next_.fetch_add(1)) < count;) (*job)(i);
        {
            std::lock_guard<std::mutex> l(m_);
            --busy_;
        }
        done_.notify_all();
    }
}

void BandPlayer::run(int count, const std::function<void(int)>& band) {
    if (threads_.empty() || count < 2) {
        for (int i = 0; i < count; ++i) band(i);
        return;
    }
    {
        std::lock_guard<std::mutex> l(m_);
        job_ = &band;
        count_ = count;
        next_ = 0;
        ++generation_;
    }
    start_.notify_all();
    for (int i; (i = next_.fetch_add(1)) < count;) band(i);
    std::unique_lock<std::mutex> l(m_);
    // Workers that woke for this job finish it before the job's memory goes.
    done_.wait(l, [&] { return busy_ == 0 && next_ >= count; });
    job_ = nullptr;
}

}  // namespace eng
