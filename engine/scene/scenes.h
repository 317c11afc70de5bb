#pragma once
// Named scenes with create / show / hide / destroy, transitions and recycling.
//
// A change is requested by name and applied at the start of the next step (one asked for by a
// scene's own event within the transition step is applied there and then): the old scene's hide
// "will" runs first (so whatever it cancels cannot touch the new scene), then the new scene's
// create (only when it has no view: every entry, since a scene that is left loses its view), its
// show "will", the transition, the old scene's hide "did", the old view discarded (its destroy
// runs; the scene object and its state stay), pending removals, and the new scene's show "did".
// Nothing of the game runs between the end of the step that asked and the start of the next, so
// the new scene reads everything as it stood when the change was asked for; but the step that
// took a tap, and draws its press look, does not also build the scene the tap leads to. A change
// asked for meanwhile waits and is applied in the step in which the transition ends.
//
// A scene makes one change at a time: once a control of it has begun one (see beginChange), the
// scene takes no more input and asks for no other change until it is left.
//
// A window's run may hold a transition back at the moment it would begin to show the scene coming
// in, while that scene's pictures are still on their way (see setHold).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/clock.h"
#include "engine/scene/display.h"
#include "engine/scene/picture_names.h"

namespace eng {

enum class Effect { None, Fade, CrossFade, SlideLeft, SlideRight, SlideUp, SlideDown, ZoomOutInFade };
enum class Phase { Will, Did };

using Params = nlohmann::json;

class Scene {
public:
    virtual ~Scene() = default;
    virtual void create(Group& view, const Params& params) = 0;
    virtual void show(Phase, const Params&) {}
    virtual void hide(Phase) {}
    virtual void destroy() {}

    const std::string& sceneName() const { return name_; }
    // The scene's view while it has one, else null.
    Group* view() const { return view_.get(); }
    const std::shared_ptr<Group>& viewPtr() const { return view_; }

private:
    friend class SceneManager;
    std::string name_;
    std::shared_ptr<Group> view_;
    bool discarding_ = false;  // its destroy is running
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

class SceneManager {
public:
    SceneManager(const Clock& clock, Group& layer, double w, double h) : clock_(clock), layer_(layer), w_(w), h_(h) {}
    ~SceneManager();

    // `picks`: the pictures the scene picks by the game's state (see picture_names.h), for a scene
    // whose pictures depend on it.
    void registerScene(const std::string& name, SceneFactory factory, PicturePicker picks = {});
    bool registered(const std::string& name) const { return factories_.count(name) != 0; }
    std::vector<std::string> registeredNames() const;
    // What the scene picks by the game's state, for one registered with picks; else null.
    const PicturePicker* picker(const std::string& name) const;

    // A change asked for while a transition runs is held and starts the moment that transition
    // ends; a later request replaces a held one, and a request for the scene that is coming in (or
    // on screen) drops any held one. False (with a console line) for an unknown name, or when the
    // request changes nothing: its scene is coming in or on screen and no other change is held.
    bool gotoScene(const std::string& name, Effect effect = Effect::None, double ms = 0, Params params = Params::object());
    // Drops a scene's state; a scene that is leaving is dropped once its transition has ended.
    void removeScene(const std::string& name);
    // The scene on screen (or coming in) names one that may well come next, so that a window's
    // run can get its pictures ready ahead; forgotten once the scene that named it has been left.
    void expect(const std::string& name);
    // Named by the scene on screen or coming in, and by the one leaving until its transition ends.
    std::vector<std::string> expected() const;
    // Changes whenever what expected() gives may have changed.
    uint64_t expectedRevision() const { return expectedRevision_; }
    // Asked, from the moment a transition would begin to show the scene coming in, whether to
    // wait: while it says so the transition stands still there (the scene going out stays as it
    // is and goes on animating). Once it says no, the transition runs on to its end.
    void setHold(std::function<bool(Group& incoming)> hold) { hold_ = std::move(hold); }
    // Called with a scene and its view as the scene begins to leave.
    void setLeaving(std::function<void(const std::string& name, Group& view)> fn) { leaving_ = std::move(fn); }

    // A control of the scene on screen (or coming in) begins that scene's change to `target`: its
    // press look has started, and it asks for the change (gotoScene) when the look ends. From here
    // on the scene is done with, as one leaving: none of its objects takes input, and a change to
    // any other scene is refused while it is still the current one. `control` is any object of the
    // scene's view. False, with nothing done, for an unknown target, an object in no current
    // scene's view, or a scene that has begun or asked for its change already.
    bool beginChange(const Object& control, const std::string& target);
    // Called once for each change begun: by beginChange, or by a gotoScene that no beginChange
    // announced (it begins when asked for). `from` is the current scene, empty before the first.
    void setChangeBegun(std::function<void(const std::string& from, const std::string& target)> fn) {
        changeBegun_ = std::move(fn);
    }

    // Whether `view` is the view of a scene whose change away has begun (a control has begun it,
    // or it is going out) or has been asked for (the change starts at the next step, or waits for
    // the running transition to end). Such a scene is done with: none of its objects takes a touch
    // or a tap any more.
    bool departing(const Object& view) const;

    // The scene on screen or coming in, or the one whose change starts at the next step; a change
    // held behind a running transition becomes current when it starts.
    const std::string& currentName() const { return current_; }
    bool transitioning() const { return pending_ || active_; }
    // How many scene changes have been applied so far.
    uint64_t changesApplied() const { return applied_; }
    Scene* loaded(const std::string& name) const;
    Scene* currentScene() const { return loaded(current_); }

    // The start of a step, before its input: applies the change asked for before it.
    void beginStep();
    // The frame's transition step.
    void step();

private:
    struct Request {
        std::string name;
        Effect effect;
        double ms;
        Params params;
        Ticks due;  // applied from the step at this time on
    };
    // Applies the change asked for, when it is due and no transition runs (a few at most: a show
    // "did" may ask for the next at once).
    void applyDue();
    void apply(Request r);
    void updateTransition();
    // How far into the transition the scene coming in first shows.
    Ticks revealAt() const;
    void finish();
    void drop(const std::string& name);
    // Runs destroy and removes the view, once, even when destroy asks for it again.
    void discardView(Scene& s);
    // The current scene while a control of it has begun its change, else null.
    const Scene* begun() const;

    const Clock& clock_;
    Group& layer_;
    double w_, h_;
    std::map<std::string, SceneFactory> factories_;
    std::map<std::string, PicturePicker> pickers_;
    std::map<std::string, std::unique_ptr<Scene>> loaded_;
    std::string current_;
    std::string showing_;  // the scene whose view is on screen (or coming in)
    // The next change: asked for this frame, or held until the running transition ends.
    std::unique_ptr<Request> pending_;
    // The running transition.
    bool active_ = false;
    Effect effect_ = Effect::None;
    Ticks start_ = 0, duration_ = 0;
    std::string from_, to_;
    std::shared_ptr<Group> fromView_, toView_;
    Params toParams_;
    std::vector<std::string> removals_;
    uint64_t applied_ = 0;
    bool stepping_ = false;  // within beginStep or step: a change asked for is due at once
    std::function<bool(Group&)> hold_;
    bool held_ = false;  // asked, and told to go on, in this transition
    std::function<void(const std::string&, Group&)> leaving_;
    std::function<void(const std::string&, const std::string&)> changeBegun_;
    // The view of the scene whose change a control has begun, and where that change leads.
    std::weak_ptr<Group> begunView_;
    std::string begunTarget_;
    std::vector<std::string> expected_, expectedLeaving_;
    uint64_t expectedRevision_ = 0;
    // Scenes let go of while one of their own events may still be running; freed at the next step.
    std::vector<std::unique_ptr<Scene>> retired_;
};

}  // namespace eng
