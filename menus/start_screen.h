#pragma once
// The start screen `menu_ekran_start`: the hub of the menus. Its spinning valve opens the
// level-select screen of the furthest chapter reached, its icons open the information screen and
// the store and turn the sound on and off; it starts the background noise loop and is the one
// place that applies the saved sound setting to the master volume.
#include <memory>
#include <string>

#include "engine/media/audio.h"
#include "engine/scene/animation.h"
#include "engine/scene/display.h"
#include "engine/scene/scenes.h"

namespace tarnvik {

class StartScreen : public eng::Scene {
public:
    StartScreen();
    void create(eng::Group& view, const eng::Params& params) override;
    void destroy() override;

    // The level-select screen of the highest chapter c whose level 15(c-1) is completed.
    static std::string chapterPick();
    // What the screen picks by the save (its sound icon), on a fresh save or as the save stands.
    static eng::ScenePictureNames picks(bool fresh);

private:
    void onValveTap();
    void onSoundTap();

    std::string target_;
    eng::SoundHandle valveClick_, click_, noise_;
    std::weak_ptr<eng::Image> valve_, soundIcon_;
    eng::AnimHandle soundFlash_;
};

}  // namespace tarnvik
