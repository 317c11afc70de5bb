/*
 * Enters levels built from generated layouts and compares the board they produce with fixed
 * figures: frame pieces, tile positions, backdrop, shades and drawing order. Each case alters a
 * plain layout, adds it to a fresh harness, enters its scene and reads the level state that enter
 * returns. Inside the board group the centre of tile 0 is the origin and tiles lie 80 apart, so
 * positions follow from rows and columns alone.
 */
#include "level_fixture.h"

namespace tarnvik::test {
namespace {

// The frame has 2 x (rows + cols) pieces: cols + 1 above, as many below, and rows - 1 pairs at the
// sides. For 3 x 4 that is 5 + 5 + 4 = 14. The logging numbers match the running count after each
// side pair: 5 + 2 = 7, then 9.
struct FrameCase {
    int rows, cols;
    std::vector<std::string> lines;
    int pieces;
};

TEST(Board, FramePiecesAndTheirLoggingLines) {
    const std::vector<FrameCase> cases = {
        {2, 2, {"logging5"}, 8},
        {3, 3, {"logging6", "logging8"}, 12},
        {3, 4, {"logging7", "logging9"}, 14},
        {5, 6, {"logging9", "logging11", "logging13", "logging15"}, 22},
    };
    for (auto& c : cases) {
        LevelHarness lh;
        lh.add(plainLayout(4, c.rows, c.cols));
        // Taken before entering, so that only lines printed by the entry itself are compared.
        size_t before = lh.h().console().size();
        auto& s = lh.enter("gra_4");
        std::vector<std::string> logging;
        for (auto& l : lh.consoleFrom(before))
            if (l.rfind("logging", 0) == 0) logging.push_back(l);
        EXPECT_EQ(c.lines, logging) << c.rows << "x" << c.cols;
        EXPECT_EQ(c.pieces, s.board.licz);
        // An assertion that ends the test, because with a wrong count the indexes below could run
        // past the frame.
        ASSERT_EQ(static_cast<size_t>(c.pieces), s.board.frame.size());
        EXPECT_EQ("zasoby/obramowanie_lewy_rog.png", s.board.frame[0]->file());
        EXPECT_EQ("zasoby/obramowanie_prawy_gorny_rog.png", s.board.frame[static_cast<size_t>(c.cols)]->file());
        EXPECT_EQ("zasoby/obramowanie_lewa.png", s.board.frame[static_cast<size_t>(c.cols) + 1]->file());
        EXPECT_EQ("zasoby/obramowanie_prawa.png", s.board.frame[static_cast<size_t>(c.cols) + 2]->file());
        EXPECT_EQ("zasoby/obramowanie_lewy_dolny_rog.png", s.board.frame[static_cast<size_t>(c.pieces - c.cols - 1)]->file());
        EXPECT_EQ("zasoby/obramowanie_prawy_dolny_rog.png", s.board.frame.back()->file());
        // The last corner is centred on the outer corner of the last tile. With 4 columns that
        // tile's centre is at 240 and its edge 40 further on, at 280.
        EXPECT_EQ(80.0 * c.cols - 40, s.board.frame.back()->x);
        EXPECT_EQ(80.0 * c.rows - 40, s.board.frame.back()->y);
        for (auto& p : s.board.frame) EXPECT_EQ(0.877, p->alpha);
    }
}

TEST(Board, LoggingCanBeSwitchedOff) {
    LevelHarness lh;
    json j = plainLayout(4, 3, 3);
    j["flags"]["console_printouts"] = json::array();
    lh.add(j);
    size_t before = lh.h().console().size();
    lh.enter("gra_4");
    // Searching from position 0 backwards can match only at the start, so the word may still occur
    // later in a line.
    for (auto& l : lh.consoleFrom(before)) EXPECT_NE(0u, l.rfind("logging", 0)) << l;
}

struct CentreCase {
    int rows, cols;
    // Each is -40 x (count - 1), half the distance between the first and last tile centres: 8
    // columns give -280.
    double tile0x, tile0y;  // relative to (cx, cy)
};

TEST(Board, TileGridCentredOnTheScreen) {
    const std::vector<CentreCase> cases = {{2, 2, -40, -40}, {3, 3, -80, -80}, {3, 4, -120, -80}, {8, 8, -280, -280}};
    for (auto& c : cases) {
        LevelHarness lh;
        json j = plainLayout(4, c.rows, c.cols);
        // This piece lies 800 above the board, yet the expected centres below depend on rows and
        // columns alone.
        j["extra_runs"] = {{{"offset", {0, -800}}, {"pieces", {{{"piece", "i"}, {"x", 0}, {"y", 0}, {"rotation", 90}}}}}};
        lh.add(j);
        auto& s = lh.enter("gra_4");
        auto p = lh.centreOf(*s.board.tiles[0]);
        EXPECT_NEAR(320 + c.tile0x, p.x, 1e-9) << c.rows << "x" << c.cols;
        EXPECT_NEAR(180 + c.tile0y, p.y, 1e-9) << c.rows << "x" << c.cols;
        EXPECT_EQ(320, s.board.group->x);
        EXPECT_EQ(180, s.board.group->y);
        auto m = lh.centreOf(*s.board.centreMarker);
        EXPECT_NEAR(320, m.x, 1e-9);
        EXPECT_NEAR(180, m.y, 1e-9);
        EXPECT_FALSE(s.board.centringRect->isVisible);
    }
}

TEST(Board, BackdropShadesTilesAndRotationList) {
    LevelHarness lh;
    json j = plainLayout(1, 3, 3);
    j["tiles"][2] = {{"piece", "e"}, {"rotation", 270}};
    j["tiles"][4] = nullptr;
    j["tiles"][6] = {{"piece", "h"}, {"rotation", 90}};
    lh.add(j);
    auto& s = lh.enter("gra_1");
    auto& b = s.board;
    // Three tiles span -40 to 200. The backdrop reaches 40 further on each side, -80 to 240, hence
    // 320 wide around 80.
    EXPECT_EQ(320, b.backdrop->width);
    EXPECT_EQ(320, b.backdrop->height);
    EXPECT_EQ(80, b.backdrop->x);
    EXPECT_EQ(80, b.backdrop->y);
    EXPECT_EQ(0.5888, b.backdrop->alpha);
    EXPECT_EQ("zasoby/rura_1_i.png", b.tiles[4]->file()) << "a tile without an entry shows i at 0";
    EXPECT_EQ(0, b.tiles[4]->rotation);
    EXPECT_EQ("zasoby/rura_1_e.png", b.tiles[2]->file());
    EXPECT_EQ((std::vector<int>{0, 0, 270, 0, 0, 0, 90, 0, 0}), b.rotations);
    for (size_t i = 0; i < b.tiles.size(); ++i) {
        EXPECT_EQ(static_cast<double>(i), b.tiles[i]->fields["id"]);
        // Tiles run row by row: index 5 is column 2, row 1, at 160, 80.
        EXPECT_EQ(80.0 * (i % 3), b.tiles[i]->x);
        EXPECT_EQ(80.0 * (i / 3), b.tiles[i]->y);
        EXPECT_EQ(80, b.tiles[i]->width);
    }
    // Shades: edges on the frame's outer edge, in board coordinates.
    auto edge = [](const eng::RectShape& r) { return eng::Rect{r.x - r.width / 2, r.y - r.height / 2, r.width, r.height}; };
    EXPECT_EQ(-80, edge(*b.shades[0]).right());
    EXPECT_EQ(180, b.shades[0]->y);
    EXPECT_EQ(240, edge(*b.shades[1]).x);
    EXPECT_EQ(-80, edge(*b.shades[2]).bottom());
    // The upper shade fills exactly the width between the two side shades, -80 to 240, without
    // overlapping either.
    EXPECT_EQ(-80, edge(*b.shades[2]).x);
    EXPECT_EQ(320, b.shades[2]->width);
    EXPECT_EQ(240, edge(*b.shades[3]).y);
    for (auto& sh : b.shades) EXPECT_EQ(0.0221, sh->alpha);
    // Bottom to top inside the board group.
    auto& g = *b.group;
    EXPECT_EQ(b.backdrop.get(), g.children().front().get());
    EXPECT_EQ(b.centringRect.get(), g.children().back().get());
    EXPECT_LT(g.indexOf(b.shades[3].get()), g.indexOf(b.centreMarker.get()));
    EXPECT_LT(g.indexOf(b.frame.back().get()), g.indexOf(b.shades[0].get()));
}

}  // namespace
}  // namespace tarnvik::test
