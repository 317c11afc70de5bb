#include "level/level_scene.h"

#include "app/chapters.h"
#include "app/level_table.h"
#include "app/records.h"
#include "engine/platform/engine.h"
#include "level/panels.h"
#include "level/printouts.h"

namespace tarnvik {

namespace {

constexpr const char* kFont = "Bungee-Regular.ttf";

std::shared_ptr<eng::Text> titleCopy(eng::Group& view, const std::string& text, double x, double y, eng::Color c, double alpha) {
    auto t = eng::newText(view, text, x, y, kFont, 48);
    t->anchorX = 0;
    t->color = c;
    t->alpha = alpha;
    return t;
}

double timeLimit(const LevelState& s) {
    if (s.layout.flags.timeSourceMs) return *s.layout.flags.timeSourceMs;
    return s.levelRow().time_limit_ms;
}

PipeSkins skinsOf(const SceneVariant& v, const SaveRecord& save) {
    PipeSkins skins = PipeSkins::all(v.pipeSkin.value_or(save.sklep_typ_rur));
    if (v.tileSkin) skins.tiles = *v.tileSkin;
    if (v.motorPicture) skins.motor = *v.motorPicture;
    return skins;
}

std::string backgroundPicture(const SceneVariant& v, const SaveRecord& save) {
    return v.background ? v.background->file : "zasoby/tlo_gra_" + std::to_string(save.sklep_typ_tla) + ".jpg";
}

// The pictures of what the player's choices pick in a level as create makes it for `save`: its
// background, and its board's tiles and pipe network.
eng::ScenePictureNames choicePictures(const LevelLayout& l, const SceneVariant& v, const SaveRecord& save) {
    auto view = std::make_shared<eng::Group>();
    eng::newImage(*view, backgroundPicture(v, save), 1, 1);
    const PipeSkins skins = skinsOf(v, save);
    Board board;
    board.makeGroup(*view);
    board.buildTiles(l, skins);
    Network network;
    network.build(*board.group, l, skins);
    return eng::namedPictures(*view);
}

}  // namespace

eng::ScenePictureNames levelPicks(const LevelLayout& layout, const SceneVariant& variant, bool fresh) {
    return choicePictures(layout, variant, fresh ? freshRecord() : dane());
}

LevelScene::LevelScene(std::shared_ptr<const LevelLayout> layout, SceneVariant variant) {
    module_.layout = std::move(layout);
    module_.variant = std::move(variant);
    module_.W = eng::engine().W();
    module_.H = eng::engine().H();
    module_.cx = module_.W / 2;
    module_.cy = module_.H / 2;
    // The shared tables are reached by name; the language table is loaded, never read.
    (void)obtainLanguage();
}

void LevelScene::create(eng::Group& view, const eng::Params&) {
    state_ = std::make_unique<LevelState>(module_, std::static_pointer_cast<eng::Group>(view.shared_from_this()));
    LevelState& s = *state_;
    const LevelLayout& l = s.layout;
    const double W = s.W(), cx = s.cx(), cy = s.cy();
    const SceneVariant& v = s.variant();
    s.skins = skinsOf(v, dane());

    // 1-3: lock, number, the first five sounds, the scene parameters.
    s.lock.set();
    s.number = l.number;
    s.title = l.title;
    s.sounds.loadFirst();
    s.params.poziom = eng::scenes().currentName();
    s.params.ops_obecny_poziom = s.number;

    // 4-11: background, board group, bar, title, counter panel, time needle, wheels, pause button.
    s.background = eng::newImage(view, backgroundPicture(v, dane()), v.background ? v.background->w : W, v.background ? v.background->h : 0.8 * W,
                                 cx, cy);
    s.background->setExposureEffect(0.001);
    s.background->name = "background";
    s.board.makeGroup(view);
    s.bar = eng::newImage(view, "zasoby/bar.png", W, 50, cx, 25);
    s.bar->name = "bar";
    s.titlePale = titleCopy(view, s.title, cx - 100, 25, {1, 1, 1, 1}, 0.25);
    s.titlePale->name = "title_pale";
    s.titleDark = titleCopy(view, s.title, cx - 102, 23, {0.1f, 0.1f, 0.1f, 1}, 0.8);
    s.titleDark->name = "title_dark";
    s.counterPanel = eng::newImage(view, "zasoby/licznik.png", 200, 50, 0, 0);
    s.counterPanel->anchorX = s.counterPanel->anchorY = 0;
    s.counterPanel->name = "counter_panel";
    s.time.needle = eng::newImage(view, "zasoby/licznik_wskazowka.png", 35, 35, 29, 25);
    s.time.needle->name = "time_needle";
    s.moves.build(view);
    s.pauseButton = eng::newImage(view, "zasoby/pauza.png", 50, 50, W - 25, 25);
    s.pauseButton->name = "pause_button";
    if (s.isTutorial()) s.tutorial.buildOverlays(s);

    // 12-15: board, the printouts of its start rotations, pipe network, frame and shades, centring.
    s.board.buildTiles(l, s.skins);
    printStartPrintouts(l.flags, s.board.rotations, l.accepted);
    s.network.build(*s.board.group, l, s.skins);
    s.board.buildFrameAndShades(l, cy);
    if (s.isTutorial()) s.tutorial.buildHand(s);
    s.board.centre(cx, cy);

    // 16: board drag.
    s.drag.setUp(s.board.group, v.dragFollower ? v.dragFollower(s) : DragFollower{});

    // 17-19: panels, then the pause handler (the tutorial's comes with its last overlay).
    s.panels.buildFailed(s);
    s.panels.buildComplete(s);
    s.panels.buildPaused(s);
    if (!s.isTutorial()) s.panels.attachPauseHandler(s);

    // 20-22: valve blink, checks, tile taps.
    s.turning.startBlinkTimer(s);
    s.turning.attachTileTaps(s);

    // 23-25: the last two sounds, puff pool (empty in a fresh state), water overlay.
    s.sounds.loadLast();
    s.water = eng::newImage(view, "zasoby/woda_2.png", W, s.H(), cx, cy - 100);
    s.water->alpha = 0;
    s.water->name = "water";

    // 26-29: valve tap, loss made ready, time counter, unlock.
    s.turning.attachValveTap(s);
    LevelState* st = &s;
    s.time.start(timeLimit(s), [st] { st->loss.start(*st); });
    // Where its panels lead on.
    eng::scenes().expect(nextLevelTarget(s));
    eng::scenes().expect(chapterSceneName(ownChapter(s.number)));
    if (s.isTutorial()) s.tutorial.finishCreate(s);
    else s.lock.clear();
}

void LevelScene::hide(eng::Phase phase) {
    if (phase != eng::Phase::Will) return;
    for (int ch = 2; ch <= eng::kChannels; ++ch) eng::audio().stop(ch);
    if (state_) state_->sounds.releaseAll();
    eng::anims().cancelAll();
    module_.timers.cancelAll();
}

void LevelScene::destroy() { module_.timers.clear(); }

void LevelState::startWin() { win.start(*this); }

LevelParams LevelState::levelRow() const {
    if (module.variant.levelRow) return module.variant.levelRow(number);
    return dane_flash().dane[static_cast<size_t>(number)];
}

void LevelState::onValveBlink() {
    if (isTutorial()) tutorial.valveBlinked(*this);
}

void LevelState::onWinStart() {
    if (isTutorial()) tutorial.winStarted();
}

void LevelState::onLossStart() {
    if (isTutorial()) tutorial.lossStarted(*this);
}

}  // namespace tarnvik
