#pragma once
// The shared records: the save record `dane` (baza_danych.json), the settings record
// `ustawienia` (ustawienia.json) and the language table. One instance each for the whole run,
// changed in place, so every holder sees every change at once.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarnvik {

inline constexpr int kListEntries = 999;  // entries 1 to 999 of `poziom_` and `ruchy_`
inline constexpr const char* kSaveFile = "baza_danych.json";
inline constexpr const char* kSettingsFile = "ustawienia.json";
// Every table the game keeps in the data folder.
inline constexpr std::array<const char*, 2> kTableFiles{kSaveFile, kSettingsFile};

struct SaveRecord {
    // Indexed by level number, entries 1 to 999; index 0 is unused (the tutorial saves nothing).
    std::array<long long, kListEntries + 1> poziom_{};  // completion flags: 1 = completed
    std::array<long long, kListEntries + 1> ruchy_{};   // best move counts: 0 = never won
    long long poziom_dzwieku = 1;                        // 1 sound on, 0 off
    std::string wybrany_jezyk = "jezyk_en";
    long long sklep_typ_rur = 1;                         // pipe skin 1 to 3
    long long sklep_typ_tla = 1;                         // background skin
    // Rows of level parameters by level number, where the framed-panel prototype of level 5 looks
    // for its row. Nothing fills it: it is none of the defaults, the merge copies only the six
    // fields above from the save file, and toJson leaves it out, so the file never holds it.
    std::map<int, nlohmann::json> ER_dane;

    // The six members, the lists as arrays in entry order (first element = entry 1).
    nlohmann::json toJson() const;
};

// The save record and the settings record (the latter starts empty: it has no defaults).
SaveRecord& dane();
// The record of a fresh save: every member at its default.
const SaveRecord& freshRecord();
nlohmann::json& ustawienia();

// Start-up: the save record's defaults; the settings record emptied.
void setSaveDefaults();
void clearSettings();

// Reads a record file through the table store: the object it holds, or nothing when it is missing
// or unreadable. A file that parses but holds no object (null, a number, a list) holds no record:
// it is moved aside with its bytes intact, as an unreadable one is, never written over.
// `repeatedKeys` as for the table store's load.
std::optional<nlohmann::json> loadRecordFile(const std::string& name, std::vector<std::string>* repeatedKeys = nullptr);

// Load and merge (run once by the start sequence): reads baza_danych.json, merges what is sound
// into the save record and writes it back whole. Every field is checked: a missing or mistyped
// field or list entry keeps its default. When the file held a value that the record does not take
// (a mistyped field or entry, a field given twice), a copy of the file as it is is first kept aside,
// with one console line naming the fields dropped; when no copy can be made, the file is left as it
// is and the merged record stays in memory only.
void loadAndMergeSave();

// Writes the whole save record to baza_danych.json; false (and a console line) when it failed.
bool saveDane();

// Start-up holds every write of the save record from its defaults until the load and merge runs:
// a scene entered before then (a script can enter one while the consent gate waits) would
// otherwise write the defaults over the player's progress.
void holdSaveUntilMerged();

// The language table named by `wybrany_jezyk`, chosen from the fixed set of known tables.
using LanguageTable = std::map<std::string, std::string>;
const LanguageTable& languageTable(const std::string& name);
const LanguageTable& obtainLanguage();  // by the save record's `wybrany_jezyk`
bool knownLanguage(const std::string& name);

}  // namespace tarnvik
