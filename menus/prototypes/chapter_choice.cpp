/*
 * Puts together a scrolling picture and a title bar with two arrows from the shared menu parts,
 * all within create. The picture goes into the scroll view's content and the bar, arrows and title
 * into the view itself, so they stay put while the picture scrolls. One click sound is loaded
 * first and handed to both controls.
 */
#include "menus/prototypes/chapter_choice.h"

#include "app/records.h"
#include "engine/platform/engine.h"
#include "menus/menu_frame.h"

namespace tarnvik {

namespace {

constexpr const char* kArrow = "zasoby/ikona_strzalka.png";

// A negative xScale mirrors the picture, so one file serves both directions. At a scale of 0.8 the
// 80-unit picture shows 64 units wide and high.
std::shared_ptr<eng::Image> arrow(eng::Group& view, double x, double y, double xScale, double exposure) {
    auto a = eng::newImage(view, kArrow, 80, 80, x, y);
    a->xScale = xScale;
    a->yScale = 0.8;
    a->setExposureEffect(exposure);
    return a;
}

}  // namespace

ChapterChoicePrototype::ChapterChoicePrototype() { obtainLanguage(); }

void ChapterChoicePrototype::create(eng::Group& view, const eng::Params&) {
    using namespace menu;
    click_ = eng::audio().load(kClickSound);
    backdrop(view);
    background(view, "zasoby/tlo2.jpg", -1);
    borderColumn(view);

    auto sv = eng::newScrollView(view, 0, 50, W(), H());
    sv->name = "choice_scroll";
    sv->horizontalScrollDisabled = true;
    sv->scrollWidth = 600;
    sv->scrollHeight = 800;
    printScrollEvents(*sv);
    // Skin 1 whatever the store chose, as on the level-select screens.
    auto& picture = sv->content();
    double runY = cy();
    // The run goes in before the tanks so that they cover its ends: it starts at cx - 80, while
    // the left tank spans cx - 220 to cx - 60, an overlap of 20.
    eng::newImage(picture, "zasoby/rura_1_i.png", 80, 80, cx() - 40, runY)->name = "tank_run_left";
    eng::newImage(picture, "zasoby/rura_1_i.png", 80, 80, cx() + 40, runY)->name = "tank_run_right";
    eng::newImage(picture, "zasoby/zbiornik.png", 160, 160, cx() - 140, runY - 60)->name = "tank_left";
    eng::newImage(picture, "zasoby/zbiornik.png", 160, 160, cx() + 80, runY - 60)->name = "tank_right";

    titleBar(view);

    // The glow is a bright, faint copy 1 unit right and 2 down, added first so that the arrow lies
    // over it.
    auto nextGlow = arrow(view, cx() + 201, 27, 0.8, 2);
    nextGlow->alpha = 0.1;
    nextGlow->name = "arrow_next_glow";
    // Drawn dark and never given a listener.
    arrow(view, cx() + 200, 25, 0.8, -1.8)->name = "arrow_next";

    auto prevGlow = arrow(view, cx() - 199, 27, -0.8, 2);
    prevGlow->alpha = 0.1;
    prevGlow->name = "arrow_prev_glow";
    auto prev = arrow(view, cx() - 200, 25, -0.8, 0);
    prev->name = "arrow_prev";
    // The flash starts at -1.8, the darkness of the other arrow, and returns to this arrow's
    // resting 0.
    onTapOnce(prev, {click_, -1.8, 200, {"menu_wybierz_poziom_4", eng::Effect::SlideRight, 1000}, {}});

    backButton(view, click_, {"menu_ekran_start", eng::Effect::SlideDown, 1000});
    title(view, "Cfsdsdf", "dasdas 6");
}

void ChapterChoicePrototype::destroy() { eng::print(menu::kDestroyLine); }

}  // namespace tarnvik
