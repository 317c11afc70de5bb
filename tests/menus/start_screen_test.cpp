/*
 * Drives the start screen through a MenuRig: a test sets fields of the save record through dane(),
 * enters menu_ekran_start, taps controls and steps the clock by hand. Console lines and sound
 * history pile up over a run, so the tests note their length first and count from there. Delays
 * are checked from both sides, just before and just after the moment a change is due. The record
 * has to be set before the screen is entered, because icon and volume are taken from it on entry.
 */
#include <gtest/gtest.h>

#include "menus/start_screen.h"
#include "menus_support.h"

using menutest::MenuRig;
using tarnvik::dane;

namespace {

constexpr const char* kValveClick = "zasoby/dzwiek_przycisk_1.wav";
constexpr const char* kClick = "zasoby/dzwiek_przycisk_2.wav";

// A chapter opens through the flag of a level that is a multiple of 15: level 15 gives chapter 2,
// level 105 gives 105 / 15 + 1 = 8. The highest such flag decides, so levels 14 and 16 count for
// nothing.
TEST(StartScreen, ValveOpensTheHighestChapterReached) {
    struct Case {
        std::vector<std::pair<int, long long>> flags;
        const char* target;
    } cases[] = {
        {{}, "menu_wybierz_poziom_1"},
        {{{15, 1}}, "menu_wybierz_poziom_2"},
        {{{15, 1}, {45, 1}}, "menu_wybierz_poziom_4"},  // level 30 not completed: a gap changes nothing
        {{{15, 1}, {30, 1}, {45, 1}}, "menu_wybierz_poziom_4"},
        {{{105, 1}}, "menu_wybierz_poziom_8"},
        {{{15, 2}}, "menu_wybierz_poziom_1"},  // only exactly 1 counts
        {{{14, 1}, {16, 1}}, "menu_wybierz_poziom_1"},
        {{{90, 1}, {105, 0}}, "menu_wybierz_poziom_7"},
    };
    for (const auto& c : cases) {
        // A new rig per case must start with no level flagged: the case with level 105 set is
        // followed by one that expects chapter 1.
        MenuRig rig;
        for (auto [level, v] : c.flags) dane().poziom_[level] = v;
        SCOPED_TRACE(c.target);
        rig.enter("menu_ekran_start");
        size_t hist = rig.historySize();
        rig.tap("start_valve");
        EXPECT_EQ(1, rig.plays(kValveClick, 3, hist));
        EXPECT_DOUBLE_EQ(2, rig.exposure("start_valve"));
        // The change waits for the 500 ms flash, then slides up over 2000 ms.
        rig.h().stepMs(450);
        EXPECT_EQ("menu_ekran_start", rig.h().scene());
        rig.h().stepMs(100);
        EXPECT_EQ(c.target, rig.h().scene());
        EXPECT_TRUE(rig.scenes().transitioning());
        rig.h().stepMs(1900);
        EXPECT_TRUE(rig.scenes().transitioning());
        EXPECT_TRUE(rig.settle(c.target, 200));
    }
}

// Three taps, at 0, 200 and 600 ms, may give one click and one change.
TEST(StartScreen, ValveActsOnceAndStopsTurningWhenTheSlideBegins) {
    MenuRig rig;
    rig.enter("menu_ekran_start");
    rig.h().stepMs(1000);
    double turning = rig.obj("start_valve").rotation;
    EXPECT_GT(turning, 0);
    size_t hist = rig.historySize(), lines = rig.lines();
    rig.tap("start_valve");
    rig.h().stepMs(200);
    rig.tap("start_valve");  // during the flash
    rig.h().stepMs(400);
    // Read at 600 ms, with the slide under way, and again at 1100 ms: equal angles mean the spin
    // has stopped, not merely slowed.
    double stopped = rig.obj("start_valve").rotation;
    rig.tap("start_valve");  // after the flash, during the slide
    rig.h().stepMs(500);
    EXPECT_DOUBLE_EQ(stopped, rig.obj("start_valve").rotation);
    EXPECT_EQ(1, rig.plays(kValveClick, 3, hist));
    EXPECT_TRUE(rig.settle("menu_wybierz_poziom_1"));
    // The engine prints this line when a scene already on its way in is asked for again, so none
    // means the later taps were dropped before reaching it.
    EXPECT_EQ(0, rig.count("SCENE: menu_wybierz_poziom_1 is already coming in", lines));
}

TEST(StartScreen, InfoAndStoreIconsActOnceAfterTheirFlash) {
    for (auto [icon, target] : {std::pair{"icon_info", "menu_info"}, std::pair{"icon_store", "menu_sklep"}}) {
        SCOPED_TRACE(icon);
        MenuRig rig;
        rig.enter("menu_ekran_start");
        size_t hist = rig.historySize();
        rig.tap(icon);
        EXPECT_DOUBLE_EQ(1.5, rig.exposure(icon));
        // Tapped again at once, while the flash runs. The change must come between 150 and 250 ms,
        // with one click for the two taps.
        rig.tap(icon);
        rig.h().stepMs(150);
        EXPECT_EQ("menu_ekran_start", rig.h().scene());
        rig.h().stepMs(100);
        EXPECT_EQ(target, rig.h().scene());
        EXPECT_EQ(1, rig.plays(kClick, 3, hist));
        EXPECT_TRUE(rig.settle(target));
    }
}

TEST(StartScreen, SoundIconFollowsTheSaveRecordAndSavesEachTap) {
    MenuRig rig;
    dane().poziom_dzwieku = 0;
    rig.enter("menu_ekran_start");
    EXPECT_EQ("zasoby/UI_ikona_dzwiek_wyl.png", rig.file("icon_sound"));
    EXPECT_DOUBLE_EQ(-1, rig.exposure("icon_sound"));
    EXPECT_DOUBLE_EQ(0, rig.e().audio().masterVolume());
    // The noise plays on regardless, unheard.
    EXPECT_EQ("zasoby/szum.wav", rig.e().audio().playingFile(1));
    EXPECT_DOUBLE_EQ(0.5, rig.e().audio().channelVolume(2));
    // Reading the setting on entry writes nothing; the file first appears with a tap.
    EXPECT_FALSE(rig.saveExists());

    size_t hist = rig.historySize();
    rig.tap("icon_sound");
    EXPECT_EQ(1, dane().poziom_dzwieku);
    EXPECT_EQ("zasoby/UI_ikona_dzwiek_wl.png", rig.file("icon_sound"));
    EXPECT_DOUBLE_EQ(1, rig.e().audio().masterVolume());
    EXPECT_EQ(1, rig.savedRecord()["poziom_dzwieku"]);
    rig.h().stepMs(50);
    rig.tap("icon_sound");  // the second tap restarts the flash from 1, towards -1
    EXPECT_EQ(0, dane().poziom_dzwieku);
    EXPECT_EQ("zasoby/UI_ikona_dzwiek_wyl.png", rig.file("icon_sound"));
    EXPECT_DOUBLE_EQ(0, rig.e().audio().masterVolume());
    EXPECT_EQ(0, rig.savedRecord()["poziom_dzwieku"]);
    // The tolerance allows for the flash having already moved a little from 1 when it is read.
    EXPECT_NEAR(1, rig.exposure("icon_sound"), 0.2);
    rig.h().stepMs(200);
    EXPECT_DOUBLE_EQ(-1, rig.exposure("icon_sound"));
    // The flag is 0 again once the flash is over, even though the second tap cut into the first
    // one's flash.
    EXPECT_DOUBLE_EQ(0, rig.obj("icon_sound").fields.at("FLAGA_1"));
    EXPECT_EQ(0u, rig.historySize() - hist);  // the sound icon plays no click
}

TEST(StartScreen, UnknownSoundSettingLeavesIconAndVolumeAlone) {
    MenuRig rig;
    // 0.3 is neither of the volumes the two known settings give, 0 and 1, so a screen that treated
    // 7 as on or off would be caught.
    rig.e().audio().setMasterVolume(0.3);
    dane().poziom_dzwieku = 7;
    rig.enter("menu_ekran_start");
    EXPECT_EQ("zasoby/UI_ikona_dzwiek_wl.png", rig.file("icon_sound"));
    EXPECT_DOUBLE_EQ(-1, rig.exposure("icon_sound"));
    EXPECT_DOUBLE_EQ(0.3, rig.e().audio().masterVolume());
    rig.tap("icon_sound");
    EXPECT_EQ(7, dane().poziom_dzwieku);
    EXPECT_FALSE(rig.saveExists());
}

// Goes to the store and back, so the start screen is built twice in one run.
TEST(StartScreen, ReentryKeepsOneNoiseLoopAndPrintsLevel15Flag) {
    MenuRig rig;
    dane().poziom_[15] = 1;
    size_t lines = rig.lines();
    rig.enter("menu_ekran_start");
    EXPECT_EQ(1, rig.count("1", lines));
    rig.tap("icon_store");
    EXPECT_TRUE(rig.settle("menu_sklep"));
    rig.tap("back_button");
    EXPECT_TRUE(rig.settle("menu_ekran_start"));
    // Counted over the whole history, not from an index, so a second start of the noise on
    // re-entry would make this 2.
    long loops = 0;
    for (auto& p : rig.e().audio().history())
        if (p.channel == 1) {
            EXPECT_EQ("zasoby/szum.wav", p.file);
            EXPECT_EQ(-1, p.loops);
            ++loops;
        }
    EXPECT_EQ(1, loops);
    EXPECT_TRUE(rig.e().audio().isPlaying(1));
    // Entered anew: fresh guards, the valve from 0 again.
    EXPECT_DOUBLE_EQ(0, rig.obj("icon_store").fields.at("FLAGA_1"));
    EXPECT_EQ(2, rig.count("NISZCZE SCENE MENU GLOWNE", lines));  // the start screen, then the store
}

}  // namespace
