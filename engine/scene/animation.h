#pragma once
// Value animations on display-object properties. Not touched by scene transitions.
//
// An animation runs from the moment it is made (plus its delay), sets each property exactly to its
// target when it ends and only then runs its completion. Animations run and complete in the order
// they were started. Cancelled animations never complete; animations whose object was removed are
// dropped without completing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/easing.h"
#include "engine/scene/display.h"

namespace eng {

enum class Prop { X, Y, Rotation, Alpha, XScale, YScale, MaskX, MaskY, Exposure };

struct PropTarget {
    PropTarget(Prop p, double target) : prop(p), to(target) {}
    PropTarget(Prop p, double target, double start) : prop(p), to(target), from(start) {}
    Prop prop;
    double to;
    std::optional<double> from;  // empty: from where the property stands when the animation starts
};

struct AnimOptions {
    double time = 500;     // ms
    double delay = 0;      // ms
    Easing easing = Easing::Linear;
    int iterations = 1;    // 0 or less: without end; each iteration starts again from the start values
    std::string tag;
    std::function<void()> onComplete;
};

class Animation {
public:
    bool active() const { return state_ == State::Running || state_ == State::Paused || state_ == State::Waiting; }
    bool paused() const { return state_ == State::Paused; }
    const std::string& tag() const { return opt_.tag; }

private:
    friend class Animator;
    enum class State { Waiting, Running, Paused, Done };
    struct Channel {
        Prop prop;
        double to;
        std::optional<double> from;
        double start = 0;
    };
    std::weak_ptr<Object> target_;
    std::shared_ptr<ExposureEffect> effect_;  // captured at creation for Prop::Exposure
    std::vector<Channel> channels_;
    AnimOptions opt_;
    Ticks begin_ = 0;       // when the current iteration began (or the delay ends)
    Ticks pausedAt_ = 0;
    State state_ = State::Waiting;
    State beforePause_ = State::Waiting;
    int iteration_ = 0;
    uint64_t order_ = 0;
};

using AnimHandle = std::shared_ptr<Animation>;

class Animator {
public:
    explicit Animator(const Clock& clock) : clock_(clock) {}

    AnimHandle to(const ObjectPtr& obj, std::vector<PropTarget> props, AnimOptions opt);
    // A wait: an animation that changes nothing; cancelled with the rest.
    AnimHandle wait(const ObjectPtr& obj, double ms, std::function<void()> onComplete, const std::string& tag = "");

    void cancel(const AnimHandle& h);
    void cancelTag(const std::string& tag);
    void cancelAll();
    void pause(const AnimHandle& h);
    void resume(const AnimHandle& h);
    void pauseTag(const std::string& tag);
    void resumeTag(const std::string& tag);

    void update();
    size_t activeCount() const;

    static double get(Object& o, const std::shared_ptr<ExposureEffect>& fx, Prop p);
    static void set(Object& o, const std::shared_ptr<ExposureEffect>& fx, Prop p, double v);

private:
    void begin(Animation& a, Ticks at);
    const Clock& clock_;
    std::vector<AnimHandle> list_;
    uint64_t counter_ = 0;
};

}  // namespace eng
