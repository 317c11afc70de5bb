/*
 * Shows a background behind two closed doors, with a play button over them. create builds the
 * doors closed, show slides them apart, and releasing the button leads to the start screen. The
 * closed positions, 40 units past the middle on either side, stand both in create and in
 * zamknij_drzwi and have to change together. Both door methods work through weak pointers and do
 * nothing for a door that is gone.
 */
#include "menus/prototypes/main_menu.h"

#include "app/records.h"
#include "engine/platform/engine.h"
#include "menus/menu_frame.h"

namespace tarnvik {

namespace {

constexpr double kDoorMs = 800;

// One door: an inner column of seven edge pieces facing the middle and an outer column of six
// back pieces, both from the door's top edge down. `leftDoor` mirrors the edge pieces.
std::shared_ptr<eng::Group> door(eng::Group& view, bool leftDoor) {
    auto g = eng::newGroup(view);
    g->anchorChildren = true;
    g->anchorX = leftDoor ? 1 : 0;  // the edge that faces the middle
    g->anchorY = 0.5;
    // Both doors are 370 wide. In the left one the back pieces cover 0 to 240 and the edge pieces
    // 240 to 370; in the right one the edge pieces cover 0 to 130 and the back pieces 130 to 370.
    double innerX = leftDoor ? 240 + 65 : 65, outerX = leftDoor ? 120 : 130 + 120;
    for (int i = 0; i < 7; ++i) {
        auto edge = eng::newImage(*g, "zasoby/drzwi.png", 130, 240, innerX, 120 + 240.0 * i);
        if (leftDoor) edge->xScale = -1;
    }
    for (int i = 0; i < 6; ++i) eng::newImage(*g, "zasoby/drzwi_tyl.png", 240, 240, outerX, 120 + 240.0 * i);
    return g;
}

}  // namespace

MainMenuPrototype::MainMenuPrototype() {
    W_ = eng::engine().W();
    H_ = eng::engine().H();
    cx_ = W_ / 2;
    cy_ = H_ / 2;
    obtainLanguage();
}

void MainMenuPrototype::create(eng::Group& view, const eng::Params&) {
    eng::newRect(view, cx_, cy_, W_, H_)->setFill({0, 0, 0, 1});
    eng::newImage(view, "zasoby/tlo.png", H_, H_, cx_, cy_)->name = "main_menu_background";

    auto left = door(view, true);
    left->name = "door_left";
    // x places the edge facing the middle, so the closed doors overlap by 80 units, from cx - 40
    // to cx + 40.
    left->x = cx_ + 40;
    left->y = cy_;
    auto right = door(view, false);
    right->name = "door_right";
    right->x = cx_ - 40;
    right->y = cy_ + 120;  // half a piece lower, so the joints of the two doors never line up
    leftDoor_ = left;
    rightDoor_ = right;

    auto play = eng::newImage(view, "zasoby/graj.png", 250, 125, cx_, cy_);
    play->name = "play_button";
    // The touch listener uses effect() without a check, so the effect has to exist before a touch
    // arrives.
    play->setExposureEffect(0);
    przycisk_graj = play;
    std::weak_ptr<eng::Image> weak = play;
    play->addTouchListener([weak](const eng::TouchEvent& e) {
        auto b = weak.lock();
        if (!b) return true;
        if (e.phase == eng::TouchPhase::Began) {
            b->effect()->exposure = 0.5;
        } else if (e.phase == eng::TouchPhase::Ended) {
            b->effect()->exposure = 0;
            eng::scenes().gotoScene("menu_ekran_start", eng::Effect::ZoomOutInFade);
        } else {
            // A move or a cancel also ends the highlight, but only a release changes the scene.
            b->effect()->exposure = 0;
        }
        return true;
    });
}

void MainMenuPrototype::show(eng::Phase phase, const eng::Params&) {
    // Waiting for Did keeps the doors closed through the Will phase.
    if (phase == eng::Phase::Did) otworz_drzwi();
}

void MainMenuPrototype::otworz_drzwi() {
    eng::AnimOptions o;
    o.time = kDoorMs;
    // cx_ - W_ / 2 is 0, which puts the door's inner edge on the screen's left edge and the whole
    // door outside; the right door ends at W_ in the same way. No start value is given, so a door
    // moves from wherever it stands.
    if (auto l = leftDoor_.lock()) eng::anims().to(l, {{eng::Prop::X, cx_ - W_ / 2}}, o);
    if (auto r = rightDoor_.lock()) eng::anims().to(r, {{eng::Prop::X, cx_ + W_ / 2}}, o);
}

void MainMenuPrototype::zamknij_drzwi() {
    eng::AnimOptions o;
    o.time = kDoorMs;
    if (auto l = leftDoor_.lock()) eng::anims().to(l, {{eng::Prop::X, cx_ + 40}}, o);
    if (auto r = rightDoor_.lock()) eng::anims().to(r, {{eng::Prop::X, cx_ - 40}}, o);
}

void MainMenuPrototype::destroy() { eng::print(menu::kDestroyLine); }

}  // namespace tarnvik
