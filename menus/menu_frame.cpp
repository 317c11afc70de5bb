/*
 * Adds the common parts of a menu screen to the group it is given and runs the one-shot path of a
 * control that leads to another scene. Attaching a control clears its guard and registers the
 * target scene; from then on each event goes to actOnce, which passes guard, scene claim, first
 * step, click and flash in that order before the scene changes. The guard lives in the control's
 * own `fields`, while the claim is made with eng::scenes(), so the first stops a repeat on one
 * control and the second stops a rival control.
 */
#include "menus/menu_frame.h"

#include <cmath>

#include "engine/platform/engine.h"

namespace tarnvik::menu {

double W() { return eng::engine().W(); }
double H() { return eng::engine().H(); }

void backdrop(eng::Group& view) {
    auto r = eng::newRect(view, cx(), cy(), W(), H());
    r->setFill({0, 0, 0, 1});
}

// The height follows the width, not the screen: at W = 1000 the picture is 1000 by 800, and a
// taller screen shows what lies behind it above and below. Hence a backdrop goes in first.
std::shared_ptr<eng::Image> background(eng::Group& view, const std::string& file, double exposure) {
    return background(view, file, W(), 0.8 * W(), exposure);
}

std::shared_ptr<eng::Image> background(eng::Group& view, const std::string& file, double w, double h, double exposure) {
    auto img = eng::newImage(view, file, w, h, cx(), cy());
    img->setExposureEffect(exposure);
    return img;
}

void borderColumn(eng::Group& view, bool printIndices) {
    // One piece more than fit, so the column always reaches the bottom edge (a half rounds up).
    int n = static_cast<int>(std::floor(H() / 80 + 0.5));
    // Piece i covers 80 * i to 80 * i + 80, and n itself is included. H = 990 gives floor(12.875)
    // = 12, so 13 pieces reach 1040, where 12 would end at 960.
    for (int i = 0; i <= n; ++i) {
        auto piece = eng::newImage(view, "zasoby/obramowanie_prawa.png", 80, 80, W() - 40, 80.0 * i + 40);
        piece->name = "border_" + std::to_string(i);
        if (printIndices) eng::print(std::to_string(i));
    }
}

std::shared_ptr<eng::Image> titleBar(eng::Group& view) {
    auto bar = eng::newImage(view, "zasoby/bar.png", W(), 50, cx(), 25);
    bar->name = "title_bar";
    return bar;
}

void title(eng::Group& view, const std::string& pale, const std::string& dark) {
    auto p = eng::newText(view, pale, cx(), 25, kFont, 48);
    p->alpha = 0.25;
    p->name = "title_pale";
    auto d = eng::newText(view, dark, cx() - 2, 23, kFont, 48);
    d->color = kTitleGrey;
    d->alpha = 0.8;
    d->name = "title";
}

void click(const eng::SoundHandle& sound) { eng::audio().play(sound, {kClickChannel, 0}); }

eng::AnimHandle flash(const eng::ObjectPtr& obj, double from, double to, double ms, std::function<void()> then) {
    // The flash drives the effect the control already has, so that its resting look stays.
    if (!obj->effect()) obj->setExposureEffect(from);
    eng::AnimOptions o;
    o.time = ms;
    o.onComplete = std::move(then);
    // The triple is property, end value, start value: the reverse of this function's own `from`,
    // `to` order.
    return eng::anims().to(obj, {{eng::Prop::Exposure, to, from}}, std::move(o));
}

bool guardTaken(eng::Object& control) {
    // An absent flag and a 0 both count as free, so writing 0 arms a control again.
    auto it = control.fields.find(kGuard);
    if (it != control.fields.end() && it->second != 0) return true;
    control.fields[kGuard] = 1;
    return false;
}

bool actOnce(const std::shared_ptr<eng::Object>& control, const GuardedControl& how) {
    // The guard is set before the scene claim, so a control whose claim is refused is spent too
    // and stays silent until its flag is 0 again.
    if (guardTaken(*control)) return true;
    // From the tap on, the screen is on its way to this control's scene: no other control acts.
    if (!eng::scenes().beginChange(*control, how.change.scene)) return true;
    if (how.firstStep) how.firstStep();
    click(how.sound);
    // Copied because `how` is only a reference and the callback runs after this call has returned.
    SceneChange change = how.change;
    flash(control, how.flashFrom, 0, how.flashMs,
          [change] { eng::scenes().gotoScene(change.scene, change.effect, change.ms); });
    return true;
}

void onTapOnce(const std::shared_ptr<eng::Object>& control, GuardedControl how) {
    control->fields[kGuard] = 0;
    // Where the control leads is where the screen may go next.
    eng::scenes().expect(how.change.scene);
    // A shared pointer held by the control's own listener would keep the control alive through
    // itself.
    std::weak_ptr<eng::Object> weak = control;
    control->addTapListener([weak, how](const eng::TapEvent&) {
        if (auto c = weak.lock()) actOnce(c, how);
        return true;
    });
}

void onTouchOnce(const std::shared_ptr<eng::Object>& control, GuardedControl how) {
    control->fields[kGuard] = 0;
    eng::scenes().expect(how.change.scene);
    std::weak_ptr<eng::Object> weak = control;
    // The phase is not looked at: those after the first find the guard taken and are just reported
    // handled.
    control->addTouchListener([weak, how](const eng::TouchEvent&) {
        if (auto c = weak.lock()) actOnce(c, how);
        return true;
    });
}

std::shared_ptr<eng::Image> backButton(eng::Group& view, const eng::SoundHandle& clickSound, SceneChange change,
                                       std::function<void()> firstStep) {
    auto b = eng::newImage(view, "zasoby/menu_poziom.png", 50, 50, 25, 25);
    b->name = "back_button";
    // Gives the flash an effect to drive, resting at 0, which is also where the flash ends.
    b->setExposureEffect(0);
    onTapOnce(b, {clickSound, 1, 200, std::move(change), std::move(firstStep)});
    return b;
}

void printScrollEvents(eng::ScrollView& sv) {
    sv.listener = [](const eng::ScrollEvent& e) {
        // The engine reports a limit as an event of its own, after the phase it came with.
        if (e.limitReached) {
            // `direction` is the way the content moves, so "up" runs out at the bottom and "left"
            // at the right edge.
            if (e.direction == "up") eng::print("Reached bottom limit");
            else if (e.direction == "down") eng::print("Reached top limit");
            else if (e.direction == "left") eng::print("Reached right limit");
            else if (e.direction == "right") eng::print("Reached left limit");
            return true;
        }
        switch (e.phase) {
            case eng::TouchPhase::Began: eng::print("Scroll view was touched"); break;
            case eng::TouchPhase::Moved: eng::print("Scroll view was moved"); break;
            case eng::TouchPhase::Ended: eng::print("Scroll view was released"); break;
            case eng::TouchPhase::Cancelled: break;
        }
        return true;
    };
}

}  // namespace tarnvik::menu
