#pragma once
// Frame timing for the benchmark script, never shown to a player: with the environment variable
// TARNVIK_FRAME_LOG set to a file, a run writes one line for each turn of its loop that steps the
// game (when it ended, the time since the turn before, the time spent on it, whether it presented
// a frame, whether a scene change was under way in it, its ending included, the gap between
// presents, whether a scene change stood waiting for its pictures at its end and for how long,
// the current scene, the time spent making and filling textures, the taps the player made in it)
// and, at the end, the process's peak resident memory.
//
// The gap is the time from the last moment the window showed the game as it stood, up to this
// turn's present, or its end when it presents nothing. A turn that presents a frame brings the
// window up to date at its present (what it does after, putting pictures on the card ahead, the
// window does not wait on), and one with nothing new to show at its end; a turn that presents
// nothing while pictures are still on their way does not, nor does one in which a scene change
// stands waiting for the pictures of the scene coming in: the window shows a still frame
// meanwhile, so the gap runs on through it. Nothing was on the window before the first turn: the
// gaps count from its present.
//
// The hold is counted from the end of the last turn that was not held to the end of this one: the
// wait began somewhere in the first held turn's steps, and that turn is what the player waited on.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace eng {

// What one turn of the loop did; times in milliseconds on a steady clock.
struct LoggedTurn {
    double endMs = 0, workMs = 0;
    bool drawn = false;    // it presented a frame
    bool entry = false;    // a scene change was under way in it, its ending included
    bool leftOut = false;  // what it drew, or would have drawn, left out pictures still on their way
    bool held = false;     // at its end a scene change stood waiting for the pictures of the scene coming in
    double textureMs = 0;  // spent in the driver making and filling textures
    double presentMs = -1; // when its present returned (a turn that presented; its end if not given)
    int taps = 0;          // taps the player made in its steps (presses let go where they began)
};

class FrameLog {
public:
    // Null unless TARNVIK_FRAME_LOG names a file that can be written.
    static std::unique_ptr<FrameLog> fromEnvironment();
    explicit FrameLog(std::FILE* out);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    void frame(const LoggedTurn& turn, const std::string& scene);

private:
    std::FILE* out_;
    double lastEnd_ = -1, lastUpToDate_ = -1;
    double holdFrom_ = -1;  // the end of the last turn before the hold under way
};

// The most resident memory the process has held, in kilobytes (0 where it cannot be read).
long peakResidentKb();
// Milliseconds on a steady clock: now, or at a moment of it.
double steadyMs();
double steadyMs(std::chrono::steady_clock::time_point t);

}  // namespace eng
