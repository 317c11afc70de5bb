#include "engine/render/band_player.h"

#include <algorithm>
#include <exception>

#include "engine/base/task_pool.h"

namespace eng {

BandPlayer::BandPlayer() {
    unsigned n = std::clamp(usableCpus(), 1u, 8u);
    // The caller's thread plays the bands the others do not.
    startThreads(threads_, static_cast<int>(n) - 1, "drawing thread", [this] { work(); });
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
