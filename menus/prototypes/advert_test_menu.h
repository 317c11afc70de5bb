#pragma once
// `menu_info_test`: a menu for trying the advert service by hand. It sets the service up again
// in test mode and drives it with four buttons that stand above every scene while it is shown;
// everything it learns goes to the console.
#include <memory>
#include <vector>

#include "engine/scene/display.h"
#include "engine/scene/scenes.h"

namespace tarnvik {

class AdvertTestMenu : public eng::Scene {
public:
    AdvertTestMenu();
    void create(eng::Group& view, const eng::Params& params) override;
    void hide(eng::Phase phase) override;
    void destroy() override;

private:
    void removeButtons();

    double W_, H_, cx_, cy_;
    std::vector<std::weak_ptr<eng::Image>> buttons_;
};

}  // namespace tarnvik
