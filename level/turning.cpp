/*
 * A tile tap runs an animated quarter turn, and only when it ends is the new angle stored in
 * board.rotations and the board recounted. rightCount carries that result to the repeating blink
 * timer, while a valve tap counts afresh before it starts the win. rotationLock spans the turn, so
 * one tile turns at a time and the valve does not answer meanwhile. The callbacks hold a plain
 * LevelState pointer, so the state must outlive the listeners, timer and animations.
 */
#include "level/turning.h"

#include <algorithm>

#include "engine/platform/engine.h"
#include "level/state.h"

namespace tarnvik {

int Turning::tileCount(const LevelState& s) { return static_cast<int>(s.layout.accepted.size()); }

int Turning::countRight(const LevelState& s) {
    int n = 0;
    for (int i = 0; i < tileCount(s); ++i) {
        const auto& a = s.layout.accepted[static_cast<size_t>(i)];
        if (std::find(a.begin(), a.end(), s.board.rotations[static_cast<size_t>(i)]) != a.end()) ++n;
    }
    return n;
}

void Turning::startBlinkTimer(LevelState& s) {
    LevelState* st = &s;
    blinkTimer = eng::timers().add(kBlinkPeriodMs, [st] { st->turning.blinkTick(*st); }, 0, s.view);
    // Listed as well as kept in blinkTimer, so that cancelAll() on the list stops the blink.
    s.timerList().append(blinkTimer);
}

void Turning::attachTileTaps(LevelState& s) {
    rotationLock = false;
    LevelState* st = &s;
    for (auto& t : s.board.tiles) {
        int index = static_cast<int>(t->fields["id"]);
        t->addTapListener([st, index](const eng::TapEvent&) {
            st->turning.tileTap(*st, index);
            return true;
        });
    }
}

void Turning::attachValveTap(LevelState& s) {
    auto valve = s.network.valve();
    if (!valve) return;
    LevelState* st = &s;
    valve->addTapListener([st](const eng::TapEvent&) {
        st->turning.valveTap(*st);
        return true;
    });
}

void Turning::tileTap(LevelState& s, int index) {
    if (s.lock.isSet() || rotationLock) return;
    rotationLock = true;
    eng::audio().play(s.sounds.turn, {kTurnChannel, 0});
    auto tile = s.board.tiles[static_cast<size_t>(index)];
    LevelState* st = &s;
    std::weak_ptr<eng::Image> weak = tile;
    eng::AnimOptions o;
    o.time = kTurnMs;
    o.onComplete = [st, weak, index] {
        auto t = weak.lock();
        if (!t) return;
        // A turn from 270 ends at 360 and is stored as 0; left at 360 it would not match an
        // accepted 0.
        if (t->rotation >= 360) t->rotation = 0;
        st->board.rotations[static_cast<size_t>(index)] = static_cast<int>(t->rotation);
        st->turning.rotationLock = false;
        st->turning.afterRotationCheck(*st);
    };
    eng::anims().to(tile, {{eng::Prop::Rotation, tile->rotation + 90}}, o);
    // The move counts when the tap is taken, not when the turn ends; taps refused by either lock
    // above cost nothing.
    s.moves.advance();
}

void Turning::afterRotationCheck(LevelState& s) {
    rightCount = countRight(s);
    // A solved board gives the valve an exposure effect at 0, the level from which blinkTick
    // raises it to 5 and lowers it again.
    if (rightCount == tileCount(s))
        if (auto v = s.network.valve()) v->setExposureEffect(0);
}

void Turning::blinkTick(LevelState& s) {
    if (rightCount != tileCount(s) || s.lock.isSet()) return;
    auto valve = s.network.valve();
    if (!valve) return;
    std::weak_ptr<eng::Image> weak = valve;
    eng::AnimOptions up;
    up.time = 500;
    up.onComplete = [weak] {
        auto v = weak.lock();
        if (!v) return;
        eng::AnimOptions down;
        down.time = 500;
        eng::anims().to(v, {{eng::Prop::Exposure, 0}}, down);
    };
    eng::anims().to(valve, {{eng::Prop::Exposure, 5}}, up);
    s.onValveBlink();
}

void Turning::valveTap(LevelState& s) {
    // A won level is not won again. The lock alone does not hold it: a resume clears the lock,
    // and a panel's play button can be pressed after the win has begun.
    if (s.win.started || s.lock.isSet() || rotationLock) return;
    if (countRight(s) == tileCount(s)) s.startWin();
}

}  // namespace tarnvik
