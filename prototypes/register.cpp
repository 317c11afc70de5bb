/*
 * Registers the prototype level scenes by pairing a level's layout with a function that builds the
 * variant. add does the shared work: it finds the level, adapts the layout if asked and hands over
 * two lambdas, one to build the scene and one to name its pictures.
 */
#include "prototypes/register.h"

#include <functional>
#include <memory>

#include "engine/platform/engine.h"
#include "level/level_scene.h"
#include "prototypes/framed_level_5.h"
#include "prototypes/moving_background.h"
#include "prototypes/moving_background_framed.h"

namespace tarnvik {

namespace {

using LayoutOf = LevelLayout (*)(const LevelLayout&);
using VariantOf = SceneVariant (*)(double W, double H);

void add(eng::SceneManager& scenes, const LevelLayouts& layouts, int level, const char* name, LayoutOf layoutOf,
         VariantOf variantOf) {
    auto it = layouts.find(level);
    if (it == layouts.end()) return;
    // Without a change of its own the scene shares the level's record.
    std::shared_ptr<const LevelLayout> layout = it->second;
    // Runs once at registration, so the scene and its picks share one adapted copy.
    if (layoutOf) layout = std::make_shared<const LevelLayout>(layoutOf(*layout));
    // Both lambdas own a share of the layout, so it outlives the map it came from.
    scenes.registerScene(
        name,
        [layout, variantOf] {
            // The size is read when the scene is built, not when it is registered.
            auto& e = eng::engine();
            return std::make_unique<LevelScene>(layout, variantOf(e.W(), e.H()));
        },
        [layout, variantOf](bool fresh) {
            auto& e = eng::engine();
            return levelPicks(*layout, variantOf(e.W(), e.H()), fresh);
        });
}

}  // namespace

void registerPrototypeScenes(eng::SceneManager& scenes, const LevelLayouts& layouts) {
    // The null layout function leaves level 5's record unchanged.
    add(scenes, layouts, 5, kFramedLevel5Scene, nullptr, framedLevel5Variant);
    add(scenes, layouts, 120, kMovingBackgroundScene, movingBackgroundLayout, movingBackgroundVariant);
    add(scenes, layouts, 120, kMovingBackgroundFramedScene, movingBackgroundLayout, movingBackgroundFramedVariant);
}

}  // namespace tarnvik
