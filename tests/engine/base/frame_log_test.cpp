// The frame log's gap between presents and its hold: a turn that presents nothing while pictures
// are still on their way, or while a scene change stands waiting for the pictures of the scene
// coming in, leaves the window behind, so the gap runs on through it; a turn with nothing new to
// show leaves the window up to date, and one that presents, at its present. The hold runs from the
// end of the last turn not held.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/frame_log.h"
#include "engine/platform/engine.h"
#include "engine/platform/runner.h"
#include "engine/platform/testing.h"

namespace {

struct Line {
    double interval = 0, gap = 0, hold = 0, texture = 0;
    bool drawn = false, held = false;
    std::string scene;
    int taps = 0;
};

// The turns of a log, its header checked.
std::vector<Line> parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ("end_ms,interval_ms,work_ms,drawn,entry,gap_ms,held,hold_ms,scene,texture_ms,taps", line);
    std::vector<Line> out;
    while (std::getline(in, line) && !line.empty() && line[0] != '#') {
        std::vector<std::string> cells;
        std::istringstream cols(line);
        for (std::string c; std::getline(cols, c, ',');) cells.push_back(c);
        if (cells.size() != 11) {
            ADD_FAILURE() << "not eleven columns: " << line;
            continue;
        }
        out.push_back({std::stod(cells[1]), std::stod(cells[5]), std::stod(cells[7]), std::stod(cells[9]), cells[3] == "1", cells[6] == "1", cells[8],
                       std::stoi(cells[10])});
    }
    return out;
}

std::vector<Line> logOf(const std::vector<eng::LoggedTurn>& turns) {
    std::FILE* f = std::tmpfile();
    std::string text;
    {
        eng::FrameLog log(f);
        for (const auto& t : turns) log.frame(t, "s");
        std::fflush(f);
        std::rewind(f);
        for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    }
    return parse(text);
}

// Turn makers: the end time, and what the turn did.
eng::LoggedTurn presented(double end, bool held = false) { return {.endMs = end, .workMs = 1, .drawn = true, .held = held}; }
// A turn that went on after its present (putting pictures on the card ahead).
eng::LoggedTurn presentedAt(double end, double present) { return {.endMs = end, .workMs = 1, .drawn = true, .presentMs = present}; }
eng::LoggedTurn unchanged(double end) { return {.endMs = end, .workMs = 1}; }
eng::LoggedTurn behind(double end) { return {.endMs = end, .workMs = 1, .leftOut = true}; }
eng::LoggedTurn held(double end) { return {.endMs = end, .workMs = 1, .held = true}; }

TEST(FrameLog, GapAndHoldOverTurnSequences) {
    const struct Case {
        const char* what;
        std::vector<eng::LoggedTurn> turns;
        std::vector<double> gaps, holds;
    } cases[] = {
        {"every turn presents", {presented(0), presented(16), presented(33)}, {0, 16, 17}, {0, 0, 0}},
        {"nothing new to show brings the window up to date",
         {presented(0), unchanged(16), unchanged(33), presented(50)},
         {0, 16, 17, 17},
         {0, 0, 0, 0}},
        {"pictures left out: the gap runs on to the next present",
         {presented(0), presented(16), behind(33), behind(50), presented(66), unchanged(83), presented(100)},
         {0, 16, 17, 34, 50, 17, 17},
         {0, 0, 0, 0, 0, 0, 0}},
        {"a change waiting for its pictures: the gap runs on through the hold, which counts from the turn before",
         {presented(0), presented(16), held(33), held(50), held(66), presented(83), unchanged(100)},
         {0, 16, 17, 34, 50, 67, 17},
         {0, 0, 17, 34, 50, 0, 0}},
        {"the hold's first turn presents (the scene going out still moves): the hold runs on, the gap starts again",
         {presented(0), presented(16, true), held(33), presented(50)},
         {0, 16, 17, 34},
         {0, 16, 33, 0}},
        {"a hold ends on a turn with nothing new, and pictures left out after it keep the gap going",
         {presented(0), held(16), unchanged(33), behind(50), presented(66)},
         {0, 16, 33, 17, 33},
         {0, 16, 0, 0, 0}},
        {"two holds are timed apart", {presented(0), held(16), presented(33), held(50), held(66), presented(83)}, {0, 16, 33, 17, 33, 50}, {0, 16, 0, 17, 33, 0}},
        {"a run that begins held counts from its first turn's end", {held(5), held(21), presented(38)}, {0, 16, 33}, {0, 16, 0}},
        {"a window is up to date from a present, not from the end of the turn that made it",
         {presentedAt(5, 3), presentedAt(22, 19), unchanged(38), presentedAt(60, 50)},
         {0, 16, 19, 12},
         {0, 0, 0, 0}},
        {"start-up's gap runs from its first present, through the hold, to the present that ends it",
         {{.endMs = 10, .workMs = 9, .drawn = true, .held = true, .presentMs = 2}, held(20), held(30), presentedAt(45, 40)},
         {0, 18, 28, 38},
         {0, 10, 20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Line> lines = logOf(c.turns);
        ASSERT_EQ(c.turns.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_DOUBLE_EQ(c.gaps[i], lines[i].gap) << "gap of turn " << i;
            EXPECT_DOUBLE_EQ(c.holds[i], lines[i].hold) << "hold of turn " << i;
            EXPECT_EQ(c.turns[i].held, lines[i].held) << "turn " << i;
        }
    }
}

// Through the real runner, in a window on SDL's video driver of the tests (dummy): a scene change
// without a transition shows its scene only once the picture is on the card, which the texture
// back end puts there in the frames that follow the change, so at least the turn of the change is
// held. Nothing is presented meanwhile, and the log must not take those turns for up to date.
class SetEnv {
public:
    SetEnv(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
    ~SetEnv() { unsetenv(name_); }
    SetEnv(const SetEnv&) = delete;
    SetEnv& operator=(const SetEnv&) = delete;

private:
    const char* name_;
};

class Plain : public eng::Scene {
public:
    void create(eng::Group& view, const eng::Params&) override { eng::newRect(view, 160, 90, 320, 180)->fill = {0.2f, 0.3f, 0.5f, 1}; }
};

class Pictured : public eng::Scene {
public:
    void create(eng::Group& view, const eng::Params&) override { eng::newImage(view, "big.png", 300, 160, 160, 90); }
};

TEST(FrameLog, AWindowsTurnsHeldForASceneChangesPicturesAreNotUpToDate) {
    eng::TempDir dir;
    eng::FramePixels big;
    big.w = 1024;
    big.h = 1024;
    for (int y = 0; y < big.h; ++y)
        for (int x = 0; x < big.w; ++x) big.px.push_back(0xff000000u | static_cast<uint32_t>((x * 7 + y * 13) % 251) << 16 | static_cast<uint32_t>(x ^ y) % 256);
    ASSERT_TRUE(eng::Engine::writePng(big, dir.path() / "big.png"));
    // Two taps on nothing: a tap counts wherever it lands.
    dir.write("run.txt", "wait 300\ntap 10 10\nwait 300\ntap 300 170\nwait 900\n");
    const auto logFile = dir.path() / "frames.csv";

    eng::GameHooks hooks;
    hooks.contentArea = [](int, int) { return eng::Point{320, 180}; };
    hooks.boot = [](eng::Engine& e, const eng::RunOptions&) {
        e.scenes().registerScene("plain", [] { return std::make_unique<Plain>(); });
        e.scenes().registerScene("pictured", [] { return std::make_unique<Pictured>(); });
        e.scenes().gotoScene("plain");
        e.addFrameListener([&e] {
            if (e.frameCount() == 30) e.scenes().gotoScene("pictured");
        });
    };
    const std::string res = dir.path().string(), data = (dir.path() / "data").string(), script = (dir.path() / "run.txt").string();
    const char* argv[] = {"tarnvik", "--window", "320x180", "--res-dir", res.c_str(), "--data-dir", data.c_str(), "--script", script.c_str()};
    {
        SetEnv log("TARNVIK_FRAME_LOG", logFile.string());
        SetEnv backend("TARNVIK_BACKEND", "textures");
        ASSERT_EQ(0, eng::runMain(static_cast<int>(std::size(argv)), const_cast<char**>(argv), hooks));
    }
    const std::vector<Line> lines = parse(dir.read("frames.csv"));
    ASSERT_GT(lines.size(), 60u);

    int heldTurns = 0, endsOfHolds = 0, taps = 0, turnsWithTaps = 0;
    double textureMs = 0;
    for (const Line& l : lines) {
        taps += l.taps;
        turnsWithTaps += l.taps > 0 ? 1 : 0;
    }
    EXPECT_EQ(2, taps);
    EXPECT_EQ(2, turnsWithTaps);
    for (size_t i = 1; i < lines.size(); ++i) {
        const Line &l = lines[i], &before = lines[i - 1];
        EXPECT_GE(l.texture, 0) << "turn " << i;
        if (l.scene == "pictured") textureMs += l.texture;
        if (l.held) {
            ++heldTurns;
            EXPECT_EQ("pictured", l.scene);
        } else if (before.held) {
            ++endsOfHolds;
            EXPECT_TRUE(l.drawn) << "turn " << i << ": the turn that ends the hold shows the scene";
        }
        if (before.held && !before.drawn) {
            // Up to the turn's end, or to its present, which comes within it.
            if (l.drawn) {
                EXPECT_LE(l.gap, before.gap + l.interval + 0.002) << "turn " << i << ": the gap runs on through the hold to the present";
                EXPECT_GE(l.gap, before.gap) << "turn " << i;
            } else {
                EXPECT_NEAR(before.gap + l.interval, l.gap, 0.002) << "turn " << i << ": the gap runs on through the hold";
            }
        }
    }
    EXPECT_GE(heldTurns, 1);
    EXPECT_EQ(1, endsOfHolds);
    // The picture's texture was made and filled in the turns of its scene, and they say so.
    EXPECT_GT(textureMs, 0);
}

}  // namespace
