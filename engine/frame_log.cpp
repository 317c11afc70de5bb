/*
 * Writes CSV to a file the log owns: the constructor puts down the header, each frame() call adds
 * a row, and the destructor appends peak memory and closes it.
 */
#include "engine/frame_log.h"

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

FrameLog::FrameLog(std::FILE* out) : out_(out) { std::fprintf(out_, "end_ms,interval_ms,work_ms,drawn,entry,gap_ms,scene\n"); }

FrameLog::~FrameLog() {
    std::fprintf(out_, "# peak_rss_kb %ld\n", peakResidentKb());
    std::fclose(out_);
}

void FrameLog::frame(double endMs, double workMs, bool drawn, bool entry, const std::string& scene, bool upToDate) {
    double interval = lastEnd_ < 0 ? 0 : endMs - lastEnd_;
    // Turns ending at 100, 116 and 132 ms, the middle one not up to date, give gaps of 0, 16 and
    // 32.
    double gap = lastUpToDate_ < 0 ? interval : endMs - lastUpToDate_;
    lastEnd_ = endMs;
    // The first turn sets the baseline even when not up to date.
    if (upToDate || lastUpToDate_ < 0) lastUpToDate_ = endMs;
    std::fprintf(out_, "%.3f,%.3f,%.3f,%d,%d,%.3f,%s\n", endMs, interval, workMs, drawn ? 1 : 0, entry ? 1 : 0, gap, scene.c_str());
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
        // Skips the rest of the line, so the next word read is a key.
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

double steadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace eng
