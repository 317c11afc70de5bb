#pragma once
// The pipe network drawn around the board: the feed run, the outlet run and any extra runs, each a
// group inside the board group. Drawing only; three pieces carry fixed keys because the scene acts
// on them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/display.h"
#include "level/layout.h"

namespace tarnvik {

inline constexpr int kNeedleKey = 1000;
inline constexpr int kValveKey = 1001;
inline constexpr int kBurstPipeKey = 1002;
inline constexpr int kNoKey = -1;

struct PlannedPiece {
    NetworkPiece piece;
    int fixedKey = kNoKey;  // 1000, 1001, 1002 or none
};

// The standard runs as tabled, in their standard order.
const std::vector<PlannedPiece>& standardRun(RunId run);
// A standard run with the record's changes of that run applied.
std::vector<PlannedPiece> planRun(RunId run, const std::vector<NetworkChange>& changes);
double pieceSize(const std::string& piece);
inline constexpr double kRunPieceSize = 80;  // every network piece but the pump motor

// The pipe skins of a scene's pictures. A level scene draws everything in the skin the store had
// chosen when create ran; a scene may keep some pictures to a skin of its own.
struct PipeSkins {
    long long firstTile = 1;  // the plain straight every tile is made as before its entry is read
    long long tiles = 1;      // the pictures the tiles' entries give them
    long long network = 1;    // every piece of the pipe network, the burst frames included
    std::string motor;        // the pump motor's picture; empty: the network skin's

    static PipeSkins all(long long skin) { return {skin, skin, skin, ""}; }
    std::string networkPicture(const std::string& piece) const;
};

// Makes one network picture of `size` x `size` in `run` and enters it in `table` under `key`.
std::shared_ptr<eng::Image> addNetworkPiece(eng::Group& run, const NetworkPiece& p, double size, const PipeSkins& skins, int key,
                                            std::map<int, std::shared_ptr<eng::Image>>& table);

struct Network {
    std::map<int, std::shared_ptr<eng::Image>> table;  // by network key
    eng::GroupPtr feed, outlet;
    std::vector<eng::GroupPtr> extra;

    // Builds every run into `board` with the network pictures of `skins`.
    void build(eng::Group& board, const LevelLayout& layout, const PipeSkins& skins);

    std::shared_ptr<eng::Image> valve() const { return at(kValveKey); }
    std::shared_ptr<eng::Image> needle() const { return at(kNeedleKey); }
    std::shared_ptr<eng::Image> burstPipe() const { return at(kBurstPipeKey); }

private:
    std::shared_ptr<eng::Image> at(int key) const;
    eng::GroupPtr makeRun(eng::Group& board, const std::vector<PlannedPiece>& pieces, double dx, double dy,
                          const PipeSkins& skins, int& nextKey, const std::string& name);
};

std::string pipePicture(long long skin, const std::string& piece);

}  // namespace tarnvik
