#pragma once
// Whether a save file, as read back from disk, holds a record the scenes can live with.
#include <climits>
#include <string>

#include <nlohmann/json.hpp>

namespace tarnvik::test {

// The first thing wrong with the record, or "" when it is sound: the six members and no other,
// pipe skin 1 to 3, background 1, the one language, sound 0 or 1, and both lists of 999 whole
// numbers not below zero, completion flags no greater than `largestFlag`.
inline std::string saveRecordProblem(const nlohmann::json& f, long long largestFlag = LLONG_MAX) {
    if (!f.is_object()) return "not an object";
    if (f.size() != 6) return "has " + std::to_string(f.size()) + " members, not 6";
    auto whole = [](const nlohmann::json& v, long long lo, long long hi) {
        return v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi;
    };
    for (const char* list : {"poziom_", "ruchy_"}) {
        auto it = f.find(list);
        if (it == f.end() || !it->is_array() || it->size() != 999) return std::string(list) + " is not a list of 999";
        const long long hi = std::string(list) == "poziom_" ? largestFlag : LLONG_MAX;
        for (size_t k = 0; k < it->size(); ++k)
            if (!whole((*it)[k], 0, hi)) return std::string(list) + " entry " + std::to_string(k + 1) + " is " + (*it)[k].dump();
    }
    if (!f.contains("poziom_dzwieku") || !whole(f["poziom_dzwieku"], 0, 1)) return "poziom_dzwieku is not 0 or 1";
    if (f.value("wybrany_jezyk", nlohmann::json()) != "jezyk_en") return "wybrany_jezyk is not \"jezyk_en\"";
    if (!f.contains("sklep_typ_rur") || !whole(f["sklep_typ_rur"], 1, 3)) return "sklep_typ_rur is not 1 to 3";
    if (!f.contains("sklep_typ_tla") || !whole(f["sklep_typ_tla"], 1, 1)) return "sklep_typ_tla is not 1";
    return "";
}

}  // namespace tarnvik::test
