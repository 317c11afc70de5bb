// Workers of a lowered priority take what the frame loop leaves of the CPUs: each runs at the
// caller's nice value raised by the pool's, and a pool without one runs at the caller's.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/base/task_pool.h"

namespace {

int ownNice() {
    errno = 0;
    const int n = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    return errno == 0 ? n : -100;
}

TEST(TaskPool, WorkersRunAtTheCallersNiceValueRaisedByThePools) {
    const int base = ownNice();
    ASSERT_NE(-100, base);
    for (int niceness : {0, 5, 40}) {
        SCOPED_TRACE(niceness);
        eng::TaskPool pool(2, niceness);
        int seen[2] = {-100, -100};
        auto a = pool.submit([&] { seen[0] = ownNice(); });
        auto b = pool.submit([&] { seen[1] = ownNice(); });
        // Left to the workers (waiting would run a task not begun on this thread).
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(a->done() && b->done()) && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(a->done() && b->done());
        for (int s : seen) EXPECT_EQ(std::min(19, base + niceness), s);
        // The caller's priority is its own.
        EXPECT_EQ(base, ownNice());
    }
}

}  // namespace
