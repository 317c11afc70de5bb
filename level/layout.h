#pragma once
// The level-layout record: everything that makes one level scene, read from levels/gra_<n>.json.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarnvik {

// A tile's picture and the rotation it starts at (whole degrees: 0, 90, 180 or 270).
struct TileEntry {
    std::string piece;
    int rotation = 0;
};

// One picture of a network run, in the run's own coordinates.
struct NetworkPiece {
    std::string piece;
    double x = 0, y = 0;
    int rotation = 0;
};

enum class RunId { Feed, Outlet };

// An edit of a standard run: from `position` on, `remove` standard pieces make way for `insert`.
struct NetworkChange {
    RunId run = RunId::Feed;
    int position = 0;
    int remove = 0;
    std::vector<NetworkPiece> insert;
};

struct ExtraRun {
    double dx = 0, dy = 0;
    std::vector<NetworkPiece> pieces;
};

struct LayoutFlags {
    bool tutorial = false;
    std::optional<int> timeSourceMs;                 // a fixed time limit instead of the table's
    std::vector<std::string> consolePrintouts{"frame_logging"};
    std::optional<std::string> nextTarget;           // the next-level button's scene
    std::string timerListScope = "timer_list";
    double frameAlpha = 0.877;
    double backdropAlpha = 0.5888;
    std::optional<int> failedMenuChapter;            // FAILED panel's menu; default own chapter

    bool printout(const std::string& name) const;
};

struct LevelLayout {
    int number = 0;
    std::string title;
    int rows = 0, cols = 0;
    std::vector<std::optional<TileEntry>> tiles;  // rows * cols, tile-index order
    std::vector<std::array<int, 4>> accepted;      // rows * cols, values as written
    double feedDx = 0, feedDy = 0;
    double outletDx = 0, outletDy = 0;
    std::vector<NetworkChange> networkChanges;
    std::vector<ExtraRun> extraRuns;
    LayoutFlags flags;

    int tileCount() const { return rows * cols; }
    std::string sceneName() const { return "gra_" + std::to_string(number); }
};

// Piece names a tile may show, and every name a network piece may use.
bool isTileLetter(const std::string& s);
bool isNetworkPieceName(const std::string& s);
// Pieces in a standard run (feed 14, outlet 19).
int standardRunLength(RunId run);

struct LayoutResult {
    std::optional<LevelLayout> layout;
    std::string error;  // one line naming the file and the field, when the record breaks a rule
};

// `file` is the name the error line gives, e.g. "levels/gra_3.json". The number must match a
// file name of the form gra_<n>.json when `file` ends in one.
LayoutResult parseLayout(const nlohmann::json& j, const std::string& file);
LayoutResult loadLayoutFile(const std::filesystem::path& path, const std::string& shownName);

}  // namespace tarnvik
