/*
 * Checks how the pipe network around the board is put together: which pieces stand where, under
 * which keys, and in what drawing order. Most tests pass a JSON layout to the harness, enter the
 * level and compare the finished key table and groups; the last one calls planRun alone. Running
 * keys go up through the feed run, the outlet run and then the extra runs, while a few pieces hold
 * fixed keys from 1000 up and use no running number. An insertion therefore shifts the running
 * keys of what comes after it, and the expected keys below rest on that.
 */
#include <map>

#include "level/network.h"
#include "level_fixture.h"

namespace tarnvik::test {
namespace {

struct Want {
    int key;
    std::string piece;
    double x, y;  // board coordinates
    double rotation;
    double size;
};

// Equal sizes plus every wanted key found means the table holds nothing else, as the wanted keys
// are distinct. A missing key ends only this helper, since ASSERT returns from the function it
// stands in; the calling test goes on.
void expectPieces(const Network& net, const std::vector<Want>& want) {
    EXPECT_EQ(want.size(), net.table.size());
    for (auto& w : want) {
        auto it = net.table.find(w.key);
        ASSERT_NE(it, net.table.end()) << "key " << w.key;
        const eng::Image& img = *it->second;
        EXPECT_EQ(w.piece, letterOf(img)) << "key " << w.key;
        auto p = boardPos(img);
        EXPECT_EQ(w.x, p.x) << "key " << w.key;
        EXPECT_EQ(w.y, p.y) << "key " << w.key;
        EXPECT_EQ(w.rotation, img.rotation) << "key " << w.key;
        EXPECT_EQ(w.size, img.width) << "key " << w.key;
        EXPECT_EQ(w.size, img.height) << "key " << w.key;
    }
}

// The standard runs at the given offsets, running keys from 0.
std::vector<Want> standardPieces(double fdx, double fdy, double odx, double ody) {
    // Fixed keys 1001 and 1002 stand in the middle of the run without taking a running number, so
    // the piece after them gets 3.
    std::vector<Want> w{
        {0, "i", -80, 0, 180, 80}, {1, "zasilanie_silnik", -200, 40, 0, 160}, {2, "k", -200, -80, 90, 80},
        {1001, "j", -200, -80, 90, 80}, {1002, "i", -200, -160, 90, 80},
    };
    int key = 3;
    // Seven straights from -240 to -720 take keys 3 to 9, and the two pieces after the loop take
    // 10 and 11.
    for (int y = -240; y >= -720; y -= 80) w.push_back({key++, "i", -200, double(y), 90, 80});
    w.push_back({key++, "i", -200, -720, 90, 80});
    w.push_back({key++, "i", -200, -800, 90, 80});
    EXPECT_EQ(12, key) << "the feed run's running keys are 0 to 11";
    for (auto& p : w) p.x += fdx, p.y += fdy;
    // A braced list is evaluated left to right, so these get keys 12 to 15 in the written order;
    // the needle keeps 1000.
    std::vector<Want> o{
        {key++, "i", 320, 80, 0, 80}, {key++, "g", 400, 80, 0, 80}, {key++, "e", 480, 80, 90, 80}, {key++, "b2", 400, 0, 0, 80},
        {1000, "a_wskazowka", 400, -8, -150, 80},
    };
    for (int y = 160; y <= 640; y += 80) o.push_back({key++, "i", 480, double(y), 90, 80});
    // The straights above took 16 to 22. This coupling gets 23 and sits 60 below the last of them,
    // not 80; the six straights after it end at key 29.
    o.push_back({key++, "n", 480, 700, 90, 80});
    for (int y = 780; y <= 1180; y += 80) o.push_back({key++, "i", 480, double(y), 90, 80});
    EXPECT_EQ(30, key) << "the outlet run's running keys are 12 to 29";
    for (auto& p : o) p.x += odx, p.y += ody;
    w.insert(w.end(), o.begin(), o.end());
    return w;
}

TEST(Network, StandardRunsAreThe33TabledPieces) {
    LevelHarness lh;
    lh.add(plainLayout(1, 3, 3));
    auto& s = lh.enter("gra_1");
    EXPECT_EQ(14u, s.network.feed->numChildren());
    EXPECT_EQ(19u, s.network.outlet->numChildren());
    EXPECT_TRUE(s.network.extra.empty());
    expectPieces(s.network, standardPieces(0, 0, -80, 80));
    // Two pieces share the place (-200, -720) in the feed run.
    int onPlace = 0;
    for (auto& c : s.network.feed->children())
        if (c->x == -200 && c->y == -720) ++onPlace;
    EXPECT_EQ(2, onPlace);
    // Every picture is of the current skin.
    for (auto& [k, img] : s.network.table) EXPECT_EQ(0u, img->file().find("zasoby/rura_1_")) << k;
}

TEST(Network, OffsetsMoveWholeRunsAndSkinNamesThePictures) {
    LevelHarness lh;
    dane().sklep_typ_rur = 2;
    json j = plainLayout(0, 2, 2);
    j["feed_offset"] = {0, 160};
    j["outlet_offset"] = {-160, -80};
    lh.add(j);
    auto& s = lh.enter("gra_0");
    expectPieces(s.network, standardPieces(0, 160, -160, -80));
    EXPECT_EQ(-200, boardPos(*s.network.valve()).x);
    EXPECT_EQ(80, boardPos(*s.network.valve()).y);
    // The pipe out of the board against tile 1's right end; gauge and needle in the row above.
    EXPECT_EQ(160, boardPos(*s.network.table.at(12)).x);
    EXPECT_EQ(0, boardPos(*s.network.table.at(12)).y);
    EXPECT_EQ(240, boardPos(*s.network.table.at(15)).x);
    EXPECT_EQ(-80, boardPos(*s.network.table.at(15)).y);
    EXPECT_EQ(-88, boardPos(*s.network.needle()).y);
    for (auto& [k, img] : s.network.table) EXPECT_EQ(0u, img->file().find("zasoby/rura_2_")) << k;
    for (auto& t : s.board.tiles) EXPECT_EQ(0u, t->file().find("zasoby/rura_2_"));
}

TEST(Network, OutletBranchReplacesOneDrainPiece) {
    LevelHarness lh;
    json j = plainLayout(33, 5, 5);
    j["outlet_offset"] = {80, 0};
    // Position 6 counts the needle at position 4 as well, so it is the straight at y 240, whose
    // standard running key is 17. Inserted coordinates are in the run's own system and move with
    // the offset: x 480 + 80 = 560.
    j["network_changes"] = {{{"run", "outlet"}, {"position", 6}, {"remove", 1},
                             {"insert", {{{"piece", "d"}, {"x", 480}, {"y", 240}, {"rotation", 270}},
                                         {{"piece", "n"}, {"x", 400}, {"y", 240}, {"rotation", 0}},
                                         {{"piece", "i"}, {"x", 320}, {"y", 240}, {"rotation", 0}}}}}};
    lh.add(j);
    auto& s = lh.enter("gra_33");
    // 19 standard pieces, less 1, plus 3. One of the 21 is the needle under its fixed key, which
    // leaves the 20 running keys 12 to 31.
    ASSERT_EQ(21u, s.network.outlet->numChildren());
    EXPECT_EQ(14u + 21u, s.network.table.size());
    // Running keys 12 to 31 in the order made: positions 0-5, the three inserted, then 7-18.
    std::vector<std::string> letters;
    for (int k = 12; k <= 31; ++k) letters.push_back(letterOf(*s.network.table.at(k)));
    EXPECT_EQ((std::vector<std::string>{"i", "g", "e", "b2", "i", "d", "n", "i", "i", "i", "i", "i", "i", "n", "i", "i", "i", "i", "i", "i"}),
              letters);
    EXPECT_EQ(560, boardPos(*s.network.table.at(17)).x);
    EXPECT_EQ(240, boardPos(*s.network.table.at(17)).y);
    EXPECT_EQ(270, s.network.table.at(17)->rotation);
    EXPECT_EQ(400, boardPos(*s.network.table.at(19)).x) << "against the right end of the tile in row 3, column 4";
    EXPECT_EQ(240, boardPos(*s.network.table.at(19)).y);
    // The drain pipe's second straight (standard position 6, at y 240) is gone.
    int at240 = 0;
    for (auto& c : s.network.outlet->children())
        if (c->x == 480 && c->y == 240) ++at240;
    EXPECT_EQ(1, at240) << "only the T-piece stands there";
}

TEST(Network, FeedFromAboveInsertsAnElbowFirst) {
    LevelHarness lh;
    json j = plainLayout(38, 5, 5);
    j["feed_offset"] = {0, -80};
    // With remove 0 the change only inserts, so the run grows from 14 to 15 pieces and each
    // standard running key in it goes up by one.
    j["network_changes"] = {{{"run", "feed"}, {"position", 0}, {"remove", 0}, {"insert", {{{"piece", "e"}, {"x", 0}, {"y", 0}, {"rotation", 90}}}}}};
    lh.add(j);
    auto& s = lh.enter("gra_38");
    ASSERT_EQ(15u, s.network.feed->numChildren());
    auto& elbow = *s.network.table.at(0);
    EXPECT_EQ("e", letterOf(elbow));
    EXPECT_EQ(0, boardPos(elbow).x);
    EXPECT_EQ(-80, boardPos(elbow).y);
    EXPECT_EQ("i", letterOf(*s.network.table.at(1)));
    EXPECT_EQ(-80, boardPos(*s.network.table.at(1)).x) << "the pipe into the board now above and left of tile 0";
    EXPECT_EQ(-80, boardPos(*s.network.table.at(1)).y);
    EXPECT_EQ(-160, boardPos(*s.network.valve()).y);
    // The last feed piece had key 11 and now has 12, pushed on by the elbow; the key is also kept
    // in the piece's own fields.
    EXPECT_EQ(12, static_cast<int>(s.network.table.at(12)->fields["key"])) << "running keys go on without a gap";
    EXPECT_EQ("i", letterOf(*s.network.table.at(13))) << "the outlet begins at key 13 now";
}

// Builds a vertical run downwards from y 0. The run's offset is added later, so piece 7 of a run
// offset by -640 ends at -640 + 560 = -80.
json column(int count, int couplingAt) {
    json ps = json::array();
    for (int k = 0; k < count; ++k) ps.push_back({{"piece", k == couplingAt ? "n" : "i"}, {"x", 0}, {"y", 80 * k}, {"rotation", 90}});
    return ps;
}

TEST(Network, ExtraRunsComeAfterTheOutletAndAboveIt) {
    LevelHarness lh;
    json j = plainLayout(69, 6, 6);
    j["extra_runs"] = {{{"offset", {0, 480}}, {"pieces", column(9, 1)}}, {{"offset", {0, -640}}, {"pieces", column(8, 0)}}};
    lh.add(j);
    auto& s = lh.enter("gra_69");
    ASSERT_EQ(2u, s.network.extra.size());
    // 9 and 8 extra pieces: the first run takes keys 30 to 38, the second 39 to 46.
    EXPECT_EQ(33u + 17u, s.network.table.size());
    EXPECT_EQ("i", letterOf(*s.network.table.at(30)));
    EXPECT_EQ(480, boardPos(*s.network.table.at(30)).y);
    EXPECT_EQ("n", letterOf(*s.network.table.at(31)));
    EXPECT_EQ("n", letterOf(*s.network.table.at(39)));
    EXPECT_EQ(-640, boardPos(*s.network.table.at(39)).y);
    EXPECT_EQ(-80, boardPos(*s.network.table.at(46)).y) << "the last piece just above tile 0";
    // Drawing order inside the board group: tiles < feed < outlet < extra runs < frame.
    auto& g = *s.board.group;
    EXPECT_LT(g.indexOf(s.board.tiles.back().get()), g.indexOf(s.network.feed.get()));
    EXPECT_LT(g.indexOf(s.network.feed.get()), g.indexOf(s.network.outlet.get()));
    EXPECT_LT(g.indexOf(s.network.outlet.get()), g.indexOf(s.network.extra[0].get()));
    EXPECT_LT(g.indexOf(s.network.extra[0].get()), g.indexOf(s.network.extra[1].get()));
    EXPECT_LT(g.indexOf(s.network.extra[1].get()), g.indexOf(s.board.frame.front().get()));
}

TEST(Network, ExtraRunLeadsDownFromTheBottomEdge) {
    LevelHarness lh;
    json j = plainLayout(50, 5, 5);
    j["extra_runs"] = {{{"offset", {160, 400}}, {"pieces", column(11, 1)}}};
    lh.add(j);
    auto& s = lh.enter("gra_50");
    ASSERT_EQ(1u, s.network.extra.size());
    ASSERT_EQ(11u, s.network.extra[0]->numChildren());
    for (int k = 0; k <= 10; ++k) {
        auto& p = *s.network.table.at(30 + k);
        EXPECT_EQ(k == 1 ? "n" : "i", letterOf(p)) << k;
        EXPECT_EQ(160, boardPos(p).x) << k;
        EXPECT_EQ(400 + 80 * k, boardPos(p).y) << "below the tile in row 4, column 2";
        EXPECT_EQ(90, p.rotation);
    }
}

TEST(Network, PlanKeepsStandardOrderAcrossTwoChangesOfOneRun) {
    // The outlet changes are listed with the later position first. Positions count in the standard
    // run, whatever the other change does, so 12 still means the standard coupling even though
    // something is put in at 0.
    std::vector<NetworkChange> changes{
        {RunId::Outlet, 12, 2, {{"i", 1, 1, 0}}},
        {RunId::Outlet, 0, 0, {{"e", 2, 2, 0}}},
        {RunId::Feed, 5, 0, {{"i", -200, -160, 90}}},
    };
    auto outlet = planRun(RunId::Outlet, changes);
    ASSERT_EQ(19u + 1 + 1 - 2, outlet.size());
    EXPECT_EQ("e", outlet[0].piece.piece);
    EXPECT_EQ(320, outlet[1].piece.x) << "standard position 0 follows the insertion";
    // Standard position 12 lands at index 13 because one piece went in at the front.
    EXPECT_EQ(1, outlet[13].piece.x) << "inserted in place of positions 12 and 13";
    EXPECT_EQ(860, outlet[14].piece.y) << "position 14 comes next";
    auto feed = planRun(RunId::Feed, changes);
    ASSERT_EQ(15u, feed.size());
    EXPECT_EQ(kBurstPipeKey, feed[4].fixedKey);
    EXPECT_EQ(kNoKey, feed[5].fixedKey) << "an inserted piece never takes a fixed key";
    EXPECT_EQ(-160, feed[5].piece.y) << "made after the burst pipe, on its place";
}

}  // namespace
}  // namespace tarnvik::test
