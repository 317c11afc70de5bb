#pragma once
// `menu_glowne`: a main menu that no scene enters. Two sliding doors close off the middle and
// slide apart once the scene is on screen; the play button stays in view over them.
#include <memory>

#include "engine/scene/display.h"
#include "engine/scene/scenes.h"

namespace tarnvik {

class MainMenuPrototype : public eng::Scene {
public:
    MainMenuPrototype();
    void create(eng::Group& view, const eng::Params& params) override;
    void show(eng::Phase phase, const eng::Params& params) override;
    void destroy() override;

    void otworz_drzwi();
    void zamknij_drzwi();

private:
    double W_, H_, cx_, cy_;
    std::weak_ptr<eng::Group> leftDoor_, rightDoor_;
    std::weak_ptr<eng::Image> przycisk_graj;
};

}  // namespace tarnvik
