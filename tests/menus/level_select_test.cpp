/*
 * Drives the chapter screens through MenuRig and checks what they show and where their controls
 * lead for a given record of completed levels. A test builds the rig, writes progress into the
 * record that dane() shares, enters the chapter, then reads picture files, exposures and labels or
 * taps the controls. That order matters: the rig's constructor puts the record back to its
 * defaults, and the checks right after entry expect the screen to show the progress already.
 * Console lines and sound history are measured from a mark taken just before the action, so output
 * from entering the screen is not counted.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <set>

#include "menus/level_select_picture.h"
#include "menus_support.h"

using menutest::MenuRig;
using tarnvik::dane;

namespace {

// The suffix "_w" on a letter names the filled picture of the same piece: pipe("c") is an open
// junction and pipe("c_w") a completed one.
std::string pipe(const std::string& letter) { return "zasoby/rura_1_" + letter + ".png"; }
std::string stars(int n) { return "zasoby/gwiazdki_" + std::to_string(n) + ".png"; }
std::string chapterScene(int c) { return "menu_wybierz_poziom_" + std::to_string(c); }

// Writes the shared record directly and saves nothing. Call it after the rig is built, or the
// constructor's defaults wipe it, and before the chapter is entered. Levels are numbered through
// all chapters, so junction 3 of chapter 8 is level 108.
void complete(int level, long long moves) {
    dane().poziom_[level] = 1;
    dane().ruchy_[level] = moves;
}

// Checks the table of pieces first, then the screen built from it, so a piece that is in the table
// but not drawn, or drawn twice, also fails.
TEST(LevelSelectPicture, SeventyFourPiecesWithPiece71OverPiece65) {
    std::set<int> numbers;
    int junctions = 0, heads = 0;
    for (auto& p : tarnvik::picturePieces()) {
        numbers.insert(p.number);
        junctions += p.junction != 0;
        heads += p.head != 0;
    }
    // A set drops repeats, so 74 different numbers with 0 as the lowest and 73 as the highest mean
    // that no number between them is left out. A repeated entry would not show here, but it would
    // in the count of drawn pictures below.
    EXPECT_EQ(74u, numbers.size());
    EXPECT_EQ(0, *numbers.begin());
    EXPECT_EQ(73, *numbers.rbegin());
    EXPECT_EQ(15, junctions);
    EXPECT_EQ(15, heads);

    MenuRig rig;
    dane().sklep_typ_rur = 3;  // the picture never follows the chosen skin
    rig.enter(chapterScene(1));
    auto& group = dynamic_cast<eng::Group&>(rig.obj("level_picture"));
    auto& p65 = rig.obj("piece_65");
    auto& p71 = rig.obj("piece_71");
    EXPECT_DOUBLE_EQ(p65.x, p71.x);
    EXPECT_DOUBLE_EQ(p65.y, p71.y);
    // Both pieces stand on the same spot, so their order in the group alone decides which one
    // covers the other.
    EXPECT_GT(group.indexOf(&p71), group.indexOf(&p65));
    int pieces = 0;
    eng::forEach(group, [&](eng::Object& o) {
        if (o.kind() != eng::Kind::Image) return;
        auto& img = static_cast<eng::Image&>(o);
        // rfind with position 0 matches at the start of the string only, which makes it a prefix
        // test: pictures that are not pipes, such as the stars, are passed over.
        if (img.file().rfind("zasoby/rura_", 0) != 0) return;
        ++pieces;
        EXPECT_EQ(0u, img.file().rfind("zasoby/rura_1_", 0)) << img.file();
        // Inside the lambda a failed ASSERT leaves only this call, not the test. It keeps the next
        // line from reading through a null effect, and the walk goes on to the next object.
        ASSERT_TRUE(img.effect());
        EXPECT_DOUBLE_EQ(0, img.effect()->exposure);
    });
    EXPECT_EQ(74, pieces);
    // Junction 1 sits at column -2 of row 0; its head one row above, its stars 15 above the head.
    double cx = 320, cy = 180;
    // Columns and rows are 80 units apart and counted from the centre: column -2 gives 320 - 160 =
    // 160, and the head stands at 180 - 120 = 60, 80 units above its junction at 140.
    EXPECT_DOUBLE_EQ(cx - 160, rig.obj("junction_1").x);
    EXPECT_DOUBLE_EQ(cy - 40, rig.obj("junction_1").y);
    EXPECT_DOUBLE_EQ(cy - 120, rig.obj("junction_head_1").y);
    EXPECT_DOUBLE_EQ(cy - 135, rig.obj("stars_1").y);
    EXPECT_DOUBLE_EQ(7, rig.obj("junction_7").fields.at("id"));
}

// The columns, on each of `rows`, of a junction picture (80 x 80 units, drawn 1:1 in its base
// file) that show the number plate's face: the run around the centre of the face's own colour.
std::vector<std::pair<int, int>> plateFaces(const std::string& letter, const std::vector<int>& rows) {
    std::string path = std::string(TARNVIK_RES_DIR) + "/" + pipe(letter);
    SDL_Surface* raw = IMG_Load(path.c_str());
    // A picture that cannot be loaded gives empty spans of width 0, which the caller's check for a
    // width above 0 turns into a failure.
    if (!raw) return std::vector<std::pair<int, int>>(rows.size(), {0, 0});
    // Converting to one 32-bit format lets a pixel be read as a single uint32_t, whatever layout
    // the file was stored in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    std::vector<std::pair<int, int>> spans;
    for (int row : rows) {
        // The pitch is the length of a row in bytes and may include padding, so the row is found
        // with a byte pointer and only then is the column counted in pixels.
        auto px = [&](int x) { return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + row * s->pitch)[x]; };
        const uint32_t face = px(s->w / 2);
        auto same = [&](int x) {
            // Compares the three colour channels one by one and leaves out alpha, which ARGB8888
            // keeps in the top eight bits. A difference of up to 6 in a channel still counts as
            // the same colour, so slight shading does not end the run.
            for (int shift : {0, 8, 16})
                if (std::abs(int((px(x) >> shift) & 0xff) - int((face >> shift) & 0xff)) > 6) return false;
            return true;
        };
        // Both ends start at the middle column and move outwards until the colour changes or the
        // picture ends, so a patch of the same colour beyond the plate's edge is not joined to the
        // face.
        int a = s->w / 2, b = s->w / 2;
        while (a > 0 && same(a - 1)) --a;
        while (b + 1 < s->w && same(b + 1)) ++b;
        // The right end is one past the last matching column, so right - left is the width: a run
        // from column 28 to column 51 is stored as {28, 52}, 24 wide.
        spans.push_back({a, b + 1});
    }
    SDL_FreeSurface(s);
    return spans;
}

// Every label of every chapter, as the screens size it, lies within the plate of its junction
// (centred on it), open or completed, over the rows its digits cover.
TEST(LevelSelectPicture, EveryLevelNumberFitsOnItsJunctionPlate) {
    struct Face {
        std::string letter;
        int row, left, right;
    };
    std::vector<Face> faces;
    const std::vector<int> rows = {30, 40, 50};
    for (const char* letter : {"c", "c_w"}) {
        const auto spans = plateFaces(letter, rows);
        for (size_t i = 0; i < rows.size(); ++i) {
            auto [left, right] = spans[i];
            // Stops the test at once, because with an empty span the comparisons below would say
            // nothing useful about the labels.
            ASSERT_GT(right - left, 0) << letter;
            faces.push_back({letter, rows[i], left, right});
        }
    }
    for (int c = 1; c <= 8; ++c) {
        MenuRig rig;
        rig.enter(chapterScene(c));
        for (int k = 1; k <= 15; ++k) {
            auto& label = rig.text("label_" + std::to_string(k));
            ASSERT_EQ(std::to_string(15 * (c - 1) + k), label.text());
            for (const auto& f : faces) {
                SCOPED_TRACE(testing::Message() << label.text() << " on " << f.letter << ", row " << f.row);
                // The label is centred at 40 on the 80-unit picture, so it reaches half its width
                // to each side. A label 20 wide covers 30 to 50, and the face must then start at
                // 30 or before and end at 50 or after.
                EXPECT_LE(f.left, 40 - label.width() / 2);
                EXPECT_GE(f.right, 40 + label.width() / 2);
            }
        }
    }
}

// With nothing completed, junction 1 alone is open. The others show the closed picture, have no
// listener, and keep their two labels in place but invisible at alpha 0.
TEST(LevelSelect, FreshRecordOpensOnlyJunctionOne) {
    MenuRig rig;
    rig.enter(chapterScene(1));
    EXPECT_EQ(pipe("c"), rig.file("junction_1"));
    EXPECT_EQ(1, rig.obj("label_1").alpha);
    EXPECT_EQ(0.5, rig.obj("label_pale_1").alpha);
    EXPECT_EQ("1", rig.text("label_1").text());
    for (int k = 2; k <= 15; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(pipe("x"), rig.file("junction_" + std::to_string(k)));
        EXPECT_FALSE(rig.obj("junction_" + std::to_string(k)).hasTapListeners());
        EXPECT_EQ(0, rig.obj("label_" + std::to_string(k)).alpha);
        EXPECT_EQ(0, rig.obj("label_pale_" + std::to_string(k)).alpha);
    }
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(stars(0), rig.file("stars_" + std::to_string(k)));
    // These three pieces and piece 20 are filled although no level is completed. The pieces in the
    // next list belong to later progress and must still be empty.
    for (int p : {73, 22, 21}) EXPECT_EQ(pipe("i_w"), rig.file("piece_" + std::to_string(p)));
    EXPECT_EQ(pipe("e_w"), rig.file("piece_20"));
    for (int p : {6, 8, 9, 10, 12, 59, 60, 61, 63, 70, 71}) EXPECT_EQ(std::string::npos, rig.file("piece_" + std::to_string(p)).find("_w"));
    EXPECT_DOUBLE_EQ(-2, rig.exposure("arrow_next"));
    EXPECT_FALSE(rig.has("arrow_prev"));
    EXPECT_FALSE(rig.has("arrow_prev_glow"));
    EXPECT_DOUBLE_EQ(2, rig.exposure("arrow_next_glow"));
    EXPECT_DOUBLE_EQ(0.1, rig.obj("arrow_next_glow").alpha);

    // Locked junctions and the dark arrow are deaf.
    size_t lines = rig.lines(), hist = rig.historySize();
    rig.tap("junction_2");
    rig.tap("arrow_next");
    // Waits well past the time a change of screen takes to begin, so a late answer to either tap
    // would be caught too.
    rig.h().stepMs(1200);
    EXPECT_EQ(chapterScene(1), rig.h().scene());
    EXPECT_EQ(0, rig.count("2", lines));
    EXPECT_EQ(hist, rig.historySize());
    // Junction 1 opens the tutorial.
    rig.tap("label_1");  // through its number label
    EXPECT_EQ(1, rig.count("1", lines));
    // Level 1 is the exception in the numbering: its junction leads to gra_0, while junction 3,
    // for example, leads to gra_3.
    EXPECT_TRUE(rig.settle("gra_0"));
}

TEST(LevelSelect, ProgressFillsLinksOpensTheNextJunctionAndEmbosses) {
    MenuRig rig;
    complete(1, 8);
    complete(2, 16);
    complete(3, 14);
    rig.enter(chapterScene(1));
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        std::string j = std::to_string(k);
        EXPECT_EQ(pipe("c_w"), rig.file("junction_" + j));
        auto& dark = rig.obj("label_" + j);
        auto& pale = rig.obj("label_pale_" + j);
        // The pale copy is offset by one unit to give the number relief. On a completed junction
        // it lies up and to the left, on an open one below, as the check on label 4 shows.
        EXPECT_DOUBLE_EQ(dark.x - 1, pale.x);
        EXPECT_DOUBLE_EQ(dark.y - 1, pale.y);
        EXPECT_EQ(1, dark.alpha);
        EXPECT_EQ(0.5, pale.alpha);
    }
    EXPECT_EQ(pipe("i_w"), rig.file("piece_6"));
    EXPECT_EQ(pipe("i_w"), rig.file("piece_8"));
    EXPECT_EQ(pipe("e_w"), rig.file("piece_9"));
    EXPECT_EQ(pipe("g_w"), rig.file("piece_10"));
    EXPECT_EQ(pipe("e_w"), rig.file("piece_12"));
    // The piece with letter "a" stays empty beside filled neighbours. It does so even when the
    // whole chapter is completed.
    EXPECT_EQ(pipe("a"), rig.file("piece_11"));
    EXPECT_EQ(pipe("i"), rig.file("piece_16"));
    EXPECT_EQ(pipe("c"), rig.file("junction_4"));
    EXPECT_EQ(1, rig.obj("label_4").alpha);
    EXPECT_DOUBLE_EQ(rig.obj("label_4").y + 1, rig.obj("label_pale_4").y);
    EXPECT_EQ(pipe("x"), rig.file("junction_5"));
    EXPECT_EQ(stars(3), rig.file("stars_1"));
    EXPECT_EQ(stars(3), rig.file("stars_2"));
    // 14 moves are one too many for three stars on level 3, where 13 is the most allowed.
    EXPECT_EQ(stars(2), rig.file("stars_3"));
    EXPECT_EQ(stars(0), rig.file("stars_4"));
    // A completed junction keeps its listener and replays; junction 1 still opens the tutorial.
    rig.tap("junction_3");
    EXPECT_TRUE(rig.settle("gra_3"));
}

// Star choice against the screens' own bounds, with the boundaries, on chapters 1, 4, 7 and 8.
TEST(LevelSelect, StarsFromTheScreensOwnBounds) {
    struct Case {
        int chapter, junction;
        long long moves;
        int stars;
    } cases[] = {
        {1, 1, 8, 3},   {1, 1, 9, 2},   {1, 1, 10, 1},  {1, 1, 11, 1},  {1, 1, 0, 3},
        {1, 11, 26, 3}, {1, 11, 27, 2}, {1, 11, 33, 1}, {1, 11, 40, 1}, {1, 3, 13, 3},
        {1, 3, 14, 2},  {1, 15, 28, 3}, {1, 15, 34, 2}, {1, 15, 35, 1}, {4, 1, 36, 3},
        {4, 1, 37, 2},  {4, 1, 44, 2},  {4, 1, 45, 1},  {4, 11, 25, 3}, {4, 11, 26, 2},
        {4, 11, 32, 1}, {4, 15, 45, 3}, {4, 15, 56, 2}, {4, 15, 57, 1}, {4, 2, 0, 3},
        // Levels 101 and 116 share the pair 93 / 74.
        {7, 11, 74, 3}, {7, 11, 75, 2}, {8, 11, 74, 3}, {8, 11, 92, 2}, {8, 11, 93, 1},
    };
    MenuRig rig;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " junction " << c.junction << " moves " << c.moves);
        // One rig serves all the cases, so the level completed by the case before must be cleared
        // or it would still count in this one.
        tarnvik::setSaveDefaults();
        complete(15 * (c.chapter - 1) + c.junction, c.moves);
        rig.enter(chapterScene(c.chapter));
        std::string k = std::to_string(c.junction);
        EXPECT_EQ(stars(c.stars), rig.file("stars_" + k));
        EXPECT_EQ(pipe("c_w"), rig.file("junction_" + k));
        // Leaves the chapter, because cases that follow each other often use the same one and the
        // next must enter it anew to show its own moves.
        rig.enter("gra_0");
    }
}

// A completed level whose predecessor is not completed shows its filled picture and its stars, but
// has no visible number and takes no tap. The junction after it is open all the same, since that
// depends only on the level just before it.
TEST(LevelSelect, GapLeavesTheJunctionUnlabelledAndDeaf) {
    MenuRig rig;
    complete(3, 20);  // levels 1 and 2 not completed
    rig.enter(chapterScene(1));
    EXPECT_EQ(pipe("x"), rig.file("junction_2"));
    EXPECT_EQ(pipe("i"), rig.file("piece_8"));
    EXPECT_EQ(pipe("c_w"), rig.file("junction_3"));
    EXPECT_EQ(stars(1), rig.file("stars_3"));
    EXPECT_EQ(0, rig.obj("label_3").alpha);
    EXPECT_FALSE(rig.obj("junction_3").hasTapListeners());
    EXPECT_EQ(pipe("e_w"), rig.file("piece_9"));
    EXPECT_EQ(pipe("c"), rig.file("junction_4"));
    EXPECT_EQ(1, rig.obj("label_4").alpha);
    rig.tap("junction_3");
    rig.h().stepMs(700);
    EXPECT_EQ(chapterScene(1), rig.h().scene());
    rig.tap("junction_4");
    EXPECT_TRUE(rig.settle("gra_4"));
}

TEST(LevelSelect, WholeChapterFillsTheOutletAndLightsTheArrow) {
    MenuRig rig;
    for (int n = 1; n <= 15; ++n) complete(n, 5);
    rig.enter(chapterScene(1));
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(pipe("c_w"), rig.file("junction_" + std::to_string(k)));
    EXPECT_EQ(pipe("e_w"), rig.file("piece_59"));
    EXPECT_EQ(pipe("d_w"), rig.file("piece_60"));
    EXPECT_EQ(pipe("g_w"), rig.file("piece_61"));
    for (int p = 63; p <= 70; ++p) EXPECT_EQ(pipe("i_w"), rig.file("piece_" + std::to_string(p)));
    EXPECT_DOUBLE_EQ(270, rig.obj("piece_70").rotation);
    EXPECT_EQ(pipe("f_w"), rig.file("piece_71"));
    EXPECT_EQ(pipe("f"), rig.file("piece_72"));
    for (int p : {11, 25, 37, 52, 62}) EXPECT_EQ(pipe("a"), rig.file("piece_" + std::to_string(p)));
    EXPECT_DOUBLE_EQ(0, rig.exposure("arrow_next"));

    size_t hist = rig.historySize();
    rig.tap("arrow_next");
    // The tap changes the look at once, but the screen changes only later. The second tap falls in
    // that gap and must be ignored, which the single play counted below confirms.
    EXPECT_DOUBLE_EQ(-1.8, rig.exposure("arrow_next"));
    rig.tap("arrow_next");
    rig.h().stepMs(150);
    EXPECT_EQ(chapterScene(1), rig.h().scene());
    rig.h().stepMs(100);
    EXPECT_EQ(chapterScene(2), rig.h().scene());
    EXPECT_EQ(1, rig.plays("zasoby/dzwiek_przycisk_2.wav", 3, hist));
    EXPECT_TRUE(rig.settle(chapterScene(2), 700));
    EXPECT_FALSE(rig.saveExists());  // the screens only read the record
}

// Lit or dark forward arrow per chapter, and the event a lit one answers.
TEST(LevelSelect, ChapterArrows) {
    for (int c = 1; c <= 8; ++c) {
        for (bool lastDone : {false, true}) {
            SCOPED_TRACE(testing::Message() << "chapter " << c << (lastDone ? " completed" : " open"));
            MenuRig rig;
            // Completing the chapter's last level is enough to light the arrow, even with the
            // other fourteen open: for chapter 2 that is level 30.
            if (lastDone) complete(15 * c, 10);
            rig.enter(chapterScene(c));
            // Chapter 8 has no chapter after it, so its arrow has a fixed dark look of its own,
            // whether or not level 120 is completed.
            double expected = c == 8 ? -1.8 : lastDone ? 0 : -2;
            EXPECT_DOUBLE_EQ(expected, rig.exposure("arrow_next"));
            EXPECT_EQ(c > 1, rig.has("arrow_prev"));
            if (c > 1) {
                EXPECT_DOUBLE_EQ(0, rig.exposure("arrow_prev"));
                // The negative scale mirrors the arrow, so that it points back.
                EXPECT_DOUBLE_EQ(-0.8, rig.obj("arrow_prev").xScale);
            }
            EXPECT_EQ("CHAPTER " + std::to_string(c), rig.text("title").text());
            EXPECT_EQ(std::to_string(15 * (c - 1) + 1), rig.text("label_1").text());

            // A press on the arrow that slides away before lifting.
            rig.touch(eng::TouchPhase::Began, "arrow_next");
            rig.h().touch(eng::TouchPhase::Moved, 320, 200);
            rig.h().touch(eng::TouchPhase::Ended, 320, 200);
            rig.h().stepMs(300);
            // On chapters 4 to 7 a lit arrow answers as soon as the finger goes down, so sliding
            // away does not cancel it. On chapters 1 to 3 it needs a full tap, and the slide
            // leaves the screen where it was.
            bool turnsOnTouch = lastDone && c >= 4 && c <= 7;
            EXPECT_EQ(turnsOnTouch ? chapterScene(c + 1) : chapterScene(c), rig.h().scene());
            if (turnsOnTouch) continue;
            rig.tap("arrow_next");
            rig.h().stepMs(300);
            bool turnsOnTap = lastDone && c <= 3;
            EXPECT_EQ(turnsOnTap ? chapterScene(c + 1) : chapterScene(c), rig.h().scene());
            // The back arrow can be tried only if the screen is still shown and has one. Chapter 2
            // completed has already turned to chapter 3 here, and chapter 1 has no back arrow.
            if (turnsOnTap || c == 1) continue;
            rig.tap("arrow_prev");
            rig.h().stepMs(300);
            EXPECT_EQ(chapterScene(c - 1), rig.h().scene());
        }
    }
}

// The first tap begins the screen's change: the second, its look still running, finds the screen
// closed and neither sounds, nor prints, nor restarts the look.
TEST(LevelSelect, DoubleTapOnAJunctionStartsOneSceneChange) {
    MenuRig rig;
    rig.enter(chapterScene(1));
    size_t hist = rig.historySize(), lines = rig.lines();
    rig.tap("junction_1");
    EXPECT_DOUBLE_EQ(-2, rig.exposure("junction_1"));
    EXPECT_DOUBLE_EQ(-2, rig.exposure("junction_head_1"));
    rig.h().stepMs(100);
    const double midway = rig.exposure("junction_1");
    EXPECT_GT(midway, -2);
    rig.tap("junction_1");
    // A look started again would be back at -2, below the value read midway, so a higher value
    // shows that the second tap did not touch it.
    EXPECT_GT(rig.exposure("junction_1"), midway) << "the look runs on from where it was";
    EXPECT_TRUE(rig.settle("gra_0"));
    rig.h().stepMs(500);
    EXPECT_EQ(1, rig.plays("zasoby/dzwiek_przycisk_rura_dotyk.wav", 3, hist));
    EXPECT_EQ(1, rig.count("1", lines));
    EXPECT_EQ(1, rig.entries("gra_0"));
    EXPECT_EQ("gra_0", rig.h().scene());
}

TEST(LevelSelect, JunctionPrintsItsNumberNotTheLevel) {
    MenuRig rig;
    // Levels 106 and 107 are junctions 1 and 2 of chapter 8, and completing them opens junction 3.
    // That junction is level 15 * 7 + 3 = 108, yet the line printed is "3".
    complete(106, 50);
    complete(107, 50);
    rig.enter(chapterScene(8));
    size_t lines = rig.lines();
    rig.tap("junction_3");
    EXPECT_EQ(1, rig.count("3", lines));
    EXPECT_EQ(0, rig.count("108", lines));
    EXPECT_TRUE(rig.settle("gra_108"));
    EXPECT_EQ(1, rig.entries("gra_108"));
}

TEST(LevelSelect, ScrollConsoleLinesAndChapterPrintouts) {
    {
        // The inner block ends this rig before the next one is built, so its scenes and console do
        // not reach into the later checks.
        MenuRig rig;
        dane().poziom_[16] = 1;
        size_t lines = rig.lines();
        rig.enter(chapterScene(2));
        auto printed = rig.linesSince(lines);
        EXPECT_EQ((std::vector<std::string>{"logging", "1", "logging"}), printed);
    }
    for (int c : {3, 4}) {
        MenuRig rig;
        size_t lines = rig.lines();
        rig.enter(chapterScene(c));
        // H = 360: 4.5 rounds up to 5, so six pieces.
        EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4", "5"}), rig.linesSince(lines));
    }
    MenuRig rig;
    rig.enter(chapterScene(1));
    size_t lines = rig.lines();
    // Pulling down by 40 units at the top cannot scroll any further, so the limit is reported, and
    // only once for the whole drag.
    rig.h().drag(300, 300, 300, 340, 200);  // down at the top: the top limit
    auto printed = rig.linesSince(lines);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ("Scroll view was touched", printed.front());
    EXPECT_EQ("Scroll view was released", printed.back());
    EXPECT_EQ(1, rig.count("Reached top limit", lines));
    EXPECT_GT(rig.count("Scroll view was moved", lines), 0);
    lines = rig.lines();
    // Each drag moves up by 290 units, and three are enough to reach the end. The limit is still
    // reported only once, although the dragging goes on.
    for (int i = 0; i < 3; ++i) rig.h().drag(300, 350, 300, 60, 200);
    EXPECT_EQ(1, rig.count("Reached bottom limit", lines));
    // Scrolled to the end the bottom pipe is in view.
    EXPECT_LE(rig.obj("piece_65").contentBounds().bottom(), 360);
}

}  // namespace
