/*
 * Registers a scene that sits between two levels. On creation it takes the level number and the
 * level's scene name from the parameters, removes that scene, draws a background and builds a
 * shared panel over it. The panel's three buttons are the ways out, and each works out its target
 * scene from the level number alone.
 */
#include "app/advert_break_scene.h"

#include "app/chapters.h"
#include "app/records.h"
#include "app/scene_params.h"
#include "engine/platform/engine.h"
#include "app/panel.h"

namespace tarnvik {

namespace {

class AdvertBreakScene : public eng::Scene {
public:
    void create(eng::Group& view, const eng::Params& params) override {
        const int n = paramLevelNumber(params);
        const std::string level = paramLevelScene(params);
        eng::print(std::to_string(n));
        eng::print(level);
        eng::scenes().removeScene(level);

        const double W = eng::engine().W(), H = eng::engine().H(), cx = W / 2, cy = H / 2;
        // The height follows the width, not the screen: on a 480 x 320 area the picture is 384
        // high and runs 32 units past the top and the bottom.
        auto picture = eng::newImage(view, "zasoby/scena1.png", W, 0.8 * W, cx, cy);
        picture->setExposureEffect(0.001);
        auto next = eng::newImage(view, "zasoby/UI_ikona_dalej.png", 100, 100, cx, cy);
        next->setExposureEffect(0);

        PanelLook look{"reklama_panel",
                       "zasoby/UI_pauza_tlo.png",
                       "PAUSED",
                       100,
                       {cx, cy - 40},
                       {cx - 1, cy - 41},
                       {{"zasoby/UI_ikona_graj.png", cx + 10, "reklama_graj"},
                        {"zasoby/UI_ikona_powtorz.png", cx + 165, "reklama_powtorz"},
                        {"zasoby/UI_ikona_menu.png", cx - 150, "reklama_menu"}}};
        Panel panel = buildPanel(view, W, H, look);

        // Buttons are addressed by their place in the look's list above, so reordering that list
        // means reordering these calls. Each handler copies n because it runs after create has
        // returned.
        addPressLook(panel.buttons[0], [n] { eng::scenes().gotoScene(levelSceneName(n + 1), eng::Effect::Fade, 500); });
        // A replay is the level that was just won, not the one after it.
        addPressLook(panel.buttons[1], [n] { eng::scenes().gotoScene(levelSceneName(n), eng::Effect::Fade, 500); });
        // Level 15 goes back to menu_wybierz_poziom_1, level 16 to menu_wybierz_poziom_2.
        addPressLook(panel.buttons[2], [n] {
            eng::scenes().gotoScene(chapterSceneName(chapterOf(n)), eng::Effect::SlideLeft, 1000);
        });
    }

private:
    [[maybe_unused]] const LanguageTable& language_ = obtainLanguage();
};

}  // namespace

void registerAdvertBreakScene(eng::SceneManager& scenes) {
    scenes.registerScene(kAdvertBreakScene, [] { return std::make_unique<AdvertBreakScene>(); });
}

}  // namespace tarnvik
