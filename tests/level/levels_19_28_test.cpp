// Levels 19 to 28 from their shipped layout files: the last 4x4 board and the first 5x5 boards,
// their two-minute time limit, their star bands at the move counts the boards allow, and the run
// of next-level buttons from level 19 on to level 29.

#include "level/turning.h"
#include "level_fixture.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

// A bare engine with one shipped level registered and entered.
struct Shipped {
    explicit Shipped(int n) : name("gra_" + std::to_string(n)) {
        lh.stubTargets();
        lh.add(layoutFile(n));
        s = &lh.enter(name);
    }
    eng::Image& button(const std::string& n) { return dynamic_cast<eng::Image&>(*lh.h().find(n)); }
    LevelHarness lh;
    std::string name;
    LevelState* s = nullptr;
};

// Level 20, the first 5x5 board, with the sizes that board gives the level scene.
class LevelTwentyBoard : public ::testing::Test {
protected:
    Shipped l{20};
    LevelState& s = *l.s;
};

TEST_F(LevelTwentyBoard, TilesBackdropFrameAndShades) {
    ASSERT_EQ(25u, s.board.tiles.size());
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(80 * (i % 5), s.board.tiles[static_cast<size_t>(i)]->x) << "tile " << i;
        EXPECT_EQ(80 * (i / 5), s.board.tiles[static_cast<size_t>(i)]->y) << "tile " << i;
    }
    EXPECT_EQ(480, s.board.backdrop->width);
    EXPECT_EQ(480, s.board.backdrop->height);
    EXPECT_EQ(160, s.board.backdrop->x);
    EXPECT_EQ(160, s.board.backdrop->y);

    // Made in this order: the top row left to right, each inner row's left and right piece, the
    // bottom row left to right.
    struct Piece {
        double x, y;
        std::string file;
    };
    std::vector<Piece> frame;
    const double at[] = {-40, 40, 120, 200, 280, 360};
    for (double x : at)
        frame.push_back({x, -40, x == -40 ? "obramowanie_lewy_rog.png" : x == 360 ? "obramowanie_prawy_gorny_rog.png" : "obramowanie_gora.png"});
    for (double y : {40, 120, 200, 280}) {
        frame.push_back({-40, y, "obramowanie_lewa.png"});
        frame.push_back({360, y, "obramowanie_prawa.png"});
    }
    for (double x : at)
        frame.push_back({x, 360, x == -40 ? "obramowanie_lewy_dolny_rog.png" : x == 360 ? "obramowanie_prawy_dolny_rog.png" : "obramowanie_dol.png"});
    ASSERT_EQ(frame.size(), s.board.frame.size());
    for (size_t k = 0; k < frame.size(); ++k) {
        EXPECT_EQ(frame[k].x, s.board.frame[k]->x) << "frame piece " << k;
        EXPECT_EQ(frame[k].y, s.board.frame[k]->y) << "frame piece " << k;
        EXPECT_EQ("zasoby/" + frame[k].file, s.board.frame[k]->file()) << "frame piece " << k;
    }
    std::vector<std::string> logging;
    for (auto& line : l.lh.h().console())
        if (line.rfind("logging", 0) == 0) logging.push_back(line);
    EXPECT_EQ((std::vector<std::string>{"logging8", "logging10", "logging12", "logging14"}), logging);

    auto& shade = s.board.shades;
    EXPECT_EQ(-80, shade[0]->x + shade[0]->width / 2) << "the left shade ends at -80";
    EXPECT_EQ(400, shade[1]->x - shade[1]->width / 2) << "the right shade begins at 400";
    EXPECT_EQ(-80, shade[2]->y + shade[2]->height / 2) << "the top shade ends at -80";
    EXPECT_EQ(400, shade[3]->y - shade[3]->height / 2) << "the bottom shade begins at 400";
    for (size_t k : {2u, 3u}) {
        EXPECT_EQ(-80, shade[k]->x - shade[k]->width / 2) << "shade " << k;
        EXPECT_EQ(480, shade[k]->width) << "shade " << k;
    }
}

TEST_F(LevelTwentyBoard, TileTwelveCentredAndTheDragLimitUnchanged) {
    const auto centre = l.lh.centreOf(*s.board.tiles[12]);
    EXPECT_DOUBLE_EQ(l.lh.e().W() / 2, centre.x);
    EXPECT_DOUBLE_EQ(l.lh.e().H() / 2, centre.y);
    l.lh.h().drag(100, 100, 600, 350, 200);
    l.lh.h().step();
    const auto moved = l.lh.centreOf(*s.board.tiles[12]);
    EXPECT_DOUBLE_EQ(centre.x + 240, moved.x);
    EXPECT_DOUBLE_EQ(centre.y + 240, moved.y);
}

TEST_F(LevelTwentyBoard, RunsWhereTheOffsetsPutThem) {
    // Feed (0, 240) and outlet (80, 0), in board coordinates.
    struct RunPiece {
        eng::Image* img;
        std::string piece;
        double x, y, rotation;
    };
    auto& feed = s.network.feed->children();
    auto& outlet = s.network.outlet->children();
    ASSERT_EQ(14u, feed.size());
    ASSERT_EQ(19u, outlet.size());
    auto img = [](const eng::ObjectPtr& o) { return dynamic_cast<eng::Image*>(o.get()); };
    const RunPiece runs[] = {
        {img(feed[0]), "i", -80, 240, 180},         // against the left edge of tile 15
        {img(feed[1]), "zasilanie_silnik", -200, 280, 0},
        {s.network.valve().get(), "j", -200, 160, 90},  // 360 left of the centring point, at its height
        {s.network.burstPipe().get(), "i", -200, 80, 90},
        {img(feed[5]), "i", -200, 0, 90},           // the supply pipe, up to -560 with two pieces at -480
        {img(feed[11]), "i", -200, -480, 90},
        {img(feed[12]), "i", -200, -480, 90},
        {img(feed[13]), "i", -200, -560, 90},
        {img(outlet[0]), "i", 400, 80, 0},          // against the right edge of tile 9
        {img(outlet[1]), "g", 480, 80, 0},
        {img(outlet[2]), "e", 560, 80, 90},
        {img(outlet[3]), "b2", 480, 0, 0},
        {s.network.needle().get(), "a_wskazowka", 480, -8, -150},
        {img(outlet[5]), "i", 560, 160, 90},        // the drain pipe, down to 1180 with the coupling at 700
        {img(outlet[12]), "n", 560, 700, 90},
        {img(outlet[18]), "i", 560, 1180, 90},
    };
    for (auto& r : runs) {
        ASSERT_NE(nullptr, r.img);
        SCOPED_TRACE(r.img->name);
        EXPECT_EQ("zasoby/rura_1_" + r.piece + ".png", r.img->file());
        EXPECT_EQ(r.x, r.img->parent()->x + r.img->x);
        EXPECT_EQ(r.y, r.img->parent()->y + r.img->y);
        EXPECT_EQ(r.rotation, r.img->rotation);
    }
    EXPECT_EQ(160, img(feed[1])->width) << "the pump motor";
}

// Level 19 keeps the 80-second limit; from level 20 on a board has two minutes. Each FAILED
// panel's menu leads to the level's own chapter, the chapter 2 screen.
TEST(LevelsNineteenToTwentyEight, EightySecondsOnLevel19AndTwoMinutesFrom20) {
    const struct {
        int level;
        double ms;
    } cases[] = {{19, 80000}, {20, 120000}, {25, 120000}, {28, 120000}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        Shipped l(c.level);
        l.lh.stepTo(c.ms / 2);
        EXPECT_NEAR(180, l.s->time.needle->rotation, 1e-9);
        l.lh.stepTo(c.ms - 17);
        EXPECT_FALSE(l.s->loss.started);
        l.lh.stepTo(c.ms);
        EXPECT_TRUE(l.s->loss.started);
        l.lh.stepTo(c.ms + 7950);
        ASSERT_TRUE(l.s->panels.failed.group->isVisible);
        l.lh.tapObject(l.button("failed_menu"));
        EXPECT_EQ("menu_wybierz_poziom_2", l.lh.scenes().currentName());
    }
}

// The boards played to the move counts their bounds turn on: the fewest taps, then spare taps
// on one tile. A tile right at one rotation takes four spare taps, a straight two, a cross one;
// a straight right only at 0 (`l`) that is turned to 180 leaves the board unsolved.
TEST(LevelsNineteenToTwentyEight, StarBandsAtTheMoveCountsTheBoardsAllow) {
    const struct {
        int level;
        size_t tile;
        int spare;
        int moves;
        int stars;  // 0: the valve check finds the board unsolved
    } cases[] = {
        {19, 0, 0, 16, 3},  {19, 1, 2, 18, 2},  {19, 0, 8, 24, 1},  {19, 13, 2, 18, 0},
        {20, 9, 1, 32, 3},  {20, 9, 2, 33, 2},  {20, 9, 13, 44, 1},
        {21, 5, 6, 31, 3},  {21, 5, 8, 33, 2},
        {22, 7, 3, 44, 3},  {22, 7, 4, 45, 2},  {22, 7, 19, 60, 1}, {22, 1, 2, 43, 0},
        {24, 2, 6, 43, 3},  {24, 2, 8, 45, 2},  {24, 0, 24, 61, 1},
        {25, 17, 5, 32, 3}, {25, 17, 6, 33, 2},
        {28, 3, 12, 44, 3}, {28, 3, 14, 46, 2}, {28, 0, 28, 60, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + ": " + std::to_string(c.moves) + " moves");
        Shipped l(c.level);
        LevelState& s = *l.s;
        l.lh.tapObject(*s.network.valve());
        EXPECT_FALSE(s.win.started) << "the untouched board is not solved";
        l.lh.solve(s);
        l.lh.moves(s, c.spare, c.tile);
        ASSERT_EQ(c.moves, s.moves.count);
        l.lh.tapObject(*s.network.valve());
        EXPECT_EQ(c.stars != 0, s.win.started);
        if (c.stars == 0) continue;
        EXPECT_EQ(c.stars, s.win.stars);
        l.lh.h().stepMs(5100);
        EXPECT_EQ(starPicture(c.stars), s.panels.stars->file());
    }
}

// The real game entered at a level scene; no advert ever loads to cover it.
struct RealGame {
    explicit RealGame(const std::string& scene) : g(at(scene)) { g.engine().ads().script.loadSucceeds = false; }
    static GameOptions at(const std::string& scene) {
        GameOptions o;
        o.scene = scene;
        return o;
    }
    // The level scene once it is on screen and settled.
    LevelState* level(const std::string& scene) {
        if (!g.settle(scene)) return nullptr;
        auto* ls = dynamic_cast<LevelScene*>(g.engine().scenes().loaded(scene));
        return ls ? ls->state() : nullptr;
    }
    // The fewest taps, each on a tile dragged into view first, each turn let end.
    void solve(LevelState& s) {
        auto taps = tapsToSolve(s.layout);
        for (size_t i = 0; i < taps.size(); ++i)
            for (int k = 0; k < taps[i]; ++k) {
                g.tapInView(*s.board.tiles[i]);
                g.h->stepMs(300);
            }
    }
    Game g;
};

// In the real game, from level 19 through the next-level buttons: each level opens the next one
// straight away (rows 20 and 25 hold "POTEM", which is no advert break), level 28 opens level 29,
// and the save file gathers every win.
TEST(LevelsNineteenToTwentyEight, NextLevelButtonsLeadFromNineteenToTwentyNine) {
    RealGame game("gra_19");
    Game& g = game.g;
    auto& scenes = g.engine().scenes();
    if (!scenes.registered("gra_29")) scenes.registerScene("gra_29", [] { return std::make_unique<StubScene>(); });
    std::map<int, long long> fewest;
    for (int n = 19; n <= 28; ++n) {
        SCOPED_TRACE(n);
        const std::string name = "gra_" + std::to_string(n);
        LevelState* s = game.level(name);
        ASSERT_NE(nullptr, s);
        game.solve(*s);
        fewest[n] = s->moves.count;
        g.tapInView(*s->network.valve());
        ASSERT_TRUE(s->win.started);
        g.h->stepMs(5100);
        ASSERT_TRUE(s->panels.complete.group->isVisible);
        g.h->tapObject(*s->panels.complete.buttons[0]);
        EXPECT_EQ("gra_" + std::to_string(n + 1), g.h->scene()) << "no advert break on the way";
    }
    EXPECT_TRUE(g.settle("gra_29"));
    auto saved = json::parse(g.data.read("baza_danych.json"));
    for (int n = 19; n <= 28; ++n) {
        EXPECT_EQ(1, saved["poziom_"][n - 1]) << n;
        EXPECT_EQ(fewest[n], saved["ruchy_"][n - 1]) << n;
    }
}

// Level 21, solved: the feed and the outlet share the top row. The board is wider than the screen,
// so it is dragged to its limit twice: down and right for the feed with the blinking valve, down
// and left for the outlet with its gauge above the top row.
TEST(LevelsNineteenToTwentyEight, ScreenshotOfLevelTwentyOneSolved) {
    RealGame game("gra_21");
    Game& g = game.g;
    LevelState* s = game.level("gra_21");
    ASSERT_NE(nullptr, s);
    game.solve(*s);
    ASSERT_EQ(s->board.tiles.size(), static_cast<size_t>(Turning::countRight(*s)));
    const double W = g.engine().W(), H = g.engine().H();
    auto shot = [&](double dx, const std::string& file) {
        g.h->drag(W / 2 - dx / 2, 60, W / 2 + dx / 2, H - 5, 200);  // far enough to meet the limit
        g.h->stepUntil([&] { return s->network.valve()->effect() && s->network.valve()->effect()->exposure > 2; }, 3000);
        takeShot(*g.h, file);
    };
    shot(W, "level_21_solved_feed.png");
    shot(-2 * W, "level_21_solved_outlet.png");
}

}  // namespace
}  // namespace tarnvik::test
