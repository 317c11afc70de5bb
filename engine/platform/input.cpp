/*
 * Decides which objects and listeners receive each touch phase, and later each tap. A phase passes
 * through a fixed series of checks: cancellation by closed groups, the focus, the interceptor, the
 * objects hit under the point, and last the whole-screen listeners. State kept per touch id, made
 * at its "began" and erased when it ends, links the phases of one touch. Ended touches that moved
 * little are queued, and flushTaps hit-tests them separately. Handlers may change listeners, focus
 * or the display tree while being called, so the code iterates over copies and looks things up
 * again.
 */
#include "engine/platform/input.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scroll_view.h"

namespace eng {

ListenerId Input::addGlobalTouchListener(TouchHandler h, const ObjectPtr& owner) {
    // The bound flag remembers that an owner was given, since an expired weak pointer looks the
    // same as one never set. A listener without an owner lives until removed; a bound one dies
    // with its owner.
    Global g{nextId_++, std::make_shared<TouchHandler>(std::move(h)), owner, owner != nullptr};
    globals_.push_back(g);
    return g.id;
}

void Input::removeGlobalTouchListener(ListenerId id) {
    std::erase_if(globals_, [id](auto& g) { return g.id == id; });
}

bool Input::hasGlobalTouchListener(ListenerId id) const {
    return std::any_of(globals_.begin(), globals_.end(), [&](auto& g) { return g.id == id && globalAlive(g); });
}

bool Input::globalAlive(const Global& g) const {
    if (!g.bound) return true;
    auto o = g.owner.lock();
    return o && !o->removed();
}

// Held weakly, so focus does not keep an object alive; one that is gone or removed reads as no
// focus.
void Input::setFocus(const ObjectPtr& obj) { focus_ = obj; }

Object* Input::focus() const {
    auto f = focus_.lock();
    return f && !f->removed() ? f.get() : nullptr;
}

namespace {

using Closed = std::function<bool(const Object&)>;

// Walks the tree depth first, appending listeners bottom to top. hitAny reports that something was
// hit even if it has no listener, which is how a plain picture gives its group the touch.
void collect(Object& o, const Affine& parentM, double px, double py, bool taps, const Closed& closed, std::vector<ObjectPtr>& out,
             bool& hitAny) {
    hitAny = false;
    // Hidden or fully transparent: neither the object nor anything in it takes input, so it
    // cannot give a touch to the groups around it either.
    if (!o.isVisible || o.removed() || !(o.alpha > 0)) return;
    Affine m = parentM * Affine::local(o.x, o.y, o.rotation, o.xScale, o.yScale);
    // Flattened to no area (a scale of 0): it covers no point, and its inverse would map every
    // point onto its anchor.
    if (!(std::abs(m.a * m.d - m.b * m.c) > 1e-12)) return;
    bool wants = taps ? o.hasTapListeners() : o.hasTouchListeners();
    if (o.kind() == Kind::Group || o.kind() == Kind::ScrollView) {
        // Closed, it lets the touch through to what lies beneath, as if it were not there.
        if (closed && closed(o)) return;
        auto& g = static_cast<Group&>(o);
        Point lp = m.inverse().apply(px, py);
        if (const Mask* mk = g.mask()) {
            // The mask window is in the group's own coordinates, moved by maskX and maskY: a
            // window at x -50, 100 wide, with maskX 20 spans -30 to 70.
            Rect w{mk->window.x + g.maskX, mk->window.y + g.maskY, mk->window.w, mk->window.h};
            if (!w.contains(lp.x, lp.y)) return;
        }
        if (o.kind() == Kind::ScrollView) {
            auto& sv = static_cast<ScrollView&>(o);
            if (!(lp.x >= 0 && lp.y >= 0 && lp.x < sv.viewWidth && lp.y < sv.viewHeight)) return;
            // The scroll view itself takes touches anywhere inside its window.
            hitAny = true;
        }
        // Remembers where this group's entries start. If two entries exist already, its children
        // land from index 2 on and the group is inserted at 2, so after hitTest reverses the list
        // it comes behind its children.
        size_t at = out.size();
        Point off = g.childOffset();
        Affine shift;
        shift.tx = off.x;
        shift.ty = off.y;
        Affine cm = m * shift;
        auto kids = g.children();
        for (auto& k : kids) {
            bool h = false;
            collect(*k, cm, px, py, taps, closed, out, h);
            hitAny = hitAny || h;
        }
        if (wants && hitAny) out.insert(out.begin() + static_cast<long>(at), o.shared_from_this());
        return;
    }
    Point lp = m.inverse().apply(px, py);
    if (!o.hitLocal(lp.x, lp.y)) return;
    hitAny = true;
    if (wants) out.push_back(o.shared_from_this());
}

}  // namespace

std::vector<ObjectPtr> Input::hitTest(double x, double y, bool taps) const {
    std::vector<ObjectPtr> out;
    for (Group* r : roots_) {
        bool h = false;
        collect(*r, Affine{}, x, y, taps, closed_, out, h);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

bool Input::closed(const Object& o) const {
    if (!closed_) return false;
    for (const Object* p = &o; p; p = p->parent())
        if (closed_(*p)) return true;
    return false;
}

// A whole-screen listener cancelled here does not by itself make the result true, so the touch
// goes on for the others.
bool Input::cancelClosed(const TouchEvent& e, TouchState& st) {
    if (!closed_) return false;
    TouchEvent cancelled = e;
    cancelled.phase = TouchPhase::Cancelled;
    auto f = focus_.lock();
    const bool focusClosed = f && !f->removed() && closed(*f);
    if (focusClosed) {
        // Released before the call, so that the handler finds no focus and a focus it sets itself
        // is kept.
        focus_.reset();
        f->dispatchTouch(cancelled);
    }
    auto holder = st.holder.lock();
    const bool holderClosed = holder && !holder->removed() && closed(*holder);
    if (holderClosed && holder != f) holder->dispatchTouch(cancelled);
    auto list = globals_;
    for (auto& g : list) {
        auto owner = g.owner.lock();
        if (!g.bound || !owner || !hasGlobalTouchListener(g.id)) continue;
        const bool held = (focusClosed && owner == f) || (st.heard.count(g.id) && closed(*owner));
        if (!held) continue;
        // Forgotten before the call, so later phases of this touch no longer reach it.
        st.heard.erase(g.id);
        (*g.fn)(cancelled);
    }
    return focusClosed || holderClosed;
}

void Input::deliverGlobal(const TouchEvent& e, TouchState& st, const Object* onlyOwner) {
    auto list = globals_;
    for (auto& g : list) {
        if (!hasGlobalTouchListener(g.id)) continue;  // removed meanwhile
        if (g.bound) {
            auto owner = g.owner.lock();
            if (owner && closed(*owner)) continue;
        }
        // Under focus only the focused object's own listeners are called, whether or not they
        // heard the "began", and nothing is recorded in heard.
        if (onlyOwner) {
            auto o = g.owner.lock();
            if (o.get() != onlyOwner) continue;
        } else if (e.phase == TouchPhase::Began) {
            st.heard.insert(g.id);
        } else if (!st.heard.count(g.id)) {
            continue;
        }
        (*g.fn)(e);
    }
}

void Input::watchTouch(int64_t id, std::function<void(const TouchEvent&)> fn, const ObjectPtr& besides) {
    // An id with no touch under way is ignored.
    auto it = touches_.find(id);
    if (it != touches_.end()) it->second.watchers.push_back({std::move(fn), besides});
}

void Input::touch(const TouchEvent& e) {
    std::erase_if(globals_, [this](auto& g) { return !globalAlive(g); });
    if (e.phase == TouchPhase::Began) touches_[e.id] = TouchState{};
    TouchState& st = touches_[e.id];
    // The greatest distance counts, not the last: a press dragged 12 units out and let go 3 from
    // its start keeps 12 and makes no tap at a threshold of 10.
    st.maxDist = std::max(st.maxDist, std::hypot(e.x - e.xStart, e.y - e.yStart));

    bool last = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;
    const Object* taker = nullptr;  // whose listener took this phase
    auto finish = [&](const TouchEvent& heard) {
        if (e.phase != TouchPhase::Began) {
            // Copied because a watcher may call watchTouch and grow the list.
            auto watchers = touches_[e.id].watchers;
            for (auto& w : watchers) {
                auto besides = w.besides.lock();
                if (!besides || besides.get() != taker) w.fn(heard);
            }
        }
        if (!last) return;
        auto it = touches_.find(e.id);
        if (it == touches_.end()) return;
        // Tests the real phase, so a spent touch that ends still counts in tapsMade_, though it
        // queues no tap.
        if (e.phase == TouchPhase::Ended && it->second.maxDist < tapThreshold) {
            ++tapsMade_;
            if (!it->second.native && !it->second.spent) pendingTaps_.push_back(TapEvent{e.x, e.y, e.id});
        }
        touches_.erase(it);
    };

    if (e.phase == TouchPhase::Began) {
        // A focus left over from a touch before, in a group closed since, holds no new touch.
        if (auto f = focus_.lock(); f && closed(*f)) focus_.reset();
    } else if (!st.spent && cancelClosed(e, st)) {
        st.spent = true;
    }
    if (st.spent) {
        // Its watchers hear it end once, as cancelled.
        TouchEvent cancelled = e;
        cancelled.phase = TouchPhase::Cancelled;
        finish(cancelled);
        if (auto it = touches_.find(e.id); it != touches_.end()) it->second.watchers.clear();
        return;
    }

    if (auto f = focus_.lock(); f && !f->removed()) {
        if (f->dispatchTouch(e)) taker = f.get();
        // A scroll view follows its drag wherever it goes, until the drag ends.
        if (last && f->kind() == Kind::ScrollView && focus_.lock() == f) focus_.reset();
        deliverGlobal(e, st, f.get());
        finish(e);
        return;
    }
    if (st.native || (e.phase == TouchPhase::Began && interceptor_ && interceptor_(e))) {
        st.native = true;
        // The "began" was already offered in the condition above; later phases are passed on and
        // the answer is ignored.
        if (e.phase != TouchPhase::Began && interceptor_) interceptor_(e);
        finish(e);
        return;
    }
    bool handled = false;
    // Hit-tested anew at each phase, so without focus a moving touch can pass from one object to
    // another.
    for (auto& o : hitTest(e.x, e.y, false)) {
        if (o->removed()) continue;
        if (o->dispatchTouch(e)) {
            handled = true;
            taker = o.get();
            if (e.phase == TouchPhase::Began) {
                st.holder = o;
                if (o->kind() == Kind::ScrollView) focus_ = o;
            }
            break;
        }
    }
    if (!handled) deliverGlobal(e, touches_[e.id], nullptr);
    finish(e);
}

bool Input::wheelAt(double x, double y, double dx, double dy) {
    auto hits = hitTest(x, y, false);
    if (hits.empty()) return false;
    for (Object* o = hits.front().get(); o; o = o->parent()) {
        if (o->kind() != Kind::ScrollView) continue;
        auto& sv = static_cast<ScrollView&>(*o);
        // A turn of dx 0, dy 30 becomes dx 30, dy 0.
        if (sv.verticalScrollDisabled && !sv.horizontalScrollDisabled && dx == 0) std::swap(dx, dy);
        sv.dragBy(dx, dy);
        return true;
    }
    return false;
}

void Input::flushTaps() {
    // Taken out first, so a tap queued by a handler waits for the next flush. The hit test sees
    // the display list as it stands now, after the touch handlers ran.
    auto taps = std::move(pendingTaps_);
    pendingTaps_.clear();
    for (auto& t : taps) {
        for (auto& o : hitTest(t.x, t.y, true)) {
            if (o->removed()) continue;
            if (o->dispatchTap(t)) break;
        }
    }
}

}  // namespace eng
