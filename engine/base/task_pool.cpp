#include "engine/base/task_pool.h"

#include <SDL.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <climits>
#include <string>

#include "engine/base/console.h"

namespace eng {

unsigned usableCpus() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

int TaskPool::defaultThreads() {
    // On one CPU the frame loop does the work itself when it needs it.
    return static_cast<int>(usableCpus()) - 1;
}

bool TaskPool::Task::done() const { return state_ == State::Done; }

void startThreads(std::vector<std::thread>& threads, int count, const char* what, const std::function<void()>& body) {
    // Reserving is a saving only: should it fail, each start below meets the shortage itself.
    try {
        threads.reserve(threads.size() + static_cast<std::size_t>(std::max(count, 0)));
    } catch (const std::exception&) {
    }
    for (int i = 0; i < count; ++i) {
        try {
            threads.emplace_back(body);
        } catch (const std::exception& e) {
            print(std::string("WARNING: cannot start ") + what + " " + std::to_string(i + 1) + " of " + std::to_string(count) + ": " +
                  e.what() + "; going on with " + std::to_string(i));
            return;
        }
    }
}

TaskPool::TaskPool(int threads, int niceness) {
    // Without workers, every task runs when it is waited for.
    startThreads(threads_, threads, "worker thread", [this, niceness] {
#if defined(__linux__)
        // Best effort: a worker left at the loop's priority only competes harder.
        if (niceness > 0) {
            const id_t self = static_cast<id_t>(gettid());
            errno = 0;
            const int base = getpriority(PRIO_PROCESS, self);
            if (errno == 0) setpriority(PRIO_PROCESS, self, std::min(19, base + niceness));
        }
#endif
        work();
    });
}

TaskPool::~TaskPool() {
    {
        std::lock_guard<std::mutex> l(m_);
        quit_ = true;
        for (auto& t : queue_) t->state_ = Task::State::Dropped;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

TaskPool::TaskPtr TaskPool::submit(std::function<void()> fn, int64_t size) {
    auto t = std::make_shared<Task>();
    t->fn_ = std::move(fn);
    t->size_ = size;
    {
        std::lock_guard<std::mutex> l(m_);
        auto at = std::find_if(queue_.begin(), queue_.end(), [&](const TaskPtr& q) { return q->size_ < size; });
        queue_.insert(at, t);
    }
    wake_.notify_one();
    return t;
}

void TaskPool::wait(const TaskPtr& t) {
    if (!t) return;
    std::unique_lock<std::mutex> l(m_);
    if (t->state_ == Task::State::Queued) {
        queue_.erase(std::find(queue_.begin(), queue_.end(), t));
        t->state_ = Task::State::Running;
        l.unlock();
        t->fn_();
        l.lock();
        t->state_ = Task::State::Done;
        return;
    }
    finished_.wait(l, [&] { return t->state_ == Task::State::Done || t->state_ == Task::State::Dropped; });
}

bool TaskPool::waitUntil(const TaskPtr& t, std::chrono::steady_clock::time_point deadline) {
    if (!t) return true;
    std::unique_lock<std::mutex> l(m_);
    if (t->state_ == Task::State::Queued) {
        if (threads_.empty()) {
            // Nobody else would ever run it.
            l.unlock();
            wait(t);
            return true;
        }
        hurryLocked(t, true);
    }
    return finished_.wait_until(l, deadline, [&] { return t->state_ == Task::State::Done; });
}

void TaskPool::hurry(const TaskPtr& t, bool first) {
    if (!t) return;
    std::lock_guard<std::mutex> l(m_);
    if (t->state_ == Task::State::Queued) hurryLocked(t, first);
}

void TaskPool::hurryLocked(const TaskPtr& t, bool first) {
    auto it = std::find(queue_.begin(), queue_.end(), t);
    if (it == queue_.end()) return;
    queue_.erase(it);
    if (first) {
        // Ahead of everything, also of larger tasks that come later.
        t->size_ = INT64_MAX;
        queue_.push_front(t);
        return;
    }
    // Ahead of every task not hurried, the larger of the hurried ones still first.
    constexpr int64_t kHurried = INT64_MAX / 2;
    if (t->size_ < kHurried) t->size_ = kHurried + std::min(t->size_, kHurried - 1);
    auto at = std::find_if(queue_.begin(), queue_.end(), [&](const TaskPtr& q) { return q->size_ < t->size_; });
    queue_.insert(at, t);
}

void TaskPool::work() {
    for (;;) {
        TaskPtr t;
        {
            std::unique_lock<std::mutex> l(m_);
            wake_.wait(l, [&] { return quit_ || !queue_.empty(); });
            if (quit_) {
                // A failed decode leaves its error text in SDL's storage for this thread, which
                // SDL frees by itself only for threads it started.
                SDL_TLSCleanup();
                return;
            }
            t = std::move(queue_.front());
            queue_.pop_front();
            t->state_ = Task::State::Running;
        }
        t->fn_();
        {
            std::lock_guard<std::mutex> l(m_);
            t->state_ = Task::State::Done;
        }
        finished_.notify_all();
    }
}

}  // namespace eng
