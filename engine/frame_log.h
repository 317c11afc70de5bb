#pragma once
// Frame timing for the benchmark script, never shown to a player: with the environment variable
// TARNVIK_FRAME_LOG set to a file, a run writes one line for each turn of its loop that steps the
// game (when it ended, the time since the turn before, the time spent on it, whether it presented
// a frame, whether a scene change was under way in it, its ending included, the gap between
// presents, the current scene) and, at the end, the process's peak resident memory.
//
// The gap is the time from the last moment the window showed the game as it stood, up to this
// turn's end: a turn that presents a frame, or that has nothing new to show and left no picture
// out, brings the window up to date; a turn that presents nothing while pictures are still on
// their way does not, so the gap runs on through it.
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

    // Times in milliseconds on a steady clock; `upToDate`: the window shows the game as it stands.
    void frame(double endMs, double workMs, bool drawn, bool entry, const std::string& scene, bool upToDate = true);

private:
    std::FILE* out_;
    double lastEnd_ = -1, lastUpToDate_ = -1;
};

// The most resident memory the process has held, in kilobytes (0 where it cannot be read).
long peakResidentKb();
// Milliseconds on a steady clock.
double steadyMs();

}  // namespace eng
