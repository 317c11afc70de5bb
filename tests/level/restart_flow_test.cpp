// A level replayed through the game's own restart scene.
#include "level_fixture.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

TEST(RestartFlow, RetryFromThePausedPanelReplaysTheLevelFromItsStart) {
    GameOptions o;
    o.scene = "gra_1";
    Game g(o);
    ASSERT_TRUE(g.settle("gra_1"));
    auto* scene = dynamic_cast<LevelScene*>(g.engine().scenes().loaded("gra_1"));
    LevelState* s = scene->state();
    auto tap = [&](const eng::Object& ob) {
        auto b = ob.contentBounds();
        g.h->tap(b.x + b.w / 2, b.y + b.h / 2);
    };
    // The tap and the five seconds after it give the replay something to undo. At level 1's limit
    // of 80000 ms the needle has swept 5000 / 80000 x 360 = 22.5 degrees by then, far beyond the 2
    // allowed after the restart.
    tap(*s->board.tiles[0]);
    g.h->stepMs(5000);
    tap(*s->pauseButton);
    // Taken before the retry tap, so a name printed when the level was first entered is not
    // counted.
    const size_t before = g.h->console().size();
    tap(*g.h->find("paused_retry"));
    ASSERT_TRUE(g.settle("gra_1"));
    int printed = 0;
    for (size_t i = before; i < g.h->console().size(); ++i)
        if (g.h->console()[i] == "gra_1") ++printed;
    EXPECT_EQ(1, printed) << "the restart scene names the level once";

    auto* again = dynamic_cast<LevelScene*>(g.engine().scenes().loaded("gra_1"));
    ASSERT_NE(nullptr, again);
    // The reloaded scene has its own state, so the checks read that and not s.
    LevelState* t = again->state();
    EXPECT_EQ(0, t->moves.count);
    EXPECT_EQ(90, t->board.tiles[0]->rotation) << "back at its start rotation";
    EXPECT_LT(t->time.needle->rotation, 2) << "the time counter starts full";
    EXPECT_FALSE(t->lock.isSet());
    EXPECT_FALSE(t->panels.paused.group->isVisible);
    EXPECT_EQ(1u, again->module().timers.live());
    EXPECT_EQ(0, dane().poziom_[1]);
}

}  // namespace
}  // namespace tarnvik::test
