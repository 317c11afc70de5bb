#include "app/startup.h"

#include <memory>

#include "app/adverts.h"
#include "app/consent_gate.h"
#include "app/level_table.h"
#include "app/records.h"

namespace tarnvik {

void runStartSequence() {
    loadAndMergeSave();
    setUpAdverts();
    eng::scenes().gotoScene(kStartScene, eng::Effect::CrossFade, kStartFadeMs);
}

void startUp(eng::Engine& engine, const eng::RunOptions& run) {
    // A window size asked for on the command line is a developer's window: leave it windowed.
    if (run.width == 0) engine.setFullScreen(true);
    engine.setStatusBarHidden(true);
    engine.setBackground({0, 0, 0, 1});
    engine.random().seedFromClock();
    // Scene recycling is how the scene manager always works: a scene that is left loses its view.
    fillLevelTable();
    setSaveDefaults();
    holdSaveUntilMerged();
    clearSettings();

    // The start sequence runs at most once, whichever way the gate is passed.
    auto started = std::make_shared<bool>(false);
    auto start = [started] {
        if (*started) return;
        *started = true;
        runStartSequence();
    };
    ConsentGate gate = buildConsentGate(start);
    decideOnGate(gate, start);
}

}  // namespace tarnvik
