// Pictures are decoded for every object in the display list, hidden or off screen too, before
// they first show, and let go once the scene that showed them is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../engine_fixture.h"
#include "engine/render/scene_pictures.h"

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

namespace {

// A window's run, drawn by the rasteriser (no textures are kept for scenes that are left).
class ExpectedScenes : public ::testing::Test {
protected:
    static eng::Harness::Options opts() {
        eng::Harness::Options o;
        o.pixelWidth = 640;
        o.pixelHeight = 360;
        o.contentWidth = 640;
        o.contentHeight = 360;
        o.window = true;
        o.backend = eng::Backend::Raster;
        return o;
    }
    void SetUp() override {
        // Each picture at its file's size, so that no resampled copy is made of it.
        auto scene = [this](const std::string& tag, const std::string& file, double w) {
            e().scenes().registerScene(tag, [this, tag, file, w] {
                auto s = std::make_unique<ProbeScene>(&log, tag);
                s->onCreate = [file, w](eng::Group& v) { eng::newImage(v, file, w, 50, 320, 100); };
                return s;
            });
        };
        scene("a", "zasoby/pauza.png", 50);
        scene("b", "zasoby/licznik.png", 200);
        scene("c", "zasoby/bar.png", 640);
    }
    eng::Engine& e() { return h.engine(); }
    // A window's transition may wait for its pictures, in wall-clock time: the steps take some.
    void enter(const std::string& name) {
        ASSERT_TRUE(e().scenes().gotoScene(name, eng::Effect::Fade, 100));
        finishChange(name);
    }
    void finishChange(const std::string& name) {
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20); std::chrono::steady_clock::now() < until;) {
            h.step();
            if (!e().scenes().transitioning()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        FAIL() << "no end to the change to " << name;
    }
    // Bytes held once the loaders are done (every frame here waits for its pictures), and the
    // scenes expected gathered (one a step).
    size_t settled() {
        size_t last = SIZE_MAX;
        int same = 0;
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20); std::chrono::steady_clock::now() < until;) {
            h.step();
            e().render();
            same = e().textureBytes() == last ? same + 1 : 0;
            if (same == 3) break;
            last = e().textureBytes();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return e().textureBytes();
    }
    eng::Harness h{opts()};
    std::vector<std::string> log;
};

TEST_F(ExpectedScenes, AnExpectedSceneHasThePicturesItShowedAskedForAheadUntilTheSceneThatNamedItIsLeft) {
    enter("a");
    const size_t a = settled();
    enter("b");
    const size_t b = settled();
    EXPECT_EQ(50u * 50 * 4, a);
    EXPECT_EQ(200u * 50 * 4, b);
    e().scenes().expect("c");
    EXPECT_EQ(b, settled()) << "never shown: nothing known of its pictures";
    e().scenes().expect("a");
    EXPECT_EQ(a + b, settled()) << "a's picture, as a showed it, is decoded while b is on screen";
    enter("c");
    EXPECT_EQ(640u * 50 * 4, settled()) << "b was left: what it expected is let go with its pictures";
    EXPECT_TRUE(e().scenes().expected().empty());
}

TEST_F(ExpectedScenes, AChangeToASceneNotExpectedLetsGoAtOnceOfWhatWasHeldForTheOthers) {
    enter("a");
    enter("b");
    e().scenes().expect("a");
    settled();
    EXPECT_EQ(std::vector<std::string>{"zasoby/pauza.png"}, e().scenePictures()->heldAhead());
    // Before c has come in, while b still shows: a will not show now.
    ASSERT_TRUE(e().scenes().gotoScene("c", eng::Effect::Fade, 100));
    EXPECT_TRUE(e().scenePictures()->heldAhead().empty());
    finishChange("c");
}

}  // namespace
