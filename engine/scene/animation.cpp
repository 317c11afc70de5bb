/*
 * Moves numeric properties of display objects from a start value to a target over time. to()
 * builds an animation and appends it to list_; update() walks that list once per frame, writes the
 * eased values through set(), and runs completions. Cancelling just marks an animation Done, and
 * the sweep at the end of update() is what takes it off the list, so indexes stay valid during the
 * walk. Where two animations drive the same property, the one started later writes last and wins.
 */
#include "engine/scene/animation.h"

#include <algorithm>

namespace eng {

double Animator::get(Object& o, const std::shared_ptr<ExposureEffect>& fx, Prop p) {
    switch (p) {
        case Prop::X: return o.x;
        case Prop::Y: return o.y;
        case Prop::Rotation: return o.rotation;
        case Prop::Alpha: return o.alpha;
        case Prop::XScale: return o.xScale;
        case Prop::YScale: return o.yScale;
        // The kind is checked before the cast because maskX and maskY are members of Group; any
        // other kind reads 0 here and is left alone by set().
        case Prop::MaskX: return o.kind() == Kind::Group ? static_cast<Group&>(o).maskX : 0;
        case Prop::MaskY: return o.kind() == Kind::Group ? static_cast<Group&>(o).maskY : 0;
        case Prop::Exposure: return fx ? fx->exposure : 0;
    }
    return 0;
}

void Animator::set(Object& o, const std::shared_ptr<ExposureEffect>& fx, Prop p, double v) {
    switch (p) {
        case Prop::X: o.x = v; break;
        case Prop::Y: o.y = v; break;
        case Prop::Rotation: o.rotation = v; break;
        // Alpha is the one property held to a range, so a target or an eased value outside 0 to 1
        // cannot reach the object.
        case Prop::Alpha: o.alpha = std::clamp(v, 0.0, 1.0); break;
        case Prop::XScale: o.xScale = v; break;
        case Prop::YScale: o.yScale = v; break;
        case Prop::MaskX: if (o.kind() == Kind::Group) static_cast<Group&>(o).maskX = v; break;
        case Prop::MaskY: if (o.kind() == Kind::Group) static_cast<Group&>(o).maskY = v; break;
        case Prop::Exposure: if (fx) fx->exposure = v; break;
    }
}

AnimHandle Animator::to(const ObjectPtr& obj, std::vector<PropTarget> props, AnimOptions opt) {
    auto a = std::make_shared<Animation>();
    a->target_ = obj;
    a->opt_ = std::move(opt);
    a->order_ = counter_++;
    for (auto& p : props) {
        if (p.prop == Prop::Exposure && !a->effect_ && obj) {
            a->effect_ = obj->effect();
            // Exposure 0 leaves the colours as they are, so creating the missing effect changes
            // nothing until the animation writes to it.
            if (!a->effect_) a->effect_ = obj->setExposureEffect(0);
        }
        a->channels_.push_back({p.prop, p.to, p.from});
    }
    // There is nothing to animate, so the caller gets a handle that is already Done. It never
    // enters list_ and its completion does not run.
    if (!obj || obj->removed()) {
        a->state_ = Animation::State::Done;
        return a;
    }
    Ticks now = clock_.now();
    if (a->opt_.delay > 0) {
        a->state_ = Animation::State::Waiting;
        a->begin_ = now + msToTicks(a->opt_.delay);
    } else {
        // Without a delay the start values are taken now, and an explicit `from` shows at once
        // instead of at the next update().
        begin(*a, now);
    }
    list_.push_back(a);
    return a;
}

AnimHandle Animator::wait(const ObjectPtr& obj, double ms, std::function<void()> onComplete, const std::string& tag) {
    AnimOptions o;
    o.time = ms;
    o.onComplete = std::move(onComplete);
    o.tag = tag;
    // With no channels update() has nothing to write, but timing, pausing and removal of obj work
    // as for any animation.
    return to(obj, {}, std::move(o));
}

// Fixes the start values, which later iterations reuse. `at` is the planned start, not the current
// time: with a delay ending at 100 ms and a frame at 116 ms, the animation is already 16 ms in, so
// late frames do not lengthen it.
void Animator::begin(Animation& a, Ticks at) {
    auto obj = a.target_.lock();
    a.state_ = Animation::State::Running;
    a.begin_ = at;
    for (auto& c : a.channels_) {
        if (c.from) {
            c.start = *c.from;
            if (obj) set(*obj, a.effect_, c.prop, c.start);
        } else {
            c.start = obj ? get(*obj, a.effect_, c.prop) : 0;
        }
    }
}

void Animator::cancel(const AnimHandle& h) {
    if (h) h->state_ = Animation::State::Done;
}

void Animator::cancelTag(const std::string& tag) {
    for (auto& a : list_)
        if (a->opt_.tag == tag) a->state_ = Animation::State::Done;
}

void Animator::cancelAll() {
    for (auto& a : list_) a->state_ = Animation::State::Done;
}

void Animator::pause(const AnimHandle& h) {
    // A second pause must not get through: it would overwrite beforePause_ with Paused and move
    // pausedAt_, and resume() could not restore either.
    if (!h || h->state_ == Animation::State::Paused || !h->active()) return;
    h->beforePause_ = h->state_;
    h->state_ = Animation::State::Paused;
    h->pausedAt_ = clock_.now();
}

// For example, a 500 ms animation begun at 0, paused at 200 and resumed at 1000 gets begin_ = 800
// and ends at 1300, with the remaining 300 ms intact. A delay still being waited out is shifted
// the same way.
void Animator::resume(const AnimHandle& h) {
    if (!h || h->state_ != Animation::State::Paused) return;
    // The end moves by exactly the time spent paused.
    h->begin_ += clock_.now() - h->pausedAt_;
    h->state_ = h->beforePause_;
}

void Animator::pauseTag(const std::string& tag) {
    for (auto& a : list_)
        if (a->opt_.tag == tag) pause(a);
}

void Animator::resumeTag(const std::string& tag) {
    for (auto& a : list_)
        if (a->opt_.tag == tag) resume(a);
}

// Counts waiting and paused animations as well as running ones.
size_t Animator::activeCount() const {
    return static_cast<size_t>(std::count_if(list_.begin(), list_.end(), [](auto& a) { return a->active(); }));
}

void Animator::update() {
    Ticks now = clock_.now();
    // Animations started by completions in this pass wait for the next frame.
    size_t n = list_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the handle, since a completion may start an animation and make list_
        // reallocate.
        AnimHandle a = list_[i];
        if (!a->active()) continue;
        // Paused ones too: a removed object's animations go, whatever their state.
        auto obj = a->target_.lock();
        if (!obj || obj->removed()) {
            a->state_ = Animation::State::Done;
            continue;
        }
        if (a->state_ == Animation::State::Paused) continue;
        if (a->state_ == Animation::State::Waiting) {
            if (now < a->begin_) continue;
            begin(*a, a->begin_);
        }
        Ticks dur = msToTicks(a->opt_.time);
        // A zero time would divide by zero, so it skips the in-between branch.
        double p = dur <= 0 ? 1.0 : static_cast<double>(now - a->begin_) / static_cast<double>(dur);
        if (p < 1) {
            double e = ease(a->opt_.easing, p);
            for (auto& c : a->channels_) set(*obj, a->effect_, c.prop, c.start + (c.to - c.start) * e);
            continue;
        }
        for (auto& c : a->channels_) set(*obj, a->effect_, c.prop, c.to);
        bool forever = a->opt_.iterations <= 0;
        // Iterations that ended since the last frame; the next one is shown where it stands now.
        Ticks step = std::max<Ticks>(dur, 1);
        Ticks elapsed = now - a->begin_;
        // Example with 500 ms, 3 iterations, begin_ at 0 and a frame at 1200: ended is 2, begin_
        // moves to 1000 and the third iteration is drawn at 200 / 500 = 0.4. With 2 iterations it
        // would finish here. The cap keeps the quotient within an int.
        auto ended = static_cast<int>(std::min<Ticks>(elapsed / step, 1 << 20));
        if (forever || a->iteration_ + ended < a->opt_.iterations) {
            a->iteration_ += ended;
            a->begin_ += step * ended;
            double e = ease(a->opt_.easing, static_cast<double>(now - a->begin_) / static_cast<double>(step));
            for (auto& c : a->channels_) set(*obj, a->effect_, c.prop, c.start + (c.to - c.start) * e);
            continue;
        }
        a->iteration_ = a->opt_.iterations;
        a->state_ = Animation::State::Done;
        if (a->opt_.onComplete) {
            // Moved out and run after the state is Done, so the completion sees its animation as
            // inactive and can start a new one on the same property.
            auto done = std::move(a->opt_.onComplete);
            done();
        }
    }
    // A handle game code keeps must not keep alive what the finished animation's completion holds.
    std::erase_if(list_, [](auto& a) {
        if (a->state_ != Animation::State::Done) return false;
        a->opt_.onComplete = nullptr;
        return true;
    });
}

}  // namespace eng
