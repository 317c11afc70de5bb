#pragma once
// Drawing commands recorded from the display list, and their playback in horizontal bands.
//
// A band of rows stays in the CPU cache while every command that touches it is drawn, so the frame
// makes one trip through memory instead of one a layer; bands are independent, so several threads
// draw them at once. The pixels come out the same whatever the number of threads.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/raster.h"

namespace eng {

struct Command {
    enum class Type { Blit, Transformed, Rect, Convex, Ring };
    Type type = Type::Rect;
    raster::IRect bounds;  // pixels the command may touch
    raster::IRect clip;
    const raster::Picture* pic = nullptr;
    int x = 0, y = 0;
    raster::Xform xform;
    raster::Tint tint;
    float top[4] = {0, 0, 0, 0}, bottom[4] = {0, 0, 0, 0};
    double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // rect edges, polygon corners, or ring centre and radii
    double gy0 = 0, gy1 = 0;
};

using CommandList = std::vector<Command>;

// Draws one command into a frame whose clip has been narrowed to a band.
void drawCommand(raster::Frame& f, const Command& c);
// True when the command paints every pixel of `area` opaquely, hiding whatever lies beneath.
bool coversOpaque(const Command& c, const raster::IRect& area);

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
