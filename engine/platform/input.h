#pragma once
// Touch and tap dispatch.
//
// Without focus, each touch phase is offered to the visible objects under the point that have a
// touch listener, topmost first, until one handles it; what nobody handles goes to the whole-screen
// listeners, each of which only hears touches whose "began" it heard. Focus sends every later
// phase to one object; a scroll view that takes a touch's "began" holds it until that touch ends,
// so that its drag goes on past its edges. Taps are separate: after a touch ends having moved less than the tap
// threshold, a tap is offered at the release point to tap listeners, topmost first, whatever focus
// or touch handlers did.
//
// Objects inside a closed group (a scene's view once its change away is under way) take no
// touch and no tap: hit-testing passes over them, whole-screen listeners they own hear nothing,
// and a touch one of them holds (it took the touch's "began", has the focus, or owns a
// whole-screen listener that heard it begin) ends there as cancelled; the rest of that touch goes
// nowhere.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/scene/display.h"

namespace eng {

class Input {
public:
    // Objects are hit-tested under these roots, later roots on top.
    void setRoots(std::vector<Group*> roots) { roots_ = std::move(roots); }
    // Handlers asked before the display list (native overlays); true takes the touch.
    using Interceptor = std::function<bool(const TouchEvent&)>;
    void setInterceptor(Interceptor i) { interceptor_ = std::move(i); }
    // Which groups are closed to input; asked at every touch phase and tap.
    void setClosed(std::function<bool(const Object&)> closed) { closed_ = std::move(closed); }
    // The object, or a group it lies in, is closed to input.
    bool closed(const Object& o) const;

    ListenerId addGlobalTouchListener(TouchHandler h, const ObjectPtr& owner = nullptr);
    void removeGlobalTouchListener(ListenerId id);
    bool hasGlobalTouchListener(ListenerId id) const;

    // All later phases of touches go to `obj` (its touch listeners and the whole-screen listeners
    // it owns); null releases the focus.
    void setFocus(const ObjectPtr& obj);
    Object* focus() const;

    // Hears every later phase of touch `id` (one under way), wherever it goes and whoever takes it,
    // until the touch ends: for a control without focus that must see its press leave it. The
    // phases that `besides` takes itself (through its own touch listeners) are left to it.
    void watchTouch(int64_t id, std::function<void(const TouchEvent&)> fn, const ObjectPtr& besides = nullptr);

    // Frame-loop entry points: every touch phase of the frame, then the taps they produced.
    void touch(const TouchEvent& e);
    void flushTaps();
    // How many taps the player has made: presses let go having moved less than the tap threshold,
    // whoever took them (an advert's too).
    uint64_t tapsMade() const { return tapsMade_; }

    // The mouse wheel at a point, as a drag by (dx, dy) content units: the object a touch there
    // would reach first decides; a scroll view, or anything inside one, moves that scroll view.
    // On a view that scrolls sideways only, the common up-and-down turn moves it along. False when
    // nothing there scrolls.
    bool wheelAt(double x, double y, double dx, double dy);

    double tapThreshold = 10;  // content units

    // Topmost-first list of visible objects under a point with a touch (or tap) listener.
    std::vector<ObjectPtr> hitTest(double x, double y, bool taps) const;

private:
    struct Global {
        ListenerId id;
        std::shared_ptr<TouchHandler> fn;
        std::weak_ptr<Object> owner;
        bool bound;
    };
    struct TouchState {
        double maxDist = 0;
        bool native = false;
        bool spent = false;  // cancelled where it was held: its later phases go nowhere
        std::weak_ptr<Object> holder;  // whose touch listener took its "began"
        std::set<ListenerId> heard;
        struct Watcher {
            std::function<void(const TouchEvent&)> fn;
            std::weak_ptr<Object> besides;
        };
        std::vector<Watcher> watchers;
    };
    bool globalAlive(const Global& g) const;
    void deliverGlobal(const TouchEvent& e, TouchState& st, const Object* onlyOwner);
    // Ends the touch, as cancelled, for those inside closed groups that hold it; true when its
    // holder or the focus was one of them.
    bool cancelClosed(const TouchEvent& e, TouchState& st);

    std::vector<Group*> roots_;
    Interceptor interceptor_;
    std::function<bool(const Object&)> closed_;
    std::vector<Global> globals_;
    std::weak_ptr<Object> focus_;
    std::map<int64_t, TouchState> touches_;
    std::vector<TapEvent> pendingTaps_;
    uint64_t tapsMade_ = 0;
    ListenerId nextId_ = 1;
};

}  // namespace eng
