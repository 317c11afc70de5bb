#pragma once
// Worker threads for work that must not hold up a frame: decoding pictures and making their
// resampled copies. The largest jobs are taken first, so that the longest one does not start last
// and hold up the end. Whoever needs a result before it is done waits for it, or runs it at once
// on its own thread when no worker has picked it up yet, so nothing waits behind the queue.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class TaskPool {
public:
    class Task {
    public:
        bool done() const;

    private:
        friend class TaskPool;
        enum class State { Queued, Running, Done, Dropped };
        std::function<void()> fn_;
        int64_t size_ = 0;
        std::atomic<State> state_{State::Queued};
    };
    using TaskPtr = std::shared_ptr<Task>;

    // Zero threads: every task runs when it is waited for. `niceness` above 0 lowers the workers'
    // priority by as much (Linux: each thread's own nice value), so that they take what the frame loop and
    // the drawing leave of the CPUs.
    explicit TaskPool(int threads, int niceness = 0);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // The function must own nothing whose destruction matters to other threads: it is destroyed
    // with the last handle, wherever that is.
    // `size`: how much work the task is (bytes to decode, say); larger ones are taken first, equal
    // ones in the order they came.
    TaskPtr submit(std::function<void()> fn, int64_t size = 0);
    // Returns once the task has run (here, if no worker had started it).
    void wait(const TaskPtr& t);
    // Moves a task that no worker has started to the head of the queue, then waits for it until
    // `deadline` at most; true when it has run. Without workers it runs here at once.
    bool waitUntil(const TaskPtr& t, std::chrono::steady_clock::time_point deadline);
    // Moves a task that no worker has started ahead of every task not hurried (the larger of the
    // hurried first; `first`: ahead of every other), without waiting for it.
    void hurry(const TaskPtr& t, bool first = false);
    // The workers this machine affords for background work: one for each CPU but the frame loop's.
    static int defaultThreads();

private:
    void work();
    void hurryLocked(const TaskPtr& t, bool first);
    mutable std::mutex m_;
    std::condition_variable wake_, finished_;
    std::deque<TaskPtr> queue_;
    std::vector<std::thread> threads_;
    bool quit_ = false;
};

// The CPUs this process may run on (fewer than the machine's when it is pinned).
unsigned usableCpus();

// Starts up to `count` threads running `body` into `threads`. One the system cannot start (out of
// threads or memory) is said in one line naming `what`, and the work goes on with those that
// started.
void startThreads(std::vector<std::thread>& threads, int count, const char* what, const std::function<void()>& body);

}  // namespace eng
