// Levels 49 to 57 in the real game: the extra run that levels 50 to 57 hang below the board, where
// it is drawn, what covers it and what it leaves alone.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "level/turning.h"
#include "level_fixture.h"
#include "support/game.h"

namespace tarnvik::test {
namespace {

// Each level's extra run as its layout states it: the column it hangs below (-1: none) and the
// piece that is a coupling `n` (-1: none).
struct Batch {
    // `column` counts from 0 at the left. `coupling` is an index within the run, compared with
    // each piece's own index, so -1 matches none and every piece is expected to be a plain `i`.
    int level, column, coupling;
};
const Batch kBatch[] = {
    {49, -1, -1}, {50, 2, 1}, {51, 4, -1}, {52, 0, -1}, {53, 2, -1}, {54, 3, -1}, {55, 0, -1}, {56, 1, -1}, {57, 1, -1},
};
// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// output, so it must stay in the same namespace as Batch.
void PrintTo(const Batch& b, std::ostream* os) { *os << "level " << b.level; }

constexpr int kRunPieces = 11;
constexpr int kFirstRunKey = 30;  // after the standard feed run (0-11) and outlet run (12-29)

std::filesystem::path shotPath(const std::string& name) {
    auto dir = std::filesystem::path(TARNVIK_BINARY_DIR) / "shots";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Also used as the parameter name of the suites below, where GoogleTest accepts only letters,
// digits and underscores and wants each name once.
std::string sceneOf(int level) { return "gra_" + std::to_string(level); }

// The real game, entered straight into one level, with no advert to cover the scene.
struct Level {
    explicit Level(int level, std::optional<std::string> save = std::nullopt) {
        GameOptions o;
        o.scene = sceneOf(level);
        o.save = std::move(save);
        g = std::make_unique<Game>(o);
        // Set after the game is built but before it settles into the scene, so that the advert
        // load is already scripted to fail by then.
        g->engine().ads().script.loadSucceeds = false;
        EXPECT_TRUE(g->settle(o.scene));
        s = dynamic_cast<LevelScene*>(g->engine().scenes().loaded(o.scene))->state();
    }
    // The taps are counted from the layout's start rotations, not from the current ones. Call it
    // once, on an untouched board: a second call would turn the tiles on from their solved places.
    // Reaching a tile may drag the board, so positions on the screen are not kept.
    void solve() {
        auto taps = tapsToSolve(s->layout);
        for (size_t i = 0; i < taps.size(); ++i)
            for (int k = 0; k < taps[i]; ++k) {
                g->tapInView(*s->board.tiles[i]);
                g->h->stepMs(300);
            }
    }
    void win() {
        solve();
        g->tapInView(*s->network.valve());
        // Steps a little past the winning turn, so callers find the COMPLETE panel already
        // showing.
        g->h->stepMs(kWinTurnMs + 100);
    }
    std::unique_ptr<Game> g;
    // Not owned: it points into the scene that `g` has loaded, so use it only while that scene
    // stays loaded.
    LevelState* s = nullptr;
};

// What the board group draws over `piece`: each later drawable that shows, with the part of the
// piece's box it lies over.
std::vector<std::pair<const eng::Object*, eng::Rect>> drawnOver(const eng::Group& board, const eng::Object& piece) {
    // Flattens the tree depth first into drawing order, leaves only. A group paints nothing
    // itself, so just its descendants count, and whatever comes later in the list is drawn on top.
    std::vector<const eng::Object*> order;
    std::function<void(const eng::Group&)> walk = [&](const eng::Group& g) {
        for (auto& c : g.children()) {
            if (c->kind() == eng::Kind::Group) walk(static_cast<const eng::Group&>(*c));
            else order.push_back(c.get());
        }
    };
    walk(board);
    const eng::Rect p = piece.contentBounds();
    std::vector<std::pair<const eng::Object*, eng::Rect>> out;
    bool after = false;
    for (auto* o : order) {
        // `piece` must be a leaf somewhere under `board`. If it is not met in the walk, `after`
        // stays false and the result is empty, which reads the same as "nothing over it".
        if (o == &piece) {
            after = true;
            continue;
        }
        if (!after || !o->effectivelyVisible() || o->effectiveAlpha() <= 0) continue;
        const eng::Rect b = o->contentBounds();
        const double x0 = std::max(p.x, b.x), y0 = std::max(p.y, b.y);
        const double x1 = std::min(p.x + p.w, b.x + b.w), y1 = std::min(p.y + p.h, b.y + b.h);
        // Boxes that merely share an edge do not count. Run pieces 0 and 1 are centred at 400 and
        // 480 and are 80 high, so they meet at 440 without either covering the other; the
        // tolerance absorbs rounding there.
        if (x1 - x0 > 1e-6 && y1 - y0 > 1e-6) out.push_back({o, {x0, y0, x1 - x0, y1 - y0}});
    }
    return out;
}

bool isFramePiece(const Board& b, const eng::Object* o) {
    for (auto& f : b.frame)
        if (f.get() == o) return true;
    return false;
}

// Before a win or a loss: the upper half of the run's first piece under the frame's bottom row and
// everything else of the run under the bottom shade, nothing more.
void expectCoveredByFrameAndShade(const LevelState& s) {
    const auto& run = *s.network.extra.at(0);
    for (size_t k = 0; k < run.numChildren(); ++k) {
        SCOPED_TRACE("run piece " + std::to_string(k));
        const eng::Object& piece = *run.children()[k];
        const eng::Rect p = piece.contentBounds();
        // Starts inside out so that the first overlap replaces all four values; they then grow to
        // the box around all frame overlaps. They are read only for piece 0, the one piece that
        // should have any.
        double frameTop = 1e9, frameBottom = -1e9, frameLeft = 1e9, frameRight = -1e9;
        int frames = 0, shades = 0;
        for (auto& [o, part] : drawnOver(*s.board.group, piece)) {
            if (isFramePiece(s.board, o)) {
                ++frames;
                // The last frame piece lies in the bottom row, so sharing its y is enough to
                // belong to that row.
                EXPECT_EQ(s.board.frame.back()->y, o->y) << "a piece of the frame's bottom row";
                frameTop = std::min(frameTop, part.y), frameBottom = std::max(frameBottom, part.y + part.h);
                frameLeft = std::min(frameLeft, part.x), frameRight = std::max(frameRight, part.x + part.w);
            } else {
                ++shades;
                // Whatever is not a frame piece lands here, so any other drawable over the run
                // fails by name instead of passing unnoticed.
                EXPECT_EQ(s.board.shades[3].get(), o) << "only the bottom shade, named " << o->name;
                // In board units the first piece spans 360 to 440. The bottom frame row covers it
                // down to 400 and the shade takes over from there, hence the half height for piece
                // 0 and the full height for the rest.
                EXPECT_NEAR(k == 0 ? p.y + p.h / 2 : p.y, part.y, 1e-6);
                EXPECT_NEAR(p.y + p.h, part.y + part.h, 1e-6);
                EXPECT_NEAR(p.w, part.w, 1e-6);
            }
        }
        EXPECT_EQ(1, shades);
        // Frame pieces are centred on the grid's corners, half a tile to either side of a column's
        // centre, so each of the two covers one half of the piece's width.
        EXPECT_EQ(k == 0 ? 2 : 0, frames) << "the two bottom-row frame pieces either side of the column";
        if (k == 0) {
            EXPECT_NEAR(p.y, frameTop, 1e-6);
            EXPECT_NEAR(p.y + p.h / 2, frameBottom, 1e-6) << "the upper half";
            EXPECT_NEAR(p.x, frameLeft, 1e-6);
            EXPECT_NEAR(p.x + p.w, frameRight, 1e-6);
        }
    }
}

void expectNothingOver(const LevelState& s) {
    for (auto& run : s.network.extra)
        for (auto& piece : run->children()) {
            auto over = drawnOver(*s.board.group, *piece);
            // The streamed message is evaluated only when the check fails, so `front()` is not
            // reached on an empty list.
            EXPECT_TRUE(over.empty()) << piece->name << " lies under " << over.front().first->name;
        }
}

class Levels49To57Layout : public ::testing::TestWithParam<Batch> {};

TEST_P(Levels49To57Layout, ExtraRunHangsBelowItsColumnAfterTheOutletRunAndUnderTheFrame) {
    const Batch b = GetParam();
    // The save's 2 is what the `rura_2_` in the expected file names below answers to.
    Level lv(b.level, R"({"sklep_typ_rur": 2})");
    const LevelState& s = *lv.s;
    const eng::Group& board = *s.board.group;
    const size_t outlet = board.indexOf(s.network.outlet.get());
    EXPECT_EQ(s.network.valve(), s.network.table.at(kValveKey));
    EXPECT_EQ("valve", s.network.table.at(kValveKey)->name);
    EXPECT_EQ("needle", s.network.table.at(kNeedleKey)->name);
    EXPECT_EQ("burst_pipe", s.network.table.at(kBurstPipeKey)->name);
    if (b.column < 0) {
        EXPECT_TRUE(s.network.extra.empty());
        // The 30 numbered pieces of the feed and outlet runs plus the three named keys looked up
        // above. A run adds its own 11 to this.
        EXPECT_EQ(33u, s.network.table.size());
        EXPECT_EQ(outlet + 1, board.indexOf(s.board.frame.front().get())) << "the frame follows the outlet run";
        return;
    }
    ASSERT_EQ(1u, s.network.extra.size());
    const eng::Group& run = *s.network.extra[0];
    // Child order is drawing order: outlet run, extra run, then the frame, which is how the frame
    // comes to cover the run's top.
    EXPECT_EQ(outlet + 1, board.indexOf(&run));
    EXPECT_EQ(outlet + 2, board.indexOf(s.board.frame.front().get()));
    EXPECT_EQ(80 * b.column, run.x);
    EXPECT_EQ(400, run.y);
    ASSERT_EQ(static_cast<size_t>(kRunPieces), run.numChildren());
    EXPECT_EQ(33u + kRunPieces, s.network.table.size());
    // Tiles are stored row by row, five to a row, so row 4 starts at index 20. Level 51 with
    // column 4 gives tile 24, the last one, and a run at x 320.
    const eng::Object& above = *s.board.tiles[static_cast<size_t>(20 + b.column)];
    for (int k = 0; k < kRunPieces; ++k) {
        SCOPED_TRACE("run piece " + std::to_string(k));
        auto& piece = *s.network.table.at(kFirstRunKey + k);
        EXPECT_EQ(run.children()[static_cast<size_t>(k)].get(), &piece) << "keys in piece order";
        // For level 50, piece 1 is `rura_2_n.png` and the other ten are `rura_2_i.png`.
        EXPECT_EQ(std::string("zasoby/rura_2_") + (k == b.coupling ? "n" : "i") + ".png", piece.file());
        EXPECT_EQ(0, piece.x);
        EXPECT_EQ(80 * k, piece.y);
        EXPECT_EQ(above.x, boardPos(piece).x);
        EXPECT_EQ(above.y + 80 * (k + 1), boardPos(piece).y) << "a column down from the tile in row 4";
        EXPECT_EQ(90, piece.rotation);
        EXPECT_EQ(80, piece.width);
        EXPECT_EQ(80, piece.height);
    }
    expectCoveredByFrameAndShade(s);
}

INSTANTIATE_TEST_SUITE_P(EachLevel, Levels49To57Layout, ::testing::ValuesIn(kBatch),
                         [](const ::testing::TestParamInfo<Batch>& i) { return sceneOf(i.param.level); });

// Leaves out level 49: the win test reads `extra[0]` unguarded and must not be given a level
// without a run.
std::vector<Batch> withRuns() {
    std::vector<Batch> out;
    for (auto& b : kBatch)
        if (b.column >= 0) out.push_back(b);
    return out;
}

class Levels50To57Win : public ::testing::TestWithParam<Batch> {};

TEST_P(Levels50To57Win, AfterTheWinTheRunStandsAsMadeWithNothingOverIt) {
    Level lv(GetParam().level);
    const LevelState& s = *lv.s;
    // Copies the values rather than keeping pointers, so the two snapshots can differ. Positions
    // are taken relative to the board, because solving may drag the board and that must not count
    // as the run moving.
    auto asMade = [&] {
        std::vector<std::tuple<double, double, double, double, bool>> out;
        for (auto& p : s.network.extra[0]->children()) out.push_back({boardPos(*p).x, boardPos(*p).y, p->rotation, p->alpha, p->isVisible});
        return out;
    };
    const auto made = asMade();
    lv.win();
    ASSERT_TRUE(s.panels.complete.group->isVisible);
    EXPECT_EQ(made, asMade());
    EXPECT_TRUE(s.network.extra[0]->effectivelyVisible());
    expectNothingOver(s);
}

INSTANTIATE_TEST_SUITE_P(EachLevelWithARun, Levels50To57Win, ::testing::ValuesIn(withRuns()),
                         [](const ::testing::TestParamInfo<Batch>& i) { return sceneOf(i.param.level); });

TEST(Levels49To57, LossOfLevel50UncoversTheRunPassesSteamBeneathItAndItsMenuOpensChapter4) {
    Level lv(50);
    LevelState& s = *lv.s;
    // No tile is touched, so time alone brings the loss; the figure is only the most the test will
    // wait.
    lv.g->h->stepUntil([&] { return s.loss.started; }, 121000);
    ASSERT_TRUE(s.loss.started);
    lv.g->h->stepMs(kFirstBurstMs + 5 * kBurstFrameMs + 1000);
    // Without a puff in the pool the parent check below would pass having looked at nothing.
    ASSERT_GT(s.loss.puffsHeld(), 0u);
    const eng::Group& board = *s.board.group;
    for (auto& puff : s.loss.pool)
        if (puff) {
            EXPECT_EQ(s.network.feed.get(), puff->parent());
        }
    // The puffs are children of the feed run, so the feed's lower index puts the steam beneath the
    // extra run as well.
    EXPECT_LT(board.indexOf(s.network.feed.get()), board.indexOf(s.network.extra[0].get()));
    expectNothingOver(s);
    lv.g->h->stepMs(kFloodMs);
    ASSERT_TRUE(s.panels.failed.group->isVisible);
    expectNothingOver(s);
    // The FAILED panel's menu leads to the level's own chapter, as the other two panels' do.
    ASSERT_TRUE(lv.g->h->tapNamed("failed_menu"));
    EXPECT_TRUE(lv.g->settle("menu_wybierz_poziom_4"));
}

TEST(Levels49To57, ATouchOnTheRunDragsTheBoardAndTurnsNoTile) {
    Level lv(50);
    LevelState& s = *lv.s;
    auto& h = *lv.g->h;
    const auto& piece = *s.network.extra[0]->children()[1];  // the coupling, below the screen at first
    lv.g->bringIntoView(piece);
    const eng::Rect at = piece.contentBounds();
    const double x = at.x + at.w / 2, y = at.y + at.h / 2;
    ASSERT_LT(y, lv.g->engine().H()) << "on screen";
    // Read after `bringIntoView`, which may itself move the board; the drag below is measured from
    // here.
    const double bx = s.board.group->x, by = s.board.group->y;
    const auto rotations = s.board.rotations;

    h.tap(x, y);
    h.stepMs(400);
    EXPECT_EQ(0, s.moves.count);
    EXPECT_EQ(bx, s.board.group->x);

    h.touch(eng::TouchPhase::Began, x, y);
    EXPECT_EQ(s.board.group.get(), lv.g->engine().input().focus());
    h.touch(eng::TouchPhase::Moved, x + 30, y + 20);
    h.touch(eng::TouchPhase::Ended, x + 30, y + 20);
    h.stepMs(400);
    EXPECT_EQ(bx + 30, s.board.group->x);
    EXPECT_EQ(by + 20, s.board.group->y);
    EXPECT_EQ(0, s.moves.count);
    EXPECT_EQ(rotations, s.board.rotations);
    // Compares the rotation each tile is drawn at as well as the stored one, so a turn that showed
    // without being recorded would fail too.
    for (size_t i = 0; i < s.board.tiles.size(); ++i) EXPECT_EQ(rotations[i], s.board.tiles[i]->rotation) << "tile " << i;
}

// The same level with and without its extra run: what is placed from the board's rows and columns
// (backdrop, frame, shades, the board's place on the screen) does not move.
TEST(Levels49To57, TheRunLeavesTheBoardsPlaceAndChromeAsTheyAre) {
    std::ifstream in(std::filesystem::path(TARNVIK_SOURCE_DIR) / "levels" / "gra_50.json");
    const json withRun = json::parse(in);
    json without = withRun;
    without["extra_runs"] = json::array();
    // Each call builds its own harness, so the two layouts share no state. The boxes are returned
    // by value since the scene goes away with the harness.
    auto geometry = [](const json& layout) {
        LevelHarness lh;
        lh.add(layout);
        auto& s = lh.enter("gra_50");
        // The order matters below: 0 is the backdrop, 1 the first tile, 2 the last tile, then
        // frame and shades.
        std::vector<eng::Rect> out{s.board.backdrop->contentBounds(), s.board.tiles.front()->contentBounds(),
                                   s.board.tiles.back()->contentBounds()};
        for (auto& f : s.board.frame) out.push_back(f->contentBounds());
        for (auto& sh : s.board.shades) out.push_back(sh->contentBounds());
        return std::pair{out, s.network.extra.size()};
    };
    auto [a, runsA] = geometry(withRun);
    auto [b, runsB] = geometry(without);
    EXPECT_EQ(1u, runsA);
    EXPECT_EQ(0u, runsB);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].y, b[i].y) << i;
        EXPECT_EQ(a[i].w, b[i].w) << i;
        EXPECT_EQ(a[i].h, b[i].h) << i;
    }
    // The tiles' centre lies at the screen's centre.
    EXPECT_DOUBLE_EQ(320, (a[1].x + a[2].x + a[2].w) / 2);
    // Five rows of 80 make 400, more than the screen's height, so the tiles reach from -20 to 380
    // and their middle is 180.
    EXPECT_DOUBLE_EQ(180, (a[1].y + a[2].y + a[2].h) / 2);
}

TEST(Levels49To57, EveryRunPieceIsATilesSizeWhateverItsPicture) {
    LevelHarness lh;
    json j = plainLayout(50, 5, 5);
    // The offset is added to each piece's own place: y 0 and 80 become -160 and -80. The first
    // piece is deliberately no pipe letter, to show that the size does not come from its picture.
    j["extra_runs"] = {{{"offset", {0, -160}},
                        {"pieces", {{{"piece", "zasilanie_silnik"}, {"x", 0}, {"y", 0}}, {{"piece", "n"}, {"x", 0}, {"y", 80}, {"rotation", 90}}}}}};
    lh.add(j);
    auto& s = lh.enter("gra_50");
    ASSERT_EQ(2u, s.network.extra.at(0)->numChildren());
    for (auto& p : s.network.extra[0]->children()) {
        EXPECT_EQ(80, static_cast<eng::Image&>(*p).width) << p->name;
        EXPECT_EQ(80, static_cast<eng::Image&>(*p).height) << p->name;
    }
    EXPECT_EQ(-160, boardPos(*s.network.table.at(kFirstRunKey)).y) << "above the board, the piece farthest from it first";
    EXPECT_EQ(-80, boardPos(*s.network.table.at(kFirstRunKey + 1)).y) << "directly above tile 0";
}

// Level 50 solved, the board dragged up so that its extra run with the coupling shows.
TEST(Levels49To57, Level50SolvedScreenshot) {
    Level lv(50);
    LevelState& s = *lv.s;
    lv.solve();
    ASSERT_EQ(s.board.tiles.size(), static_cast<size_t>(Turning::countRight(s)));
    // Back to the middle and 160 up (the solving dragged it about), so that the board's lower
    // rows and the run's first pieces show.
    const double dx = s.drag.x0 - s.board.group->x, dy = s.drag.y0 - 160 - s.board.group->y;
    const double W = lv.g->engine().W(), H = lv.g->engine().H();
    lv.g->h->drag(W / 2 - dx / 2, H / 2 - dy / 2, W / 2 + dx / 2, H / 2 + dy / 2, 300);
    lv.g->h->stepMs(200);
    ASSERT_EQ(s.drag.y0 - 160, s.board.group->y);
    auto p = shotPath("level_50_solved.png");
    ASSERT_TRUE(lv.g->h->shot(p));
    // Only a rough sign that something was drawn; the picture itself is not compared.
    EXPECT_GT(std::filesystem::file_size(p), 10000u);
}

}  // namespace
}  // namespace tarnvik::test
