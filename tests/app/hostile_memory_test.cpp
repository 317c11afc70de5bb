// Memory that runs out, wherever it runs out: under a ladder of caps on the game's address space,
// and with the allocations of a chosen size failing (tests/support/alloc_shim.c), every run of
// the binary ends by itself, with exit 0 having played to its end, or with exit 1 and the one line
// that says why it cannot go on; never on a signal. What is refused on the way is said in its
// line. The build before aborted on an uncaught std::bad_alloc from a text's picture under caps of
// 300 and 500 MB headless, and on one from the sound thread's start in a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/records.h"
#include "app_support.h"
#include "support/game.h"

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__) || TARNVIK_HAS_ASAN
// The sanitizer's shadow memory alone takes terabytes of address space, and its allocator is not
// the C library's, which the shim stands in for.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

const std::string kCannotGoOn = "ERROR: the game cannot go on: ";

// Every scene the game registers, each for 1.5 s of game time, from start-up: a tour.
std::string tourScript() {
    std::string s = "wait 3500\n";
    std::vector<std::string> scenes = {"menu_ekran_start", "menu_sklep", "menu_info", "menu_glowne", "menu_wybierz_rozdzial"};
    for (int c = 1; c <= 8; ++c) scenes.push_back("menu_wybierz_poziom_" + std::to_string(c));
    for (const auto& f : fs::directory_iterator(fs::path(TARNVIK_RES_DIR) / "levels"))
        if (f.path().extension() == ".json") scenes.push_back(f.path().stem().string());
    for (const char* s2 : {"gra_menu_przejsciowe", "gra_menu_reklama", "gra_510", "gra_999", "gra_przesuwane_tlo"}) scenes.push_back(s2);
    for (const std::string& n : scenes) s += "scene " + n + "\nwait 1500\n";
    return s;
}

struct Rung {
    std::string what;
    std::string environment;  // a cap, a shim, what goes before the command
    std::string options;
    bool headless = true;
};

// The run ends by itself: played to its end (its last shot taken), or ended at once with its one
// line and exit 1. Returns what it printed.
std::string endsByItself(const Rung& r, const std::string& script) {
    SCOPED_TRACE(r.what);
    eng::TempDir data, shots;
    data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    const fs::path shot = shots.path() / "end.png";
    const apptest::BinaryRun run =
        apptest::runBinary(data.path(), script + "shot " + shot.string() + "\nquit\n", r.options, r.environment + " SDL_AUDIODRIVER=dummy", r.headless);
    // 137: killed by the run's clock, so it hung; other codes above 128: ended by a signal.
    EXPECT_TRUE(run.rc == 0 || run.rc == 1) << "exit " << run.rc << "\n" << run.out.substr(run.out.size() > 3000 ? run.out.size() - 3000 : 0);
    const std::vector<std::string> ended = apptest::linesWith(run.out, kCannotGoOn);
    if (run.rc == 1) {
        EXPECT_EQ(1u, ended.size()) << run.out.substr(0, 3000);
    } else if (run.rc == 0) {
        EXPECT_TRUE(ended.empty()) << ended[0];
        EXPECT_TRUE(fs::exists(shot)) << "it never played to its end\n" << run.out.substr(0, 3000);
    }
    return run.out;
}

std::string cap(int mb) { return "ulimit -v " + std::to_string(mb * 1024) + ";"; }

TEST(HostileMemory, AHeadlessTourUnderALadderOfCapsEndsByItself) {
    if (kSanitized) GTEST_SKIP() << "a sanitizer build cannot run under a cap on its address space";
    const std::string tour = tourScript();
    for (const int mb : {200, 300, 500})
        endsByItself({std::to_string(mb) + " MB", cap(mb) + " TARNVIK_FRAME_LOG=/dev/null", "", true}, tour);
}

// The largest screen draws its frames, pictures and texts at four times the pixels.
TEST(HostileMemory, AHeadlessTourAt3840x2160UnderALadderOfCapsEndsByItself) {
    if (kSanitized) GTEST_SKIP() << "a sanitizer build cannot run under a cap on its address space";
    const std::string tour = tourScript();
    for (const int mb : {300, 500})
        endsByItself({std::to_string(mb) + " MB", cap(mb) + " TARNVIK_FRAME_LOG=/dev/null", "--window 3840x2160", true}, tour);
}

// SDL's dummy video driver: a window, and the mixer's thread on its dummy device. Under 150 MB the
// loaders' threads cannot all be had.
TEST(HostileMemory, AWindowUnderALadderOfCapsEndsByItself) {
    if (kSanitized) GTEST_SKIP() << "a sanitizer build cannot run under a cap on its address space";
    const std::string script = "wait 1000\nscene gra_1\nwait 800\n";
    for (const int mb : {200, 300, 500, 1000})
        endsByItself({std::to_string(mb) + " MB", cap(mb) + " SDL_VIDEODRIVER=dummy", "--window 1920x1080", false}, script);
}

// Asked for a window and given none (a video driver that is not there), the game played on with
// nothing to show until its script ran out; a player's would never have ended.
TEST(HostileMemory, AGameThatCannotOpenItsWindowSaysSoAndEndsWithExitCode1) {
    eng::TempDir data;
    data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    const apptest::BinaryRun run = apptest::runBinary(data.path(), "wait 1000\nquit\n", "--window 640x360", "SDL_VIDEODRIVER=nosuchdriver", false);
    EXPECT_EQ(1, run.rc) << run.out.substr(0, 3000);
    const auto lines = apptest::linesWith(run.out, kCannotGoOn);
    ASSERT_EQ(1u, lines.size()) << run.out.substr(0, 3000);
    EXPECT_EQ(0u, lines[0].rfind(kCannotGoOn + "no window can be opened: ", 0)) << lines[0];
}

// Every allocation of 1 to 30 MB fails at 3840x2160: the texts' pictures there, the pictures'
// pixels, the mixer's sounds, but not the frame. Before, such a text went without a word.
TEST(HostileMemory, TextsWhosePicturesCannotBeHadAreSaidAndTheGamePlaysOn) {
    if (kSanitized) GTEST_SKIP() << "AddressSanitizer's allocator is not the C library's, which the test's shim stands in for";
    const std::string shim = "LD_PRELOAD='" TARNVIK_ALLOC_SHIM "' TARNVIK_ALLOC_FAIL=1:0:30";
    const std::string script = "wait 2000\nscene menu_wybierz_poziom_1\nwait 1500\nscene gra_1\nwait 1500\n";
    for (const bool headless : {true, false}) {
        const std::string out =
            endsByItself({headless ? "headless" : "in a window", shim + " SDL_VIDEODRIVER=dummy", "--window 3840x2160", headless}, script);
        const auto texts = apptest::linesWith(out, "WARNING: cannot draw the text \"");
        EXPECT_FALSE(texts.empty()) << out.substr(0, 3000);
        for (const std::string& l : texts) EXPECT_NE(std::string::npos, l.find("in Bungee-Regular.ttf: cannot be rendered")) << l;
    }
}

}  // namespace
