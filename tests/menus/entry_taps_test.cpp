// Controls tapped while their own screen is still coming in, through the real game: each one acts
// once per entry, so the change it asks for must follow as soon as the screen is in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/web_view.h"
#include "engine/document/document_view.h"
#include "support/game.h"

using tarnvik::test::Game;

namespace {

void tapCentre(eng::Harness& h, const std::string& name) { ASSERT_TRUE(h.tapNamed(name)) << name; }

double exposureOf(eng::Harness& h, const std::string& name) {
    auto fx = h.find(name)->effect();
    return fx ? fx->exposure : 0;
}

long refusals(const eng::Harness& h) {
    return std::count_if(h.console().begin(), h.console().end(),
                         [](const std::string& l) { return l.find("ignored while another change is under way") != std::string::npos; });
}

// From the start screen, once it is in: taps `control` and steps `ms` into the entry of `scene`.
void intoTheEntryOf(Game& g, const char* control, const char* scene, double ms) {
    ASSERT_TRUE(g.settle("menu_ekran_start"));
    tapCentre(*g.h, control);
    ASSERT_TRUE(g.h->stepUntil([&] { return g.h->scene() == scene; }, 1000));
    g.h->stepMs(ms);
    ASSERT_TRUE(g.engine().scenes().transitioning());
}

double elapsedMs(Game& g, int64_t since) { return static_cast<double>(g.engine().frameCount() - since) * 1000.0 / 60; }

// The start sequence cross-fades the start screen in over 3000 ms; a tap 1.5 s into the fade.
TEST(EntryTaps, StartScreenControlsTappedDuringTheFirstFade) {
    struct Case {
        const char* control;
        const char* target;
        double flash;
    } cases[] = {{"start_valve", "menu_wybierz_poziom_1", 2}, {"icon_store", "menu_sklep", 1.5}, {"icon_info", "menu_info", 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        Game g;
        const int64_t start = g.engine().frameCount();
        g.h->stepMs(1500);
        ASSERT_EQ("menu_ekran_start", g.h->scene());
        ASSERT_TRUE(g.engine().scenes().transitioning());
        tapCentre(*g.h, c.control);
        EXPECT_DOUBLE_EQ(c.flash, exposureOf(*g.h, c.control));
        // The control's change waits for the fade and starts in the frame it ends.
        ASSERT_TRUE(g.h->stepUntil([&] { return g.h->scene() == c.target; }, 3000));
        EXPECT_NEAR(3000, elapsedMs(g, start), 1000.0 / 60 + 1e-6);
        EXPECT_TRUE(g.engine().scenes().transitioning());
        EXPECT_TRUE(g.settle(c.target));
        EXPECT_EQ(0, refusals(*g.h));
    }
}

// Chapter 1 slides up over 2000 ms after the valve's 500 ms flash; taps 1 s into the slide.
TEST(EntryTaps, ChapterOneControlsTappedDuringItsSlideUp) {
    struct Case {
        const char* control;
        const char* target;
    } cases[] = {{"back_button", "menu_ekran_start"}, {"junction_1", "gra_0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        Game g;
        ASSERT_NO_FATAL_FAILURE(intoTheEntryOf(g, "start_valve", "menu_wybierz_poziom_1", 1000));
        size_t lines = g.h->console().size();
        tapCentre(*g.h, c.control);
        ASSERT_TRUE(g.h->stepUntil([&] { return g.h->scene() == c.target; }, 2000));
        EXPECT_TRUE(g.settle(c.target));
        EXPECT_EQ(0, refusals(*g.h));
        if (std::string(c.control) == "junction_1") {
            // The junction prints its id once: one tap, one change.
            auto printed = std::vector<std::string>(g.h->console().begin() + static_cast<long>(lines), g.h->console().end());
            EXPECT_EQ(1, std::count(printed.begin(), printed.end(), "1"));
        }
    }
}

// The information screen slides in over 1000 ms after the icon's 200 ms flash; README is tapped
// halfway through: the document shown must be the one its lit tab names.
TEST(EntryTaps, ReadmeTabTappedDuringTheInformationScreensSlideIn) {
    Game g;
    ASSERT_NO_FATAL_FAILURE(intoTheEntryOf(g, "icon_info", "menu_info", 500));
    tapCentre(*g.h, "tab_readme");
    ASSERT_TRUE(g.settle("menu_info"));
    g.h->step();
    auto readme = static_cast<eng::Text*>(g.h->find("tab_readme"));
    auto privacy = static_cast<eng::Text*>(g.h->find("tab_privacy"));
    EXPECT_FLOAT_EQ(1, readme->color.r);
    EXPECT_FLOAT_EQ(0.1f, privacy->color.r);
    auto view = tarnvik::webView();
    ASSERT_TRUE(view);
    EXPECT_EQ("readme.html", std::filesystem::path(view->path()).filename().string());
    // The privacy tab still brings the privacy policy back.
    tapCentre(*g.h, "tab_privacy");
    EXPECT_EQ("privacy_policy.html", std::filesystem::path(tarnvik::webView()->path()).filename().string());
    EXPECT_EQ(0, refusals(*g.h));
}

}  // namespace
