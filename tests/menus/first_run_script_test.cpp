// The first-run script played by the real game binary, headless, from a fresh data folder: its
// screenshots, the progress they show and the save file it leaves.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "engine/platform/testing.h"

namespace {

const std::filesystem::path kScript = std::filesystem::path(TARNVIK_SOURCE_DIR) / "tests/menus/first_run.script";
constexpr int kPixelsPerUnit = 3;  // 1920 x 1080 pixels for 640 x 360 units

std::vector<std::string> scriptLines() {
    std::ifstream in(kScript);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The files the script's `shot` lines write.
std::vector<std::string> shotFiles(const std::vector<std::string>& lines) {
    std::vector<std::string> files;
    for (const auto& l : lines)
        if (startsWith(l, "shot ")) files.push_back(l.substr(5));
    return files;
}

// The taps between the script's level 1 comments: the moves it makes on level 1's board.
int levelOneMoves(const std::vector<std::string>& lines) {
    int moves = 0;
    bool inside = false;
    for (const auto& l : lines) {
        if (startsWith(l, "# Level 1 moves")) inside = true;
        else if (startsWith(l, "# Level 1 solved")) return moves;
        else if (inside && startsWith(l, "tap ")) ++moves;
    }
    return -1;
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface load(const std::filesystem::path& png) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return {nullptr, SDL_FreeSurface};
    Surface s(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    SDL_FreeSurface(raw);
    return s;
}

uint32_t pixel(const SDL_Surface& s, int x, int y) {
    return static_cast<const uint32_t*>(s.pixels)[y * s.pitch / 4 + x] & 0xffffffu;
}

// Distinct colours on a coarse grid: a blank frame has one or two.
size_t colours(const SDL_Surface& s) {
    std::set<uint32_t> seen;
    for (int y = 0; y < s.h; y += 8)
        for (int x = 0; x < s.w; x += 8) seen.insert(pixel(s, x, y));
    return seen.size();
}

// Mean difference per channel (0 to 255) over a square of `half` units around a content point.
double difference(const SDL_Surface& a, const SDL_Surface& b, double ux, double uy, double half) {
    double sum = 0;
    int n = 0;
    for (int y = int((uy - half) * kPixelsPerUnit); y < int((uy + half) * kPixelsPerUnit); ++y)
        for (int x = int((ux - half) * kPixelsPerUnit); x < int((ux + half) * kPixelsPerUnit); ++x) {
            uint32_t p = pixel(a, x, y), q = pixel(b, x, y);
            for (int shift : {0, 8, 16}) sum += std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff));
            n += 3;
        }
    return sum / n;
}

TEST(FirstRunScript, PlaysThroughTheTutorialAndLevelOneToChapterOne) {
    auto lines = scriptLines();
    ASSERT_FALSE(lines.empty()) << kScript;
    const int moves = levelOneMoves(lines);
    ASSERT_GT(moves, 0) << "the script marks its level 1 moves";

    eng::TempDir data, work;
    std::string cmd = "cd '" + work.path().string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                      TARNVIK_GAME_BIN + "' --headless --data-dir '" + data.path().string() + "' --script '" +
                      kScript.string() + "' > out.txt 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(0, WEXITSTATUS(status)) << work.read("out.txt");

    auto shots = shotFiles(lines);
    for (const char* needed : {"start_screen.png", "chapter_1.png", "chapter_8.png", "store.png", "info.png"})
        EXPECT_NE(shots.end(), std::find(shots.begin(), shots.end(), needed)) << needed;
    std::set<std::string> different;
    for (const auto& f : shots) {
        SCOPED_TRACE(f);
        auto s = load(work.path() / f);
        ASSERT_TRUE(s);
        EXPECT_EQ(1920, s->w);
        EXPECT_EQ(1080, s->h);
        EXPECT_GT(colours(*s), 100u);
        different.insert(work.read(f));
    }
    // The two advert shots show the same advert; every other shot is a picture of its own.
    EXPECT_GE(different.size(), shots.size() - 1);

    // Chapter 1 before and after: junction 2 opened and level 1's stars shown; junction 3 as it was.
    auto before = load(work.path() / "chapter_1.png"), after = load(work.path() / "chapter_1_after.png");
    ASSERT_TRUE(before && after);
    const double cx = 320, row0 = 50 + 180 - 40;  // the scroll view starts 50 below the top
    EXPECT_GT(difference(*before, *after, cx, row0, 30), 20) << "junction 2";
    EXPECT_GT(difference(*before, *after, cx - 160, row0 - 95, 30), 20) << "level 1's stars";
    EXPECT_LT(difference(*before, *after, cx + 160, row0, 30), 1) << "junction 3";

    // Level 1 completed with the script's moves; the tutorial's win wrote no flag and no count:
    // the lists hold entries 1 to 999 (there is no entry for the tutorial) and only entry 1 is set.
    auto saved = nlohmann::json::parse(data.read("baza_danych.json"));
    ASSERT_EQ(999u, saved["poziom_"].size());
    ASSERT_EQ(999u, saved["ruchy_"].size());
    EXPECT_EQ(1, saved["poziom_"][0]);
    EXPECT_EQ(moves, saved["ruchy_"][0]);
    for (size_t i = 1; i < 999; ++i) {
        EXPECT_EQ(0, saved["poziom_"][i]) << "entry " << i + 1;
        EXPECT_EQ(0, saved["ruchy_"][i]) << "entry " << i + 1;
    }
}

}  // namespace
