/*
 * Supplies the variant and the level parameters of the framed level 5. The variant carries
 * framedLevel5Row as its row lookup, which takes the save record's entry if rowOf accepts it and
 * the level table's row otherwise.
 */
#include "prototypes/framed_level_5.h"

#include <optional>

#include "app/records.h"
#include "prototypes/framed_panels.h"

namespace tarnvik {

namespace {

// The range is checked in long long before the cast, so narrowing to int loses nothing. A float
// such as 2.0 is refused although it is whole.
std::optional<int> wholeIn(const nlohmann::json& v, long long lo, long long hi) {
    if (!v.is_number_integer()) return std::nullopt;
    const auto n = v.get<long long>();
    if (n < lo || n > hi) return std::nullopt;
    return static_cast<int>(n);
}

// One bad cell rejects the whole row. The bounds may be 0, but the time must lie between 1 ms and
// 3600000 ms, which is one hour.
std::optional<LevelParams> rowOf(const nlohmann::json& row) {
    if (!row.is_array() || row.size() != 4 || !row[3].is_string()) return std::nullopt;
    constexpr long long kMostMoves = 1000000, kLongestMs = 3600000;
    auto three = wholeIn(row[0], 0, kMostMoves), two = wholeIn(row[1], 0, kMostMoves);
    auto ms = wholeIn(row[2], 1, kLongestMs);
    if (!three || !two || !ms) return std::nullopt;
    return LevelParams{*three, *two, *ms, row[3].get<std::string>()};
}

}  // namespace

SceneVariant framedLevel5Variant(double W, double H) {
    SceneVariant v;
    v.background = ScreenPicture{"zasoby/tlo2.jpg", W, H};
    v.pipeSkin = 1;
    v.motorPicture = "zasoby/rura_zasilanie_silnik.png";
    v.panels = framedPanelLooks(W, H);
    v.interstitial = false;
    v.levelRow = framedLevel5Row;
    return v;
}

LevelParams framedLevel5Row(int number) {
    const auto& table = dane().ER_dane;
    if (auto it = table.find(number); it != table.end())
        if (auto row = rowOf(it->second)) return *row;
    return dane_flash().dane[static_cast<size_t>(number)];
}

}  // namespace tarnvik
