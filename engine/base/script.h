#pragma once
// Scripts for headless runs: one command a line, checked whole before anything is played.
//   wait MS | tap X Y | touch began|moved|ended X Y | drag X1 Y1 X2 Y2 MS | shot FILE.png
//   scene NAME | quit        ('#' starts a comment; coordinates in content units)
#include <optional>
#include <string>
#include <vector>

#include "engine/base/types.h"

namespace eng {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Touch, Drag, Shot, Scene, Quit } kind;
    int line = 0;
    double v[5] = {0, 0, 0, 0, 0};
    TouchPhase phase = TouchPhase::Began;
    std::string text;
};

// Null with a message naming the first bad line.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& source, std::string* error);

}  // namespace eng
