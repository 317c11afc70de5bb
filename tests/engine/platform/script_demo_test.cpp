/*
 * Checks the script language and the demo program that plays it. The Script tests hand text to
 * parseScript in process and look at the commands or the error it gives. The Demo tests write
 * pictures and a script into a temporary folder, run engine_demo through the shell, and judge it
 * by its exit code and the files it leaves there. The fixture's pictures must be on disk before
 * the program starts, because --res-dir points at that same folder.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "engine/base/script.h"
#include "engine/platform/testing.h"

using namespace eng;

namespace {

TEST(Script, ParsesEveryCommand) {
    std::string err;
    auto s = parseScript("# a comment\nwait 1000\ntap 10 20\ntouch moved 1.5 2\ndrag 0 0 10 10 200  # trailing\nshot out/a.png\nscene menu_info\nquit\n", &err);
    ASSERT_TRUE(s) << err;
    ASSERT_EQ(7u, s->size());
    EXPECT_EQ(ScriptCommand::Kind::Wait, (*s)[0].kind);
    EXPECT_EQ(1000, (*s)[0].v[0]);
    EXPECT_EQ(TouchPhase::Moved, (*s)[2].phase);
    EXPECT_EQ(1.5, (*s)[2].v[0]);
    EXPECT_EQ("out/a.png", (*s)[4].text);
    EXPECT_EQ(6, (*s)[4].line);
    // At 60 frames a second 1000 ms makes 60 frames and 100 ms makes 6; 5 ms is 0.3 of a frame and
    // still takes one, so a short wait is not lost.
    EXPECT_EQ(60, Driver::framesFor(1000));
    EXPECT_EQ(6, Driver::framesFor(100));
    EXPECT_EQ(1, Driver::framesFor(5));
}

TEST(Script, MalformedLineIsNamed) {
    struct Case {
        const char* src;
        const char* expect;
    } cases[] = {
        {"wait\n", "script line 1"},
        {"wait 10\ntap 1\n", "script line 2"},
        {"tap 1 2\n\n\ntouch pressed 1 2\n", "script line 4"},
        {"shot picture.bmp\n", "script line 1"},
        {"wait -5\n", "script line 1"},
        {"jump 1 2\n", "script line 1"},
        {"tap 1 2x\n", "script line 1"},
    };
    for (auto& c : cases) {
        std::string err;
        EXPECT_FALSE(parseScript(c.src, &err)) << c.src;
        EXPECT_NE(std::string::npos, err.find(c.expect)) << err;
    }
}

// The demo program draws images, texts, an exposure-darkened image and a masked group from a
// script; its screenshot is read back and checked pixel by pixel.
class Demo : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override {
        // A plain tile: a white square with a dark border.
        SDL_Surface* tile = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(tile, nullptr, SDL_MapRGB(tile->format, 40, 40, 40));
        SDL_Rect in{8, 8, 84, 84};
        SDL_FillRect(tile, &in, SDL_MapRGB(tile->format, 200, 200, 200));
        IMG_SavePNG(tile, (dir.path() / "tile.png").c_str());
        SDL_FreeSurface(tile);
        // A mask: white window 40 x 36 in a black 60 x 60 field.
        SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, 60, 60, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(mask, nullptr, SDL_MapRGB(mask->format, 0, 0, 0));
        SDL_Rect win{10, 12, 40, 36};
        SDL_FillRect(mask, &win, SDL_MapRGB(mask->format, 255, 255, 255));
        IMG_SavePNG(mask, (dir.path() / "mask.png").c_str());
        SDL_FreeSurface(mask);
    }
    // The pitch is in bytes, so it is divided by 4 to index whole pixels. This holds for 32-bit
    // surfaces only.
    Uint32 pixel(SDL_Surface* s, int x, int y) { return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]; }
    int red(SDL_Surface* s, int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(pixel(s, x, y), s->format, &r, &g, &b);
        return r;
    }
};

TEST_F(Demo, HeadlessScriptRendersTheScene) {
    dir.write("demo.txt", "wait 100\nshot " + (dir.path() / "demo.png").string() + "\n");
    std::string cmd = std::string(TARNVIK_BINARY_DIR) + "/engine_demo --headless --window 1280x720 --res-dir " + dir.path().string() +
                      " --data-dir " + (dir.path() / "data").string() + " --script " + (dir.path() / "demo.txt").string() + " > " +
                      (dir.path() / "out.txt").string();
    ASSERT_EQ(0, std::system(cmd.c_str()));
    SDL_Surface* raw = IMG_Load((dir.path() / "demo.png").c_str());
    ASSERT_NE(nullptr, raw);
    // A loaded PNG may come in another pixel layout, such as 24 bits, which pixel() would misread.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(1280, s->w);
    // 640 x 360 units on 1280 x 720 pixels: two pixels a unit.
    int plain = red(s, 120 * 2, 120 * 2), dark = red(s, 260 * 2, 120 * 2), bright = red(s, 400 * 2, 120 * 2);
    EXPECT_NEAR(200, plain, 3);
    // 200 * 0.3536 is about 70.7, so reds from 67 to 74 pass.
    EXPECT_NEAR(200 * 0.3536, dark, 4) << "exposure -1.5 is rgb * 2^-1.5";
    EXPECT_EQ(255, bright) << "exposure 1 doubles and clamps";
    EXPECT_NEAR(80, red(s, 400 * 2 - 49 * 2 + 2, 120 * 2), 6) << "the border doubles: 40 * 2";
    // The masked wheel shows its window only: digit "2" sits at its centre, "1" and "3" are cut.
    int lit = 0, litOutside = 0;
    for (int y = 0; y < 720; ++y) {
        for (int x = 2 * 300; x < 2 * 340; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(pixel(s, x, y), s->format, &r, &g, &b);
            bool white = r > 200 && g > 200 && b > 200;
            // The mask's window is 36 units high about y = 260, which makes pixel rows 484 to 555.
            // White outside it counts only between rows 401 and 639.
            bool inWindow = y >= 2 * (260 - 18) && y < 2 * (260 + 18);
            if (white && inWindow) ++lit;
            if (white && !inWindow && y > 2 * 200 && y < 2 * 320) ++litOutside;
        }
    }
    // Without this, a wheel that was not drawn at all would pass the check below.
    EXPECT_GT(lit, 50);
    EXPECT_EQ(0, litOutside);
    SDL_FreeSurface(s);
}

// The first two lines are valid and only the third is not. That x.png is missing shows the whole
// script is parsed before its first command is played.
TEST_F(Demo, MalformedScriptStopsBeforeAnythingRuns) {
    dir.write("bad.txt", "wait 100\nshot " + (dir.path() / "x.png").string() + "\nfly 3\n");
    std::string cmd = std::string(TARNVIK_BINARY_DIR) + "/engine_demo --headless --res-dir " + dir.path().string() + " --data-dir " +
                      (dir.path() / "data").string() + " --script " + (dir.path() / "bad.txt").string() + " 2> " + (dir.path() / "err.txt").string();
    int rc = std::system(cmd.c_str());
    EXPECT_NE(0, rc);
    EXPECT_NE(std::string::npos, dir.read("err.txt").find("script line 3"));
    EXPECT_FALSE(dir.exists("x.png"));
}

}  // namespace
