// The real game binary, headless, entering each prototype scene by name with --scene, dragging its
// board once and taking a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "engine/platform/testing.h"
#include "support/game.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Whether `want` stands in `lines` as one unbroken run.
bool holdsRun(const std::vector<std::string>& lines, const std::vector<std::string>& want) {
    return std::search(lines.begin(), lines.end(), want.begin(), want.end()) != lines.end();
}

TEST(SceneOption, EachPrototypeIsEnteredByNameFromTheCommandLine) {
    struct Case {
        std::string scene;
        std::vector<std::vector<std::string>> runs;  // what its console must show, each run unbroken
    };
    const std::vector<std::string> report = {"KONIEC *******************", "ILOSC RUR: 64", "MINIMALNA LICZBA RUCHOW: 70"};
    // The first drag move: the background's y at the centre, the board 5 units higher.
    const std::vector<std::string> firstMove = {"180", "175"};
    const std::vector<Case> cases = {
        {"gra_510", {{"logging6", "logging8"}}},
        {"gra_999", {report, firstMove}},
        {"gra_przesuwane_tlo", {report, firstMove}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        eng::TempDir data, work;
        data.write("ustawienia.json", tarnvik::test::kAcceptedSettings);
        work.write("run.script", "wait 4000\ndrag 320 100 260 70 100\nwait 100\nshot entered.png\nquit\n");
        const std::string cmd = "cd '" + work.path().string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                TARNVIK_GAME_BIN + "' --headless --window 1920x1080 --data-dir '" + data.path().string() +
                                "' --scene " + c.scene + " --script run.script > out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        const std::string out = work.read("out.txt");
        ASSERT_EQ(0, WEXITSTATUS(status)) << out;
        const auto lines = linesOf(out);
        for (const auto& run : c.runs) EXPECT_TRUE(holdsRun(lines, run)) << run.front() << "\n" << out;
        ASSERT_TRUE(work.exists("entered.png"));
        EXPECT_GT(std::filesystem::file_size(work.path() / "entered.png"), 10000u);
    }
}

}  // namespace
