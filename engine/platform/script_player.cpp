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

void ScriptPlayer::nameNextScene() {
    // A script knows the scene it changes to next, as a screen knows where its controls lead: each
    // scene that comes in names it, after its own, so that a window's run gets its pictures ready
    // as it would for a player's change. Only a change the script itself makes next is named; one
    // that waits behind a tap may never be reached as the script's author thought.
    SceneManager& scenes = e_.scenes();
    // Once the scene is in: a change asked for starts only at the next step.
    if (scenes.transitioning() || namedFor_ == scenes.changesApplied()) return;
    namedFor_ = scenes.changesApplied();
    using K = ScriptCommand::Kind;
    for (size_t i = next_; i < script_->size(); ++i) {
        const ScriptCommand& c = (*script_)[i];
        if (c.kind == K::Wait || c.kind == K::Shot) continue;
        if (c.kind == K::Scene && scenes.registered(c.text)) scenes.expect(c.text);
        return;
    }
}

bool ScriptPlayer::step() {
    if (script_) {
        while (waitFrames_ == 0 && next_ < script_->size()) play((*script_)[next_++]);
        nameNextScene();
        if (waitFrames_ == 0 && next_ >= script_->size()) e_.requestQuit();
        if (e_.quitRequested()) return false;
    }
    d_.frame();
    if (waitFrames_ > 0) --waitFrames_;
    return !e_.quitRequested();
}

}  // namespace eng
