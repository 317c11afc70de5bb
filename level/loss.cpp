/*
 * Plays the loss as a chain in which one step's end starts the next: start waits, burstFrame calls
 * itself up to frame 6, flood sets off the steam and the water, and the risen water opens the
 * FAILED panel. The callbacks hold a bare LevelState pointer, so they must be cancelled before the
 * state goes, as LevelScene::hide does for the animations.
 */
#include "level/loss.h"

#include "engine/platform/engine.h"
#include "level/state.h"

namespace tarnvik {

void Loss::start(LevelState& s) {
    started = true;
    // The new generation also voids a delayed clear that is still pending.
    s.lock.set();
    s.board.hideChrome();
    s.panels.removePauseHandler(s);
    s.onLossStart();
    eng::audio().play(s.sounds.burst);
    LevelState* st = &s;
    eng::anims().wait(s.network.burstPipe(), kFirstBurstMs, [st] { st->loss.burstFrame(*st, 1); });
}

// Frame 1 comes after 450 ms, five waits of 500 lead to frame 6, and the flood takes 5000: 7950 in
// all.
void Loss::burstFrame(LevelState& s, int frame) {
    auto pipe = s.network.burstPipe();
    pipe->setFile(pipePicture(s.skins.network, "bum_" + std::to_string(frame)));
    if (frame == 6) {
        flood(s);
        return;
    }
    LevelState* st = &s;
    eng::anims().wait(pipe, kBurstFrameMs, [st, frame] { st->loss.burstFrame(*st, frame + 1); });
}

void Loss::flood(LevelState& s) {
    eng::audio().play(s.sounds.leak, {0, -1});
    LevelState* st = &s;
    puffTimer = eng::timers().add(
        kPuffPeriodMs,
        [st] {
            auto pipe = st->network.burstPipe();
            st->loss.spawnPuff(*st, pipe->x, pipe->y);
        },
        0, s.view);
    s.timerList().append(puffTimer);
    eng::AnimOptions o;
    o.time = kFloodMs;
    o.onComplete = [st] { st->panels.showFailed(*st); };
    eng::anims().to(s.water, {{eng::Prop::Alpha, 1}, {eng::Prop::Y, s.cy()}}, o);
}

void Loss::spawnPuff(LevelState& s, double x, double y) {
    size_t slot = 0;
    while (slot < kSlots && pool[slot]) ++slot;
    // With no free slot the puff is dropped. One puff per 50 ms, each lasting 1000, keeps about 20
    // of the 25 slots busy.
    if (slot == kSlots) return;
    const auto picture = eng::random().integer(1, 3);
    auto puff = eng::newImage(*s.network.feed, "zasoby/para_" + std::to_string(picture) + ".png", 50, 50, x, y);
    puff->xScale = puff->yScale = 0.05;
    puff->alpha = 0.8;
    puff->rotation = 0;
    puff->name = "puff";
    const double turn = static_cast<double>(eng::random().integer(-60, 60));
    pool[slot] = puff;
    eng::AnimOptions o;
    o.time = 1000;
    std::weak_ptr<eng::Image> weak = puff;
    o.onComplete = [this, slot, weak] {
        if (auto p = weak.lock()) p->removeSelf();
        pool[slot].reset();
    };
    eng::anims().to(puff, {{eng::Prop::Alpha, 0}, {eng::Prop::XScale, 5}, {eng::Prop::YScale, 5}, {eng::Prop::Rotation, turn}}, o);
}

size_t Loss::puffsHeld() const {
    size_t n = 0;
    for (auto& p : pool)
        if (p) ++n;
    return n;
}

}  // namespace tarnvik
