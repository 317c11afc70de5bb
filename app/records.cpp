#include "app/records.h"

#include <limits>

#include "engine/engine.h"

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

void mergeList(const nlohmann::json& loaded, const char* key, std::array<long long, kListEntries + 1>& list) {
    auto it = loaded.find(key);
    if (it == loaded.end() || !it->is_array()) return;
    for (int k = 1; k <= kListEntries; ++k) {
        if (static_cast<size_t>(k - 1) >= it->size()) break;
        if (auto n = wholeNumber((*it)[k - 1])) list[k] = *n;
    }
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

nlohmann::json& ustawienia() {
    static nlohmann::json s = nlohmann::json::object();
    return s;
}

void setSaveDefaults() {
    auto& d = dane();
    d.poziom_dzwieku = 1;
    d.wybrany_jezyk = "jezyk_en";
    d.sklep_typ_rur = 1;
    d.sklep_typ_tla = 1;
    d.poziom_.fill(0);
    d.ruchy_.fill(0);
    d.ER_dane.clear();
}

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

std::optional<nlohmann::json> loadRecordFile(const std::string& name) {
    auto read = eng::store().load(name);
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
    auto read = loadRecordFile(kSaveFile);
    if (!read) return;
    eng::print("DANE SA WCZYTUJE...");
    const nlohmann::json& loaded = *read;
    auto& d = dane();
    mergeList(loaded, "poziom_", d.poziom_);
    mergeList(loaded, "ruchy_", d.ruchy_);
    if (auto it = loaded.find("poziom_dzwieku"); it != loaded.end())
        if (auto n = wholeNumber(*it); n && (*n == 0 || *n == 1)) d.poziom_dzwieku = *n;
    if (auto it = loaded.find("wybrany_jezyk"); it != loaded.end() && it->is_string() && knownLanguage(it->get<std::string>()))
        d.wybrany_jezyk = it->get<std::string>();
    // The skins become parts of file names: only the known values pass.
    eng::print(shown(loaded, "sklep_typ_rur"));
    long long skin = 1;
    auto rur = loaded.find("sklep_typ_rur");
    auto rurValue = rur != loaded.end() ? wholeNumber(*rur) : std::nullopt;
    if (rurValue && *rurValue >= 1 && *rurValue <= 3) skin = *rurValue;
    else eng::print("logging");
    d.sklep_typ_rur = skin;
    long long tla = 1;
    if (auto it = loaded.find("sklep_typ_tla"); it != loaded.end())
        if (auto n = wholeNumber(*it); n && *n == 1) tla = *n;
    d.sklep_typ_tla = tla;
    saveDane();
}

bool knownLanguage(const std::string& name) { return name == "jezyk_en"; }

const LanguageTable& languageTable(const std::string&) {
    // The only table there is; unknown names never reach here (the merge keeps them out).
    return english();
}

const LanguageTable& obtainLanguage() { return languageTable(dane().wybrany_jezyk); }

}  // namespace tarnvik
