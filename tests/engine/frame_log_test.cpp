// The frame log's gap between presents: a turn that presents nothing while pictures are still on
// their way leaves the window behind, so the gap runs on through it; a turn with nothing new to
// show leaves the window up to date.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/frame_log.h"

namespace {

// The gap column of each line a run of turns writes.
std::vector<double> gaps(const std::vector<std::tuple<double, bool, bool>>& turns) {
    std::FILE* f = std::tmpfile();
    {
        eng::FrameLog log(f);
        for (auto& [end, drawn, upToDate] : turns) log.frame(end, 1, drawn, false, "s", upToDate);
        std::fflush(f);
        std::rewind(f);
        std::string text;
        for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
        std::istringstream in(text);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ("end_ms,interval_ms,work_ms,drawn,entry,gap_ms,scene", line);
        std::vector<double> out;
        while (std::getline(in, line) && line[0] != '#') {
            std::vector<std::string> cells;
            std::istringstream cols(line);
            for (std::string c; std::getline(cols, c, ',');) cells.push_back(c);
            out.push_back(std::stod(cells.at(5)));
        }
        return out;
    }
}

TEST(FrameLog, TheGapRunsOnThroughTurnsThatLeaveTheWindowBehind) {
    // Presented at 0 and 16; behind at 33 and 50 (pictures left out, nothing presented); presented
    // at 66; nothing new at 83 (up to date); presented at 100.
    EXPECT_EQ((std::vector<double>{0, 16, 17, 34, 50, 17, 17}),
              gaps({{0, true, true}, {16, true, true}, {33, false, false}, {50, false, false}, {66, true, true}, {83, false, true}, {100, true, true}}));
}

}  // namespace
