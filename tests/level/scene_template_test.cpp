/*
 * Enters level 8 on a small board and pins the common frame of a level scene: drawing order,
 * positions, titles, scene parameters, the blink timer, and what hide and destroy undo. The
 * fixture enters the scene anew for each test and keeps a raw pointer to its state, so a test that
 * leaves the scene copies the handles it still wants to read. Leaving goes in two stages: the hide
 * stops sounds and turns at once, and the destroy, after the transition, empties the timer list
 * and drops the view.
 */
#include "level_fixture.h"

namespace tarnvik::test {
namespace {

class Template : public ::testing::Test {
protected:
    void SetUp() override {
        lh.stubTargets();
        json j = plainLayout(8, 3, 4);
        // Tile 0 starts at 0 and is right only at 90, so the board is not solved on entry.
        j["accepted"][0] = {90, 90, 90, 90};
        lh.add(j);
        s = &lh.enter("gra_8");
    }
    LevelHarness lh;
    LevelState* s = nullptr;
};

TEST_F(Template, DrawsInItsFixedOrder) {
    auto& kids = s->view->children();
    std::vector<eng::Object*> want = {s->background.get(), s->board.group.get(), s->bar.get(), s->titlePale.get(),
                                      s->titleDark.get(), s->counterPanel.get(), s->time.needle.get()};
    for (auto& w : s->moves.wheels) want.push_back(w.get());
    want.push_back(s->pauseButton.get());
    // At least one child more than the list, because the water is checked apart as the last child;
    // layers between the pause button and the water are not looked at.
    ASSERT_GE(kids.size(), want.size() + 1);
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(want[i], kids[i].get()) << "layer " << i;
    EXPECT_EQ(s->water.get(), kids.back().get()) << "the water overlay lies on top";
    EXPECT_EQ(0, s->water->alpha);
    EXPECT_EQ(180 - 100, s->water->y);
    EXPECT_EQ(640, s->water->width);
    EXPECT_EQ(360, s->water->height);

    EXPECT_EQ("zasoby/tlo_gra_1.jpg", s->background->file());
    EXPECT_EQ(640, s->background->width);
    EXPECT_EQ(512, s->background->height);
    EXPECT_EQ(0.001, s->background->effect()->exposure);
    EXPECT_EQ(25, s->bar->y);
    EXPECT_EQ(0, s->counterPanel->anchorX);
    EXPECT_EQ(0, s->counterPanel->x);
    EXPECT_EQ(29, s->time.needle->x);
    EXPECT_EQ(25, s->time.needle->y);
    EXPECT_EQ(615, s->pauseButton->x);
    EXPECT_EQ(50, s->pauseButton->width);
}

TEST_F(Template, TitleTwiceAndTheSceneParameters) {
    EXPECT_EQ("LEVEL 8", s->titlePale->text());
    EXPECT_EQ("LEVEL 8", s->titleDark->text());
    EXPECT_EQ(s->titleDark->x + 2, s->titlePale->x);
    EXPECT_EQ(s->titleDark->y + 2, s->titlePale->y);
    EXPECT_EQ(220, s->titlePale->x);
    EXPECT_EQ(0, s->titlePale->anchorX);
    EXPECT_EQ(48, s->titlePale->fontSize());
    EXPECT_EQ("Bungee-Regular.ttf", s->titlePale->font());
    EXPECT_EQ(0.25, s->titlePale->alpha);
    EXPECT_EQ(0.8, s->titleDark->alpha);
    EXPECT_FLOAT_EQ(0.1f, s->titleDark->color.r);

    EXPECT_EQ("gra_8", s->params.poziom);
    EXPECT_EQ(8, s->params.ops_obecny_poziom);
    EXPECT_EQ(eng::Effect::Fade, s->params.effect);
    EXPECT_EQ(100, s->params.ms);
    EXPECT_EQ((json{{"poziom", "gra_8"}, {"ops_obecny_poziom", 8}}), s->params.json());
    EXPECT_EQ(8, s->number);
    EXPECT_FALSE(s->lock.isSet()) << "cleared as create's last step";
}

TEST_F(Template, FirstBlinkTickComes1200msAfterCreate) {
    ASSERT_EQ(1u, lh.scene("gra_8")->module().timers.entries().size());
    EXPECT_EQ(s->turning.blinkTimer, lh.scene("gra_8")->module().timers.entries()[0]);
    lh.stepTo(1200 - 17);  // the last frame before the tick
    EXPECT_EQ(0, s->turning.blinkTimer->count());
    lh.stepTo(1200);
    EXPECT_EQ(1, s->turning.blinkTimer->count());
}

TEST_F(Template, HideStopsReleasesAndCancelsEverything) {
    lh.tapObject(*s->board.tiles[0]);
    auto turn = s->sounds.turn;
    ASSERT_TRUE(lh.e().audio().isPlaying(5));
    auto blink = s->turning.blinkTimer;
    ASSERT_TRUE(lh.scenes().gotoScene("menu_wybierz_poziom_1", eng::Effect::SlideLeft, 1000));
    lh.h().step();
    for (int ch = 2; ch <= eng::kChannels; ++ch) EXPECT_FALSE(lh.e().audio().isPlaying(ch)) << ch;
    EXPECT_TRUE(turn->released);
    EXPECT_FALSE(blink->active());
    // Longer than the 300 ms of a turn but still inside the 1000 ms transition: a turn that had
    // survived the hide would have written 90 by now, and the state can still be read.
    lh.h().stepMs(400);
    EXPECT_EQ(0, s->board.rotations[0]) << "the turn was cancelled and never completed";
    // This carries the clock past the end of the transition; s is not used after it.
    lh.h().stepMs(1000);
    EXPECT_TRUE(lh.scene("gra_8")->module().timers.entries().empty()) << "destroy empties the list";
    EXPECT_EQ(nullptr, lh.scene("gra_8")->view());
}

TEST_F(Template, AReentryHoldsOnlyItsOwnBlinkTimer) {
    auto oldBlink = s->turning.blinkTimer;
    lh.scenes().gotoScene("menu_wybierz_poziom_1");
    lh.h().step();
    auto& again = lh.enter("gra_8");
    auto& list = lh.scene("gra_8")->module().timers;
    EXPECT_EQ(1u, list.entries().size());
    EXPECT_EQ(1u, list.live());
    EXPECT_EQ(again.turning.blinkTimer, list.entries()[0]);
    // Ticks fall 1200 and 2400 ms after the new entry, so the new timer counts 2; the old one was
    // left before its first tick and must stay at 0.
    lh.h().stepMs(2500);
    EXPECT_EQ(0, oldBlink->count());
    EXPECT_EQ(2, again.turning.blinkTimer->count());
    EXPECT_EQ(0, again.moves.count);
    EXPECT_EQ(320, again.board.group->x);
}

}  // namespace
}  // namespace tarnvik::test
