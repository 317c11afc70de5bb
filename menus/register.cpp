/*
 * Binds each menu scene name to a factory that builds a new scene object when called. The start
 * screen and the level selects also pass a picks function naming the pictures that depend on the
 * save; the other menus register without one.
 */
#include "menus/register.h"

#include <memory>

#include "menus/chapter_table.h"
#include "menus/info_screen.h"
#include "menus/level_select.h"
#include "menus/prototypes/advert_test_menu.h"
#include "menus/prototypes/chapter_choice.h"
#include "menus/prototypes/chapter_clear.h"
#include "menus/prototypes/main_menu.h"
#include "menus/start_screen.h"
#include "menus/store.h"

namespace tarnvik {

void registerMenuScenes(eng::SceneManager& scenes) {
    scenes.registerScene("menu_ekran_start", [] { return std::make_unique<StartScreen>(); }, &StartScreen::picks);
    scenes.registerScene("menu_sklep", [] { return std::make_unique<Store>(); });
    scenes.registerScene("menu_info", [] { return std::make_unique<InfoScreen>(); });
    // Chapters count from 1. Both lambdas capture c by value, since they are kept beyond the turn
    // of the loop that made them.
    for (int c = 1; c <= kChapters; ++c)
        scenes.registerScene(chapter(c).scene(), [c] { return std::make_unique<LevelSelect>(c); }, [c](bool fresh) { return LevelSelect::picks(c, fresh); });
    scenes.registerScene("menu_glowne", [] { return std::make_unique<MainMenuPrototype>(); });
    scenes.registerScene("menu_info_test", [] { return std::make_unique<AdvertTestMenu>(); });
    scenes.registerScene("menu_test", [] { return std::make_unique<ChapterClearPrototype>(); });
    scenes.registerScene("menu_wybierz_rozdzial", [] { return std::make_unique<ChapterChoicePrototype>(); });
}

}  // namespace tarnvik
