#pragma once
// A window's run gets the pictures of a scene ready before it shows: the scenes the game expects
// next have the pictures they show at rest asked for ahead (those they pick for the game as it
// stands, else those they named when last left, else those the list made at build time gives),
// within a memory budget counted by the pictures' own file headers; and a transition that would
// begin to show a scene whose pictures are still on their way waits for them, for a quarter of a
// second at most. Headless runs wait for every picture in each frame instead.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/media/picture_file.h"
#include "engine/media/picture_store.h"
#include "engine/render/scene_list.h"
#include "engine/scene/display.h"

namespace eng {

class Renderer;
class SceneManager;

class ScenePictures {
public:
    // The wait is counted on the game's clock, which a window's run steps with the wall clock: so a
    // run that steps without drawing (a test's) waits the same number of steps as a player's.
    ScenePictures(Renderer& r, const Clock& clock) : r_(r), clock_(clock) {}

    // The list made at build time (see scene_list.h).
    void setList(SceneList list) {
        list_ = std::move(list);
        unpicked_.clear();
    }
    const SceneList& list() const { return list_; }
    // The scenes, whose pickers (SceneManager::picker) say what they show for the game as it stands.
    void setScenes(const SceneManager* scenes) { scenes_ = scenes; }
    // The scene `name` begins to leave: the pictures its view names are remembered for it.
    void leaving(const std::string& name, Group& view);
    // A scene has come in (its view made): what it shows is asked for before anything else.
    void entering(const std::string& name, Group& view);
    // The scenes expected next, the likeliest first: the pictures they show at rest are held (as
    // many as the budget takes), those of others let go. Their hidden ones (a panel that opens
    // later, water at alpha 0) wait for the scene: no change waits for them, and held ahead they
    // would double what a level costs. They are gathered one scene a step (gatherExpected): a
    // scene that picks its pictures by the save builds them, and a page expects fifteen levels.
    void expect(const std::vector<std::string>& scenes);
    // Asks for the pictures of the next scene expected; once every one is in (or the budget is
    // full), those held for scenes no longer expected go.
    void gatherExpected();
    // A change to `scene` is on its way: its pictures are asked for now, the shown before the
    // hidden, within the budget, and held until it has come in or another scene is asked for. One
    // that was not expected lets go of what was held ahead for the others.
    void ask(const std::string& scene);
    // Whether the transition of change number `change` should wait for the pictures of `incoming`.
    bool hold(Group& incoming, uint64_t change);
    // Whether the step the clock stands at ended with a transition waiting (for the frame log: a
    // still frame that a player waits on, though nothing in it is left out).
    bool holding() const { return heldAt_ == clock_.now(); }

    // The pictures a scene would be asked for now: those it picks for the game as it stands in
    // place of a fresh save's, in the list's; else those it named when last left; else the list's.
    std::optional<ScenePictureNames> known(const std::string& scene) const;
    // What the picture of a file would take, decoded at the screen's density, by its file's own
    // header; nothing for a file whose header cannot be read or is refused (it is not asked for
    // ahead: the store would refuse it too).
    std::optional<size_t> estimatedBytes(const std::string& file) const;
    // The files held ahead now (for tests and the frame log).
    std::vector<std::string> heldAhead() const;
    // The scene whose change is on its way (asked for), until it has come in, and the pictures
    // asked for it; and whether the picture of a file is held at the screen's density, by anything.
    const std::string& asked() const { return asked_; }
    const ScenePictureNames& askedPictures() const { return askedNames_; }
    bool holds(const std::string& file);
    size_t heldAheadBytes() const;

    static constexpr Ticks kLongestHold = 250 * kTicksPerMs;
    // Bytes of pictures asked for ahead at three pixels a content unit (1920x1080); the budget
    // grows with the pixels of the screen's pictures (kept at four pixels a unit at most).
    static constexpr size_t kAheadBudgetAt3 = 96u << 20;
    // A picture's header is read from this much of the start of its file: a JPEG's frame header
    // comes after its other segments, and one that lies further is not asked for ahead.
    static constexpr size_t kHeaderBytes = 64u << 10;
    void setAheadBudget(size_t bytes) { budget_ = bytes; }
    // The budget at `scale` pixels a content unit, and the pictures of `files` it takes in their
    // order at that density (for the first scene's pictures, asked for before there is a screen).
    static size_t budgetAt(double scale);
    static std::vector<std::string> affordable(const std::vector<std::string>& files, double scale);
    // Tests that compare a frame with the rasteriser's wait as long as it takes (a sanitizer
    // build under load decodes far slower than a player's machine).
    void setLongestHold(Ticks t) { longestHold_ = t; }

private:
    size_t budget() const;
    struct Spending {
        size_t limit, total = 0;
        bool full = false;
    };
    // Whether the picture of `file` is asked for within what is left of the budget (once one does
    // not fit, the budget is full: the likelier pictures are in, the rest wait for their scene). A
    // picture the screen holds already costs nothing, unless only this class holds it (`ours`);
    // one whose size cannot be told is passed over.
    bool spend(const std::string& file, bool ours, Spending& s) const;

    Renderer& r_;
    const Clock& clock_;
    const SceneManager* scenes_ = nullptr;
    SceneList list_;
    std::map<std::string, ScenePictureNames> named_;  // scene -> pictures, when last left
    std::map<std::string, PictureRef> held_;          // file -> picture asked for ahead
    mutable std::map<std::string, PictureHeader> headers_;  // by the variant's name
    // A picking scene's listed pictures without what a fresh save picked, by scene.
    mutable std::map<std::string, ScenePictureNames> unpicked_;
    std::vector<std::string> expected_;
    size_t gathering_ = 1;  // the next of expected_ to gather; past its end once all are in
    Spending gatherBudget_{0};
    std::map<std::string, PictureRef> gathered_;  // file -> picture, for expected_ so far
    std::string asked_;
    std::optional<ScenePictureNames> askedKnown_;  // what the scene asked for was known to show
    ScenePictureNames askedNames_;
    std::vector<PictureRef> askedHeld_;
    size_t budget_ = 0;  // 0: kAheadBudgetAt3 scaled to the screen
    uint64_t change_ = 0;
    Ticks holdSince_ = 0;
    Ticks heldAt_ = -1;  // the time of the last step told to wait
    Ticks longestHold_ = kLongestHold;
};

}  // namespace eng
