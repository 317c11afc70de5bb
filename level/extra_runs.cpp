#include "level/extra_runs.h"

#include <string>

#include "level/network.h"

namespace tarnvik {

int drawExtraRuns(eng::Group& board, const std::vector<ExtraRun>& runs, const PipeSkins& skins,
                  std::map<int, std::shared_ptr<eng::Image>>& table, int nextKey, std::vector<eng::GroupPtr>& groups) {
    for (const ExtraRun& run : runs) {
        auto g = eng::newGroup(board);
        g->name = "extra_run_" + std::to_string(groups.size());
        // Every piece is a tile's size, whatever its picture: a run lines up with the tile grid.
        for (const NetworkPiece& p : run.pieces) addNetworkPiece(*g, p, kRunPieceSize, skins, nextKey++, table);
        // The pieces are placed in the run's own coordinates first; the offset moves the column.
        g->x = run.dx;
        g->y = run.dy;
        groups.push_back(g);
    }
    return nextKey;
}

}  // namespace tarnvik
