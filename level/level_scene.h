#pragma once
// The level scene template: one scene per level-layout record. The scene object is the level's
// module: it keeps the record, the content size and the timer list between entries; everything
// else is made anew by each create.
#include <memory>

#include "engine/scene/scenes.h"
#include "level/layout.h"
#include "level/scene_variant.h"
#include "level/state.h"

namespace tarnvik {

class LevelScene : public eng::Scene {
public:
    explicit LevelScene(std::shared_ptr<const LevelLayout> layout, SceneVariant variant = {});
    void create(eng::Group& view, const eng::Params& params) override;
    void hide(eng::Phase phase) override;
    void destroy() override;

    // The state of the latest create (null before the first); for tests and tools.
    LevelState* state() { return state_.get(); }
    const ModuleState& module() const { return module_; }

private:
    ModuleState module_;
    std::unique_ptr<LevelState> state_;
};

// What a level picks by the player's choices (its pipe skin, its background), on a fresh save or
// as the save stands (eng::PicturePicker): what a window asks for ahead of it.
eng::ScenePictureNames levelPicks(const LevelLayout& layout, const SceneVariant& variant, bool fresh);

}  // namespace tarnvik
