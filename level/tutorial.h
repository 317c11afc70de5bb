#pragma once
// The tutorial's additions to the level scene: four overlays dismissed one by one, a hint arrow
// over the counters, and a hint hand that blinks over the board and later beside the valve.
#include <array>
#include <memory>

#include "engine/scene/animation.h"
#include "engine/scene/display.h"
#include "engine/scene/timers.h"

namespace tarnvik {

struct LevelState;

struct Tutorial {
    std::array<eng::GroupPtr, 4> overlays;
    std::array<eng::ListenerId, 4> tapIds{};
    std::shared_ptr<eng::Image> arrow, hand;
    eng::TimerHandle handTimer;

    // In the board group, right after the shades; starts the hint-hand timer.
    void buildHand(LevelState& s);
    // In the view, right after the pause button: the four overlays, then the arrow.
    void buildOverlays(LevelState& s);
    // In place of create's last step.
    void finishCreate(LevelState& s);

    bool showing() const;  // the hand's `pokazuj`
    void setShowing(bool on);

    void overlayTapped(LevelState& s, int k);
    void handTick();
    void valveBlinked(LevelState& s);
    void winStarted();
    void lossStarted(LevelState& s);

private:
    void startWait(LevelState& s, int k);
};

inline constexpr double kOverlayWaitMs = 500;
inline constexpr double kHandPeriodMs = 1600;
inline constexpr double kHandFadeMs = 700;
inline constexpr double kHandHintMs = 6000;

}  // namespace tarnvik
