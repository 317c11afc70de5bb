#pragma once
// Frame timing for the benchmark script, never shown to a player: with the environment variable
// TARNVIK_FRAME_LOG set to a file, a run writes one line a frame (when it ended, the time since
// the frame before, the time spent on it, whether it was drawn, whether a scene was coming in,
// the current scene) and, at the end, the process's peak resident memory.
#include <cstdio>
#include <memory>
#include <string>

namespace eng {

class FrameLog {
public:
    // Null unless TARNVIK_FRAME_LOG names a file that can be written.
    static std::unique_ptr<FrameLog> fromEnvironment();
    explicit FrameLog(std::FILE* out);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Times in milliseconds on a steady clock.
    void frame(double endMs, double workMs, bool drawn, bool entry, const std::string& scene);

private:
    std::FILE* out_;
    double lastEnd_ = -1;
};

// The most resident memory the process has held, in kilobytes (0 where it cannot be read).
long peakResidentKb();
// Milliseconds on a steady clock.
double steadyMs();

}  // namespace eng
