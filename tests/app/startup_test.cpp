#include <gtest/gtest.h>

#include "app/restart_scene.h"
#include "app_support.h"
#include "support/game.h"

namespace {

TEST(StartUp, BrokenLevelLayoutsStopEverythingWithCodeOne) {
    eng::TempDir res, data;
    std::filesystem::create_directories(res.path() / "levels");
    res.write("levels/gra_1.json", "{ not a layout");
    data.write("ustawienia.json", tarnvik::test::kAcceptedSettings);
    eng::Harness::Options o;
    o.resourceDir = res.path();
    o.dataDir = data.path();
    eng::Harness h(o, tarnvik::hooks());
    h.boot();
    EXPECT_TRUE(h.engine().quitRequested());
    EXPECT_EQ(1, h.engine().exitCode());
    EXPECT_FALSE(h.console().empty()) << "the reason is on the console";
    EXPECT_EQ(nullptr, h.find("consent_gate"));
    EXPECT_EQ("", h.scene());
    EXPECT_FALSE(h.engine().ads().initialised());
    EXPECT_EQ((std::vector<std::string>{"ustawienia.json"}), data.files()) << "nothing read, nothing written";
}

TEST(StartUp, RetryOfARealLevelBuildsItAgain) {
    tarnvik::test::GameOptions opts;
    opts.scene = "gra_1";
    tarnvik::test::Game g(opts);
    if (!g.engine().scenes().registered("gra_1")) GTEST_SKIP() << "no level scenes registered yet";
    ASSERT_TRUE(g.settle("gra_1"));
    auto& scenes = g.engine().scenes();
    for (int retry = 1; retry <= 2; ++retry) {
        SCOPED_TRACE(retry);
        // Held so that the old view cannot be mistaken for a new one at the same address.
        std::shared_ptr<eng::Group> before = scenes.loaded("gra_1")->viewPtr();
        ASSERT_TRUE(scenes.gotoScene(tarnvik::kRestartScene, eng::Effect::Fade, 100, {{"poziom", "gra_1"}, {"ops_obecny_poziom", 1}}));
        ASSERT_TRUE(g.settle("gra_1", 1000));
        EXPECT_TRUE(before->removed()) << "the old level is gone";
        ASSERT_TRUE(scenes.loaded("gra_1")->view());
        EXPECT_NE(before.get(), scenes.loaded("gra_1")->view()) << "built anew";
        EXPECT_EQ(retry, apptest::count(g.h->console(), "gra_1"));
    }
}

}  // namespace
