// A small scene that shows what the display list can draw: images, texts, an exposure-darkened
// image and a masked group. Run through the real runner: engine_demo --headless --script FILE.
#include "engine/media/font_lookup.h"
#include "engine/platform/engine.h"
#include "engine/platform/runner.h"

namespace {

// Builds its whole picture once in create and keeps no members, so nothing here changes the
// objects afterwards. Fixed positions, such as the box at x 520, rely on the 640 by 360 content
// area that main sets.
class DemoScene : public eng::Scene {
public:
    void create(eng::Group& view, const eng::Params&) override {
        auto& e = eng::engine();
        double W = e.W(), H = e.H();
        // Centred and as large as the content, so it has to be added before everything that should
        // show in front of it.
        auto back = eng::newRect(view, W / 2, H / 2, W, H);
        back->setGradient({0.2f, 0.3f, 0.4f, 1}, {0.05f, 0.05f, 0.1f, 1});
        auto plain = eng::newImage(view, "tile.png", 100, 100, 120, 120);
        plain->name = "plain";
        auto dark = eng::newImage(view, "tile.png", 100, 100, 260, 120);
        dark->name = "dark";
        dark->setExposureEffect(-1.5);
        auto bright = eng::newImage(view, "tile.png", 100, 100, 400, 120);
        bright->name = "bright";
        bright->setExposureEffect(1);
        auto turned = eng::newImage(view, "tile.png", 100, 100, 540, 120);
        turned->rotation = 45;
        auto title = eng::newText(view, "DEMO", W / 2, 30, eng::kSystemFont, 32);
        title->color = {1, 0.8f, 0.2f, 1};
        auto left = eng::newText(view, "left-anchored", 20, H - 30, eng::kSystemFont, 18);
        // Makes x = 20 the left edge of the text, so a longer string grows to the right only.
        left->anchorX = 0;
        // A column of numbers seen through a mask window: only one shows.
        auto wheel = eng::newGroup(view);
        wheel->name = "wheel";
        // Digit i lies at 40 * i inside the group, which puts 2 at y 80.
        for (int i = 0; i < 5; ++i) eng::newText(*wheel, std::to_string(i), 0, 40.0 * i, eng::kSystemFont, 30);
        wheel->x = W / 2;
        // Taking off the 80 that maskY also uses brings digit 2 to 180 + 80 = 260 in the scene;
        // change spacing, offset and mask together.
        wheel->y = 260 - 80;
        wheel->setMask("mask.png");
        wheel->maskX = 0;
        wheel->maskY = 80;
        auto dot = eng::newCircle(view, 80, 270, 30);
        dot->fill = {0.9f, 0.3f, 0.3f, 1};
        dot->stroke = {1, 1, 1, 1};
        dot->strokeWidth = 4;
        auto box = eng::newRect(view, 520, 270, 80, 50);
        box->fill = {0.2f, 0.8f, 0.3f, 0.7f};
        box->stroke = {1, 1, 1, 1};
        box->strokeWidth = 3;
    }
};

}  // namespace

int main(int argc, char** argv) {
    eng::GameHooks hooks;
    // Ignores its arguments, so the layout has the same units whatever is passed in.
    hooks.contentArea = [](int, int) { return eng::Point{640, 360}; };
    hooks.boot = [](eng::Engine& e, const eng::RunOptions&) {
        // Registration comes first because gotoScene finds the scene by this name.
        e.scenes().registerScene("demo", [] { return std::make_unique<DemoScene>(); });
        e.scenes().gotoScene("demo");
    };
    return eng::runMain(argc, argv, hooks);
}
