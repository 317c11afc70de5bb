/*
 * Turns a level's JSON record into a LevelLayout, or into one error line that names the file, the
 * field and the problem. loadLayoutFile reads and decodes the text, parseLayout runs parse, and
 * parse takes the fields in a fixed order, passing the values to small checkers that return them
 * typed or call fail. The first broken rule throws Broken, which parseLayout catches, so a
 * half-filled record does not get out. Field names are built on the way down, giving paths such as
 * extra_runs[0].pieces[2].x.
 */
#include "level/layout.h"

#include <algorithm>
#include <regex>
#include <set>

#include "app/level_table.h"
#include "engine/base/console.h"
#include "engine/base/files.h"
#include "engine/base/json_text.h"

namespace tarnvik {

namespace {

using nlohmann::json;

// Thrown inside this file only, to unwind a check to its one line.
struct Broken {
    std::string field, problem;
};

// Does not return, so a checker can use the value it has just tested on the next line without an
// else branch.
[[noreturn]] void fail(const std::string& field, const std::string& problem) { throw Broken{field, problem}; }

const std::set<std::string>& tileLetters() {
    static const std::set<std::string> s{"i", "l", "m", "n", "e", "r", "d", "g", "h", "p", "a", "o"};
    return s;
}

// Names a run piece may use but a tile may not; isNetworkPieceName accepts these and the tile
// letters together.
const std::set<std::string>& networkOnlyNames() {
    static const std::set<std::string> s{"zasilanie_silnik", "k", "j", "b2", "a_wskazowka"};
    return s;
}

// The console printouts a layout may ask for: "frame_logging" (a line per right-edge frame piece,
// the default), "advert" (a line before a won level's interstitial), "start_rotations" (each
// tile's start rotation), "minimum_moves_trace" (every comparison of the minimum-moves count,
// then its totals) and "minimum_moves_report" (the totals alone, when every tile can be right);
// the last three come at create, before the pipe network is drawn.
const std::set<std::string>& printoutNames() {
    static const std::set<std::string> s{"frame_logging", "advert", "start_rotations", "minimum_moves_trace",
                                         "minimum_moves_report"};
    return s;
}

// The result refers into obj, so it lives no longer than the parsed document. A key that is
// present with a null value passes here and is refused by the caller's type check.
const json& need(const json& obj, const std::string& key, const std::string& field) {
    auto it = obj.find(key);
    if (it == obj.end()) fail(field, "missing");
    return *it;
}

// Catches misspelt optional fields, which would otherwise silently keep their defaults: "rotaton"
// on a run piece would leave it at 0. Callers make sure obj is an object first, since a list's
// iterator has no key. An empty `where` means the top level and adds no dot.
void onlyKeys(const json& obj, const std::set<std::string>& known, const std::string& where) {
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!known.count(it.key())) fail((where.empty() ? "" : where + ".") + eng::echoed(it.key()), "unknown field");
}

// Goes by how the number was written: 90 passes, 90.0 is a floating-point value and is refused.
// The range is tested on the 64-bit value, before the cast to int could cut anything off.
int whole(const json& v, const std::string& field) {
    if (!v.is_number_integer()) fail(field, "must be a whole number");
    auto n = v.get<long long>();
    if (n < -1000000000LL || n > 1000000000LL) fail(field, "out of range");
    return static_cast<int>(n);
}

int wholeIn(const json& v, const std::string& field, int lo, int hi) {
    int n = whole(v, field);
    if (n < lo || n > hi) fail(field, std::to_string(n) + " is not within " + std::to_string(lo) + " to " + std::to_string(hi));
    return n;
}

double number(const json& v, const std::string& field) {
    if (!v.is_number()) fail(field, "must be a number");
    return v.get<double>();
}

// Offsets and piece positions, in content units. Every network piece of every level lies within
// 1,500 units of the board; far beyond that a place means nothing on any screen.
constexpr double kFarthest = 10000;

// The test is a negated "in range" so that a NaN, for which both comparisons are false, is refused
// as well.
double coordinate(const json& v, const std::string& field) {
    double d = number(v, field);
    if (!(d >= -kFarthest && d <= kFarthest)) fail(field, eng::echoed(v.dump()) + " is not within -10000 to 10000");
    return d;
}

std::string text(const json& v, const std::string& field) {
    if (!v.is_string()) fail(field, "must be a text");
    return v.get<std::string>();
}

// Gives back the reference it was handed, so that the check can be wrapped around a need() call.
const json& array(const json& v, const std::string& field) {
    if (!v.is_array()) fail(field, "must be a list");
    return v;
}

const json& object(const json& v, const std::string& field) {
    if (!v.is_object()) fail(field, "must be an object");
    return v;
}

// Turns must be written in this one form: -90 has to be given as 270, and 360 as 0.
int quarterTurn(const json& v, const std::string& field) {
    int r = whole(v, field);
    if (r != 0 && r != 90 && r != 180 && r != 270) fail(field, std::to_string(r) + " is not 0, 90, 180 or 270");
    return r;
}

void pair(const json& v, const std::string& field, double& a, double& b) {
    array(v, field);
    if (v.size() != 2) fail(field, "needs exactly two numbers");
    a = coordinate(v[0], field + "[0]");
    b = coordinate(v[1], field + "[1]");
}

// Unlike a tile's, a run piece's rotation may be left out, which means 0, and may be any whole
// number that whole() accepts, such as 45 or -90.
NetworkPiece networkPiece(const json& v, const std::string& field) {
    object(v, field);
    onlyKeys(v, {"piece", "x", "y", "rotation"}, field);
    NetworkPiece p;
    p.piece = text(need(v, "piece", field + ".piece"), field + ".piece");
    if (!isNetworkPieceName(p.piece)) fail(field + ".piece", "unknown piece \"" + eng::echoed(p.piece) + "\"");
    p.x = coordinate(need(v, "x", field + ".x"), field + ".x");
    p.y = coordinate(need(v, "y", field + ".y"), field + ".y");
    if (auto it = v.find("rotation"); it != v.end()) p.rotation = whole(*it, field + ".rotation");
    return p;
}

// An empty list is fine as a change's insert, where it makes the change a pure removal, but an
// extra run without pieces is refused.
std::vector<NetworkPiece> pieceList(const json& v, const std::string& field, bool allowEmpty) {
    array(v, field);
    if (!allowEmpty && v.empty()) fail(field, "must hold at least one piece");
    std::vector<NetworkPiece> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(networkPiece(v[i], field + "[" + std::to_string(i) + "]"));
    return out;
}

// Positions in the standard run, counted from 0, that no network change may remove.
bool keyedPosition(RunId run, int position) {
    return run == RunId::Feed ? (position == 3 || position == 4) : position == 4;
}

// Reads the edits of the two standard runs. Positions are checked against the standard run's
// length whatever earlier changes add or remove, so the changes in a list are all written in the
// same numbering.
std::vector<NetworkChange> networkChanges(const json& v) {
    const std::string base = "network_changes";
    array(v, base);
    std::vector<NetworkChange> out;
    for (size_t i = 0; i < v.size(); ++i) {
        std::string f = base + "[" + std::to_string(i) + "]";
        object(v[i], f);
        onlyKeys(v[i], {"run", "position", "remove", "insert"}, f);
        NetworkChange c;
        std::string run = text(need(v[i], "run", f + ".run"), f + ".run");
        if (run == "feed") c.run = RunId::Feed;
        else if (run == "outlet") c.run = RunId::Outlet;
        else fail(f + ".run", "must be \"feed\" or \"outlet\"");
        int len = standardRunLength(c.run);
        c.position = wholeIn(need(v[i], "position", f + ".position"), f + ".position", 0, len - 1);
        // The limit is what is left of the run from `position` on: in the feed, 14 pieces long,
        // position 12 allows 0, 1 or 2.
        c.remove = wholeIn(need(v[i], "remove", f + ".remove"), f + ".remove", 0, len - c.position);
        // For the feed, position 2 with remove 1 passes, while remove 2 also covers position 3 and
        // is refused.
        for (int p = c.position; p < c.position + c.remove; ++p)
            if (keyedPosition(c.run, p)) fail(f + ".remove", "would remove the keyed piece at position " + std::to_string(p));
        c.insert = pieceList(need(v[i], "insert", f + ".insert"), f + ".insert", true);
        // Stretches are half-open, so removing 2 pieces at 5 and 1 at 7 is allowed (5 + 2 <= 7),
        // but removing 3 at 5 and 1 at 7 is an overlap. Changes that remove nothing take up no
        // stretch and are skipped, as are those of the other run.
        for (auto& o : out) {
            if (o.run != c.run || o.remove == 0 || c.remove == 0) continue;
            bool apart = c.position + c.remove <= o.position || o.position + o.remove <= c.position;
            if (!apart) fail(f + ".remove", "overlaps the stretch an earlier change removes");
        }
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<ExtraRun> extraRuns(const json& v) {
    const std::string base = "extra_runs";
    array(v, base);
    std::vector<ExtraRun> out;
    for (size_t i = 0; i < v.size(); ++i) {
        std::string f = base + "[" + std::to_string(i) + "]";
        object(v[i], f);
        onlyKeys(v[i], {"offset", "pieces"}, f);
        ExtraRun r;
        pair(need(v[i], "offset", f + ".offset"), f + ".offset", r.dx, r.dy);
        r.pieces = pieceList(need(v[i], "pieces", f + ".pieces"), f + ".pieces", false);
        out.push_back(std::move(r));
    }
    return out;
}

// Lower-case letters, digits and underscores, a letter first, as every scene's name is. Checked by
// hand: a regular expression match recurses once a character and overflows on long texts.
bool sceneNameLike(const std::string& s) {
    constexpr size_t kLongest = 64;
    // The empty test has to come first, because s[0] is read further along in the same condition.
    if (s.empty() || s.size() > kLongest || s[0] < 'a' || s[0] > 'z') return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Starts from the defaults of LayoutFlags, so a key that is absent keeps its default. Unknown keys
// end in the last branch, which is why onlyKeys is not called here.
LayoutFlags flags(const json& v) {
    object(v, "flags");
    LayoutFlags f;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& k = it.key();
        const std::string field = "flags." + eng::echoed(k);
        const json& x = it.value();
        if (k == "tutorial") {
            if (!x.is_boolean()) fail(field, "must be true or false");
            f.tutorial = x.get<bool>();
        } else if (k == "time_source") {
            f.timeSourceMs = wholeIn(x, field, 1, 3600000);
        } else if (k == "console_printouts") {
            array(x, field);
            // A given list replaces the default instead of adding to it: an empty list switches
            // "frame_logging" off too.
            f.consolePrintouts.clear();
            for (size_t i = 0; i < x.size(); ++i) {
                std::string f2 = field + "[" + std::to_string(i) + "]";
                std::string name = text(x[i], f2);
                if (!printoutNames().count(name)) fail(f2, "unknown printout \"" + eng::echoed(name) + "\"");
                f.consolePrintouts.push_back(name);
            }
        } else if (k == "next_target") {
            std::string s = text(x, field);
            // Checks the form of the name only; whether such a scene exists is not looked up here.
            if (!sceneNameLike(s)) fail(field, "\"" + eng::echoed(s) + "\" is not a scene name");
            f.nextTarget = s;
        } else if (k == "timer_list_scope") {
            std::string s = text(x, field);
            if (s != "timer_list") fail(field, "\"" + eng::echoed(s) + "\" is not a known timer list");
            f.timerListScope = s;
        } else if (k == "frame_alpha" || k == "backdrop_alpha") {
            // Both alphas share this check; the conditional expression below picks the field
            // itself, so the assignment lands in the one the key names.
            double a = number(x, field);
            if (a < 0 || a > 1) fail(field, "must lie within 0 to 1");
            (k == "frame_alpha" ? f.frameAlpha : f.backdropAlpha) = a;
        } else if (k == "failed_menu_chapter") {
            f.failedMenuChapter = wholeIn(x, field, 1, 8);
        } else {
            fail(field, "unknown flag");
        }
    }
    return f;
}

// With several mistakes in a record, the one that comes first in this order is reported. rows and
// cols must be read before tiles and accepted, whose lengths are checked against them.
LevelLayout parse(const json& j, const std::string& file) {
    object(j, "(file)");
    onlyKeys(j, {"number", "title", "rows", "cols", "tiles", "accepted", "feed_offset", "outlet_offset", "network_changes",
                 "extra_runs", "flags"},
             "");
    LevelLayout l;
    l.number = wholeIn(need(j, "number", "number"), "number", 0, kLastLevel);
    // Under the name gra_12.json a number of 3 is refused. A name that does not fit the pattern,
    // such as gra_03.json or test.json, leaves the number unchecked against it.
    static const std::regex fileName(".*gra_(0|[1-9][0-9]*)\\.json");
    std::smatch m;
    std::string name = std::filesystem::path(file).filename().string();
    // The name's digits (no leading zeros) compared as text: they may be far too many for a number.
    if (std::regex_match(name, m, fileName) && m[1].str() != std::to_string(l.number))
        fail("number", std::to_string(l.number) + " does not match the file name");
    l.title = text(need(j, "title", "title"), "title");
    if (l.title.empty()) fail("title", "must not be empty");
    l.rows = wholeIn(need(j, "rows", "rows"), "rows", 2, 8);
    l.cols = wholeIn(need(j, "cols", "cols"), "cols", 2, 8);
    if (l.cols < l.rows) fail("cols", "must not be fewer than rows");
    // Both factors are within 2 to 8 by now, so n lies between 4 and 64.
    const size_t n = static_cast<size_t>(l.rows * l.cols);

    const json& tiles = array(need(j, "tiles", "tiles"), "tiles");
    if (tiles.size() != n) fail("tiles", "needs " + std::to_string(n) + " entries (rows x cols), has " + std::to_string(tiles.size()));
    for (size_t i = 0; i < n; ++i) {
        std::string f = "tiles[" + std::to_string(i) + "]";
        // A null entry is an empty cell. It still takes its place in the list, so that tiles and
        // accepted stay in step by index.
        if (tiles[i].is_null()) {
            l.tiles.emplace_back();
            continue;
        }
        object(tiles[i], f);
        onlyKeys(tiles[i], {"piece", "rotation"}, f);
        TileEntry t;
        t.piece = text(need(tiles[i], "piece", f + ".piece"), f + ".piece");
        if (!isTileLetter(t.piece)) fail(f + ".piece", "unknown piece \"" + eng::echoed(t.piece) + "\"");
        t.rotation = quarterTurn(need(tiles[i], "rotation", f + ".rotation"), f + ".rotation");
        l.tiles.emplace_back(t);
    }

    const json& acc = array(need(j, "accepted", "accepted"), "accepted");
    if (acc.size() != n) fail("accepted", "needs " + std::to_string(n) + " entries (rows x cols), has " + std::to_string(acc.size()));
    // Empty cells need their four numbers too. The values may be any whole numbers within
    // whole()'s range; they are not held to quarter turns.
    for (size_t i = 0; i < n; ++i) {
        std::string f = "accepted[" + std::to_string(i) + "]";
        array(acc[i], f);
        if (acc[i].size() != 4) fail(f, "needs exactly four whole numbers, has " + std::to_string(acc[i].size()));
        std::array<int, 4> a{};
        for (size_t k = 0; k < 4; ++k) a[k] = whole(acc[i][k], f + "[" + std::to_string(k) + "]");
        l.accepted.push_back(a);
    }

    pair(need(j, "feed_offset", "feed_offset"), "feed_offset", l.feedDx, l.feedDy);
    pair(need(j, "outlet_offset", "outlet_offset"), "outlet_offset", l.outletDx, l.outletDy);
    // This list and the next must be present even when a level has nothing to put in them; they
    // are then written as empty lists.
    l.networkChanges = networkChanges(need(j, "network_changes", "network_changes"));
    l.extraRuns = extraRuns(need(j, "extra_runs", "extra_runs"));
    l.flags = flags(need(j, "flags", "flags"));
    return l;
}

}  // namespace

// A name that is not a known printout just gives false.
bool LayoutFlags::printout(const std::string& name) const {
    return std::find(consolePrintouts.begin(), consolePrintouts.end(), name) != consolePrintouts.end();
}

bool isTileLetter(const std::string& s) { return tileLetters().count(s) != 0; }

bool isNetworkPieceName(const std::string& s) { return tileLetters().count(s) != 0 || networkOnlyNames().count(s) != 0; }

int standardRunLength(RunId run) { return run == RunId::Feed ? 14 : 19; }

// The layout is set only once parse has returned, so after a failure it stays empty and `error`
// holds a line such as "levels/gra_3.json: tiles[5].rotation: 45 is not 0, 90, 180 or 270".
LayoutResult parseLayout(const nlohmann::json& j, const std::string& file) {
    LayoutResult r;
    try {
        r.layout = parse(j, file);
    } catch (const Broken& b) {
        r.error = file + ": " + b.field + ": " + b.problem;
    }
    return r;
}

// `path` is used for reading alone. `shownName` heads the error lines and is also the name the
// level number is compared with, so it should end in the real file name.
LayoutResult loadLayoutFile(const std::filesystem::path& path, const std::string& shownName) {
    const eng::FileRead file = eng::readRegularFile(path);
    if (file.status != eng::FileRead::Status::Ok) return {std::nullopt, shownName + ": (file): " + eng::refusalReason(file)};
    const json j = eng::parseJsonText(file.bytes).value;
    // Without this test, text that does not parse would be reported by parse as "must be an
    // object".
    if (j.is_discarded()) return {std::nullopt, shownName + ": (file): is not valid JSON"};
    return parseLayout(j, shownName);
}

}  // namespace tarnvik
