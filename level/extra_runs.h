#pragma once
// Extra runs: straight columns of pipe that lead away from the board's bottom or top edge. They
// are drawn after the outlet run and under the board frame, and nothing acts on them afterwards:
// no listener, no animation, no part in the win test.
#include <map>
#include <memory>
#include <vector>

#include "engine/scene/display.h"
#include "level/layout.h"

namespace tarnvik {

struct PipeSkins;

// Adds one group per run to `board`, over everything it holds so far, enters every piece in
// `table` under running keys from `nextKey` on, and gives back the next running key.
int drawExtraRuns(eng::Group& board, const std::vector<ExtraRun>& runs, const PipeSkins& skins,
                  std::map<int, std::shared_ptr<eng::Image>>& table, int nextKey, std::vector<eng::GroupPtr>& groups);

}  // namespace tarnvik
