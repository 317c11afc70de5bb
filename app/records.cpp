#include "app/records.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/platform/engine.h"

namespace tarnvik {

namespace {

SaveRecord& saveInstance() {
    static SaveRecord r;
    return r;
}

const LanguageTable& english() {
    static const LanguageTable t = {
        {"czcionka", "sedgwick_co"}, {"nowa_gra", "NOWA GRA"}, {"wyniki", "WYNIKI"}, {"badania", "BADANIA"},
        {"ustawienia", "USTAWIENIA"}, {"pomoc", "POMOC"}, {"ogrze", "O GRZE"}, {"latwy", "ŁATWY"},
        {"wstecz", "WSTECZ"}, {"rozdzial", "ROZDZIAŁ"}, {"reaktor", "REAKTOR"}, {"zeby_szybko_kopiowac", "zeby_szybko_kopiowac"},
    };
    return t;
}

// A whole number (an integral JSON number, not below zero and within range), or nothing.
std::optional<long long> wholeNumber(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return std::nullopt;
        return static_cast<long long>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<long long>();
        return i >= 0 ? std::optional<long long>(i) : std::nullopt;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (d >= 0 && d < 9e15 && d == static_cast<double>(static_cast<long long>(d))) return static_cast<long long>(d);
    }
    return std::nullopt;
}

// False when an entry that the file held for entries 1 to 999 was not taken (or the list is none).
bool mergeList(const nlohmann::json& loaded, const char* key, std::array<long long, kListEntries + 1>& list) {
    auto it = loaded.find(key);
    if (it == loaded.end()) return true;
    if (!it->is_array()) return false;
    bool all = true;
    for (int k = 1; k <= kListEntries; ++k) {
        if (static_cast<size_t>(k - 1) >= it->size()) break;
        if (auto n = wholeNumber((*it)[k - 1])) list[k] = *n;
        else all = false;
    }
    return all;
}

// The value as the console shows it: numbers as numbers, text as itself, a missing value as "nil";
// whatever the file holds, cut to a bounded line.
std::string shown(const nlohmann::json& loaded, const char* key) {
    auto it = loaded.find(key);
    if (it == loaded.end() || it->is_null()) return "nil";
    return eng::echoed(it->is_string() ? it->get<std::string>() : it->dump());
}

}  // namespace

nlohmann::json SaveRecord::toJson() const {
    nlohmann::json j;
    j["poziom_"] = std::vector<long long>(poziom_.begin() + 1, poziom_.end());
    j["ruchy_"] = std::vector<long long>(ruchy_.begin() + 1, ruchy_.end());
    j["poziom_dzwieku"] = poziom_dzwieku;
    j["wybrany_jezyk"] = wybrany_jezyk;
    j["sklep_typ_rur"] = sklep_typ_rur;
    j["sklep_typ_tla"] = sklep_typ_tla;
    return j;
}

SaveRecord& dane() { return saveInstance(); }

const SaveRecord& freshRecord() {
    static const SaveRecord fresh;
    return fresh;
}

nlohmann::json& ustawienia() {
    static nlohmann::json s = nlohmann::json::object();
    return s;
}

void setSaveDefaults() { dane() = freshRecord(); }

void clearSettings() { ustawienia() = nlohmann::json::object(); }

namespace {
bool saveHeld = false;
}

void holdSaveUntilMerged() { saveHeld = true; }

bool saveDane() {
    if (saveHeld) {
        eng::print(std::string("SAVE HELD: ") + kSaveFile + " is not written before it has been loaded");
        return false;
    }
    return eng::store().save(dane().toJson(), kSaveFile);
}

std::optional<nlohmann::json> loadRecordFile(const std::string& name, std::vector<std::string>* repeatedKeys) {
    auto read = eng::store().load(name, repeatedKeys);
    if (!read || read->is_object()) return read;
    eng::store().setAside(name, "holds no record");
    return std::nullopt;
}

void loadAndMergeSave() {
    saveHeld = false;
    if (!loadRecordFile(kSaveFile)) {
        // A save that is there but unusable is left alone: nothing is created over it.
        if (eng::store().blocked(kSaveFile)) {
            eng::print(std::string("SAVE FILE UNUSABLE: ") + kSaveFile + " is left as it is; progress of this run is not saved");
            return;
        }
        saveDane();
        eng::print("BRAK DANYCH TWORZE NOWE");
    }
    if (!loadRecordFile(kSaveFile)) return;
    std::vector<std::string> repeated;
    auto read = loadRecordFile(kSaveFile, &repeated);
    if (!read) return;
    eng::print("DANE SA WCZYTUJE...");
    const nlohmann::json& loaded = *read;
    auto& d = dane();
    // Fields whose value in the file the record does not take. A missing field is none of them:
    // only what the file held can be lost.
    std::vector<std::string> dropped;
    auto taken = [&](const char* key, bool ok) {
        if (std::find(repeated.begin(), repeated.end(), key) != repeated.end()) dropped.push_back(std::string(key) + " (given more than once)");
        else if (!ok) dropped.push_back(key);
    };
    taken("poziom_", mergeList(loaded, "poziom_", d.poziom_));
    taken("ruchy_", mergeList(loaded, "ruchy_", d.ruchy_));
    auto sound = loaded.find("poziom_dzwieku");
    auto soundValue = sound != loaded.end() ? wholeNumber(*sound) : std::nullopt;
    const bool soundOk = soundValue && (*soundValue == 0 || *soundValue == 1);
    if (soundOk) d.poziom_dzwieku = *soundValue;
    taken("poziom_dzwieku", sound == loaded.end() || soundOk);
    auto language = loaded.find("wybrany_jezyk");
    const bool languageOk = language != loaded.end() && language->is_string() && knownLanguage(language->get<std::string>());
    if (languageOk) d.wybrany_jezyk = language->get<std::string>();
    taken("wybrany_jezyk", language == loaded.end() || languageOk);
    // The skins become parts of file names: only the known values pass.
    eng::print(shown(loaded, "sklep_typ_rur"));
    auto rur = loaded.find("sklep_typ_rur");
    auto rurValue = rur != loaded.end() ? wholeNumber(*rur) : std::nullopt;
    const bool rurOk = rurValue && *rurValue >= 1 && *rurValue <= 3;
    if (!rurOk) eng::print("logging");
    d.sklep_typ_rur = rurOk ? *rurValue : 1;
    taken("sklep_typ_rur", rur == loaded.end() || rurOk);
    auto tla = loaded.find("sklep_typ_tla");
    auto tlaValue = tla != loaded.end() ? wholeNumber(*tla) : std::nullopt;
    const bool tlaOk = tlaValue && *tlaValue == 1;
    d.sklep_typ_tla = 1;  // the one background there is
    taken("sklep_typ_tla", tla == loaded.end() || tlaOk);
    // The write below replaces what was dropped with defaults: a copy of the file as it was is kept
    // first, and the file itself stays at its name until the merged record replaces it whole. With
    // no copy (a full disk, say) nothing is written over it: play goes on with the record in memory.
    if (!dropped.empty()) {
        std::string fields;
        for (const auto& f : dropped) fields += (fields.empty() ? "" : ", ") + f;
        if (!eng::store().keepCopyAside(kSaveFile, "holds values the game cannot use, dropped from the record: " + fields)) return;
    }
    saveDane();
}

bool knownLanguage(const std::string& name) { return name == "jezyk_en"; }

const LanguageTable& languageTable(const std::string&) {
    // The only table there is; unknown names never reach here (the merge keeps them out).
    return english();
}

const LanguageTable& obtainLanguage() { return languageTable(dane().wybrany_jezyk); }

}  // namespace tarnvik
