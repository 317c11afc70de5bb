#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "engine/media/large_turns.h"

namespace {

using namespace std::chrono_literals;

// A decode on its own thread that takes a turn and keeps it until told to give it back.
struct Decode {
    Decode(eng::LargeTurns& turns, bool wantedAtFirst) : turns(turns) {
        wanted = wantedAtFirst;
        done = std::async(std::launch::async, [this] {
            const bool unwanted = this->turns.take(wanted);
            tookUnwanted = unwanted;
            took = true;
            while (!release) std::this_thread::sleep_for(1ms);
            this->turns.give(unwanted);
        });
    }
    ~Decode() {
        release = true;
        done.wait();
    }
    bool tookWithin(std::chrono::milliseconds t) const {
        for (auto end = std::chrono::steady_clock::now() + t; std::chrono::steady_clock::now() < end;) {
            if (took) return true;
            std::this_thread::sleep_for(1ms);
        }
        return took;
    }
    eng::LargeTurns& turns;
    std::atomic<bool> wanted{false}, took{false}, tookUnwanted{false}, release{false};
    std::future<void> done;
};

TEST(LargeTurns, PicturesNothingWantsTakeOneTurnBetweenThemAndAWantedOneGoesAlongside) {
    eng::LargeTurns turns(3);
    Decode hiddenA(turns, false);
    ASSERT_TRUE(hiddenA.tookWithin(5s));
    EXPECT_TRUE(hiddenA.tookUnwanted);
    Decode hiddenB(turns, false);
    Decode shown(turns, true);
    ASSERT_TRUE(shown.tookWithin(5s)) << "a shown picture waited behind a hidden one";
    EXPECT_FALSE(shown.tookUnwanted);
    EXPECT_FALSE(hiddenB.tookWithin(100ms)) << "two pictures nothing wants were decoded side by side";

    // The second hidden one becomes wanted while it waits (a frame now shows it): it goes on.
    hiddenB.wanted = true;
    turns.wake();
    ASSERT_TRUE(hiddenB.tookWithin(5s));
    EXPECT_FALSE(hiddenB.tookUnwanted);
}

TEST(LargeTurns, TheBoundHoldsForWantedPicturesAndAFreedTurnIsTaken) {
    eng::LargeTurns turns(1);
    auto first = std::make_unique<Decode>(turns, true);
    ASSERT_TRUE(first->tookWithin(5s));
    Decode second(turns, true);
    EXPECT_FALSE(second.tookWithin(100ms)) << "more large decodes at once than the bound";
    first.reset();
    EXPECT_TRUE(second.tookWithin(5s));

    // The hidden pictures' turn freed is taken by the next hidden one.
    eng::LargeTurns more(4);
    auto hidden = std::make_unique<Decode>(more, false);
    ASSERT_TRUE(hidden->tookWithin(5s));
    Decode next(more, false);
    EXPECT_FALSE(next.tookWithin(50ms));
    hidden.reset();
    EXPECT_TRUE(next.tookWithin(5s));
    EXPECT_TRUE(next.tookUnwanted);
}

}  // namespace
