#pragma once
// The FAILED, COMPLETE! and PAUSED panels, the pause button's handler, pause and resume, and
// every scene change a level scene makes on its own.
#include <memory>
#include <string>

#include "engine/scene/display.h"
#include "level/panel_look.h"

namespace tarnvik {

struct LevelState;

struct Panels {
    Panel failed, complete, paused;
    std::shared_ptr<eng::Image> starBack, stars;
    eng::ListenerId pauseHandler = 0;

    void buildFailed(LevelState& s);
    void buildComplete(LevelState& s);
    void buildPaused(LevelState& s);

    void attachPauseHandler(LevelState& s);
    void removePauseHandler(LevelState& s);

    // The loss sequence's last step.
    void showFailed(LevelState& s);
    void pause(LevelState& s);
    void resume(LevelState& s);

    void retry(LevelState& s);
    void menu(LevelState& s, int chapter);
    void nextLevel(LevelState& s);
};

// The level scene's own panels for a content area of W x H.
PanelLooks levelPanelLooks(double W, double H);

// Where the buttons lead.
int ownChapter(int level);
std::string nextLevelTarget(const LevelState& s);

inline constexpr double kResumeUnlockMs = 200;

}  // namespace tarnvik
