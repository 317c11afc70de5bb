#include "engine/scene/scenes.h"

#include <algorithm>

#include "engine/base/console.h"
#include "engine/base/easing.h"
#include "engine/base/memory.h"

namespace eng {

SceneManager::~SceneManager() {
    // Views go with their scenes; no scene events run at shutdown.
    for (auto& [n, s] : loaded_)
        if (s->view_) s->view_->removeSelf();
}

void SceneManager::registerScene(const std::string& name, SceneFactory factory, PicturePicker picks) {
    factories_[name] = std::move(factory);
    if (picks) pickers_[name] = std::move(picks);
    else pickers_.erase(name);
}

const PicturePicker* SceneManager::picker(const std::string& name) const {
    auto it = pickers_.find(name);
    return it == pickers_.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneManager::registeredNames() const {
    std::vector<std::string> out;
    for (auto& [n, f] : factories_) out.push_back(n);
    return out;
}

Scene* SceneManager::loaded(const std::string& name) const {
    auto it = loaded_.find(name);
    return it == loaded_.end() ? nullptr : it->second.get();
}

bool SceneManager::gotoScene(const std::string& name, Effect effect, double ms, Params params) {
    if (!factories_.count(name)) {
        print("SCENE: no scene named " + name);
        return false;
    }
    // The scene a control has begun to leave goes where that control leads, nowhere else.
    if (const Scene* s = begun(); s && name != begunTarget_) {
        print("SCENE: change to " + name + " refused: " + s->name_ + " has begun its change to " + begunTarget_);
        return false;
    }
    // A control acts once per entry, so a change asked for while another runs must not be lost:
    // it waits for the running one to end. Only the latest request is kept.
    const std::string& arriving = active_ ? to_ : showing_;
    if (name == arriving) {
        if (pending_) {
            // Asked for after the waiting change, it wins: the screen stays where it is heading.
            print("SCENE: change to " + pending_->name + " dropped: " + name + " was asked for after it");
            pending_.reset();
            if (!active_) current_ = showing_;
            return true;
        }
        print(active_ ? "SCENE: " + name + " is already coming in" : "SCENE: " + name + " is already on screen");
        return false;
    }
    // Announced once: by the control that began it, or now, and not again when asked for twice.
    const bool announced = begun() != nullptr || (pending_ && pending_->name == name);
    const std::string from = arriving;
    if (!active_) current_ = name;
    // Asked for within a step, it is due at the next: that step's frame shows no part of it.
    const Ticks due = stepping_ ? clock_.now() : clock_.now() + 1;
    pending_ = std::make_unique<Request>(Request{name, effect, ms, std::move(params), due});
    if (!announced && changeBegun_) changeBegun_(from, name);
    return true;
}

const Scene* SceneManager::begun() const {
    auto v = begunView_.lock();
    const Scene* s = v ? loaded(showing_) : nullptr;
    return s && s->view_ == v ? s : nullptr;
}

bool SceneManager::beginChange(const Object& control, const std::string& target) {
    if (!factories_.count(target)) {
        print("SCENE: no scene named " + target);
        return false;
    }
    const Object* top = &control;
    while (top->parent() && top->parent() != &layer_) top = top->parent();
    const Scene* s = loaded(showing_);
    if (!s || s->view_.get() != top || departing(*top)) return false;
    begunView_ = s->view_;
    begunTarget_ = target;
    if (changeBegun_) changeBegun_(s->name_, target);
    return true;
}

bool SceneManager::departing(const Object& view) const {
    if (active_ && fromView_.get() == &view) return true;
    if (begunView_.lock().get() == &view) return true;
    if (!pending_) return false;
    const Scene* next = loaded(showing_);
    return next && next->view_.get() == &view;
}

void SceneManager::removeScene(const std::string& name) {
    if (active_ && name == from_) {
        if (std::find(removals_.begin(), removals_.end(), name) == removals_.end()) removals_.push_back(name);
        return;
    }
    drop(name);
}

void SceneManager::expect(const std::string& name) {
    if (std::find(expected_.begin(), expected_.end(), name) != expected_.end()) return;
    expected_.push_back(name);
    ++expectedRevision_;
}

std::vector<std::string> SceneManager::expected() const {
    std::vector<std::string> all = expected_;
    for (auto& n : expectedLeaving_)
        if (std::find(all.begin(), all.end(), n) == all.end()) all.push_back(n);
    return all;
}

void SceneManager::drop(const std::string& name) {
    auto it = loaded_.find(name);
    if (it == loaded_.end()) return;
    // A scene may let itself go from its own hide, destroy or touch handler: the object outlives
    // the call that is running, and a second request finds nothing left to drop.
    std::unique_ptr<Scene> s = std::move(it->second);
    loaded_.erase(it);
    if (showing_ == name) showing_.clear();
    discardView(*s);
    retired_.push_back(std::move(s));
}

void SceneManager::discardView(Scene& s) {
    if (!s.view_ || s.discarding_) return;
    s.discarding_ = true;
    s.destroy();
    if (s.view_) {
        s.view_->removeSelf();
        s.view_.reset();
    }
    s.discarding_ = false;
}

void SceneManager::beginStep() {
    stepping_ = true;
    applyDue();
    stepping_ = false;
}

void SceneManager::step() {
    retired_.clear();
    stepping_ = true;
    if (active_) updateTransition();
    applyDue();
    stepping_ = false;
}

void SceneManager::applyDue() {
    // A show "did" may ask for the next change at once; take it in the same step, a few at most.
    for (int guard = 0; guard < 4 && pending_ && !active_ && pending_->due <= clock_.now(); ++guard) {
        auto r = std::move(*pending_);
        pending_.reset();
        apply(std::move(r));
    }
}

void SceneManager::apply(Request r) {
    // From here on the old scene is leaving: removals asked for by the new scene's create wait for
    // the end of the transition, and further changes wait for it too.
    active_ = true;
    ++applied_;
    // The scene on screen leaves now: whatever change a control of it began is this one.
    begunView_.reset();
    begunTarget_.clear();
    current_ = r.name;
    effect_ = r.effect;
    start_ = clock_.now();
    duration_ = r.effect == Effect::None ? 0 : msToTicks(r.ms);
    from_ = showing_;
    to_ = r.name;
    held_ = false;
    // What the leaving scene expected stays wanted until the new one is in: it may be this one.
    expectedLeaving_ = std::move(expected_);
    expected_.clear();
    ++expectedRevision_;
    Scene* old = loaded(from_);
    fromView_ = old ? old->view_ : nullptr;
    if (old && old->view_ && leaving_) leaving_(from_, *old->view_);
    if (old) old->hide(Phase::Will);

    auto& slot = loaded_[to_];
    if (!slot) {
        slot = factories_[to_]();
        slot->name_ = to_;
    }
    Scene* next = slot.get();
    if (!next->view_) {
        next->view_ = std::make_shared<Group>();
        layer_.insert(next->view_);
        next->create(*next->view_, r.params);
    } else {
        next->view_->toFront();
    }
    toView_ = next->view_;
    toParams_ = r.params;
    showing_ = to_;
    next->show(Phase::Will, r.params);
    updateTransition();
}

Ticks SceneManager::revealAt() const {
    // A fade shows the new scene only in its second half.
    return effect_ == Effect::Fade || effect_ == Effect::ZoomOutInFade ? duration_ / 2 : 0;
}

void SceneManager::updateTransition() {
    Group* a = fromView_ && !fromView_->removed() ? fromView_.get() : nullptr;
    Group* b = toView_ && !toView_->removed() ? toView_.get() : nullptr;
    Ticks elapsed = clock_.now() - start_;
    bool holding = false;
    if (hold_ && b && !held_ && elapsed >= revealAt()) {
        holding = hold_(*b);
        held_ = !holding;
        // The transition's clock stands at the moment the new scene would first show.
        if (holding) {
            start_ = clock_.now() - revealAt();
            elapsed = revealAt();
        }
    }
    double p = duration_ <= 0 ? (holding ? 0.0 : 1.0) : std::clamp(static_cast<double>(elapsed) / static_cast<double>(duration_), 0.0, 1.0);
    auto place = [](Group* g, double x, double y, double alpha, double scale) {
        if (!g) return;
        g->x = x;
        g->y = y;
        g->alpha = alpha;
        g->xScale = g->yScale = scale;
    };
    double e = ease(Easing::InOutQuad, p);
    switch (effect_) {
        case Effect::None:
            break;
        case Effect::Fade:
            place(a, 0, 0, p < 0.5 ? 1 - 2 * p : 0, 1);
            place(b, 0, 0, p < 0.5 ? 0 : 2 * p - 1, 1);
            break;
        case Effect::CrossFade:
            place(a, 0, 0, 1 - p, 1);
            place(b, 0, 0, p, 1);
            break;
        case Effect::SlideLeft:
            place(a, -w_ * e, 0, 1, 1);
            place(b, w_ * (1 - e), 0, 1, 1);
            break;
        case Effect::SlideRight:
            place(a, w_ * e, 0, 1, 1);
            place(b, -w_ * (1 - e), 0, 1, 1);
            break;
        case Effect::SlideUp:
            place(a, 0, -h_ * e, 1, 1);
            place(b, 0, h_ * (1 - e), 1, 1);
            break;
        case Effect::SlideDown:
            place(a, 0, h_ * e, 1, 1);
            place(b, 0, -h_ * (1 - e), 1, 1);
            break;
        case Effect::ZoomOutInFade: {
            // Scaled about the screen's centre.
            double sa = p < 0.5 ? 1 - 2 * p : 0, sb = p < 0.5 ? 0 : 2 * p - 1;
            place(a, w_ / 2 * (1 - sa), h_ / 2 * (1 - sa), sa, std::max(sa, 0.001));
            place(b, w_ / 2 * (1 - sb), h_ / 2 * (1 - sb), sb, std::max(sb, 0.001));
            break;
        }
    }
    // A change without a transition shows the new scene whole: it is hidden meanwhile.
    if (holding && effect_ == Effect::None && b) b->alpha = 0;
    if (p >= 1) finish();
}

void SceneManager::finish() {
    active_ = false;
    if (toView_ && !toView_->removed()) {
        toView_->x = toView_->y = 0;
        toView_->alpha = 1;
        toView_->xScale = toView_->yScale = 1;
    }
    std::string from = from_, to = to_;
    auto fromView = std::move(fromView_);
    fromView_.reset();
    toView_.reset();
    Scene* old = loaded(from);
    if (old && from != to) {
        old->hide(Phase::Did);
        // Recycling: the view goes, the scene object and its state stay (unless its hide let it go).
        old = loaded(from);
        if (old && old->view_ && old->view_ == fromView) discardView(*old);
    } else if (fromView && !fromView->removed() && from != to) {
        fromView->removeSelf();
    }
    auto removals = std::move(removals_);
    removals_.clear();
    expectedLeaving_.clear();
    ++expectedRevision_;
    for (auto& n : removals) drop(n);
    // The scene that left took its pictures along; most of what they held lies in the heap's
    // free lists by now, which the system gets back only when asked.
    returnFreedMemory();
    if (Scene* next = loaded(to)) next->show(Phase::Did, toParams_);
}

}  // namespace eng
