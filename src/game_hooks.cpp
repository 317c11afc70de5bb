#include "src/game_hooks.h"

#include "app/advert_break_scene.h"
#include "app/content_area.h"
#include "app/performance_meter.h"
#include "app/records.h"
#include "app/restart_scene.h"
#include "app/settings.h"
#include "app/startup.h"
#include "engine/media/resources.h"
#include "level/register.h"
#include "menus/register.h"
#include "prototypes/register.h"

namespace tarnvik {

namespace {

// False when a level layout breaks a rule (the level scenes have said which).
bool registerScenes(eng::SceneManager& scenes) {
    LevelLayouts layouts;
    if (!registerLevelScenes(scenes, &layouts)) return false;
    registerPrototypeScenes(scenes, layouts);
    registerMenuScenes(scenes);
    registerRestartScene(scenes);
    registerAdvertBreakScene(scenes);
    return true;
}

}  // namespace

eng::GameHooks hooks() {
    eng::GameHooks h;
    h.contentArea = [](int pw, int ph) {
        ContentArea a = contentAreaForScreen(pw, ph);
        return eng::Point{a.W(), a.H()};
    };
    h.tables.assign(kTableFiles.begin(), kTableFiles.end());
    h.firstScene = kStartScene;
    h.boot = [](eng::Engine& e, const eng::RunOptions& run) {
        eng::resources().setVariantThresholds(kVariant2x, kVariant4x);
        if (!registerScenes(e.scenes())) {
            // A broken layout file: the line naming it is on the console; nothing starts.
            e.requestQuit(1);
            return;
        }
        startUp(e, run);
        if (run.meter) newPerformanceMeter();
    };
    return h;
}

}  // namespace tarnvik
