#include "app/panel.h"

#include "engine/platform/engine.h"

namespace tarnvik {

namespace {
const char* kTitleFont = "Bungee-Regular.ttf";
}

Panel buildPanel(eng::Group& parent, double W, double H, const PanelLook& look) {
    const double cx = W / 2, cy = H / 2;
    Panel p;
    p.group = eng::newGroup(parent);
    p.group->name = look.name;

    // The veil takes no touches: what lies beneath decides what reacts.
    p.veil = eng::newRect(*p.group, cx, cy, W, H);
    p.veil->setFill({0, 0, 0, 1});
    p.veil->alpha = 0.95;

    p.background = eng::newImage(*p.group, look.background, look.backgroundW, look.backgroundH, cx, cy);
    for (const auto& piece : look.pieces) eng::newImage(*p.group, piece.image, piece.w, piece.h, piece.x, piece.y);

    p.paleTitle = eng::newText(*p.group, look.title, look.pale.x, look.pale.y, kTitleFont, look.titleSize);
    p.paleTitle->color = {1, 1, 1, 1};
    p.paleTitle->alpha = 0.1;
    p.darkTitle = eng::newText(*p.group, look.title, look.dark.x, look.dark.y, kTitleFont, look.titleSize);
    p.darkTitle->color = {0.1f, 0.1f, 0.1f, 1};
    p.darkTitle->alpha = 0.8;

    for (const auto& b : look.buttons) {
        auto img = eng::newImage(*p.group, b.image, b.size, b.size, b.x, cy + b.belowCentre);
        img->name = b.name;
        img->alpha = b.alpha;
        img->setExposureEffect(0);
        p.buttons.push_back(img);
    }
    return p;
}

eng::ListenerId addPressLook(const std::shared_ptr<eng::Image>& button, std::function<void()> action) {
    // Taps go to tap listeners whatever took the touch; without this one, pressing a button of a
    // panel shown over a board that takes taps would also turn the tile beneath it.
    button->addTapListener([](const eng::TapEvent&) { return true; });
    std::weak_ptr<eng::Image> weak = button;
    return button->addTouchListener([weak, action = std::move(action)](const eng::TouchEvent& e) {
        auto b = weak.lock();
        if (!b) return true;
        switch (e.phase) {
            // A fresh effect each time, so a release fade still running cannot pull it back down.
            case eng::TouchPhase::Began:
                b->setExposureEffect(1);
                // Without focus, the phases of a press that slides off never come back here: the
                // button would stay lit for good. Those it still takes are its own to answer.
                eng::input().watchTouch(
                    e.id,
                    [weak](const eng::TouchEvent&) {
                        if (auto pressed = weak.lock()) pressed->setExposureEffect(0);
                    },
                    b);
                break;
            case eng::TouchPhase::Moved:
            case eng::TouchPhase::Cancelled: b->setExposureEffect(0); break;
            case eng::TouchPhase::Ended: {
                if (!b->effect()) b->setExposureEffect(0);
                eng::AnimOptions o;
                o.time = 100;
                o.easing = eng::Easing::Linear;
                eng::anims().to(b, {{eng::Prop::Exposure, 0}}, o);
                if (action) action();
                break;
            }
        }
        return true;
    });
}

}  // namespace tarnvik
