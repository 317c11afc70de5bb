/*
 * Tries the advert service from four buttons, each tap making one load, check or show call, with
 * the service's events printed by the listener given to init. create puts the buttons on the
 * engine's overlay layer and keeps only weak pointers to them. Taking them down is therefore this
 * class's job: hide does it in the Will phase, and destroy does it again for a scene that goes
 * without being hidden.
 */
#include "menus/prototypes/advert_test_menu.h"

#include <functional>

#include "app/adverts.h"
#include "app/records.h"
#include "app/settings.h"
#include "engine/platform/engine.h"
#include "menus/menu_frame.h"

namespace tarnvik {

namespace {

void testAdvertListener(const eng::AdEvent& e) {
    printAdvertEvent(e);
    if (e.phase == "init") {
        eng::print("SUKCES");
        printAdvertEvent(e);
    }
}

}  // namespace

AdvertTestMenu::AdvertTestMenu() {
    W_ = eng::engine().W();
    H_ = eng::engine().H();
    cx_ = W_ / 2;
    cy_ = H_ / 2;
    obtainLanguage();
}

void AdvertTestMenu::create(eng::Group& view, const eng::Params&) {
    eng::newRect(view, cx_, cy_, W_, H_)->setFill({0, 0, 0, 1});
    eng::newImage(view, "zasoby/tlo2.jpg", W_, 0.8 * W_, cx_, cy_);

    eng::ads().init(testAdvertListener, kAdAppId, true);

    struct Button {
        const char* name;
        double x, y;
        std::function<void()> act;
    };
    const Button buttons[] = {
        {"ad_load_banner", cx_ - 80, cy_,
         [] {
             eng::print("LOAD BANNER");
             eng::ads().load("banner", kBannerUnit);
         }},
        {"ad_load_interstitial", cx_ - 80, cy_ - 80,
         [] {
             eng::print("LOAD INDUSTRAL");
             eng::ads().load("interstitial", kInterstitialUnit);
         }},
        {"ad_check_banner", cx_, cy_,
         [] {
             eng::print("IS LOADED");
             eng::print(eng::ads().isLoaded("banner") ? "true" : "false");
         }},
        {"ad_show_banner", cx_ + 80, cy_,
         [] {
             eng::print("SHOW");
             eng::ads().show("banner");
         }},
    };
    // Forgets the old pointers without removing any image; that is left to removeButtons, which
    // has to run before a second create.
    buttons_.clear();
    // Above every scene: they stand still while the scene slides in.
    auto& layer = eng::engine().overlayLayer();
    for (auto& s : buttons) {
        auto b = eng::newImage(layer, "zasoby/ikona_info.png", 60, 60, s.x, s.y);
        b->name = s.name;
        std::weak_ptr<eng::Image> weak = b;
        // `s` refers into an array that ends with create, so the listener needs its own copy of
        // the function.
        auto act = s.act;
        b->addTapListener([weak, act](const eng::TapEvent&) {
            // Nothing sets the alpha back, so a button that has been tapped once stays slightly
            // faded. It still acts on every tap.
            if (auto me = weak.lock()) me->alpha = 0.8;
            act();
            return true;
        });
        buttons_.push_back(b);
    }
}

// A button that is already gone is skipped, and a second call finds the list empty.
void AdvertTestMenu::removeButtons() {
    for (auto& w : buttons_)
        if (auto b = w.lock()) b->removeSelf();
    buttons_.clear();
}

void AdvertTestMenu::hide(eng::Phase phase) {
    // They lie outside the scene's view, so nothing else would take them away.
    if (phase == eng::Phase::Will) removeButtons();
}

void AdvertTestMenu::destroy() {
    eng::print(menu::kDestroyLine);
    removeButtons();
}

}  // namespace tarnvik
