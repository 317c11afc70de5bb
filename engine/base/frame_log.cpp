/*
 * Writes one comma-separated line for each turn passed to frame, and the memory peak when the log
 * is destroyed. Intervals, gaps and holds are differences from moments kept between calls, so
 * turns must come in time order.
 */
#include "engine/base/frame_log.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace eng {

std::unique_ptr<FrameLog> FrameLog::fromEnvironment() {
    const char* path = std::getenv("TARNVIK_FRAME_LOG");
    if (!path || !*path) return nullptr;
    std::FILE* f = std::fopen(path, "w");
    if (!f) return nullptr;
    return std::make_unique<FrameLog>(f);
}

// Takes over the open file: the destructor closes it.
FrameLog::FrameLog(std::FILE* out) : out_(out) { std::fprintf(out_, "end_ms,interval_ms,work_ms,drawn,entry,gap_ms,held,hold_ms,scene,texture_ms,taps\n"); }

FrameLog::~FrameLog() {
    std::fprintf(out_, "# peak_rss_kb %ld\n", peakResidentKb());
    std::fclose(out_);
}

void FrameLog::frame(const LoggedTurn& t, const std::string& scene) {
    // The window is up to date at a present, not at the end of the turn that made it.
    const double upToDateAt = t.drawn && t.presentMs >= 0 ? t.presentMs : t.endMs;
    // Everything is counted from the first turn: nothing was on the window before it.
    if (lastEnd_ < 0) {
        // The first line therefore shows an interval and a gap of 0.
        lastEnd_ = t.endMs;
        lastUpToDate_ = upToDateAt;
    }
    const double interval = t.endMs - lastEnd_, gap = upToDateAt - lastUpToDate_;
    // Must run before lastEnd_ moves on. With turns ending at 100, 116 (held) and 132 (held),
    // holdFrom_ stays 100 and the holds are 16 and 32.
    if (!t.held) holdFrom_ = -1;
    else if (holdFrom_ < 0) holdFrom_ = lastEnd_;
    const double hold = t.held ? t.endMs - holdFrom_ : 0;
    lastEnd_ = t.endMs;
    if (t.drawn || (!t.leftOut && !t.held)) lastUpToDate_ = upToDateAt;
    std::fprintf(out_, "%.3f,%.3f,%.3f,%d,%d,%.3f,%d,%.3f,%s,%.3f,%d\n", t.endMs, interval, t.workMs, t.drawn ? 1 : 0, t.entry ? 1 : 0, gap, t.held ? 1 : 0,
                 hold, scene.c_str(), t.textureMs, t.taps);
}

long peakResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmHWM:") {
            long kb = 0;
            in >> kb;
            return kb;
        }
        // Skips the rest of the line, so that the next word read is a key again.
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

double steadyMs() { return steadyMs(std::chrono::steady_clock::now()); }

double steadyMs(std::chrono::steady_clock::time_point t) { return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count(); }

}  // namespace eng
