#include "engine/platform/script_player.h"

#include <cstdio>

#include "engine/platform/driver.h"
#include "engine/platform/engine.h"

namespace eng {

void ScriptPlayer::play(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Wait: waitFrames_ = Driver::framesFor(c.v[0]); break;
        case K::Tap: d_.tap(c.v[0], c.v[1]); break;
        case K::Touch: d_.touch(c.phase, c.v[0], c.v[1]); break;
        case K::Drag: d_.drag(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4]); break;
        case K::Shot:
            if (!e_.saveFrame(c.text)) std::fprintf(stderr, "could not write %s\n", c.text.c_str());
            break;
        case K::Scene: e_.scenes().gotoScene(c.text, Effect::Fade, 100); break;
        case K::Quit: e_.requestQuit(); break;
    }
}

bool ScriptPlayer::step() {
    if (script_) {
        while (waitFrames_ == 0 && next_ < script_->size()) play((*script_)[next_++]);
        if (waitFrames_ == 0 && next_ >= script_->size()) e_.requestQuit();
        if (e_.quitRequested()) return false;
    }
    d_.frame();
    if (waitFrames_ > 0) --waitFrames_;
    return !e_.quitRequested();
}

}  // namespace eng
