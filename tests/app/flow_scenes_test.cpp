/*
 * Follows the player out of a level: through the restart scene, through the advert break, and by
 * the buttons of the panel they are offered. FlowScenes registers counting scenes under level and
 * menu names, so a test can tell a rebuilt scene from a reused one; the real restart and advert
 * break scenes run between them, told by parameters which level they serve. PressLook leaves
 * scenes aside and sends touches to one panel button, checking its brightness and how often it
 * acts.
 */
#include <gtest/gtest.h>

#include "app/advert_break_scene.h"
#include "app/restart_scene.h"
#include "app_support.h"
#include "app/panel.h"

using apptest::count;

namespace {

constexpr double W = 640, H = 360, cx = W / 2, cy = H / 2;

// Sets up the two scenes under test together with the levels and menus they can lead to. A test
// that needs another target must add its name to the list here.
class FlowScenes : public ::testing::Test {
protected:
    FlowScenes() : h(apptest::bareOptions()) {
        auto& s = h.engine().scenes();
        for (const char* n : {"gra_0", "gra_1", "gra_6", "gra_7", "gra_16", "gra_17", "menu_wybierz_poziom_1",
                              "menu_wybierz_poziom_2", "menu_wybierz_poziom_8", "gra_120"})
            apptest::registerCounting(s, n, counts);
        tarnvik::registerRestartScene(s);
        tarnvik::registerAdvertBreakScene(s);
    }
    eng::SceneManager& scenes() { return h.engine().scenes(); }
    void enter(const std::string& name) {
        ASSERT_TRUE(scenes().gotoScene(name, eng::Effect::SlideLeft, 1000));
        ASSERT_TRUE(apptest::settle(h, name));
    }
    // Passes the level both ways, as a scene name and as a number: 7 gives "gra_7" and 7.
    static eng::Params paramsOf(int n) { return {{"poziom", "gra_" + std::to_string(n)}, {"ops_obecny_poziom", n}}; }

    // Declared before the harness so that it is built first and destroyed last, since the scenes
    // registered there write into it.
    apptest::SceneCounts counts;
    eng::Harness h;
};

// A retry goes to the restart scene, which sends the player back to the level by itself; the test
// never asks for the level again.
TEST_F(FlowScenes, RetryRebuildsTheLevelFromScratchEachTime) {
    enter("gra_7");
    ASSERT_EQ(1, counts.made["gra_7"]);
    for (int retry = 1; retry <= 2; ++retry) {
        SCOPED_TRACE(retry);
        ASSERT_TRUE(scenes().gotoScene(tarnvik::kRestartScene, eng::Effect::Fade, 100, paramsOf(7)));
        h.step();
        EXPECT_EQ(retry, count(h.console(), "gra_7")) << "the level's name, once per retry";
        // Two fades of 100 ms, then the level is back on screen.
        ASSERT_TRUE(apptest::settle(h, "gra_7", 250));
        // The first entry already made one, so retry n must bring the count to n + 1.
        EXPECT_EQ(retry + 1, counts.made["gra_7"]) << "a new scene object: its module state made anew";
        auto* level = counts.latest["gra_7"];
        EXPECT_EQ(level, scenes().loaded("gra_7"));
        // One create on the latest object shows it is new; an old scene merely created again would
        // count two.
        EXPECT_EQ(1, level->creates);
        // The parameters went to the restart scene and must not be handed on to the level.
        EXPECT_EQ(eng::Params::object(), level->lastParams) << "entered with no parameters";
        EXPECT_EQ(1u, h.findAll("probe_gra_7").size()) << "only the new view is on screen";
    }
    // Checked again after the last change has settled, so a late extra line would show.
    EXPECT_EQ(2, count(h.console(), "gra_7"));
}

TEST_F(FlowScenes, AdvertBreakDiscardsTheLevelAndDrawsThePausedLook) {
    enter("gra_6");
    ASSERT_TRUE(scenes().gotoScene(tarnvik::kAdvertBreakScene, eng::Effect::Fade, 100, paramsOf(6)));
    h.step();
    auto& c = h.console();
    ASSERT_GE(c.size(), 2u);
    // Read from the end because other lines may come first: the number is printed, then the
    // level's name.
    EXPECT_EQ("6", c[c.size() - 2]);
    EXPECT_EQ("gra_6", c[c.size() - 1]);
    ASSERT_TRUE(apptest::settle(h, tarnvik::kAdvertBreakScene));
    EXPECT_EQ(nullptr, scenes().loaded("gra_6")) << "the level scene is discarded";

    // Children are in drawing order, back to front: picture, arrow, panel. They are found by index
    // and cast without a check, so the sizes asserted here and for the panel must hold before any
    // cast.
    eng::Group* view = scenes().loaded(tarnvik::kAdvertBreakScene)->view();
    ASSERT_TRUE(view);
    const auto& k = view->children();
    ASSERT_EQ(3u, k.size());
    auto* picture = static_cast<eng::Image*>(k[0].get());
    EXPECT_EQ("zasoby/scena1.png", picture->file());
    EXPECT_DOUBLE_EQ(W, picture->width);
    EXPECT_DOUBLE_EQ(0.8 * W, picture->height);
    EXPECT_DOUBLE_EQ(0.001, picture->effect()->exposure);
    auto* next = static_cast<eng::Image*>(k[1].get());
    EXPECT_EQ("zasoby/UI_ikona_dalej.png", next->file());
    EXPECT_DOUBLE_EQ(cx, next->x);
    EXPECT_DOUBLE_EQ(cy, next->y);
    // The arrow is only drawn; going on is left to the panel's buttons.
    EXPECT_FALSE(next->hasTouchListeners());

    auto* panel = static_cast<eng::Group*>(k[2].get());
    EXPECT_TRUE(panel->isVisible);
    // Veil, background, the title twice, then the three buttons from index 4 on.
    const auto& p = panel->children();
    ASSERT_EQ(7u, p.size());
    auto* veil = static_cast<eng::RectShape*>(p[0].get());
    EXPECT_DOUBLE_EQ(W, veil->width);
    EXPECT_DOUBLE_EQ(H, veil->height);
    EXPECT_DOUBLE_EQ(0.95, veil->alpha);
    EXPECT_EQ(0, veil->fill.r + veil->fill.g + veil->fill.b);
    EXPECT_FALSE(veil->hasTouchListeners());
    EXPECT_EQ("zasoby/UI_pauza_tlo.png", static_cast<eng::Image*>(p[1].get())->file());
    auto* pale = static_cast<eng::Text*>(p[2].get());
    auto* dark = static_cast<eng::Text*>(p[3].get());
    EXPECT_EQ("PAUSED", pale->text());
    EXPECT_EQ("PAUSED", dark->text());
    EXPECT_EQ("Bungee-Regular.ttf", pale->font());
    EXPECT_DOUBLE_EQ(100, dark->fontSize());
    EXPECT_DOUBLE_EQ(0.1, pale->alpha);
    EXPECT_DOUBLE_EQ(0.8, dark->alpha);
    EXPECT_FLOAT_EQ(0.1f, dark->color.r);
    // The dark title lies one unit up and to the left of the pale one, which shows as a thin edge
    // behind it.
    EXPECT_DOUBLE_EQ(cy - 40, pale->y);
    EXPECT_DOUBLE_EQ(cx - 1, dark->x);
    EXPECT_DOUBLE_EQ(cy - 41, dark->y);
    // Rows follow the order of the panel's children, as row i is compared with child 4 + i.
    struct {
        const char* file;
        double x;
    } buttons[] = {{"zasoby/UI_ikona_graj.png", cx + 10}, {"zasoby/UI_ikona_powtorz.png", cx + 165}, {"zasoby/UI_ikona_menu.png", cx - 150}};
    for (int i = 0; i < 3; ++i) {
        auto* b = static_cast<eng::Image*>(p[4 + i].get());
        EXPECT_EQ(buttons[i].file, b->file());
        EXPECT_DOUBLE_EQ(buttons[i].x, b->x);
        EXPECT_DOUBLE_EQ(cy + 90, b->y);
        EXPECT_DOUBLE_EQ(100, b->width);
        EXPECT_DOUBLE_EQ(0, b->effect()->exposure);
        EXPECT_TRUE(b->hasTouchListeners());
    }
    auto shots = std::filesystem::path(TARNVIK_BINARY_DIR) / "test-shots";
    EXPECT_TRUE(h.shot(shots / "advert_break.png"));
}

// All cases share one harness, so each enters the break from wherever the previous button led.
// Level 120 has no row for reklama_graj.
TEST_F(FlowScenes, AdvertBreakButtonsLeadOn) {
    struct Case {
        int n;
        const char* button;
        const char* target;
        eng::Effect effect;
        double ms;
    } cases[] = {
        {6, "reklama_graj", "gra_7", eng::Effect::Fade, 500},
        {6, "reklama_powtorz", "gra_6", eng::Effect::Fade, 500},  // a replay of the level just won
        {6, "reklama_menu", "menu_wybierz_poziom_1", eng::Effect::SlideLeft, 1000},
        {0, "reklama_graj", "gra_1", eng::Effect::Fade, 500},
        {0, "reklama_powtorz", "gra_0", eng::Effect::Fade, 500},
        {0, "reklama_menu", "menu_wybierz_poziom_1", eng::Effect::SlideLeft, 1000},  // the tutorial's chapter
        {16, "reklama_graj", "gra_17", eng::Effect::Fade, 500},
        {16, "reklama_menu", "menu_wybierz_poziom_2", eng::Effect::SlideLeft, 1000},
        {120, "reklama_menu", "menu_wybierz_poziom_8", eng::Effect::SlideLeft, 1000},
        {120, "reklama_powtorz", "gra_120", eng::Effect::Fade, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " " + c.button);
        ASSERT_TRUE(scenes().gotoScene(tarnvik::kAdvertBreakScene, eng::Effect::Fade, 100, paramsOf(c.n)));
        ASSERT_TRUE(apptest::settle(h, tarnvik::kAdvertBreakScene));
        auto* b = h.find(c.button);
        ASSERT_TRUE(b);
        h.tap(b->x, b->y);
        // The scene manager names the target as soon as the tap is handled, well before the change
        // has finished.
        EXPECT_EQ(c.target, h.scene());
        // The change's effect and time, as they show on the view coming in from the next step on.
        h.step();
        eng::Group* in = scenes().loaded(c.target)->view();
        h.stepMs(c.ms / 2);
        // Halfway through a fade the new view has yet to appear, so its alpha is near 0; halfway
        // through a slide it is still to the right of its place.
        if (c.effect == eng::Effect::Fade) EXPECT_NEAR(0, in->alpha, 0.05);
        else EXPECT_GT(in->x, 0);
        EXPECT_TRUE(scenes().transitioning());
        // Only the second half of the change is left, plus 50 ms of slack, so a change slower than
        // the table says fails here.
        ASSERT_TRUE(apptest::settle(h, c.target, c.ms / 2 + 50));
    }
}

// Builds a panel of two buttons and gives the press look to the first alone. That button is
// centred at cx - 145 = 175 and cy + 90 = 270, where most touches below are aimed, and its action
// just counts.
class PressLook : public ::testing::Test {
protected:
    PressLook() : h(apptest::bareOptions()) {
        root = eng::newGroup(h.engine().sceneLayer());
        panel = tarnvik::buildPanel(*root, W, H,
                                    {"test_panel", "zasoby/UI_przegrana_tlo.png", "FAILED", 90, {cx, cy - 40}, {cx - 1, cy - 41},
                                     {{"zasoby/UI_ikona_menu.png", cx - 145, "b_menu"}, {"zasoby/UI_ikona_powtorz.png", cx + 165, "b_retry"}}});
        button = panel.buttons[0];
        tarnvik::addPressLook(button, [this] { ++actions; });
    }
    // 0 is the resting look and 1 the pressed one.
    double exposure() { return button->effect()->exposure; }
    eng::Harness h;
    std::shared_ptr<eng::Group> root;
    tarnvik::Panel panel;
    std::shared_ptr<eng::Image> button;
    int actions = 0;
};

TEST_F(PressLook, BrightensWhilePressedAndFadesBackAsItActs) {
    h.touch(eng::TouchPhase::Began, cx - 145, cy + 90);
    EXPECT_DOUBLE_EQ(1, exposure());
    EXPECT_EQ(0, actions);
    h.touch(eng::TouchPhase::Ended, cx - 145, cy + 90);
    EXPECT_EQ(1, actions) << "acts at once on release";
    h.stepMs(50);
    // The fade back takes 100 ms, so about half the brightness is left after 50 ms.
    EXPECT_NEAR(0.5, exposure(), 0.12);
    h.stepMs(50);
    EXPECT_DOUBLE_EQ(0, exposure());
}

// Brightness and action are separate: a move ends the bright look but not the chance to act, and a
// cancelled touch never acts.
TEST_F(PressLook, MovingOrCancellingDropsTheBrightnessAndOnlyAReleaseActs) {
    h.touch(eng::TouchPhase::Began, cx - 145, cy + 90);
    h.touch(eng::TouchPhase::Moved, cx - 140, cy + 92);
    EXPECT_DOUBLE_EQ(0, exposure());
    h.touch(eng::TouchPhase::Cancelled, cx - 140, cy + 92);
    EXPECT_DOUBLE_EQ(0, exposure());
    EXPECT_EQ(0, actions);
    // Still over the button after moving: the release acts.
    h.touch(eng::TouchPhase::Began, cx - 145, cy + 90);
    h.touch(eng::TouchPhase::Moved, cx - 130, cy + 100);
    h.touch(eng::TouchPhase::Ended, cx - 130, cy + 100);
    EXPECT_EQ(1, actions);
    // A touch that began elsewhere and ends over the button acts too: there is no guard.
    h.touch(eng::TouchPhase::Began, cx, 20);
    h.touch(eng::TouchPhase::Moved, cx - 145, cy + 90);
    h.touch(eng::TouchPhase::Ended, cx - 145, cy + 90);
    EXPECT_EQ(2, actions);
}

TEST_F(PressLook, ClaimsEveryPhaseSoNothingBeneathHearsIt) {
    int beneath = 0;
    // A 200 x 200 rectangle centred on the button and sent behind the panel; its listener would
    // count any touch the button let through.
    auto under = eng::newRect(*root, cx - 145, cy + 90, 200, 200);
    under->toBack();
    under->addTouchListener([&](const eng::TouchEvent&) {
        ++beneath;
        return true;
    });
    h.touch(eng::TouchPhase::Began, cx - 145, cy + 90);
    h.touch(eng::TouchPhase::Moved, cx - 140, cy + 90);
    h.touch(eng::TouchPhase::Ended, cx - 140, cy + 90);
    EXPECT_EQ(0, beneath);
    // Outside the button the veil lets touches through.
    h.touch(eng::TouchPhase::Began, cx - 145 + 70, cy + 90);
    EXPECT_EQ(1, beneath);
}

// Hiding the group is enough to silence its buttons; the listeners stay attached, and the same tap
// would act if the panel were shown.
TEST_F(PressLook, HiddenPanelTakesNoTouches) {
    panel.group->isVisible = false;
    h.tap(cx - 145, cy + 90);
    EXPECT_EQ(0, actions);
    EXPECT_DOUBLE_EQ(0, exposure());
}

}  // namespace
