#pragma once
// Plays a script's commands into a run, a logic step at a time, on the game's own clock; each scene
// that comes in is told of the script's next change, as of a change one of its own controls makes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/script.h"

namespace eng {

class Driver;
class Engine;

class ScriptPlayer {
public:
    // Without a script, each step only steps the game.
    ScriptPlayer(Engine& e, Driver& d, const std::vector<ScriptCommand>* script) : e_(e), d_(d), script_(script) {}
    // One logic step with the script's commands for it; false once the run is to end (the script
    // ran out after its last wait, or the game asked to quit).
    bool step();

private:
    void play(const ScriptCommand& c);
    void nameNextScene();
    Engine& e_;
    Driver& d_;
    const std::vector<ScriptCommand>* script_;
    size_t next_ = 0;
    int waitFrames_ = 0;
    uint64_t namedFor_ = 0;  // the change whose scene had the script's next one named
};

}  // namespace eng
