#include "menus/level_select.h"

#include <algorithm>

#include "app/records.h"
#include "engine/platform/engine.h"
#include "menus/menu_frame.h"

namespace tarnvik {

namespace {

constexpr const char* kArrow = "zasoby/ikona_strzalka.png";

bool completed(int level, const SaveRecord& save = dane()) { return save.poziom_[level] == 1; }

// The picture brought to the chapter's progress in `save`: each won level's junction and the link
// after it filled, its stars given, its label embossed and the next junction's shown.
void showProgress(Picture& p, const Chapter& c, const SaveRecord& save) {
    for (int k = 1; k <= kJunctions; ++k) {
        // Each flag stands alone: a gap neither stops the walk nor reaches back.
        int level = c.level(k);
        if (!completed(level, save)) continue;
        const WalkStep& step = walkStep(k);
        p.pieces[step.junctionPiece]->setFile(pipeImage("c_w"));
        for (auto& f : step.fills) p.pieces[f.piece]->setFile(pipeImage(f.wetLetter));
        if (k < kJunctions) p.pieces[step.nextJunctionPiece]->setFile(pipeImage("c"));
        int s = LevelSelect::stars(save.ruchy_[level], c.bounds(k));
        p.stars[k]->setFile("zasoby/gwiazdki_" + std::to_string(s) + ".png");
        embossLabel(p, k);
        if (k < kJunctions) showLabel(p, k + 1);
    }
}

}  // namespace

eng::ScenePictureNames LevelSelect::picks(int chapterNumber, bool fresh) {
    const Chapter c = chapter(chapterNumber);
    Picture p = buildPicture(c);
    showProgress(p, c, fresh ? freshRecord() : dane());
    return eng::namedPictures(*p.group);
}

LevelSelect::LevelSelect(int chapterNumber) : chapter_(chapter(chapterNumber)) { obtainLanguage(); }

int LevelSelect::stars(long long moves, StarBounds b) {
    // The tests run in turn and the last that holds wins.
    int s = 0;
    if (moves >= b.two) s = 1;
    if (moves < b.two) s = 2;
    if (moves <= b.three) s = 3;
    return s;
}

void LevelSelect::create(eng::Group& view, const eng::Params&) {
    using namespace menu;
    click_ = eng::audio().load(kClickSound);
    junctionSound_ = eng::audio().load("zasoby/dzwiek_przycisk_rura_dotyk.wav");

    backdrop(view);
    background(view, "zasoby/tlo2.jpg", -1);

    picture_ = buildPicture(chapter_);
    auto j1 = picture_.junctions[1];
    j1->addTapListener([this](const eng::TapEvent&) {
        onJunctionTap(1);
        return true;
    });
    eng::scenes().expect(chapter_.junctionScene(1));
    neutralisePieces(picture_);

    auto sv = eng::newScrollView(view, 0, 50, W(), H());
    sv->name = "level_scroll";
    sv->scrollWidth = chapter_.scrollWidth();
    sv->scrollHeight = 800;
    sv->horizontalScrollDisabled = true;
    printScrollEvents(*sv);

    if (chapter_.logsBeforeWalk()) {
        eng::print("logging");
        eng::print(std::to_string(dane().poziom_[chapter_.level(1)]));
        eng::print("logging");
    }
    unlockWalk();

    borderColumn(view, chapter_.printsBorderIndices());
    sv->content().insert(picture_.group);
    // The view reaches 50 units below the screen's bottom edge; the scrollable area takes those
    // 50 more below the picture, so that the bottom pipe can be brought wholly into view.
    sv->scrollHeight = std::max(sv->scrollHeight, picture_.group->childBounds().bottom() + sv->y + sv->viewHeight - H());
    view.insert(sv);  // above the border column

    titleBar(view);
    buildArrows(view);
    backButton(view, click_, {"menu_ekran_start", eng::Effect::SlideDown, 1000});
    title(view, chapter_.title());
}

void LevelSelect::unlockWalk() {
    showProgress(picture_, chapter_, dane());
    // A won level's next junction opens.
    for (int k = 1; k < kJunctions; ++k) {
        if (!completed(chapter_.level(k))) continue;
        int next = k + 1;
        picture_.junctions[next]->addTapListener([this, next](const eng::TapEvent&) {
            onJunctionTap(next);
            return true;
        });
        eng::scenes().expect(chapter_.junctionScene(next));
    }
}

void LevelSelect::onJunctionTap(int junction) {
    // No guard of its own: its tap begins the screen's change, and the screen takes no tap after.
    std::string scene = chapter_.junctionScene(junction);
    if (!eng::scenes().beginChange(*picture_.junctions[junction], scene)) return;
    eng::print(std::to_string(static_cast<int>(picture_.junctions[junction]->fields["id"])));
    eng::audio().play(junctionSound_, {menu::kClickChannel, 0});
    menu::flash(picture_.heads[junction], -2, 0, 500);
    menu::flash(picture_.junctions[junction], -2, 0, 500,
                [scene] { eng::scenes().gotoScene(scene, eng::Effect::SlideLeft, 1000); });
}

void LevelSelect::buildArrows(eng::Group& view) {
    using namespace menu;
    auto glow = eng::newImage(view, kArrow, 80, 80, cx() + 201, 27);
    glow->name = "arrow_next_glow";
    glow->xScale = glow->yScale = 0.8;
    glow->setExposureEffect(2);
    glow->alpha = 0.1;

    auto next = eng::newImage(view, kArrow, 80, 80, cx() + 200, 25);
    next->name = "arrow_next";
    next->xScale = next->yScale = 0.8;
    next->setExposureEffect(-2);
    next->fields[kGuard] = 0;
    GuardedControl forward{click_, -1.8, 200, {chapter(chapter_.number + 1).scene(), eng::Effect::SlideLeft, 600}, {}};
    switch (chapter_.forwardEvent()) {
        case ArrowEvent::Never:
            next->effect()->exposure = -1.8;
            break;
        case ArrowEvent::Tap:
        case ArrowEvent::Touch:
            if (!completed(chapter_.forwardLevel())) break;
            next->effect()->exposure = 0;
            if (chapter_.forwardEvent() == ArrowEvent::Tap) onTapOnce(next, forward);
            else onTouchOnce(next, forward);
            break;
    }

    if (!chapter_.hasBackArrow()) return;
    auto backGlow = eng::newImage(view, kArrow, 80, 80, cx() - 199, 27);
    backGlow->name = "arrow_prev_glow";
    backGlow->xScale = -0.8;
    backGlow->yScale = 0.8;
    backGlow->setExposureEffect(2);
    backGlow->alpha = 0.1;

    auto prev = eng::newImage(view, kArrow, 80, 80, cx() - 200, 25);
    prev->name = "arrow_prev";
    prev->xScale = -0.8;
    prev->yScale = 0.8;
    prev->setExposureEffect(0);
    onTapOnce(prev, {click_, -1.8, 200, {chapter(chapter_.number - 1).scene(), eng::Effect::SlideRight, 600}, {}});
}

void LevelSelect::destroy() {
    eng::print(menu::kDestroyLine);
    picture_ = {};
}

}  // namespace tarnvik
