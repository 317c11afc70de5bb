#pragma once
// What a level module keeps between entries (ModuleState) and what one run of create makes
// (LevelState): every part of the scene reaches the others through these.
#include <memory>
#include <string>

#include "engine/scene/display.h"
#include "engine/scene/scenes.h"
#include "level/board.h"
#include "level/drag.h"
#include "level/input_lock.h"
#include "level/layout.h"
#include "level/loss.h"
#include "level/move_counter.h"
#include "level/network.h"
#include "level/panels.h"
#include "level/scene_variant.h"
#include "level/sounds.h"
#include "level/time_counter.h"
#include "level/timer_list.h"
#include "level/turning.h"
#include "level/tutorial.h"
#include "level/win.h"

namespace tarnvik {

struct ModuleState {
    std::shared_ptr<const LevelLayout> layout;
    SceneVariant variant;
    double W = 0, H = 0, cx = 0, cy = 0;  // read once, when the module is made
    TimerList timers;
};

// The options of the changes to the restart scene and the advert-break scene.
struct SceneParams {
    eng::Effect effect = eng::Effect::Fade;
    double ms = 100;
    std::string poziom;         // the level scene's own name
    int ops_obecny_poziom = 0;  // its level number
    eng::Params json() const { return {{"poziom", poziom}, {"ops_obecny_poziom", ops_obecny_poziom}}; }
};

struct LevelState {
    LevelState(ModuleState& m, eng::GroupPtr sceneView) : module(m), layout(*m.layout), view(std::move(sceneView)) {}
    LevelState(const LevelState&) = delete;
    LevelState& operator=(const LevelState&) = delete;

    ModuleState& module;
    const LevelLayout& layout;
    eng::GroupPtr view;
    PipeSkins skins;  // from the pipe skin as it stood when create ran

    InputLock lock;
    int number = 0;
    std::string title;
    SceneParams params;
    LevelSounds sounds;

    std::shared_ptr<eng::Image> background, bar, counterPanel, pauseButton, water;
    std::shared_ptr<eng::Text> titlePale, titleDark;
    MoveCounter moves;
    Board board;
    Network network;
    Drag drag;
    Turning turning;
    TimeCounter time;
    Panels panels;
    Loss loss;
    Win win;
    Tutorial tutorial;  // built only when the layout's `tutorial` flag is on

    double W() const { return module.W; }
    double H() const { return module.H; }
    double cx() const { return module.cx; }
    double cy() const { return module.cy; }
    TimerList& timerList() { return module.timers; }
    const SceneVariant& variant() const { return module.variant; }
    // The level's parameters as they stand now.
    LevelParams levelRow() const;
    bool isTutorial() const { return layout.flags.tutorial; }

    // Hand-over from the valve check.
    void startWin();
    // Where the tutorial adds to the template.
    void onValveBlink();
    void onWinStart();
    void onLossStart();
};

}  // namespace tarnvik
