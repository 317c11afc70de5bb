// Pictures of the level scene for a person to look at, written to <build>/shots/.

#include "level_fixture.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

// The real game on level 1; no advert ever loads, so nothing covers the scene.
class LevelOneShots : public ::testing::Test {
protected:
    void SetUp() override {
        GameOptions o;
        o.scene = "gra_1";
        g = std::make_unique<Game>(o);
        g->engine().ads().script.loadSucceeds = false;
        ASSERT_TRUE(g->settle("gra_1"));
        s = dynamic_cast<LevelScene*>(g->engine().scenes().loaded("gra_1"))->state();
    }
    void shot(const std::string& name) {
        takeShot(*g->h, name);
    }
    void tap(const eng::Object& o) {
        auto b = o.contentBounds();
        g->h->tap(b.x + b.w / 2, b.y + b.h / 2);
    }
    // Solves the board in the fewest taps, opens the valve and waits for the star flash to settle.
    void winWithThreeStars() {
        solveInView(*g, *s);
        g->tapInView(*s->network.valve());
        g->h->stepMs(5000 + 2100);
        ASSERT_TRUE(s->panels.complete.group->isVisible);
        EXPECT_EQ(3, s->win.stars);
    }
    std::unique_ptr<Game> g;
    LevelState* s = nullptr;
};

TEST_F(LevelOneShots, AtItsStart) { shot("level_01_start.png"); }

TEST_F(LevelOneShots, CompleteWithThreeStars) {
    winWithThreeStars();
    shot("level_01_complete.png");
}

// The star row lies between the panel's title and its buttons: no row of pixels holds both the
// stars (or their dark back) and the title, or the stars and a button.
TEST_F(LevelOneShots, CompletePanelStarsClearTheTitle) {
    winWithThreeStars();
    auto& p = s->panels;
    auto rowsOf = [&](std::vector<eng::Object*> hidden) {
        auto all = g->h->grab();
        for (auto* o : hidden) o->isVisible = false;
        auto without = g->h->grab();
        for (auto* o : hidden) o->isVisible = true;
        int first = all.h, last = -1;
        for (int y = 0; y < all.h; ++y)
            for (int x = 0; x < all.w; ++x)
                if (all.at(x, y) != without.at(x, y)) {
                    first = std::min(first, y);
                    last = std::max(last, y);
                    break;
                }
        return std::pair{first, last};
    };
    auto [titleTop, titleBottom] = rowsOf({p.complete.paleTitle.get(), p.complete.darkTitle.get()});
    auto [starsTop, starsBottom] = rowsOf({p.stars.get(), p.starBack.get()});
    std::vector<eng::Object*> buttons;
    for (auto& b : p.complete.buttons) buttons.push_back(b.get());
    auto [buttonsTop, buttonsBottom] = rowsOf(buttons);
    ASSERT_LE(titleTop, titleBottom);
    ASSERT_LE(starsTop, starsBottom);
    EXPECT_LT(titleBottom, starsTop);
    EXPECT_LT(starsBottom, buttonsTop);
    // The picture keeps its place and size: 100 x 70 at scale 3 on (cx + 2, cy - 45).
    eng::Rect b = p.stars->contentBounds();
    EXPECT_DOUBLE_EQ(300, b.w);
    EXPECT_DOUBLE_EQ(210, b.h);
    EXPECT_DOUBLE_EQ(s->cx() + 2, b.x + b.w / 2);
    EXPECT_DOUBLE_EQ(s->cy() - 45, b.y + b.h / 2);
}

TEST_F(LevelOneShots, FailedAfterTheFlood) {
    g->h->stepMs(80000 + 8000);
    ASSERT_TRUE(s->panels.failed.group->isVisible);
    shot("level_01_failed.png");
}

TEST_F(LevelOneShots, Paused) {
    tap(*s->pauseButton);
    ASSERT_TRUE(s->panels.paused.group->isVisible);
    shot("level_01_paused.png");
}

TEST(Screenshots, TutorialFirstOverlay) {
    GameOptions o;
    o.scene = "gra_0";
    Game g(o);
    ASSERT_TRUE(g.settle("gra_0"));
    g.h->stepMs(1600 + 700);  // the hint hand at the top of its first blink, under the overlay
    takeShot(*g.h, "tutorial_overlay_1.png");
}

TEST(Screenshots, LevelEightSolved) {
    GameOptions o;
    o.scene = "gra_8";
    Game g(o);
    g.engine().ads().script.loadSucceeds = false;
    ASSERT_TRUE(g.settle("gra_8"));
    auto* s = dynamic_cast<LevelScene*>(g.engine().scenes().loaded("gra_8"))->state();
    auto taps = tapsToSolve(s->layout);
    for (size_t i = 0; i < taps.size(); ++i)
        for (int k = 0; k < taps[i]; ++k) {
            auto b = s->board.tiles[i]->contentBounds();
            g.h->tap(b.x + b.w / 2, b.y + b.h / 2);
            g.h->stepMs(300);
        }
    ASSERT_EQ(s->board.tiles.size(), static_cast<size_t>(tarnvik::Turning::countRight(*s)));
    // The board dragged right and down so that the valve shows clear of the bar, caught mid-blink.
    g.h->drag(320, 150, 440, 270, 200);
    g.h->stepUntil([&] { return s->network.valve()->effect() && s->network.valve()->effect()->exposure > 2; }, 3000);
    takeShot(*g.h, "level_08_solved.png");
}

}  // namespace
}  // namespace tarnvik::test
