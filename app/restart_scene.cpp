#include "app/restart_scene.h"

#include "app/records.h"
#include "app/scene_params.h"
#include "engine/platform/engine.h"

namespace tarnvik {

namespace {

class RestartScene : public eng::Scene {
public:
    void create(eng::Group&, const eng::Params& params) override {
        level_ = paramLevelScene(params);
        eng::print(level_);
        // The manager lets the scene go once the fade away from it has ended.
        eng::scenes().removeScene(level_);
    }
    void show(eng::Phase phase, const eng::Params&) override {
        if (phase == eng::Phase::Did) eng::scenes().gotoScene(level_, eng::Effect::Fade, 100);
    }

private:
    [[maybe_unused]] const LanguageTable& language_ = obtainLanguage();
    std::string level_;
};

}  // namespace

void registerRestartScene(eng::SceneManager& scenes) {
    scenes.registerScene(kRestartScene, [] { return std::make_unique<RestartScene>(); });
}

}  // namespace tarnvik
