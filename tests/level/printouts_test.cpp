// The minimum-moves report: the totals of the minimum-moves count, printed at create only when
// every tile can be brought right, and nothing else of the scene touched.
#include "level/turning.h"
#include "level_fixture.h"

namespace tarnvik::test {
namespace {

struct ReportCase {
    const char* what;
    json accepted;
    std::vector<std::string> lines;
};

TEST(MinimumMovesReport, PrintsTheTotalsOnlyWhenEveryTileMatches) {
    // Start rotations 0, 0 (a null tile), 270 and 180.
    const json tiles = {{{"piece", "i"}, {"rotation", 0}}, nullptr, {{"piece", "e"}, {"rotation", 270}},
                        {{"piece", "d"}, {"rotation", 180}}};
    const std::vector<ReportCase> cases = {
        // 0 + 2 + 1 + 3 turns; the last tile's first match is 90, three quarters on from 180.
        {"all matched", {{0, 0, 180, 180}, {180, 180, 180, 180}, {0, 0, 0, 0}, {90, 90, 90, 90}},
         {"KONIEC *******************", "ILOSC RUR: 4", "MINIMALNA LICZBA RUCHOW: 6"}},
        {"repeats and order do not change the count", {{180, 0, 0, 180}, {270, 180, 90, 180}, {0, 90, 0, 90}, {90, 270, 180, 0}},
         {"KONIEC *******************", "ILOSC RUR: 4", "MINIMALNA LICZBA RUCHOW: 2"}},
        {"a 720 never matches", {{0, 0, 180, 180}, {720, 720, 720, 720}, {0, 0, 0, 0}, {90, 90, 90, 90}}, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelHarness lh;
        json j = plainLayout(104, 2, 2);
        j["tiles"] = tiles;
        j["accepted"] = c.accepted;
        j["flags"]["console_printouts"] = {"minimum_moves_report"};
        lh.add(j);
        const size_t before = lh.h().console().size();
        auto& s = lh.enter("gra_104");
        EXPECT_EQ(c.lines, lh.consoleFrom(before));
        // Console only: the board and its checks are as built.
        EXPECT_EQ(0, s.moves.count);
        EXPECT_EQ((std::vector<int>{0, 0, 270, 180}), s.board.rotations);
    }
}

TEST(MinimumMovesReport, ComesAfterTheOtherCreatePrintoutsAndBeforeTheFrameLogging) {
    LevelHarness lh;
    json j = plainLayout(104, 2, 2);
    j["flags"]["console_printouts"] = {"frame_logging", "minimum_moves_report", "start_rotations"};
    lh.add(j);
    const size_t before = lh.h().console().size();
    lh.enter("gra_104");
    const auto lines = lh.consoleFrom(before);
    ASSERT_GE(lines.size(), 7u);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 7);
    EXPECT_EQ((std::vector<std::string>{"0", "0", "0", "0", "KONIEC *******************", "ILOSC RUR: 4",
                                        "MINIMALNA LICZBA RUCHOW: 0"}),
              head);
    EXPECT_EQ("logging", lines[7].substr(0, 7));
}

}  // namespace
}  // namespace tarnvik::test
