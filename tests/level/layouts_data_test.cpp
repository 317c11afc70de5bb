// Every layout file in levels/: its shape, the fewest moves that solve it, and that a solved board
// is one closed network whose openings meet a neighbour or the end of a run.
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
const std::map<int, int> kFewestMoves = {{0, 5}, {1, 8}, {2, 16}, {3, 13}, {4, 11}, {5, 16}, {6, 24}, {7, 23}, {8, 20}};

// Openings that are known not to meet anything, by level, tile and side ("top", "right", ...).
// Later layouts that leave an opening open on purpose are named here.
const std::set<std::tuple<int, int, std::string>> kOpenEnds = {};
// Accepted values outside 0, 90, 180 and 270, by level and tile.
const std::set<std::pair<int, int>> kUnreachableValues = {};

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

// Cells just outside the board where a run piece opens towards a tile: (col, row, side of the tile).
std::set<std::tuple<int, int, int>> runEnds(const LevelLayout& l) {
    std::vector<std::pair<std::vector<PlannedPiece>, std::pair<double, double>>> runs = {
        {planRun(RunId::Feed, l.networkChanges), {l.feedDx, l.feedDy}},
        {planRun(RunId::Outlet, l.networkChanges), {l.outletDx, l.outletDy}},
    };
    for (auto& x : l.extraRuns) {
        std::vector<PlannedPiece> ps;
        for (auto& p : x.pieces) ps.push_back({p, kNoKey});
        runs.push_back({ps, {x.dx, x.dy}});
    }
    std::set<std::tuple<int, int, int>> ends;
    for (auto& [pieces, off] : runs)
        for (auto& p : pieces) {
            const double bx = p.piece.x + off.first, by = p.piece.y + off.second;
            if (std::fmod(bx, 80) != 0 || std::fmod(by, 80) != 0) continue;
            const int c = static_cast<int>(bx / 80), r = static_cast<int>(by / 80);
            const bool inside = c >= 0 && c < l.cols && r >= 0 && r < l.rows;
            if (inside) continue;
            for (int s : openings(p.piece.piece, p.piece.rotation)) {
                const int tc = c + kDx[s], tr = r + kDy[s];
                if (tc >= 0 && tc < l.cols && tr >= 0 && tr < l.rows) ends.insert({tc, tr, (s + 2) % 4});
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
            if (kUnreachableValues.count({l.number, i})) continue;
            for (int a : l.accepted[static_cast<size_t>(i)])
                EXPECT_TRUE(a == 0 || a == 90 || a == 180 || a == 270) << "tile " << i << " accepts " << a;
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
    }
}

TEST(LayoutFiles, SolvedOpeningsMeetANeighbourOrARunEnd) {
    for (auto& [file, l] : allLayouts()) {
        SCOPED_TRACE(file);
        auto taps = tapsToSolve(l);
        std::vector<std::set<int>> open(static_cast<size_t>(l.tileCount()));
        for (int i = 0; i < l.tileCount(); ++i) {
            const auto& t = l.tiles[static_cast<size_t>(i)];
            const std::string piece = t ? t->piece : "i";
            const int start = t ? t->rotation : 0;
            open[static_cast<size_t>(i)] = openings(piece, start + 90 * std::max(0, taps[static_cast<size_t>(i)]));
        }
        const auto ends = runEnds(l);
        std::set<std::tuple<int, int, int>> usedEnds;
        for (int r = 0; r < l.rows; ++r)
            for (int c = 0; c < l.cols; ++c) {
                const int i = r * l.cols + c;
                for (int s : open[static_cast<size_t>(i)]) {
                    if (kOpenEnds.count({l.number, i, kSideNames[s]})) continue;
                    const int nc = c + kDx[s], nr = r + kDy[s];
                    bool met;
                    if (nc >= 0 && nc < l.cols && nr >= 0 && nr < l.rows) {
                        met = open[static_cast<size_t>(nr * l.cols + nc)].count((s + 2) % 4) != 0;
                    } else {
                        met = ends.count({c, r, s}) != 0;
                        if (met) usedEnds.insert({c, r, s});
                    }
                    EXPECT_TRUE(met) << "level " << l.number << " tile " << i << " opens " << kSideNames[s] << " into nothing";
                }
            }
        EXPECT_EQ(ends, usedEnds) << "every run end meets an opening of a tile";
        EXPECT_GE(ends.size(), 2u) << "a feed and an outlet meet the board";
    }
}

}  // namespace
}  // namespace tarnvik::test
