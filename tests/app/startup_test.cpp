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

// A window's start-up decodes the first scene's pictures on loader threads while the window and
// its renderer open, but starts them only once SDL's video subsystem is up: starting it may fork
// (libdbus starting its bus), and a child forked while another thread holds a lock can hang
// before its exec. The shim counts the process's threads at that call.
TEST(StartUp, AWindowStartsSDLsVideoBeforeAnyThreadOfItsOwn) {
    eng::TempDir data, work;
    data.write("ustawienia.json", tarnvik::test::kAcceptedSettings);
    const auto out = work.path() / "video.txt";
    const std::string env = "LD_PRELOAD='" TARNVIK_VIDEO_SHIM "' TARNVIK_VIDEO_SHIM_OUT='" + out.string() +
                            "' ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:verify_asan_link_order=0\"";
    const apptest::BinaryRun run = apptest::runBinary(data.path(), "wait 200\nquit\n", "--window 640x360", env, false);
    ASSERT_EQ(0, run.rc) << run.out;
    EXPECT_EQ("video 1\n", work.read("video.txt")) << "the game's only thread starts the video subsystem, once";
}

}  // namespace
