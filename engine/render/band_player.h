#pragma once
// Runs the bands of a frame on several threads at once; the caller's thread takes part.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class BandPlayer {
public:
    BandPlayer();
    ~BandPlayer();
    BandPlayer(const BandPlayer&) = delete;
    BandPlayer& operator=(const BandPlayer&) = delete;
    // Runs `band(i)` for every i in [0, count), spread over the worker threads; returns when all
    // are done.
    void run(int count, const std::function<void(int)>& band);

private:
    void work();
    std::vector<std::thread> threads_;
    std::mutex m_;
    std::condition_variable start_, done_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;
    uint64_t generation_ = 0;
    bool quit_ = false;
};

}  // namespace eng
