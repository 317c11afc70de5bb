#include "level/panels.h"

#include <functional>

#include "app/advert_break_scene.h"
#include "app/chapters.h"
#include "app/restart_scene.h"
#include "engine/platform/engine.h"
#include "level/state.h"

namespace tarnvik {

namespace {

// A button that leaves the level acts only once the level is in: a release during the level's own
// entry must neither start a change nor cancel the animations of the level coming in (its time
// counter among them). Once its change away is asked for, the level takes no more touches at all
// (the engine's input sees to that), so a second release finds no button.
void onceIn(const std::function<void()>& act) {
    if (eng::scenes().transitioning()) return;
    act();
}

void click(LevelState& s) { eng::audio().play(s.sounds.click, {kClickChannel, 0}); }

void stopTheBoard(LevelState& s) {
    s.drag.remove();
    eng::input().setFocus(nullptr);
}

Panel build(LevelState& s, const PanelLook& look) {
    Panel p = buildPanel(*s.view, s.W(), s.H(), look);
    p.group->isVisible = false;
    return p;
}

PanelLooks looksOf(const LevelState& s) {
    if (s.variant().panels) return *s.variant().panels;
    return levelPanelLooks(s.W(), s.H());
}

}  // namespace

PanelLooks levelPanelLooks(double W, double H) {
    const double cx = W / 2, cy = H / 2;
    return {
        {"panel_failed", "zasoby/UI_przegrana_tlo.png", "FAILED", 90, {cx, cy - 40}, {cx - 1, cy - 41},
         {{"zasoby/UI_ikona_menu.png", cx - 145, "failed_menu"}, {"zasoby/UI_ikona_powtorz.png", cx + 165, "failed_retry"}}},
        {"panel_complete", "zasoby/UI_wygrana_tlo.png", "COMPLETE!", 66, {cx, cy - 130}, {cx + 1, cy - 129},
         {{"zasoby/UI_ikona_dalej.png", cx + 165, "complete_next"},
          {"zasoby/UI_ikona_menu.png", cx - 150, "complete_menu"},
          {"zasoby/UI_ikona_powtorz.png", cx + 10, "complete_retry"}}},
        {"panel_paused", "zasoby/UI_pauza_tlo.png", "PAUSED", 100, {cx, cy - 40}, {cx - 1, cy - 41},
         {{"zasoby/UI_ikona_graj.png", cx + 10, "paused_resume"},
          {"zasoby/UI_ikona_powtorz.png", cx + 165, "paused_retry"},
          {"zasoby/UI_ikona_menu.png", cx - 150, "paused_menu"}}},
        {{cx, cy - 46}, {cx + 2, cy - 45}, 1},
    };
}

int ownChapter(int level) { return chapterOf(level); }

std::string nextLevelTarget(const LevelState& s) {
    if (s.layout.flags.nextTarget) return *s.layout.flags.nextTarget;
    return levelSceneName(s.number + 1);
}

void Panels::buildFailed(LevelState& s) {
    failed = build(s, looksOf(s).failed);
    LevelState* st = &s;
    const int chapter = s.layout.flags.failedMenuChapter.value_or(ownChapter(s.number));
    addPressLook(failed.buttons[0], [st, chapter] { st->panels.menu(*st, chapter); });
    addPressLook(failed.buttons[1], [st] { st->panels.retry(*st); });
}

void Panels::buildComplete(LevelState& s) {
    const PanelLooks looks = looksOf(s);
    complete = build(s, looks.complete);
    const StarsLook& at = looks.stars;
    starBack = eng::newImage(*complete.group, "zasoby/gwiazdki_duze_tyl.png", 100, 70, at.back.x, at.back.y);
    starBack->xScale = starBack->yScale = 3;
    starBack->alpha = 0.8;
    starBack->setExposureEffect(-100);
    starBack->name = "stars_back";
    stars = eng::newImage(*complete.group, "zasoby/gwiazdki_duze_3.png", 100, 70, at.stars.x, at.stars.y);
    stars->xScale = stars->yScale = 3;
    stars->alpha = at.starsAlpha;
    stars->name = "stars";
    LevelState* st = &s;
    addPressLook(complete.buttons[0], [st] { st->panels.nextLevel(*st); });
    addPressLook(complete.buttons[1], [st] { st->panels.menu(*st, ownChapter(st->number)); });
    addPressLook(complete.buttons[2], [st] { st->panels.retry(*st); });
}

void Panels::buildPaused(LevelState& s) {
    paused = build(s, looksOf(s).paused);
    // Shown, and nothing else of a pause done: play goes on beneath it.
    if (s.variant().pausedAtStart) paused.group->isVisible = true;
    LevelState* st = &s;
    addPressLook(paused.buttons[0], [st] { st->panels.resume(*st); });
    addPressLook(paused.buttons[1], [st] { st->panels.retry(*st); });
    addPressLook(paused.buttons[2], [st] { st->panels.menu(*st, ownChapter(st->number)); });
}

void Panels::attachPauseHandler(LevelState& s) {
    LevelState* st = &s;
    pauseHandler = s.pauseButton->addTouchListener([st](const eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Ended) st->panels.pause(*st);
        return true;
    });
}

void Panels::removePauseHandler(LevelState& s) {
    if (pauseHandler == 0) return;
    s.pauseButton->removeTouchListener(pauseHandler);
    pauseHandler = 0;
}

void Panels::showFailed(LevelState& s) {
    failed.group->isVisible = true;
    stopTheBoard(s);
    eng::anims().cancelAll();
}

void Panels::pause(LevelState& s) {
    click(s);
    paused.group->isVisible = true;
    s.lock.set();
    stopTheBoard(s);
    s.time.pause();
}

void Panels::resume(LevelState& s) {
    click(s);
    paused.group->isVisible = false;
    s.drag.add();
    s.time.resume();
    // Held until then also when the panel showed without a pause (a prototype shows it from the
    // start): the tap that the release makes would otherwise turn the tile beneath the button.
    s.lock.set();
    s.lock.clearAfter(kResumeUnlockMs, s.view);
}

void Panels::retry(LevelState& s) {
    onceIn([&s] {
        click(s);
        stopTheBoard(s);
        eng::anims().cancelAll();
        eng::scenes().gotoScene(kRestartScene, s.params.effect, s.params.ms, s.params.json());
    });
}

void Panels::menu(LevelState& s, int chapter) {
    onceIn([&s, chapter] {
        click(s);
        stopTheBoard(s);
        eng::anims().cancelAll();
        eng::scenes().gotoScene(chapterSceneName(chapter), eng::Effect::SlideLeft, 1000);
    });
}

void Panels::nextLevel(LevelState& s) {
    onceIn([&s] {
        click(s);
        stopTheBoard(s);
        if (s.levelRow().advert_flag == "TAK")
            eng::scenes().gotoScene(kAdvertBreakScene, s.params.effect, s.params.ms, s.params.json());
        else
            eng::scenes().gotoScene(nextLevelTarget(s), eng::Effect::SlideLeft, 1000);
    });
}

}  // namespace tarnvik
