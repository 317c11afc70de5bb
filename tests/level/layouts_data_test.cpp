// Every layout file in levels/: its shape, the fewest moves that solve it, and that its solved
// boards (the one of fewest moves, and that one with any tile at another of its accepted values)
// are one closed network whose openings meet a neighbour or the end of a run, but for the known
// faults.
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "level/network.h"
#include "level_fixture.h"

namespace tarnvik::test {
namespace {

namespace fs = std::filesystem;

// The fewest moves each level is stated to need; every layout file must have its figure here.
const std::map<int, int> kFewestMoves = {
    // tutorial and levels 1–8
    {0, 5}, {1, 8}, {2, 16}, {3, 13}, {4, 11}, {5, 16}, {6, 24}, {7, 23}, {8, 20},
    // levels 9–18
    {9, 19}, {10, 25}, {11, 26}, {12, 23}, {13, 18}, {14, 18}, {15, 28}, {16, 15}, {17, 21}, {18, 31},
    // levels 19–28
    {19, 16}, {20, 31}, {21, 25}, {22, 41}, {23, 28}, {24, 37}, {25, 27}, {26, 25}, {27, 37}, {28, 32},
    // levels 29–38
    {29, 26}, {30, 22}, {31, 29}, {32, 25}, {33, 27}, {34, 28}, {35, 29}, {36, 31}, {37, 30}, {38, 40},
    // levels 39–48
    {39, 39}, {40, 35}, {41, 29}, {42, 39}, {43, 25}, {44, 37}, {45, 29}, {46, 36}, {47, 24}, {48, 33},
    // levels 49–57
    {49, 32}, {50, 34}, {51, 34}, {52, 39}, {53, 30}, {54, 34}, {55, 33}, {56, 25}, {57, 26},
    // levels 58–66
    {58, 33}, {59, 35}, {60, 45}, {61, 50}, {62, 61}, {63, 47}, {64, 36}, {65, 40}, {66, 44},
    // levels 67–75
    {67, 53}, {68, 43}, {69, 38}, {70, 40}, {71, 55}, {72, 42}, {73, 38}, {74, 48}, {75, 71},
    // levels 76–83
    {76, 48}, {77, 33}, {78, 33}, {79, 53}, {80, 55}, {81, 52}, {82, 57}, {83, 56},
    // levels 84–90
    {84, 57}, {85, 48}, {86, 58}, {87, 69}, {88, 74}, {89, 63}, {90, 61},
    // levels 91–98
    {91, 54}, {92, 73}, {93, 72}, {94, 56}, {95, 40}, {96, 53}, {97, 68}, {98, 66},
    // levels 99–105
    {99, 54}, {100, 86}, {101, 74}, {102, 88}, {103, 87}, {104, 85}, {105, 66},
    // levels 106–113
    {106, 52}, {107, 59}, {108, 58}, {109, 54}, {110, 76}, {111, 81}, {112, 48}, {113, 78},
    // levels 114–120
    {114, 58}, {115, 60}, {116, 70}, {117, 74}, {118, 58}, {119, 77}, {120, 70},
};

// The tiles stated to lie at an accepted rotation when the level starts, where a level states them.
const std::map<int, std::set<int>> kRightAtStart = {
    // levels 9–18
    {9, {4, 6, 8}},
    {10, {}},
    {11, {6, 8}},
    {12, {0, 11}},
    {13, {4, 5, 6, 7, 9, 10}},
    {14, {2, 3, 5, 7, 10, 14}},
    {15, {0, 1}},
    {16, {6, 7, 8, 9, 10, 13, 14}},
    {17, {2, 8, 15}},
    {18, {8, 11, 13}},
    // levels 19–28
    {19, {0, 4, 11, 13, 14}},
    {20, {2, 4, 9, 18, 21}},
    {21, {0, 5, 8, 9, 13, 14, 18, 22}},
    {22, {7, 14, 22}},
    {23, {2, 5, 6, 7, 14, 16, 17, 19, 20, 21}},
    {24, {2, 5, 6, 7, 14, 17, 21}},
    {25, {2, 4, 6, 7, 9, 12, 13, 17, 21, 24}},
    {26, {2, 4, 6, 7, 8, 9, 13, 16, 17, 18, 19, 21, 24}},
    {27, {5, 6, 7, 13, 15, 17, 23}},
    {28, {0, 3, 8, 13, 14, 15, 22}},
    // levels 29–38
    {29, {0, 1, 7, 10, 11, 14, 17, 19, 22}},
    {30, {0, 2, 4, 8, 10, 11, 13, 15, 16, 17, 19}},
    {31, {0, 7, 11, 12, 13, 15, 19, 22, 24}},
    {32, {0, 8, 13, 15, 18, 19, 22, 23}},
    {33, {0, 6, 9, 10, 13, 14, 18, 22}},
    {34, {0, 1, 6, 9, 10, 12, 15, 16, 17, 19}},
    {35, {0, 2, 6, 7, 8, 15, 16, 17, 18, 19, 23}},
    {36, {6, 9, 10, 13, 14, 19, 22, 23}},
    {37, {6, 9, 12, 15, 17, 19}},
    {38, {4, 6}},
    // levels 39–48
    {39, {13, 17, 18, 19, 23}},
    {40, {0, 6, 7, 9, 11, 16, 19, 22, 23}},
    {41, {6, 9, 12, 18, 19, 22, 23}},
    {42, {0, 8, 9, 15, 18, 19, 22, 23}},
    {43, {4, 9, 10, 11, 12, 15, 18, 19, 22, 23}},
    {44, {0, 9, 10, 12, 15, 16, 17, 19}},
    {45, {0, 8, 9, 12, 16, 18, 19}},
    {46, {0, 6, 8, 13, 17}},
    {47, {0, 6, 8, 10, 14, 15, 16, 18, 23}},
    {48, {5, 9, 11, 14, 15, 18, 23}},
    // levels 49–57
    {49, {9, 10, 15, 16, 17, 19, 23}},
    {50, {0, 6, 9, 10, 15}},
    {51, {0, 6, 9, 12, 15, 19, 22}},
    {52, {14, 16, 17, 22}},
    {53, {0, 6, 7, 11, 22, 23}},
    {54, {0, 6, 9, 17, 18, 23, 24}},
    {55, {1, 10, 11, 18, 21, 22, 24}},
    {56, {0, 4, 8, 9, 10, 11, 18, 19, 21}},
    {57, {0, 3, 7, 10, 14, 19, 22}},
    // levels 58–66
    {58, {0, 9, 11, 13, 16}},
    {59, {0, 7, 9, 11, 17, 22, 24}},
    {60, {5, 6, 7, 8, 19}},
    {61, {4, 7, 11, 13, 15, 17, 23, 24, 25, 28}},
    {62, {4, 8, 13, 15, 17, 19, 23, 27}},
    {63, {8, 19, 20, 21, 26, 27, 28}},
    {64, {3, 7, 8, 9, 10, 13, 14, 16, 17, 22, 25, 28}},
    {65, {2, 4, 5, 9, 10, 13, 16, 17, 21, 22}},
    {66, {2, 7, 10, 14, 15, 17, 20, 21, 24, 28, 33}},
    // levels 67–75
    {67, {2, 8, 12, 19, 27, 29, 32}},
    {68, {2, 8, 12, 14, 15, 16, 23, 24}},
    {69, {3, 8, 11, 14, 15, 18, 20, 27, 28, 29, 30, 31, 32, 33}},
    {70, {2, 4, 6, 12, 14, 16, 17, 19, 21, 27, 32, 33}},
    {71, {4, 10, 12, 13, 14, 22, 28, 33}},
    {72, {1, 4, 9, 11, 12, 14, 25, 26, 27, 33}},
    {73, {2, 4, 7, 9, 14, 16, 17, 18, 19, 26, 27, 28, 33, 35}},
    {74, {0, 8, 9, 14, 18, 19, 20, 23, 25, 28, 29, 32, 33}},
    {75, {14, 15}},
    // levels 76–83
    {76, {8, 14, 15, 17, 20, 27, 35}},
    {77, {6, 7, 8, 9, 10, 12, 13, 16, 17, 19, 21, 22, 30}},
    {78, {3, 6, 7, 9, 12, 13, 14, 15, 16, 17, 21, 22, 26, 30}},
    {79, {12, 13, 17, 19, 21, 26, 29}},
    {80, {5, 6, 7, 9, 13, 14, 15, 16, 18, 19, 21, 23, 26, 29}},
    {81, {9, 10, 12, 13, 15, 21, 23, 25, 31, 32, 33, 37}},
    {82, {5, 10, 11, 12, 13, 15, 21, 23, 24, 32, 33, 35}},
    {83, {5, 9, 19, 27, 33, 35, 37, 38}},
    // levels 84–90
    {84, {0, 5, 9, 19, 33, 35, 37}},
    {85, {3, 5, 6, 7, 8, 11, 14, 16, 18, 23, 26, 30, 31, 34, 35, 38, 41}},
    {86, {1, 6, 7, 22, 24, 29, 30, 31, 38, 39, 40, 41, 42, 45, 48}},
    {87, {6, 7, 8, 11, 17, 18, 19, 23, 27, 28, 29, 35, 40, 42, 44, 48}},
    {88, {12, 17, 18, 21, 24, 26, 27, 29, 32, 42}},
    {89, {4, 5, 7, 11, 12, 17, 28, 31, 40, 48}},
    {90, {4, 9, 12, 15, 16, 19, 23, 26, 29, 34, 38, 42}},
    // levels 91–98
    {91, {0, 3, 5, 6, 13, 15, 17, 18, 20, 21, 22, 27, 28, 29, 30, 33, 34, 39, 43, 47}},
    {92, {0, 9, 16, 24, 25, 36, 38, 44}},
    {93, {3, 12, 17, 19, 20, 38, 40}},
    {94, {1, 3, 6, 8, 12, 19, 23, 26, 29, 31, 32, 33, 35, 41, 44}},
    {95, {1, 2, 8, 10, 12, 13, 14, 20, 21, 24, 25, 29, 30, 35, 36, 38, 41, 43, 45, 46, 47}},
    {96, {1, 2, 6, 8, 12, 16, 19, 20, 22, 24, 25, 26, 28, 29, 32, 33, 36, 37, 41, 43, 46, 47}},
    {97, {6, 8, 10, 12, 25, 27, 29, 31, 32, 33}},
    {98, {9, 17, 19, 23, 27, 36, 45}},
    // levels 99–105
    {99, {3, 6, 7, 9, 11, 15, 19, 20, 21, 23, 26, 32, 36, 37, 45}},
    {100, {7, 9, 10, 14, 19, 22, 24, 29, 31, 33, 40, 49, 51}},
    {101, {18, 28, 31, 33, 35, 36, 40, 43, 44, 48, 49, 54}},
    {102, {29, 30, 33, 34, 52, 53, 54}},
    {103, {17, 18, 24, 29, 33, 35, 42, 43, 46, 50, 55}},
    {104, {5, 7, 16, 17, 26, 34, 35, 38, 44, 46, 61, 63}},
    {105, {7, 10, 12, 13, 14, 16, 17, 19, 21, 25, 28, 34, 37, 38, 39, 40, 42, 43, 44, 50, 52, 53, 54}},
    // levels 106–113
    {106, {1, 2, 3, 6, 7, 12, 15, 24, 25, 27, 28, 30, 32, 33, 34, 35, 36, 37, 38, 42, 47, 54, 57, 59, 62}},
    {107, {1, 4, 5, 6, 9, 10, 11, 14, 16, 17, 20, 21, 22, 26, 29, 31, 34, 35, 43, 48, 49, 53, 54, 55, 56, 57, 59}},
    {108, {3, 7, 8, 9, 16, 19, 20, 21, 23, 27, 28, 29, 33, 34, 35, 36, 37, 40, 44, 48, 49, 52, 54, 58, 59, 60, 61, 62, 63}},
    {110, {0, 2, 16, 17, 18, 19, 20, 21, 23, 24, 26, 29, 30, 32, 33, 35, 37, 40, 51, 54, 56, 58}},
    {111, {1, 5, 11, 16, 19, 22, 23, 24, 28, 33, 35, 39, 46, 47, 51, 55, 59, 61}},
    {112, {2, 7, 9, 10, 12, 14, 18, 20, 22, 24, 25, 26, 30, 32, 33, 37, 42, 44, 46, 50, 51, 52, 53, 55, 58, 60, 61}},
    {113, {6, 9, 11, 12, 17, 19, 21, 24, 27, 35, 42, 45, 46, 51, 53, 55, 57}},
    // levels 114–120
    {115, {2, 4, 7, 9, 16, 19, 21, 22, 23, 24, 26, 29, 35, 39, 40, 41, 45, 47, 50, 52, 54, 63}},
    {116, {4, 5, 9, 11, 13, 15, 16, 17, 18, 19, 22, 25, 26, 29, 33, 34, 37, 41, 43, 44, 46, 48, 52, 54, 57, 62, 63}},
    {117, {5, 11, 14, 16, 19, 21, 32, 33, 34, 35, 37, 38, 43, 48, 50, 51, 55, 60}},
    {119, {0, 2, 5, 6, 8, 14, 15, 18, 20, 22, 25, 30, 31, 37, 42, 43, 46, 47, 50, 52, 56, 63}},
};

// Openings that are known not to meet anything on one of a level's solved boards, by level, tile
// and side ("top", "right", ...): layout faults that the levels keep as given, since the win
// compares rotations only.
const std::set<std::tuple<int, int, std::string>> kOpenEnds = {
    // levels 9–18
    // levels 19–28
    // levels 29–38
    // 29: the bottom-row T-piece is right with its middle opening down, off the board, where the
    // elbow above it points at its closed top.
    {29, 22, "bottom"}, {29, 17, "bottom"},
    // 34: the elbow of row 0, col 1 is right too with an opening up, off the board, where the
    // cross below it points at its closed bottom.
    {34, 1, "top"}, {34, 6, "top"},
    // 35: the fed T-piece is right with its middle opening up, off the board, where the elbow
    // below it points at its closed bottom.
    {35, 0, "top"}, {35, 5, "top"},
    // 36: the top-row T-piece is right too with its middle opening up, off the board, where the
    // elbow below it points at its closed bottom.
    {36, 1, "top"}, {36, 6, "top"},
    // levels 39–48
    // 43: the top-row T-piece is right too with its middle opening up, off the board, where the
    // T-piece below it points at its closed bottom.
    {43, 2, "top"}, {43, 7, "top"},
    // levels 49–57
    // levels 58–66
    // levels 67–75
    // levels 76–83
    // 77: the elbow of row 1, col 4 is right at 270, where it opens up and right at the straights
    // beside it, whose sides are closed, and turns its closed sides to the tiles that open at it.
    {77, 10, "top"}, {77, 10, "right"}, {77, 9, "right"}, {77, 16, "top"},
    // 78: the elbow of row 5, col 4 is right at 0, where it opens right at the upright straight
    // beside it and down off the board, and turns its closed sides to the tiles that open at it.
    {78, 34, "right"}, {78, 34, "bottom"}, {78, 33, "right"}, {78, 28, "bottom"},
    // levels 84–90
    // 88: the top-row T-piece is right too with its middle opening up, off the board, where the
    // cap below it points at its closed bottom.
    {88, 1, "top"}, {88, 8, "top"},
    // levels 91–98
    // levels 99–105
    // levels 106–113
    // 108: the straight in the bottom row's first tile lies along the row once right, its left end
    // facing the board's left edge, where no pipe is drawn (the feed enters the top row).
    {108, 56, "left"},
    // levels 114–120
    // 114 to 117: the solved board opens off its left edge (and 115 and 116 off its right edge
    // too) in rows that no run is drawn at.
    {114, 48, "left"},
    {115, 32, "left"}, {115, 55, "right"},
    {116, 16, "left"}, {116, 39, "right"},
    {117, 56, "left"},
};
// Run ends that meet a closed side of the tile they touch, by level, tile and side of the tile.
const std::set<std::tuple<int, int, std::string>> kDeadRunEnds = {
    // levels 9–18
    // levels 19–28
    // levels 29–38
    // levels 39–48
    // levels 49–57
    // levels 58–66
    // levels 67–75
    // levels 76–83
    // levels 84–90
    // levels 91–98
    // levels 99–105
    // levels 106–113
    // levels 114–120
    // 114 to 117: the feed drawn at row 0 meets the closed left side of the solved elbow there;
    // in 115 and 116 the outlet drawn at row 7 starts at a closed right side as well.
    {114, 0, "left"},
    {115, 0, "left"}, {115, 63, "right"},
    {116, 0, "left"}, {116, 63, "right"},
    {117, 0, "left"},
};
// Levels with a solved board that is knowingly more than one network: the most that one makes.
const std::map<int, int> kSeparateNetworks = {
    // levels 9–18
    // levels 19–28
    // levels 29–38
    // 34: with the elbow of row 0, col 1 turned up, the feed and the two tiles it reaches apart.
    {34, 2},
    // levels 39–48
    // levels 49–57
    // levels 58–66
    // levels 67–75
    // levels 76–83
    // 77 and 78: the faulted elbow stands alone between the pipe from the feed and the pipe to
    // the outlet.
    {77, 3}, {78, 3},
    // levels 84–90
    // 88: with the top-row T-piece turned up, the cap below it stands alone.
    {88, 2},
    // levels 91–98
    // levels 99–105
    // levels 106–113
    // 111: the tiles joined to the feed (34) and those joined to the outlet (30) never meet.
    {111, 2},
    // levels 114–120
};
// Accepted values outside 0, 90, 180 and 270 (a 720 never matches), by level and tile.
const std::set<std::pair<int, int>> kUnreachableValues = {
    // levels 9–18
    // levels 19–28
    // levels 29–38
    // levels 39–48
    // levels 49–57
    // levels 58–66
    // 65: tile 23, a straight, lists 720 among its values; it is right at 90 and 270 all the same.
    {65, 23},
    // levels 67–75
    // levels 76–83
    // levels 84–90
    // levels 91–98
    // 93: the straight at row 4, column 6 stores 90, 90, 720, 270.
    {93, 34},
    // levels 99–105
    // levels 106–113
    // levels 114–120
};

enum Side { Top, Right, Bottom, Left };
const char* kSideNames[] = {"top", "right", "bottom", "left"};

// Openings at rotation 0 of every piece letter; network-only pictures have none that count.
std::set<int> openingsAt0(const std::string& piece) {
    static const std::map<std::string, std::set<int>> m = {
        {"i", {Left, Right}}, {"l", {Left, Right}}, {"m", {Left, Right}}, {"n", {Left, Right}},
        {"e", {Right, Bottom}}, {"r", {Bottom, Left}}, {"d", {Left, Top, Right}}, {"g", {Left, Top, Right}},
        {"h", {Top, Right, Bottom, Left}}, {"p", {Top, Right, Bottom, Left}}, {"a", {Bottom}}, {"o", {Top}},
    };
    auto it = m.find(piece);
    return it == m.end() ? std::set<int>{} : it->second;
}

std::set<int> openings(const std::string& piece, int rotation) {
    std::set<int> out;
    const int quarter = ((rotation / 90) % 4 + 4) % 4;
    for (int s : openingsAt0(piece)) out.insert((s + quarter) % 4);
    return out;
}

const int kDx[] = {0, 1, 0, -1}, kDy[] = {-1, 0, 1, 0};

struct Loaded {
    std::string file;
    LevelLayout layout;
};

std::vector<Loaded> allLayouts() {
    std::vector<Loaded> out;
    for (auto& e : fs::directory_iterator(fs::path(TARNVIK_SOURCE_DIR) / "levels")) {
        if (e.path().extension() != ".json") continue;
        auto r = loadLayoutFile(e.path(), "levels/" + e.path().filename().string());
        EXPECT_TRUE(r.layout) << r.error;
        if (r.layout) out.push_back({e.path().filename().string(), *r.layout});
    }
    return out;
}

// A tile side that a run piece opens towards from just outside the board: (col, row, side of the
// tile), with the index of the run (0 feed, 1 outlet, 2 on: the extra runs).
struct RunEnd {
    int col, row, side;
    auto key() const { return std::tuple{col, row, side}; }
};

std::vector<std::pair<RunEnd, int>> runEnds(const LevelLayout& l) {
    std::vector<std::pair<std::vector<PlannedPiece>, std::pair<double, double>>> runs = {
        {planRun(RunId::Feed, l.networkChanges), {l.feedDx, l.feedDy}},
        {planRun(RunId::Outlet, l.networkChanges), {l.outletDx, l.outletDy}},
    };
    for (auto& x : l.extraRuns) {
        std::vector<PlannedPiece> ps;
        for (auto& p : x.pieces) ps.push_back({p, kNoKey});
        runs.push_back({ps, {x.dx, x.dy}});
    }
    std::vector<std::pair<RunEnd, int>> ends;
    for (size_t run = 0; run < runs.size(); ++run)
        for (auto& p : runs[run].first) {
            const double bx = p.piece.x + runs[run].second.first, by = p.piece.y + runs[run].second.second;
            if (std::fmod(bx, 80) != 0 || std::fmod(by, 80) != 0) continue;
            const int c = static_cast<int>(std::floor(bx / 80)), r = static_cast<int>(std::floor(by / 80));
            const bool inside = c >= 0 && c < l.cols && r >= 0 && r < l.rows;
            if (inside) continue;
            for (int s : openings(p.piece.piece, p.piece.rotation)) {
                const int tc = c + kDx[s], tr = r + kDy[s];
                if (tc >= 0 && tc < l.cols && tr >= 0 && tr < l.rows)
                    ends.push_back({RunEnd{tc, tr, (s + 2) % 4}, static_cast<int>(run)});
            }
        }
    return ends;
}

TEST(LayoutFiles, ShapeCountsAndRotations) {
    auto all = allLayouts();
    ASSERT_GE(all.size(), 9u);
    for (auto& [file, l] : all) {
        SCOPED_TRACE(file);
        EXPECT_EQ("gra_" + std::to_string(l.number) + ".json", file);
        EXPECT_EQ(l.number == 0 ? std::string("TUTORIAL") : "LEVEL " + std::to_string(l.number), l.title);
        EXPECT_EQ(l.number == 0, l.flags.tutorial);
        EXPECT_GE(l.rows, 2);
        EXPECT_LE(l.cols, 8);
        EXPECT_LE(l.rows, l.cols);
        EXPECT_EQ(static_cast<size_t>(l.rows * l.cols), l.tiles.size());
        EXPECT_EQ(static_cast<size_t>(l.rows * l.cols), l.accepted.size());
        for (double v : {l.feedDx, l.feedDy, l.outletDx, l.outletDy}) EXPECT_EQ(0, std::fmod(v, 80)) << "offsets are multiples of 80";
        for (int i = 0; i < l.tileCount(); ++i) {
            if (auto& t = l.tiles[static_cast<size_t>(i)]) {
                EXPECT_EQ(0, t->rotation % 90) << "tile " << i;
            }
        }
    }
}

TEST(LayoutFiles, FewestMovesAreTheStatedFigures) {
    for (auto& [file, l] : allLayouts()) {
        SCOPED_TRACE(file);
        auto taps = tapsToSolve(l);
        int sum = 0;
        for (size_t i = 0; i < taps.size(); ++i) {
            EXPECT_GE(taps[i], 0) << "tile " << i << " can never be right";
            sum += taps[i];
        }
        auto it = kFewestMoves.find(l.number);
        ASSERT_NE(it, kFewestMoves.end()) << "no stated figure for level " << l.number;
        EXPECT_EQ(it->second, sum);
        if (auto r = kRightAtStart.find(l.number); r != kRightAtStart.end()) {
            std::set<int> right;
            for (size_t i = 0; i < taps.size(); ++i)
                if (taps[i] == 0) right.insert(static_cast<int>(i));
            EXPECT_EQ(r->second, right) << "tiles right at the start";
        }
    }
}

// Union-find over the tiles and the runs, for the one-network check.
struct Components {
    std::vector<int> parent;
    explicit Components(size_t n) : parent(n) {
        for (size_t i = 0; i < n; ++i) parent[i] = static_cast<int>(i);
    }
    int find(int x) { return parent[static_cast<size_t>(x)] == x ? x : parent[static_cast<size_t>(x)] = find(parent[static_cast<size_t>(x)]); }
    void join(int a, int b) { parent[static_cast<size_t>(find(a))] = find(b); }
};

// What one solved board shows: its openings that meet nothing, the run ends that meet a closed
// tile side, and how many networks it makes with the runs that meet it.
struct BoardFaults {
    std::set<std::tuple<int, int, std::string>> openEnds, deadRunEnds;
    int networks = 0;
};

BoardFaults faultsOf(const LevelLayout& l, const std::vector<int>& rotations) {
    const int n = l.tileCount();
    std::vector<std::set<int>> open(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto& t = l.tiles[static_cast<size_t>(i)];
        open[static_cast<size_t>(i)] = openings(t ? t->piece : "i", rotations[static_cast<size_t>(i)]);
    }
    const auto ends = runEnds(l);
    const int runCount = 2 + static_cast<int>(l.extraRuns.size());
    Components parts(static_cast<size_t>(n + runCount));
    std::set<int> runsMet, runsReaching;
    BoardFaults out;
    for (auto& [end, run] : ends) {
        const int i = end.row * l.cols + end.col;
        runsReaching.insert(run);
        if (open[static_cast<size_t>(i)].count(end.side)) {
            parts.join(i, n + run);
            runsMet.insert(n + run);
        } else {
            out.deadRunEnds.insert({l.number, i, kSideNames[end.side]});
        }
    }
    for (int r = 0; r < l.rows; ++r)
        for (int c = 0; c < l.cols; ++c) {
            const int i = r * l.cols + c;
            for (int s : open[static_cast<size_t>(i)]) {
                const int nc = c + kDx[s], nr = r + kDy[s];
                bool met = false;
                if (nc >= 0 && nc < l.cols && nr >= 0 && nr < l.rows) {
                    met = open[static_cast<size_t>(nr * l.cols + nc)].count((s + 2) % 4) != 0;
                    if (met) parts.join(i, nr * l.cols + nc);
                } else {
                    for (auto& [end, run] : ends) met = met || end.key() == std::tuple{c, r, s};
                }
                if (!met) out.openEnds.insert({l.number, i, kSideNames[s]});
            }
        }
    // A run end at a closed side is a known fault of its own (above); the feed and the outlet
    // must still be drawn against the board.
    EXPECT_TRUE(runsReaching.count(0) && runsReaching.count(1)) << "the feed and the outlet reach the board";
    std::set<int> networks;
    for (int i = 0; i < n; ++i)
        if (!open[static_cast<size_t>(i)].empty()) networks.insert(parts.find(i));
    for (int run : runsMet) networks.insert(parts.find(run));
    out.networks = static_cast<int>(networks.size());
    return out;
}

// The solved boards a level is judged on: the one its fewest moves reach, which the play tests win
// with, and that board with any one tile at another accepted value it can reach. A tile whose
// accepted values give it other openings can show a fault at only one of them, and the win
// counts it right at either.
std::vector<std::vector<int>> solvedBoards(const LevelLayout& l) {
    const auto taps = tapsToSolve(l);
    std::vector<int> fewest;
    for (int i = 0; i < l.tileCount(); ++i) {
        const auto& t = l.tiles[static_cast<size_t>(i)];
        fewest.push_back((t ? t->rotation : 0) + 90 * std::max(0, taps[static_cast<size_t>(i)]));
    }
    std::vector<std::vector<int>> boards = {fewest};
    for (size_t i = 0; i < fewest.size(); ++i)
        for (int a : std::set<int>(l.accepted[i].begin(), l.accepted[i].end()))
            if ((a == 0 || a == 90 || a == 180 || a == 270) && a != fewest[i]) {
                boards.push_back(fewest);
                boards.back()[i] = a;
            }
    return boards;
}

TEST(LayoutFiles, SolvedBoardIsOneNetworkWhoseOpeningsMeetANeighbourOrARunEnd) {
    for (auto& [file, l] : allLayouts()) {
        SCOPED_TRACE(file);
        std::set<std::tuple<int, int, std::string>> openSeen, deadEndsSeen;
        int mostNetworks = 0;
        for (auto& board : solvedBoards(l)) {
            const BoardFaults f = faultsOf(l, board);
            openSeen.insert(f.openEnds.begin(), f.openEnds.end());
            deadEndsSeen.insert(f.deadRunEnds.begin(), f.deadRunEnds.end());
            mostNetworks = std::max(mostNetworks, f.networks);
        }
        std::set<std::tuple<int, int, std::string>> openListed, deadListed;
        for (auto& e : kOpenEnds)
            if (std::get<0>(e) == l.number) openListed.insert(e);
        for (auto& e : kDeadRunEnds)
            if (std::get<0>(e) == l.number) deadListed.insert(e);
        EXPECT_EQ(openListed, openSeen) << "tile openings that meet nothing: exactly the known faults";
        EXPECT_EQ(deadListed, deadEndsSeen) << "run ends that meet a closed tile side: exactly the known faults";
        const auto split = kSeparateNetworks.find(l.number);
        EXPECT_EQ(split == kSeparateNetworks.end() ? 1 : split->second, mostNetworks)
            << "networks on the solved boards, counting the runs that meet them: the most on either";
    }
}

TEST(LayoutFiles, OnlyTheListedTilesAcceptValuesThatNeverMatch) {
    for (auto& [file, l] : allLayouts()) {
        SCOPED_TRACE(file);
        for (int i = 0; i < l.tileCount(); ++i) {
            bool odd = false;
            for (int a : l.accepted[static_cast<size_t>(i)]) odd = odd || !(a == 0 || a == 90 || a == 180 || a == 270);
            EXPECT_EQ(kUnreachableValues.count({l.number, i}) != 0, odd) << "tile " << i;
        }
    }
}

}  // namespace
}  // namespace tarnvik::test
