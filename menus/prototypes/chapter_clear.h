#pragma once
// `menu_test`: the chapter-clear animation, titled "CHAPTER 5 CLEAR", that no scene enters. A
// spout pours a stream into a pool; for ten seconds pool, sky and stream turn from murky green
// towards blue in fifty steps while sludge drops fall, bubbles rise and a cloud drifts across.
#include <memory>
#include <vector>

#include "engine/media/audio.h"
#include "engine/scene/display.h"
#include "engine/scene/scenes.h"

namespace tarnvik {

class ChapterClearPrototype : public eng::Scene {
public:
    ChapterClearPrototype();
    void create(eng::Group& view, const eng::Params& params) override;
    void destroy() override;

    static constexpr const char* kTag = "menu_test";
    static constexpr int kColourSteps = 50;
    static constexpr double kStepMs = 200;

private:
    eng::SoundHandle click_;
    std::vector<std::shared_ptr<eng::Image>> drops_;
    std::vector<std::shared_ptr<eng::Circle>> babelki, babelki_statyczne;
};

}  // namespace tarnvik
