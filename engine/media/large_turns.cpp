#include "engine/media/large_turns.h"

namespace eng {

bool LargeTurns::take(const std::atomic<bool>& wanted) {
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [&] { return running_ < atOnce_ && (wanted || !unwanted_); });
    ++running_;
    if (wanted) return false;
    unwanted_ = true;
    return true;
}

void LargeTurns::give(bool unwanted) {
    {
        std::lock_guard<std::mutex> l(m_);
        --running_;
        if (unwanted) unwanted_ = false;
    }
    cv_.notify_all();
}

void LargeTurns::wake() {
    // Under the lock, so that a taker between its test and its wait cannot miss it.
    { std::lock_guard<std::mutex> l(m_); }
    cv_.notify_all();
}

}  // namespace eng
