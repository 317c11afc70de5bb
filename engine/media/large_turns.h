#pragma once
// Turns to decode a large picture file. Each decode holds the file's full-size pixels beside the
// copy made of them, so the number side by side bounds the loaders' peak memory; and a scene's
// pictures that nothing shows yet (a panel that opens later, water at alpha 0) take one turn
// between them, so that they come one after the other instead of all at the moment it is made.
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace eng {

class LargeTurns {
public:
    explicit LargeTurns(int atOnce) : atOnce_(atOnce) {}
    // Blocks until a large file may be decoded: one of `atOnce` at most, and the only one that
    // nothing wants unless `wanted`. True when the turn is that one.
    bool take(const std::atomic<bool>& wanted);
    void give(bool unwanted);
    // A picture waiting for its turn has become wanted.
    void wake();

private:
    std::mutex m_;
    std::condition_variable cv_;
    int atOnce_, running_ = 0;
    bool unwanted_ = false;
};

}  // namespace eng
