/*
 * Ties the advert plug-in to the frame loop. Set-up passes the plug-in a listener, whose "init"
 * event starts a timer that asks for an interstitial whenever none is loaded. Separately, a frame
 * listener feeds the current scene's name to a small state machine, which reaches the plug-in
 * through a port of two functions.
 */
#include "app/adverts.h"

#include <memory>

#include "app/settings.h"
#include "engine/platform/engine.h"

namespace tarnvik {

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

AdvertPort pluginPort() {
    return AdvertPort{
        [] { return eng::ads().isLoaded(kInterstitial); },
        [] { eng::ads().show(kInterstitial, kInterstitialUnit); },
    };
}

}  // namespace

// Keeps two separate memories. The menu latch lets one check through per stay in the menus and is
// cleared by a name that does not start with "menu". The family check acts when the family
// changes, and as lastFamily_ starts at None, the very first frame counts as a change.
void AdvertPacing::frame(const std::string& name) {
    if (!startsWith(name, "menu")) {
        menuLatch_ = false;
    } else if (!menuLatch_) {
        menuLatch_ = true;
        if (port_.isLoaded()) {
            eng::print("menu_reklama");
            port_.show();
        }
    }
    // The advert break's own name, gra_menu_reklama, also starts with "gra", so going from gra_5
    // to it is no change of family.
    Family f = startsWith(name, "gra") ? Family::Level : Family::Other;
    if (f == lastFamily_) return;
    lastFamily_ = f;
    if (f == Family::Level) {
        eng::print("CALL ONE GRA");
        return;
    }
    eng::print("CALL ONE MENU");
    if (port_.isLoaded()) {
        eng::print("pokaz reklame");
        port_.show();
    }
}

void printAdvertEvent(const eng::AdEvent& e) {
    eng::print(e.isError ? "true" : "false");
    eng::print(e.name);
    eng::print(e.provider);
    eng::print(e.response);
    eng::print(e.type);
    eng::print(e.data);
}

void advertListener(const eng::AdEvent& e) {
    printAdvertEvent(e);
    if (e.phase == "init") eng::timers().add(kAdvertRetryMs, advertRetryTick, 0);
}

void advertRetryTick() {
    if (!eng::ads().isLoaded(kInterstitial)) {
        eng::print("error loading interstitial trying again...");
        eng::ads().load(kInterstitial, kInterstitialUnit);
    } else {
        eng::print("add interstitial loaded!");
    }
}

void setUpAdverts() {
    eng::ads().init(advertListener, kAdAppId, false);
    // The frame listener's copy of this pointer keeps the state alive after set-up returns.
    auto pacing = std::make_shared<AdvertPacing>(pluginPort());
    eng::engine().addFrameListener([pacing] { pacing->frame(eng::scenes().currentName()); });
}

}  // namespace tarnvik
