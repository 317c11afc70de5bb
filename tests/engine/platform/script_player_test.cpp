// A script names the scene it changes to next to each scene that comes in, after the scene's own,
// as a screen names the scenes its controls lead to; a change that waits behind a tap is not named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/script.h"
#include "engine/platform/script_player.h"
#include "../engine_fixture.h"

using namespace eng;

namespace {

class ScriptNaming : public EngineTest {
protected:
    std::vector<std::string> log;
    void SetUp() override {
        for (const std::string name : {"a", "b", "c", "d"}) {
            e().scenes().registerScene(name, [this, name] {
                auto s = std::make_unique<ProbeScene>(&log, name);
                if (name == "a") s->onCreate = [this](Group&) { e().scenes().expect("d"); };
                return s;
            });
        }
    }
    // Plays until the script's scene `name` is in, and a step more.
    void playUntilIn(ScriptPlayer& p, const std::string& name) {
        for (int i = 0; i < 600; ++i) {
            ASSERT_TRUE(p.step());
            if (e().scenes().currentName() == name && !e().scenes().transitioning()) {
                ASSERT_TRUE(p.step());
                return;
            }
        }
        FAIL() << name << " never came in";
    }
    std::vector<std::string> expected() { return e().scenes().expected(); }
};

TEST_F(ScriptNaming, EachSceneNamesTheScriptsNextChangeAfterItsOwn) {
    TempDir shots;
    std::string err;
    const auto script = parseScript("scene a\nwait 500\nshot " + (shots.path() / "a.png").string() +
                                        "\nwait 100\nscene b\nwait 500\ntap 1 1\nwait 100\nscene c\nwait 300\n"
                                        "scene nowhere\nwait 100\n",
                                    &err);
    ASSERT_TRUE(script) << err;
    ScriptPlayer p(e(), h.driver(), &*script);
    playUntilIn(p, "a");
    EXPECT_EQ(expected(), (std::vector<std::string>{"d", "b"}));

    playUntilIn(p, "b");
    EXPECT_TRUE(expected().empty()) << "c waits behind a tap";

    playUntilIn(p, "c");
    EXPECT_TRUE(expected().empty()) << "a scene no one registered is not named";
}

}  // namespace
