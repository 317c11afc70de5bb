/*
 * Plans the feed and outlet runs as lists of pieces, then turns them into images grouped on the
 * board. Network::build passes each standard run through planRun, which applies the layout's
 * changes, and makeRun draws the result; the extra runs come last. One key counter and one table
 * span all the runs, so the build order decides which number a piece gets.
 */
#include "level/network.h"

#include <algorithm>

#include "level/extra_runs.h"

namespace tarnvik {

namespace {

std::vector<PlannedPiece> makeFeed() {
    std::vector<PlannedPiece> r{
        {{"i", -80, 0, 180}, kNoKey},
        {{"zasilanie_silnik", -200, 40, 0}, kNoKey},
        {{"k", -200, -80, 90}, kNoKey},
        {{"j", -200, -80, 90}, kValveKey},
        {{"i", -200, -160, 90}, kBurstPipeKey},
    };
    // Fills positions 5 to 11. A NetworkChange counts positions in this list, so adding or
    // dropping a piece here shifts what the layout records refer to.
    for (int y = -240; y >= -720; y -= 80) r.push_back({{"i", -200, double(y), 90}, kNoKey});
    r.push_back({{"i", -200, -720, 90}, kNoKey});  // a second piece on the place of the one before
    r.push_back({{"i", -200, -800, 90}, kNoKey});
    return r;
}

std::vector<PlannedPiece> makeOutlet() {
    std::vector<PlannedPiece> r{
        {{"i", 320, 80, 0}, kNoKey},
        {{"g", 400, 80, 0}, kNoKey},
        {{"e", 480, 80, 90}, kNoKey},
        {{"b2", 400, 0, 0}, kNoKey},
        {{"a_wskazowka", 400, -8, -150}, kNeedleKey},
    };
    for (int y = 160; y <= 640; y += 80) r.push_back({{"i", 480, double(y), 90}, kNoKey});
    r.push_back({{"n", 480, 700, 90}, kNoKey});  // the coupling sits 60 below the straight above
    for (int y = 780; y <= 1180; y += 80) r.push_back({{"i", 480, double(y), 90}, kNoKey});
    return r;
}

}  // namespace

const std::vector<PlannedPiece>& standardRun(RunId run) {
    static const std::vector<PlannedPiece> feed = makeFeed(), outlet = makeOutlet();
    return run == RunId::Feed ? feed : outlet;
}

// Positions refer to the standard run, not to the list as changed so far. A change at 3 that
// removes 2 puts its inserts after piece 2, sets skipUntil to 5 and so drops pieces 3 and 4.
// Inserted pieces carry no fixed key.
std::vector<PlannedPiece> planRun(RunId run, const std::vector<NetworkChange>& changes) {
    const auto& base = standardRun(run);
    std::vector<const NetworkChange*> mine;
    for (auto& c : changes)
        if (c.run == run) mine.push_back(&c);
    // Stable, so changes at the same position insert in the order the record lists them.
    std::stable_sort(mine.begin(), mine.end(), [](auto* a, auto* b) { return a->position < b->position; });
    std::vector<PlannedPiece> out;
    size_t next = 0;
    int skipUntil = 0;
    for (int i = 0; i < static_cast<int>(base.size()); ++i) {
        while (next < mine.size() && mine[next]->position == i) {
            for (auto& p : mine[next]->insert) out.push_back({p, kNoKey});
            // The maximum keeps a short removal from cutting back a longer one still running.
            // Inserts inside a removed stretch still go in, because this loop runs before the skip
            // test.
            skipUntil = std::max(skipUntil, i + mine[next]->remove);
            ++next;
        }
        if (i < skipUntil) continue;
        out.push_back(base[static_cast<size_t>(i)]);
    }
    return out;
}

double pieceSize(const std::string& piece) { return piece == "zasilanie_silnik" ? 160 : kRunPieceSize; }

std::string pipePicture(long long skin, const std::string& piece) {
    return "zasoby/rura_" + std::to_string(skin) + "_" + piece + ".png";
}

std::string PipeSkins::networkPicture(const std::string& piece) const {
    if (piece == "zasilanie_silnik" && !motor.empty()) return motor;
    return pipePicture(network, piece);
}

// Null when no piece holds the key, as when a layout change removed the valve.
std::shared_ptr<eng::Image> Network::at(int key) const {
    auto it = table.find(key);
    return it == table.end() ? nullptr : it->second;
}

std::shared_ptr<eng::Image> addNetworkPiece(eng::Group& run, const NetworkPiece& p, double size, const PipeSkins& skins, int key,
                                            std::map<int, std::shared_ptr<eng::Image>>& table) {
    auto img = eng::newImage(run, skins.networkPicture(p.piece), size, size, p.x, p.y);
    img->rotation = p.rotation;
    img->fields["key"] = key;
    img->name = "net_" + std::to_string(key);
    table[key] = img;
    return img;
}

eng::GroupPtr Network::makeRun(eng::Group& board, const std::vector<PlannedPiece>& pieces, double dx, double dy,
                               const PipeSkins& skins, int& nextKey, const std::string& name) {
    auto g = eng::newGroup(board);
    g->name = name;
    for (auto& p : pieces) {
        // The counter moves only for pieces without a fixed key: the unchanged feed run has 14
        // pieces, two of them fixed, so it uses 0 to 11 and the outlet starts at 12. Running keys
        // must stay below 1000, or they would replace fixed entries in the table.
        auto img = addNetworkPiece(*g, p.piece, pieceSize(p.piece.piece), skins, p.fixedKey != kNoKey ? p.fixedKey : nextKey++, table);
        switch (p.fixedKey) {
            case kValveKey: img->name = "valve"; break;
            case kNeedleKey: img->name = "needle"; break;
            case kBurstPipeKey: img->name = "burst_pipe"; break;
            default: break;
        }
    }
    g->x = dx;
    g->y = dy;
    return g;
}

void Network::build(eng::Group& board, const LevelLayout& layout, const PipeSkins& skins) {
    int nextKey = 0;
    feed = makeRun(board, planRun(RunId::Feed, layout.networkChanges), layout.feedDx, layout.feedDy, skins, nextKey, "feed_run");
    outlet = makeRun(board, planRun(RunId::Outlet, layout.networkChanges), layout.outletDx, layout.outletDy, skins, nextKey,
                     "outlet_run");
    drawExtraRuns(board, layout.extraRuns, skins, table, nextKey, extra);
}

}  // namespace tarnvik
