// Pictures are decoded for every object in the display list, hidden or off screen too, before
// they first show, and let go once the scene that showed them is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine_fixture.h"

namespace {

class PictureLifetime : public EngineTest {
protected:
    void SetUp() override {
        e().scenes().registerScene("a", [this] {
            auto s = std::make_unique<ProbeScene>(&log, "a");
            s->onCreate = [](eng::Group& v) {
                eng::newImage(v, "zasoby/pauza.png", 50, 50, 100, 100);
                eng::newImage(v, "zasoby/bar.png", 640, 50, 320, 25)->isVisible = false;
            };
            return s;
        });
        e().scenes().registerScene("b", [this] {
            auto s = std::make_unique<ProbeScene>(&log, "b");
            s->onCreate = [](eng::Group& v) { eng::newImage(v, "zasoby/licznik.png", 200, 50, -500, 100); };
            return s;
        });
    }
    void enter(const std::string& name) {
        ASSERT_TRUE(e().scenes().gotoScene(name, eng::Effect::Fade, 100));
        ASSERT_TRUE(h.stepUntil([&] { return !e().scenes().transitioning(); }, 1000));
    }
    // Bytes held once the loaders are done with what the frames asked for (pictures that are not
    // drawn yet decode in the background).
    size_t settledBytes(size_t want) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            e().render();
            if (e().textureBytes() == want) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < until);
        return e().textureBytes();
    }
    std::vector<std::string> log;
};

// "@4x" pictures at three pixels a unit: bar 1920 x 150, pause 150 x 150, counter 600 x 150.
constexpr size_t kBar = 1920u * 150 * 4, kPause = 150u * 150 * 4, kCounter = 600u * 150 * 4;

TEST_F(PictureLifetime, HiddenAndOffScreenPicturesAreReadyAndGoneScenesTakeTheirsAlong) {
    enter("a");
    EXPECT_EQ(kPause + kBar, settledBytes(kPause + kBar)) << "the hidden bar is decoded with the rest";
    enter("b");
    EXPECT_EQ(kCounter, settledBytes(kCounter)) << "a's pictures went with its view; b's off-screen counter is decoded";
    enter("a");
    EXPECT_EQ(kPause + kBar, settledBytes(kPause + kBar));
}

}  // namespace
