#pragma once
// `menu_wybierz_rozdzial`: an unfinished chapter-choice screen that no scene enters: two tanks
// joined by a short pipe run, placeholder title texts, a back arrow to chapter 4's level-select
// screen and a forward arrow drawn dark.
#include "engine/media/audio.h"
#include "engine/scene/scenes.h"

namespace tarnvik {

class ChapterChoicePrototype : public eng::Scene {
public:
    ChapterChoicePrototype();
    void create(eng::Group& view, const eng::Params& params) override;
    void destroy() override;

private:
    eng::SoundHandle click_;
};

}  // namespace tarnvik
