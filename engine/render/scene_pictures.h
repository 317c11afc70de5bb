#pragma once
// A window's run gets the pictures of a scene ready before it shows: the scenes the game expects
// next have the pictures they named when they were last left asked for ahead, and a transition
// that would begin to show a scene whose pictures are still on their way waits for them, for a
// quarter of a second at most. Headless runs wait for every picture in each frame instead.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/scene/display.h"
#include "engine/media/picture_store.h"

namespace eng {

class Renderer;

class ScenePictures {
public:
    // The wait is counted on the game's clock, which a window's run steps with the wall clock: so a
    // run that steps without drawing (a test's) waits the same number of steps as a player's.
    ScenePictures(Renderer& r, const Clock& clock) : r_(r), clock_(clock) {}

    // The scene `name` begins to leave: the pictures its view names are remembered for it.
    void leaving(const std::string& name, Group& view);
    // The scenes expected next: the pictures they named are held, those of others let go.
    void expect(const std::vector<std::string>& scenes);
    // Whether the transition of change number `change` should wait for the pictures of `incoming`.
    bool hold(Group& incoming, uint64_t change);
    // Whether the step the clock stands at ended with a transition waiting (for the frame log: a
    // still frame that a player waits on, though nothing in it is left out).
    bool holding() const { return heldAt_ == clock_.now(); }

    static constexpr Ticks kLongestHold = 250 * kTicksPerMs;
    // Tests that compare a frame with the rasteriser's wait as long as it takes (a sanitizer
    // build under load decodes far slower than a player's machine).
    void setLongestHold(Ticks t) { longestHold_ = t; }

private:
    Renderer& r_;
    const Clock& clock_;
    std::map<std::string, std::vector<std::string>> named_;  // scene -> picture files
    std::map<std::string, std::vector<PictureRef>> held_;
    std::vector<std::string> expected_;
    uint64_t change_ = 0;
    Ticks holdSince_ = 0;
    Ticks heldAt_ = -1;  // the time of the last step told to wait
    Ticks longestHold_ = kLongestHold;
};

}  // namespace eng
