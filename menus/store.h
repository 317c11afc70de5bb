#pragma once
// The store `menu_sklep`: three pipe skins in a horizontal row; skin 1 is always available,
// skin 2 opens with level 50 and skin 3 with level 110. The choice is the save record's
// `sklep_typ_rur`.
#include <array>
#include <memory>

#include "engine/media/audio.h"
#include "engine/scene/animation.h"
#include "engine/scene/display.h"
#include "engine/scene/scenes.h"

namespace tarnvik {

class Store : public eng::Scene {
public:
    Store();
    void create(eng::Group& view, const eng::Params& params) override;
    void destroy() override;

    static constexpr int kItems = 3;
    static bool unlocked(int position);

private:
    struct Item {
        std::shared_ptr<eng::Image> card, button;
        std::shared_ptr<eng::Text> statusPale, statusDark;
        eng::AnimHandle flash;
    };
    enum class Look { Locked, Selectable, Selected };
    void applyLook(int position, Look look);
    void restyle(int tapped);
    void onItemTap(int position);

    std::array<Item, kItems> items_;
    eng::SoundHandle click_;
};

}  // namespace tarnvik
